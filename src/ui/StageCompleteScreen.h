#pragma once
// The page between two stages of one customer's order: the glass fill, a perfect phrase and the
// stage's money, paid after a moment; its button moves on to the next stage or finishes the level.

#include "platform/Animator.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "platform/UI.h"
#include "ui/MenuScreen.h"

class StageCompleteScreen : public MenuScreen {
public:
    static constexpr float PAY_DELAY = 1.5f;
    static constexpr float BUTTON_DELAY = 0.1f;

    engine::Ref<engine::Text> fillText;    ///< the glass fill as "{0}%"
    engine::Ref<engine::Text> headerText;  ///< "PERFECT!"
    engine::Ref<engine::Text> phraseText;  ///< a perfect phrase
    engine::Ref<engine::Text> moneyText;   ///< "+{0}"; the coins start here
    engine::Ref<engine::Button> button;
    /// The customer's animator that gets "Happy"; the served customer's body when unset.
    engine::Ref<engine::Animator> customerAnimator;
    /// The stage's money: the perfect multiplier times the stage reward, never below 0.
    int moneyAmount = 0;
    /// Set once the money was paid.
    bool paid = false;

    void Open(bool useAnimation, bool setPreviousMenu) override;
    /// After the interstitial: the next stage (hand hidden, scene reloaded) or the level's end.
    /// Acts once.
    void ContinueButton();
    /// The money of a perfect stage for the visit's stage.
    static int StageMoney();

private:
    engine::Sequence PaySequence();
    bool pressed_ = false;
};
