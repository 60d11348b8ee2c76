#pragma once
// The two-panel curtain that closes over the game before a meta page and opens afterwards.

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

class ShutterUI : public engine::Component {
public:
    static const int OPEN_HORIZONTAL_TRIGGER;
    static const int CLOSE_HORIZONTAL_TRIGGER;

    engine::Ref<engine::Animator> animator;  // plays "Open Horizontal" / "Close Horizontal"
    engine::Ref<engine::SceneObject> left;   // left panel
    engine::Ref<engine::SceneObject> right;  // right panel

    // Shows the curtain; the panels are shown and animated shut only when animating.
    void CloseHorizontal(bool animate);
    // Shows both panels and animates them open; the curtain object itself stays as it is.
    void OpenHorizontal();

private:
    void SetPanels(bool active);
};
