/*
 * Keeps a rewarded-advert button unclickable until an advert is available. CheckAd hands the
 * WaitForAd sequence to the waiting_ slot, on enable or at a caller's request, and OnDisable stops
 * it. The sequence sets the look and the interactable flag around its polling of AdAvailable.
 */
#include "foundation/WatchAdButton.h"

#include "foundation/Coroutines.h"
#include "foundation/ShowObject.h"
#include "platform/Files.h"
#include "platform/PelmoraSdk.h"

using objects::Show;

int WatchAdButton::IDLE() {
    static const int id = engine::Animator::StringToHash("Idle");
    return id;
}

bool WatchAdButton::AdAvailable() const {
    return engine::Application::isEditor() || engine::Pelmora::isRewardedAvailable(adKey);
}

void WatchAdButton::CheckAd(bool onEnable) {
    checkingForAd = false;
    waiting_.Run(WaitForAd(onEnable));
}

void WatchAdButton::SetLook(const std::shared_ptr<engine::AnimatorController>& controller) {
    if (!controller) return;
    if (auto* animator = GetComponent<engine::Animator>()) {
        animator->runtimeAnimatorController = controller;
        animator->SetTrigger(IDLE());
    }
}

engine::Sequence WatchAdButton::WaitForAd(bool onEnable) {
    interactable = false;
    checkingForAd = true;
    Show(contentHolder, false);
    Show(loadingHolder, true);
    SetLook(loadingADAnimator);
    if (!onEnable) co_yield engine::WaitForSeconds{waitDelay};
    co_yield engine::WaitUntil{[this] { return AdAvailable(); }};
    SetLook(loadedADAnimator);
    interactable = true;
    checkingForAd = false;
    Show(contentHolder, true);
    Show(loadingHolder, false);
}

void WatchAdButton::Start() {
    engine::Button::Start();
    if (watchAdAndroid) {
        // When both badges are set the Android one wins and the iOS one is hidden; the iOS badge
        // is turned on only without an Android one.
        Show(watchAdAndroid, true);
        Show(watchAdIOS, false);
    } else if (watchAdIOS) {
        Show(watchAdIOS, true);
    }
}

void WatchAdButton::OnEnable() {
    engine::Button::OnEnable();
    if (checkAdOnEnable) CheckAd(true);
}

void WatchAdButton::OnDisable() {
    engine::Button::OnDisable();
    waiting_.Stop();
    // A stopped sequence never reaches its own reset of this flag, so it is cleared here.
    checkingForAd = false;
}
