#pragma once
// Pieces the reward, offer, lucky-box, customize and inventory layouts share: labelled buttons,
// advert buttons and centred boxes.

#include <functional>
#include <string>

#include "foundation/WatchAdButton.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace content::meta {

/// A rectangle of `size` centred on its parent, moved by `position`.
engine::RectTransform* Centered(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                                engine::Vector2 position);
/// A text label filling a centred rectangle.
engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, int fontSize,
                    engine::Vector2 size, engine::Vector2 position);
/// A button with a label that calls `onClick`.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, const std::string& label,
                           engine::Vector2 size, engine::Vector2 position, std::function<void()> onClick);
/// A rewarded-advert button for `place` with its loading and ready looks.
WatchAdButton* MakeAdButton(const std::string& name, engine::Transform* parent, const std::string& label,
                            const std::string& place, engine::Vector2 size, engine::Vector2 position,
                            std::function<void()> onClick);

}  // namespace content::meta
