// The UI root's side of PlayView: what play tells the screen, passed on to the page or the
// element that shows it.

#include "ui/BarUpgradeScreen.h"
#include "ui/GameUI.h"
#include "ui/MenuScreen.h"

// Passing the call on does nothing when no counter is set, so play code can report a change
// without checking for one.
void GameUI::MoneyChanged() {
    if (currency) currency->Refresh(true);
}

// Raises a flag and starts nothing itself; it stays up until ClearUpgradeTransition lowers it.
void GameUI::MarkUpgradeTransition() { upgradeTransition = true; }

void GameUI::OpenBarUpgrade() {
    // The page is looked up on each call instead of being held in a field like ingameScreen, and a
    // failed lookup opens nothing.
    if (auto* screen = MenuScreen::FindMenuScreen<BarUpgradeScreen>()) screen->Open(true, true);
}

void GameUI::SetContinueButtonAnimationStatus(bool canPulsate) {
    if (auto* screen = MenuScreen::FindMenuScreen<BarUpgradeScreen>()) screen->SetContinueButtonAnimationStatus(canPulsate);
}

void GameUI::ShowBlendableSelect(float delay, bool randomizeList) {
    if (ingameScreen) ingameScreen->ShowBlendableSelect(delay, randomizeList);
}

void GameUI::ShowBlendMark(float unclampedCutAmount, float perfectCutAmount, float hideDelay) {
    if (ingameScreen) ingameScreen->ShowBlendMark(unclampedCutAmount, perfectCutAmount, hideDelay);
}

void GameUI::OnStartedBlending() {
    if (ingameScreen) ingameScreen->OnStartedBlending();
}

void GameUI::OnEndedBlending() {
    if (ingameScreen) ingameScreen->OnEndedBlending();
}

void GameUI::ShowPainVignette() {
    if (ingameScreen) ingameScreen->ShowPainVignette();
}

// Without a raycaster the list stays as the caller passed it, so an empty list then reads as no UI
// under the pointer.
void GameUI::RaycastScreen(const engine::PointerEventData& pointer, std::vector<engine::RaycastResult>& hits) {
    if (graphicRaycaster) graphicRaycaster->Raycast(pointer, hits);
}
