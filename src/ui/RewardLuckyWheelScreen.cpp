/*
 * Drives one lucky-wheel visit as a chain of steps, where offer_ names the button that may act.
 * Open builds the wheel and OpenSequence offers the free spin; a press hands control to the wheel,
 * which calls back when a prize waits for its claim and when its round is done. The end of the
 * normal wheel runs MegaOpeningSequence, which finishes by offering the advert spin and, later,
 * the way out. Setup has to come before Open, because Open picks the template by customerType and
 * passes style on to the wheel.
 */
#include "ui/RewardLuckyWheelScreen.h"

#include "data/PelmoraApp.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "foundation/Audio.h"
#include "foundation/ShowObject.h"
#include "foundation/Vibration.h"
#include "gameplay/GameLogic.h"
#include "gameplay/Templating.h"
#include "gameplay/World.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/PelmoraSdk.h"
#include "ui/GameUI.h"
#include "ui/ShutterUI.h"

const int RewardLuckyWheelScreen::SHOW_TRIGGER = engine::Animator::StringToHash("Show");
const int RewardLuckyWheelScreen::HIDE_TRIGGER = engine::Animator::StringToHash("Hide");
const int RewardLuckyWheelScreen::POP_TRIGGER = engine::Animator::StringToHash("Pop");

namespace {

void ClickFeedback() {
    if (GameUI* ui = The::gameUI.Get()) ui->ClickFeedback(HapticTypes::Selection);
}

// Fires the close trigger of a button that is up.
void CloseButton(engine::Animator* animator) {
    // SpinWheel passes both spin buttons without knowing which step it serves. At the free spin
    // the advert button is still inactive from Open, and this test skips it.
    if (animator && animator->gameObject().activeSelf()) animator->SetTrigger(MenuScreen::CLOSE_TRIGGER);
}

}  // namespace

// Stores the values without touching a wheel that already exists; they take effect at the next
// Open.
void RewardLuckyWheelScreen::Setup(CustomerType newCustomerType, LuckyWheelStyle newStyle) {
    customerType = newCustomerType;
    style = newStyle;
}

void RewardLuckyWheelScreen::Open(bool useAnimation, bool setPreviousMenu) {
    MenuScreen::Open(useAnimation, setPreviousMenu);
    // Resets the step before the early returns below, so a page left without a wheel accepts no
    // press.
    SetOffer(Offer::None);
    adPending = false;
    objects::Show(spinButtonAnimator, false);
    objects::Show(claimButtonAnimator, false);
    objects::Show(spinAdButtonAnimator, false);
    objects::Show(noThanksButtonAnimator, false);
    objects::Show(customerPhraseAnimator, false);
    objects::Show(freeSpinTextGroupAnimator, false);
    objects::Show(normalHeader, true);
    objects::Show(megaHeader, false);

    // The wheel of an earlier visit goes first, and the reference is cleared at once: if no new
    // wheel can be made, the handlers find null and do nothing.
    if (luckyWheel) engine::Destroy(&luckyWheel->gameObject());
    luckyWheel = nullptr;

    const ResourceManager* resources = The::resources.Get();
    LuckyWheel* chosen = nullptr;
    if (resources) {
        for (const auto& candidate : resources->templates.luckyWheels)
            if (candidate && candidate->wheelCustomerType == customerType) {
                chosen = candidate.Get();
                break;
            }
        if (!chosen && !resources->templates.luckyWheels.empty()) chosen = resources->templates.luckyWheels.front().Get();
    }
    World* world = The::world.Get();
    if (!chosen || !world || !world->luckyWheelPoint) {
        // Without a wheel there is nothing to spin: the next customer comes in.
        engine::Debug::LogError("No lucky wheel template to show; closing the lucky wheel");
        Close();
        return;
    }
    usedLuckyWheelTemplate = chosen;
    LuckyWheel* wheel = InstantiateTemplate(chosen, {}, engine::Quaternion::identity(), world->luckyWheelPoint);
    if (!wheel) {
        engine::Debug::LogError("The lucky wheel could not be made; closing the lucky wheel");
        Close();
        return;
    }
    engine::Transform& placed = wheel->gameObject().transform();
    placed.SetLocalPosition({0, 0, 0});
    placed.SetLocalEulerAngles({0, 0, 0});
    wheel->gameObject().SetActive(true);
    // Stored before Setup hands this page to the wheel, so a call back into the page would already
    // find it.
    luckyWheel = wheel;
    wheel->Setup(luckyWheelType, this, style);

    openCoroutine_.Run(OpenSequence());
}

// For the first half second offer_ is None, so SpinButton_OnClick drops a press made before the
// button is up.
engine::Sequence RewardLuckyWheelScreen::OpenSequence() {
    co_yield engine::WaitForSeconds{0.5f};
    SetOffer(Offer::Spin);
    ShowButton(spinButtonAnimator.Get());
}

// Changes offer_ and buttonsInteractable together so that they cannot drift apart. Handlers pass
// None before they act, which makes a second press on the same button fail its offer check.
void RewardLuckyWheelScreen::SetOffer(Offer offer) {
    offer_ = offer;
    buttonsInteractable = offer != Offer::None;
}

void RewardLuckyWheelScreen::ShowButton(engine::Animator* animator) {
    if (!animator) return;
    // Open leaves the buttons inactive, so the object has to be activated before its animator gets
    // the trigger.
    animator->gameObject().SetActive(true);
    animator->SetTrigger(OPEN_TRIGGER);
}

// ---- buttons ---------------------------------------------------------------------------------

void RewardLuckyWheelScreen::SpinButton_OnClick() {
    if (offer_ != Offer::Spin || adPending || !luckyWheel) return;
    SetOffer(Offer::None);
    ClickFeedback();
    SpinWheel(false);
}

void RewardLuckyWheelScreen::ClaimButton_OnClick() {
    if (offer_ != Offer::Claim || adPending || !luckyWheel) return;
    SetOffer(Offer::None);
    ClickFeedback();
    // SpinWheel closes just the two spin buttons, so the claim button is closed by its own
    // handler. What follows the claim is decided by the wheel.
    if (claimButtonAnimator) claimButtonAnimator->SetTrigger(CLOSE_TRIGGER);
    LuckyWheel::PlayWheelSound(&ResourceManager::Sounds::wheelSpinClaimReward);
    luckyWheel->ClaimToRespin();
}

void RewardLuckyWheelScreen::SpinAdButton_OnClick() {
    if (offer_ != Offer::Advert || adPending || !luckyWheel) return;
    // The editor grants the spin without an advert.
    if (engine::Application::isEditor()) {
        SetOffer(Offer::None);
        SpinWheel(false);
        return;
    }
    // offer_ stays Advert while the advert runs and adPending alone blocks the buttons. An advert
    // without a reward therefore leaves the offer standing for another try.
    adPending = true;
    engine::Ref<RewardLuckyWheelScreen> self(this);
    engine::Pelmora::showRewarded(PelmoraApp::AD_REWARDED_SPIN_REWARD_LUCKY_WHEEL, [self](bool earned) {
        // The answer may come after the page's scene is gone.
        RewardLuckyWheelScreen* screen = self.Get();
        if (!screen) return;
        screen->adPending = false;
        if (earned) {
            // The page may have been opened again meanwhile: Open sets offer_ to None, and a late
            // answer then starts no spin.
            if (screen->offer_ != Offer::Advert || !screen->luckyWheel) return;
            screen->SetOffer(Offer::None);
            screen->SpinWheel(false);
            return;
        }
        if (screen->spinAdButton) screen->spinAdButton->CheckAd(false);
        // Activated at once, without waiting for what is left of the button's delay.
        if (screen->noThanksButton) screen->noThanksButton->gameObject().SetActive(true);
    });
}

void RewardLuckyWheelScreen::NoThanksButton_OnClick() {
    // The way out comes with the advert spin; during a spin or a claim it is hidden.
    if (offer_ != Offer::Advert || adPending) return;
    SetOffer(Offer::None);
    ClickFeedback();
    Close();
}

// ---- what the wheel calls --------------------------------------------------------------------

void RewardLuckyWheelScreen::SpinWheel(bool autoRespin) {
    if (!autoRespin) {
        CloseButton(spinButtonAnimator.Get());
        CloseButton(spinAdButtonAnimator.Get());
    }
    // Also replaces a delayed show that is still waiting. Without it, an advert spin pressed
    // within 1.75 s would see the no-thanks button come up while the wheel turns.
    SetNoThanksVisible(false, 0);
    LuckyWheel::PlayWheelSound(&ResourceManager::Sounds::wheelSpinStart);
    if (luckyWheel) luckyWheel->Spin();
}

void RewardLuckyWheelScreen::SetNoThanksVisible(bool isVisible, float delay) {
    noThanksCoroutine.Run(NoThanksSequence(isVisible, delay));
}

engine::Sequence RewardLuckyWheelScreen::NoThanksSequence(bool isVisible, float delay) {
    if (delay > 0) co_yield engine::WaitForSeconds{delay};
    // Read after the wait, so the animator is the one that exists now.
    engine::Animator* animator = noThanksButtonAnimator.Get();
    if (!animator) co_return;
    if (isVisible) {
        animator->gameObject().SetActive(true);
        animator->SetTrigger(SHOW_TRIGGER);
    } else if (animator->gameObject().activeSelf()) {
        // A button that is already inactive gets no trigger, since there is nothing to fade out.
        animator->SetTrigger(HIDE_TRIGGER);
    }
}

void RewardLuckyWheelScreen::Close() {
    if (GameLogic* logic = The::gameLogic.Get()) logic->RestartScene(0.75f);
}

void RewardLuckyWheelScreen::LuckyWheelStopped() {
    ShowButton(claimButtonAnimator.Get());
    SetOffer(Offer::Claim);
}

// Ends a round. With false it starts the mega opening and offers nothing yet; that sequence calls
// back with true, which takes the lower path and so does not open the mega wheel again.
void RewardLuckyWheelScreen::LuckyWheelClaimed(bool isMegaWheel) {
    if (!isMegaWheel) {
        megaCoroutine_.Run(MegaOpeningSequence());
        return;
    }
    ShowButton(spinAdButtonAnimator.Get());
    // The advert spin may be pressed immediately, the way out appears 1.75 s later.
    SetNoThanksVisible(true, 1.75f);
    SetOffer(Offer::Advert);
}

// Swaps the wheel's look, the background and the header behind the closed shutter. It waits 0.5 s
// for the shutter to close and 0.5 s after it starts to open, so the advert spin is offered about
// one second after the normal wheel is done.
engine::Sequence RewardLuckyWheelScreen::MegaOpeningSequence() {
    GameUI* ui = The::gameUI.Get();
    if (ui && ui->shutterUI) ui->shutterUI->CloseHorizontal(true);
    if (luckyWheel) luckyWheel->StopSpinEffects();
    co_yield engine::WaitForSeconds{0.5f};

    if (LuckyWheel* wheel = luckyWheel.Get()) {
        wheel->SetMegaWheelVisualObjectsActive(true);
        wheel->ShowFirstMegaWheelItems();
        if (World* world = The::world.Get()) {
            world->SetBackgroundValues(wheel->megaBackgroundColor, 1);
            if (world->luckyWheelPoint) wheel->gameObject().transform().SetParent(world->luckyWheelPoint, false);
        }
        // Open put the normal wheel at local zero; the mega wheel takes the position kept in its
        // template instead.
        if (usedLuckyWheelTemplate)
            wheel->gameObject().transform().SetLocalPosition(usedLuckyWheelTemplate->gameObject().transform().localPosition());
    }
    objects::Show(normalHeader, false);
    objects::Show(megaHeader, true);
    SetVisible_FreeSpinText(false, false);
    // Fetched again because the earlier pointer was read before a wait.
    ui = The::gameUI.Get();
    if (ui && ui->shutterUI) ui->shutterUI->OpenHorizontal();
    co_yield engine::WaitForSeconds{0.5f};
    LuckyWheelClaimed(true);
}

void RewardLuckyWheelScreen::SetText_FreeSpinNumber(const std::string& text) {
    if (freeSpinNumberText) freeSpinNumberText->text = text;
}

void RewardLuckyWheelScreen::SetVisible_FreeSpinText(bool isVisible, bool animate) {
    engine::Animator* group = freeSpinTextGroupAnimator.Get();
    if (!group) return;
    if (!animate) {
        group->gameObject().SetActive(isVisible);
        return;
    }
    // An animated hide leaves the object active, as the closing animation needs it; a hide without
    // animation switches it off directly.
    group->gameObject().SetActive(true);
    group->SetTrigger(isVisible ? OPEN_TRIGGER : CLOSE_TRIGGER);
}

void RewardLuckyWheelScreen::FreeSpinText_PlayPop() {
    engine::Animator* group = freeSpinTextGroupAnimator.Get();
    if (!group) return;
    group->gameObject().SetActive(true);
    group->SetTrigger(POP_TRIGGER);
}
