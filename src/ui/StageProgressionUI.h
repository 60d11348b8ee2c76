#pragma once
// The order cards. They come with the level loop; until then the strip has no card template and
// these members do nothing, so the main menu shows no preview card.

#include <vector>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/UI.h"

class JuiceGlass;
class CocktailEffect;

/// One order card.
class StageUIElement : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::RectTransform> rectTransform;
    /// Does nothing until the cards are built.
    void ToggleSpeechBubble(bool /*toggle*/) {}
};

/// The strip of order cards in the HUD.
class StageProgressionUI : public engine::Component {
public:
    std::vector<engine::Color> tintColors;
    engine::Ref<StageUIElement> stageUiElementTemplate;
    /// Does nothing until the cards are built.
    void InitializeSingle(int /*stageIndex*/, StageUIElement& /*stage*/, JuiceGlass* /*glass*/,
                          std::vector<engine::Color>& /*randomizedColor*/, CocktailEffect* /*effect*/) {}
};
