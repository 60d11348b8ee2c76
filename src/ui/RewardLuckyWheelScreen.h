#pragma once
// The lucky-wheel page that ends a wheel level: one free spin of the customer's wheel, the
// free-spin chain, then the mega wheel with further spins for rewarded adverts; declining or using
// up the mega spins sends the next customer in.

#include "foundation/WatchAdButton.h"
#include "gameplay/Customer.h"
#include "gameplay/LuckyWheelStyle.h"
#include "platform/Animator.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"
#include "platform/UI.h"
#include "progression/LuckyWheel.h"
#include "ui/MenuScreen.h"

class RewardLuckyWheelScreen : public MenuScreen {
public:
    static const int SHOW_TRIGGER;
    static const int HIDE_TRIGGER;
    static const int POP_TRIGGER;

    engine::Ref<engine::Animator> spinButtonAnimator;
    engine::Ref<engine::Animator> noThanksButtonAnimator;
    engine::Ref<engine::Animator> claimButtonAnimator;
    engine::Ref<engine::Animator> spinAdButtonAnimator;
    engine::Ref<engine::Animator> customerPhraseAnimator;
    engine::Ref<engine::Button> spinButton;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<WatchAdButton> spinAdButton;
    engine::Ref<engine::Button> noThanksButton;
    engine::Ref<engine::RectTransform> moneySourcePoint;  ///< Where won coins start their flight.
    engine::Ref<engine::SceneObject> normalHeader;
    engine::Ref<engine::SceneObject> megaHeader;
    engine::Ref<engine::Animator> freeSpinTextGroupAnimator;
    engine::Ref<engine::Text> freeSpinNumberText;
    CustomerType customerType = CustomerType::Normal;
    LuckyWheelStyle style = LuckyWheelStyle::Normal1;
    LuckyWheel::LuckyWheelType luckyWheelType = LuckyWheel::LuckyWheelType::Reward;
    engine::SequenceSlot noThanksCoroutine{*this};  ///< The pending no-thanks show or hide.
    engine::Ref<LuckyWheel> luckyWheel;              ///< The wheel of this visit.
    engine::Ref<LuckyWheel> usedLuckyWheelTemplate;  ///< The template it was made from.
    bool buttonsInteractable = false;  ///< True while some button of the current step is offered.
    /// True from an advert spin's request until its answer: every button waits for it, so one
    /// advert never pays twice.
    bool adPending = false;

    /// Stores the customer type and the look for the next Open.
    void Setup(CustomerType newCustomerType, LuckyWheelStyle newStyle);
    /// Opens the page with a fresh wheel of the customer's type and offers the free spin.
    void Open(bool useAnimation, bool setPreviousMenu) override;
    using MenuScreen::Open;

    // Button handlers.
    void SpinButton_OnClick();
    void ClaimButton_OnClick();
    void SpinAdButton_OnClick();
    void NoThanksButton_OnClick();

    // Called by the wheel.
    /// A prize landed and waits for its claim: offers the claim button.
    void LuckyWheelStopped();
    /// The normal wheel is done (false: the mega wheel opens) or a mega layout is ready (true:
    /// the next advert spin is offered).
    void LuckyWheelClaimed(bool isMegaWheel);
    /// Spins the wheel; a player's spin (not `autoRespin`) also closes the spin buttons.
    void SpinWheel(bool autoRespin);
    /// Sends the next customer in (reloads the scene).
    void Close();
    using MenuScreen::Close;
    void SetText_FreeSpinNumber(const std::string& text);
    void SetVisible_FreeSpinText(bool isVisible, bool animate);
    void FreeSpinText_PlayPop();
    /// Shows (after `delay` seconds) or hides the no-thanks button, replacing a pending change.
    void SetNoThanksVisible(bool isVisible, float delay);

private:
    // The step's button that may act: a closed button fades out but stays in the page, so a press
    // on it must do nothing (a second spin, a second payout of one prize, a mega spin for no advert).
    enum class Offer { None, Spin, Claim, Advert };
    void SetOffer(Offer offer);
    Offer offer_ = Offer::None;
    engine::Sequence OpenSequence();
    engine::Sequence NoThanksSequence(bool isVisible, float delay);
    engine::Sequence MegaOpeningSequence();
    void ShowButton(engine::Animator* animator);
    engine::SequenceSlot openCoroutine_{*this};
    engine::SequenceSlot megaCoroutine_{*this};
};
