#pragma once
// Widgets that an animation hides stay active while the animation runs, so they must also stop
// taking presses once hidden: otherwise an invisible panel swallows the presses meant for the
// blending below it.

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace ui_touch {

/// Lets the widget's object (and everything under it) take presses, or not.
inline void SetTouchable(engine::SceneObject& object, bool touchable) {
    auto* group = object.GetComponent<engine::CanvasGroup>();
    if (!group) group = object.AddComponent<engine::CanvasGroup>();
    group->interactable = touchable;
    group->blocksRaycasts = touchable;
}

}  // namespace ui_touch
