#pragma once
// The page that hands one item to the player: the reward at the end of a progression cycle or the
// skin of a random offer. Depending on the tuning the item is granted as the page opens or only
// for a rewarded advert; the player may decline it, and a declined cycle reward is remembered as
// skipped. Every way out reloads the scene for the next customer.

#include <memory>

#include "data/IUnlockable.h"
#include "foundation/WatchAdButton.h"
#include "platform/Animator.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"
#include "platform/UI.h"
#include "ui/MenuScreen.h"

class Skin;

class RewardScreen : public MenuScreen {
public:
    /// The colour the world fades to behind the page before a cycle reward opens.
    engine::Color backgroundColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Ref<engine::Animator> rewardRaysAnimator;  // rays behind the card: "Appear"
    engine::Ref<engine::SceneObject> saluteFx;         // hidden on open
    engine::Ref<engine::SceneObject> rewardCardHolder; // the card with icon and texts
    engine::Ref<engine::SceneObject> glowHolder;       // glow behind a random-offer skin
    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Text> rewardText;
    engine::Transform* rewardSkinPointRoot = nullptr;  // parent of the skin stand
    engine::Transform* rewardSkinPoint = nullptr;      // the stand of a random-offer skin's copy
    engine::Ref<engine::Text> headerText;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<WatchAdButton> claimAdButton;
    engine::Ref<engine::Button> noThanksButton;
    /// Set by the random offer before opening: the item is a random-offer skin.
    bool randomOfferReward = false;
    engine::SequenceSlot noThanksDelayedCoroutine{*this};
    engine::Ref<Skin> rewardSkin;  // the 3D copy of a random-offer skin
    /// The item; set by the opener before Open.
    std::shared_ptr<IUnlockable> unlockedItem;
    static const int APPEAR_TRIGGER;

    void Open(bool useAnimation, bool setPreviousMenu) override;

    // ---- buttons ----
    void ContinueButton();
    void ClaimRewardButton_OnClick();
    void ClaimAdButton();
    void NoThanksButton();
    /// Makes the continue and claim buttons non-interactable and reloads the scene.
    void CloseScreen();

    /// True when the item is granted as the page opens (no advert needed).
    bool GrantedAtOnce() const;
    /// True while a rewarded advert for the claim is showing.
    bool AdPending() const { return adPending_; }

private:
    engine::Sequence RevealSequence();
    engine::Sequence ClaimSequence();
    engine::Sequence NoThanksDelay();
    void SetClaimButtonsInteractable(bool interactable);
    bool adPending_ = false;
    bool claiming_ = false;
    // Set once the screen has sent the next customer in: the no-thanks button stays pressable
    // meanwhile, and a second press must neither record the skip again nor put the reload off.
    bool leaving_ = false;
};
