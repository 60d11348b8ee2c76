// The level-complete screen's way into and out of the customer lucky box; the stage itself is
// CustomerLuckyBox.
#include "gameplay/Customer.h"
#include "ui/CustomerLuckyBox.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/MetaScreenParts.h"

void LevelCompleteScreen::ShowCustomerLuckyBoxContent() {
    if (levelCompleteStage == LevelCompleteStage::CustomerLuckyBox) return;
    // The stage is set before the coroutine starts, so a repeated call finds it and does not run
    // the sequence twice.
    levelCompleteStage = LevelCompleteStage::CustomerLuckyBox;
    StartCoroutine(CustomerLuckyBoxSequence());
}

engine::Sequence LevelCompleteScreen::CustomerLuckyBoxSequence() {
    co_yield PayoutSequence();
    HideRatingContent();
    co_yield WaitForAnimationTime(0.3f);
    DisplayCustomerPhrase("Pick your gift!");
    metascreen::Show(scoreContent, false);
    metascreen::Show(rewardCompleteContent, false);
    metascreen::Show(moneyEarned, false);
    metascreen::Show(continueButton, false);
    metascreen::Show(noThanksButton, false);
    metascreen::Show(luckyBoxContent, true);
    CustomerLuckyBox* box = customerLuckyBox.Get();
    Customer* customer = ServedCustomer();
    if (!box || !customer || !customer->UIChestBox) co_return;
    engine::Ref<LevelCompleteScreen> self = this;
    engine::Ref<CustomerLuckyBox> stage = box;
    box->displayPhrase = [self](const std::string& text) {
        if (self) self->DisplayCustomerPhrase(text);
    };
    // The box's buttons stay on screen while it closes: only the first press of either leaves it.
    box->noThanks = [self, stage] {
        if (self && stage && stage->Leave()) self->NoThanksButton();
    };
    box->continueOn = [self, stage] {
        if (self && stage && stage->Leave()) self->ContinueButton();
    };
    box->Show(customer->UIChestBox.Get(), levelResult ? levelResult->starsCount : 0);
    EndPath();  // the box's own buttons are the ways on from here
}

void LevelCompleteScreen::CloseLuckyBox() {
    if (CustomerLuckyBox* box = customerLuckyBox.Get()) box->CloseLuckyBox();
}
