/*
 * Shows the curtain object and either shuts its two panels by animator trigger or, without
 * animation, keeps the panels hidden; panels or an animator that are not set are skipped.
 */
#include "ui/ShutterUI.h"

const int ShutterUI::OPEN_HORIZONTAL_TRIGGER = engine::Animator::StringToHash("Open Horizontal");
const int ShutterUI::CLOSE_HORIZONTAL_TRIGGER = engine::Animator::StringToHash("Close Horizontal");

void ShutterUI::SetPanels(bool active) {
    if (left) left->SetActive(active);
    if (right) right->SetActive(active);
}

void ShutterUI::CloseHorizontal(bool animate) {
    gameObject().SetActive(true);
    SetPanels(animate);
    if (animate && animator) animator->SetTrigger(CLOSE_HORIZONTAL_TRIGGER);
}

void ShutterUI::OpenHorizontal() {
    SetPanels(true);
    if (animator) animator->SetTrigger(OPEN_HORIZONTAL_TRIGGER);
}
