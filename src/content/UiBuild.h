#pragma once
// Small builders for authored UI trees: rectangles, images, labels and the animator controllers
// of fades and pages.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "content/Controllers.h"
#include "platform/Animator.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace content::ui {

/// A child rectangle anchored to the given part of its parent, with an extra size.
engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                                engine::Vector2 anchorMax, engine::Vector2 sizeDelta = {0, 0});
/// A child rectangle of `size` anchored to its parent's centre, its centre at `position` from there.
engine::RectTransform* Centered(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                                engine::Vector2 position);
/// The transform of a rectangle's object, to parent more elements under it.
inline engine::Transform* Of(engine::RectTransform* rect) { return &rect->gameObject().transform(); }
/// A child rectangle covering its whole parent.
engine::RectTransform* MakeStretched(const std::string& name, engine::Transform* parent);
/// An image on a rectangle's object.
engine::Image* AddImage(engine::RectTransform& rect, const std::string& sprite, engine::Color color);
/// A text label on a rectangle's object.
engine::Text* AddText(engine::RectTransform& rect, const std::string& text, int fontSize);
/// An animator with that controller on an object.
engine::Animator* AddAnimator(engine::SceneObject& object, std::shared_ptr<engine::AnimatorController> controller);

/// An overlay animation: its name (and trigger), length and the overlay's alpha from start to end.
struct OverlayClip {
    const char* name;
    float length;
    float alphaFrom;
    float alphaTo;
};

/// A full-screen overlay that does not catch touches, with its own animations; it starts as its
/// first animation begins.
engine::Animator* AddOverlay(const std::string& name, engine::Transform* parent, engine::Color color,
                             std::initializer_list<OverlayClip> clips);
/// The full-screen scene fade with its "OpenGame" and "CloseGame" animations.
engine::Animator* AddSceneFade(engine::Transform* parent);

}  // namespace content::ui
