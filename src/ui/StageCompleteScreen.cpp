/*
 * Fills the page with the glass fill, a random phrase and the stage's money, then runs a coroutine
 * that pays and afterwards reveals the button. The amount is computed before that coroutine
 * starts, and both the payment and its wait use it. The button press goes through an interstitial,
 * whose callback either restarts the scene for another stage or finishes the level.
 */
#include "ui/StageCompleteScreen.h"

#include <string>

#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "foundation/SaferInterstitials.h"
#include "gameplay/Customer.h"
#include "gameplay/GameLevel.h"
#include "gameplay/GameLogic.h"
#include "gameplay/PlayerHand.h"
#include "gameplay/World.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "progression/LevelRating.h"
#include "ui/GameUI.h"
#include "ui/LevelPayout.h"
#include "ui/MetaScreenParts.h"

namespace {
const int HAPPY_TRIGGER = engine::Animator::StringToHash("Happy");
}

// Rates the stage as Perfect whatever the fill was. Without a world or a stage the config's
// default reward is the base.
int StageCompleteScreen::StageMoney() {
    const PelmoraGameConfig& config = PelmoraGameConfig::Current();
    const World* world = The::world.Get();
    const int stageReward = world && world->stage ? world->stage->GetReward() : config.defaultStageReward;
    const std::int64_t base =
        LevelRating::BaseReward(LevelRating::StageProgress::Perfect, stageReward,
                                {config.rewardMultiplierPerfect, config.rewardMultiplierGreat,
                                 config.rewardMultiplierGood, config.rewardMultiplierBad});
    return LevelRating::Payout(base, 0, 0, 0);
}

void StageCompleteScreen::Open(bool useAnimation, bool setPreviousMenu) {
    metascreen::Show(button, false);
    pressed_ = false;
    const GameLogic* logic = The::gameLogic.Get();
    // The blend amount is a fraction: 0.87 becomes 87 and shows as "87%". Without game logic the
    // text is "0%".
    if (fillText) fillText->text = std::to_string(engine::Mathf::RoundToInt((logic ? logic->totalBlendAmount : 0) * 100)) + "%";
    if (headerText) headerText->text = "PERFECT!";

    const ResourceManager* resources = The::resources.Get();
    const auto* phrases = resources ? &resources->phrases.perfectPhrases : nullptr;
    if (phraseText)
        phraseText->text = phrases && !phrases->empty()
                               ? (*phrases)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(phrases->size())))]
                               : std::string();
    // An animator set on the page wins; otherwise the served customer's is looked up here and
    // kept.
    if (!customerAnimator)
        if (const World* world = The::world.Get(); world && world->customer) customerAnimator = world->customer->animator;
    if (customerAnimator) customerAnimator->SetTrigger(HAPPY_TRIGGER);

    moneyAmount = StageMoney();
    if (moneyText) moneyText->text = "+" + std::to_string(moneyAmount);
    MenuScreen::Open(useAnimation, setPreviousMenu);
    // While the page is inactive no coroutine starts, so neither the payment nor the button's
    // reveal takes place.
    if (gameObject().activeInHierarchy()) StartCoroutine(PaySequence());
}

engine::Sequence StageCompleteScreen::PaySequence() {
    co_yield engine::WaitForSeconds{PAY_DELAY};
    if (!paid) {
        // Marked first: the page pays a stage once, however often it is opened.
        paid = true;
        LevelPayout::Pay(moneyAmount, moneyText ? &moneyText->transform() : nullptr);
    }
    // The button waits out the coin time for this amount plus 0.1 s, also when the payment itself
    // was skipped.
    co_yield engine::WaitForSeconds{LevelPayout::CoinWaitSeconds(moneyAmount) + BUTTON_DELAY};
    metascreen::Show(button, true);
    if (button) button->interactable = true;
}

void StageCompleteScreen::ContinueButton() {
    // Drops further clicks while the interstitial is up; Open clears the flag.
    if (pressed_) return;
    pressed_ = true;
    if (button) button->interactable = false;
    metascreen::Feedback();
    SaferInterstitials::ShowInterstitial("ad_interstitial_level_completed", [] {
        GameLogic* logic = The::gameLogic.Get();
        if (!logic) return;
        const World* world = The::world.Get();
        // With 3 stages, index 2 still restarts the scene and index 3 finishes the level. A
        // missing world counts as no stages left.
        const bool stagesRemain = world && GameLogic::stageIndex < static_cast<int>(world->stages.size());
        if (stagesRemain) {
            if (PlayerHand* hand = The::hand.Get()) hand->gameObject().SetActive(false);
            logic->RestartScene(0.75f);
        } else {
            logic->LevelFinished();
        }
    });
}
