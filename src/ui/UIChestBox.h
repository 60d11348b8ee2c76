#pragma once
// The lucky-box chest a customer may carry. Its opening and prizes come with the lucky box; so far
// it holds the looks that the main menu's order bubble takes from it.

#include <memory>

#include "data/IUnlockable.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Rendering.h"

class UIChestBox : public engine::Component {
public:
    SpriteName icon;                                      // the chest picture
    std::shared_ptr<engine::Material> backgroundMaterial;  // the bubble's background, when set
    engine::Color backgroundColor = engine::Color::white();
    engine::Color uiShadowColor = engine::Color::white();  // the bubble outline's colour
};
