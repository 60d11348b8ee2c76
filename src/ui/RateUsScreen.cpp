/*
 * Shows the rating page until the save data marks it as shown, reveals its no-thanks button slowly
 * and moves on to the main menu from either button. Open, and the first star pressed after it,
 * start the fade through RunNoThanksFadeIn. StarController turns the pressed star into a one-based
 * count, repaints the row and reports to the page. The fade and the change of page run on
 * GameLogic, so they do not depend on this page staying active.
 */
#include "ui/RateUsScreen.h"

#include <algorithm>

#include "data/PelmoraApp.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/ShowObject.h"
#include "gameplay/GameLogic.h"
#include "platform/AndroidDevice.h"
#include "platform/PelmoraSdk.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "ui/GameUI.h"
#include "ui/MainMenu.h"

namespace {
constexpr float NO_THANKS_DELAY = 1.5f;
constexpr float NO_THANKS_STEP = 0.05f;
// Below this the button is too faint to have been meant.
constexpr float NO_THANKS_MIN_ALPHA = 0.2f;

void Feedback() {
    if (GameUI* ui = The::gameUI.Get()) ui->ClickFeedback(HapticTypes::Selection);
}

}  // namespace

void RateUsScreen::Open(bool useAnimation, bool setPreviousMenu) {
    // Leaves before the base Open, so a page that was already shown is not activated again.
    if (Var::gameSaveData.showedRateUs) return;
    MenuScreen::Open(useAnimation, setPreviousMenu);
    GameUI* ui = The::gameUI.Get();
    if (ui) ui->HideCurrency();
    objects::Show(rateUsButton, true);
    // Counts as shown from now on, whatever the player does next.
    Var::gameSaveData.showedRateUs = true;
    Var::gameSaveData.Save();
    if (noThanksButton) {
        noThanksButton->interactable = true;
        noThanksButton->gameObject().SetActive(false);
    }
    RunNoThanksFadeIn();
    starTriggered = false;
    engine::Pelmora::showCustomRateAppPopup();
    if (ui) ui->HideInGameTutorial(false);
}

void RateUsScreen::RunNoThanksFadeIn() {
    GameLogic* logic = The::gameLogic.Get();
    if (!logic) return;
    // Two fades at once would both add to the same alpha.
    if (noThanksFade_) logic->StopCoroutine(noThanksFade_);
    noThanksFade_ = logic->StartCoroutine(NoThanksFadeIn());
}

engine::Sequence RateUsScreen::NoThanksFadeIn() {
    engine::Ref<RateUsScreen> self(this);
    engine::Ref<engine::CanvasGroup> group = noThanksButton;
    if (!group) co_return;
    group->SetAlpha(0.0f);
    group->interactable = false;
    group->gameObject().SetActive(true);
    co_yield engine::WaitForSeconds{NO_THANKS_DELAY};
    if (!group) co_return;
    group->interactable = true;
    float t = 0.0f;
    do {
        t = std::min(t + engine::Time::deltaTime(), 1.0f);
        if (!group) co_return;
        // Both t and alpha build up, so the fade speeds up. With frames of 1/60 s and a start at
        // 0, alpha goes 1/60, 3/60, 6/60, 10/60, 15/60 and passes NO_THANKS_MIN_ALPHA on the fifth
        // step.
        group->SetAlpha(group->alpha() + t);
        co_yield engine::WaitForSeconds{NO_THANKS_STEP};
    } while (t < 1.0f);
    // Clears the handle so that the next start does not stop a finished coroutine.
    if (RateUsScreen* screen = self.Get()) screen->noThanksFade_ = {};
}

void RateUsScreen::StarPressed(int /*count*/) {
    Feedback();
    objects::Show(rateUsButton, true);
    if (starTriggered) return;
    starTriggered = true;
    // The no-thanks button hides and returns 1.5 s after the first star.
    RunNoThanksFadeIn();
}

void RateUsScreen::RateButton() {
    Feedback();
    if (rateUsButton) rateUsButton->interactable = false;
    if (noThanksButton) noThanksButton->interactable = false;
    engine::AndroidDevice::OpenURL(PelmoraApp::StorePageUrl());
    Continue();
}

void RateUsScreen::NoThanksButton() {
    if (!noThanksButton || noThanksButton->alpha() <= NO_THANKS_MIN_ALPHA) return;
    Feedback();
    Continue();
}

void RateUsScreen::Continue() {
    GameLogic* logic = The::gameLogic.Get();
    MainMenu* menu = MenuScreen::GetMenuScreen<MainMenu>();
    // The sequence closes the head of the chain, waits that page's closeDuration and then opens
    // the menu.
    if (logic && menu) logic->StartCoroutine(menu->OpenAfterClosedPrevious(true, true));
}

// ---------------------------------------------------------------- the stars

void StarController::StarPressed(Star* star) {
    const auto pressed = std::find_if(stars.begin(), stars.end(), [star](const auto& ref) { return ref.Get() == star; });
    // A star that is not in the list changes nothing.
    if (pressed == stars.end()) return;
    const auto index = static_cast<int>(pressed - stars.begin());
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        Star* each = stars[static_cast<std::size_t>(i)].Get();
        if (!each || !each->myImage) continue;
        // Pressing the third of five stars gives index 2: stars 0 and 1 are full, 2 is pressed, 3
        // and 4 are empty, and the page is told 3.
        each->myImage->sprite = i < index ? fullStar : i == index ? pressedStar : emptyStar;
    }
    lastStarIndex = index + 1;
    if (RateUsScreen* screen = gameObject().GetComponentInParent<RateUsScreen>()) screen->StarPressed(lastStarIndex);
}
