// The level-complete screen's reward stage: the skin being unlocked fills by the level's gain,
// pops in once full and is claimed for a rewarded advert; and the bonus-level sequence of the
// rating stage. Nothing in the level's flow opens either; they are entry points of the page.
#include <algorithm>
#include <string>

#include "data/CatalogueSounds.h"
#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/Skin.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/GameEffect.h"
#include "foundation/ObjectPooling.h"
#include "foundation/QuorvelMath.h"
#include "foundation/QuorvelUI.h"
#include "foundation/Vibration.h"
#include "foundation/WatchAdButton.h"
#include "gameplay/Customer.h"
#include "gameplay/GameLogic.h"
#include "gameplay/Templating.h"
#include "gameplay/World.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/PelmoraSdk.h"
#include "platform/Time.h"
#include "progression/LevelRewardStage.h"
#include "ui/GameUI.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/MetaScreenParts.h"
#include "ui/ShutterUI.h"

using metascreen::Show;

namespace {

// Reward progress is kept in points from 0 to 100. FULL turns points into the 0 to 1 share that
// the skin works with, so 40 points become 0.4. The other times are in seconds.
constexpr const char* CLAIM_AD_PLACE = "ad_rewarded_claim_level_reward";
constexpr float NO_THANKS_DELAY = 3;
constexpr float POP_TIME = 0.3f;
constexpr float POP_OVERSHOOT = 1.15f;
constexpr float FULL = 100;

}  // namespace

// Runs once per screen, guarded by levelRewardShown_, because a second run would add the level's
// gain to the save again. It sets the page up, saves the new progress and then starts two
// coroutines side by side: one keeps the percent label in place, the other plays the fill and
// brings up the buttons.
void LevelCompleteScreen::ShowLevelRewardContent() {
    if (levelRewardShown_) return;
    levelRewardShown_ = true;
    levelCompleteStage = LevelCompleteStage::Reward;
    Show(rewardCompleteContent, true);
    Show(scoreContent, false);
    Show(ratingContent, false);
    Show(luckyBoxContent, false);
    Show(continueButton, false);
    Show(noThanksButton, false);
    Show(claimButtonObject, false);
    Show(skipButtonObject, false);
    Show(glowObject, false);
    Show(rewardUnlockedFx, false);
    ToggleButtons(false);
    if (rewardHeaderText) rewardHeaderText->text = "NEW ITEM";

    const ResourceManager* resources = The::resources.Get();
    Skin* skin = resources ? resources->GetCurrentUnlockingSkin() : nullptr;
    if (!skin) {
        // Nothing to fill (no skin chosen yet, or one the catalogue does not hold): the page
        // still lets the player move on, and the save is left as it is.
        engine::Debug::LogWarning("No skin is being unlocked; the reward stage offers Continue only");
        Show(rewardPercentText, false);
        ToggleButtons(true);
        Show(continueButton, true);
        if (continueButtonText) continueButtonText->text = "CONTINUE";
        return;
    }

    // The point takes the skin's own pose and the copy then sits at zero beneath it, so position
    // and rotation come from the point and only the scale is set on the copy. Without a point no
    // copy is made; the label, fill and buttons still run.
    if (rewardSkinPoint) {
        rewardSkinPoint->SetLocalPosition(skin->rewardScreenPosition);
        rewardSkinPoint->SetLocalEulerAngles(skin->rewardScreenRotation);
        rewardSkin = InstantiateTemplate(skin, rewardSkinPoint->position(), rewardSkinPoint->rotation(), rewardSkinPoint);
    }
    if (Skin* copy = rewardSkin.Get()) {
        copy->gameObject().SetActive(true);
        copy->transform().SetLocalPosition(engine::Vector3::zero());
        copy->transform().SetLocalEulerAngles(engine::Vector3::zero());
        copy->transform().SetLocalScale(skin->rewardScreenScale);
    }

    // The gain is saved before anything moves, so a closed game keeps it.
    Var::GameSaveData& save = Var::gameSaveData;
    // PlanFill decides the start, the end and whether the skin becomes full. The start is written
    // back first, so the update that follows adds only the difference between the two. The
    // animation later replays these numbers and never touches the save.
    const LevelRewardStage::Fill fill =
        LevelRewardStage::PlanFill(save.unlockingSkinProgress, PelmoraGameConfig::Current().levelRewardGainAmount);
    save.unlockingSkinProgress = fill.from;
    save.UpdateUnlockingSkinProgress(fill.to - fill.from);
    save.Save();

    if (Skin* copy = rewardSkin.Get()) copy->SetupForRewardScreen(static_cast<float>(fill.from) / FULL, nullptr);
    Show(rewardPercentText, true);
    ShowRewardPercent(static_cast<float>(fill.from));
    StartCoroutine(RewardPercentPlacement());
    StartCoroutine(LevelRewardSequence(fill.from, fill.to, fill.complete));
}

// Takes points, not a share: 42.4 shows as "42%" and gives the skin 0.424. The skin is handed the
// whole progress so far on each call, not the step since the last one.
void LevelCompleteScreen::ShowRewardPercent(float percent) {
    if (rewardPercentText) rewardPercentText->text = std::to_string(engine::Mathf::RoundToInt(percent)) + "%";
    if (Skin* copy = rewardSkin.Get()) copy->AddProgress(percent / FULL);
}

// Follows the skin for as long as the reward content is on screen, and ends by itself once that
// content is hidden. The content must therefore be active before this starts, or the loop ends at
// once. The skin copy is looked up anew each frame, as it may go away between frames.
engine::Sequence LevelCompleteScreen::RewardPercentPlacement() {
    while (rewardCompleteContent && rewardCompleteContent->activeInHierarchy() && rewardPercentText) {
        engine::RectTransform* rect = rewardPercentText->GetComponent<engine::RectTransform>();
        const Skin* copy = rewardSkin.Get();
        const GameUI* ui = The::gameUI.Get();
        if (rect) {
            // The label sits on the skin's percent point when it has one, else at its rest.
            if (copy && copy->percentPoint && ui && ui->canvasRect)
                rect->SetAnchoredPosition(
                    Quorvel::UI::UI::WorldToCanvas(*rect, *copy->percentPoint, *ui->canvasRect, true));
            else
                rect->SetAnchoredPosition(REWARD_PERCENT_REST);
        }
        co_yield nullptr;
    }
}

// Plays the fill at a fixed number of points per second, so a larger gain takes longer. A zero
// gain makes the time zero and passes over both the loop and the skip button. A full skin goes on
// to the pop and the claim, a partly filled one straight to Continue.
engine::Sequence LevelCompleteScreen::LevelRewardSequence(int from, int to, bool complete) {
    // Cleared first, so that an earlier press of the skip button can't cut this fill short.
    rewardSkipped_ = false;
    const float seconds = static_cast<float>(to - from) / LevelRewardStage::FILL_POINTS_PER_SECOND;
    if (seconds > 0) {
        Show(skipButtonObject, true);
        if (auto* skip = skipButtonObject ? skipButtonObject->GetComponent<engine::Button>() : nullptr)
            skip->interactable = true;
        float t = 0;
        while (t < 1 && !rewardSkipped_) {
            co_yield nullptr;
            t = std::min(1.0f, t + engine::Time::deltaTime() / seconds);
            ShowRewardPercent(engine::Mathf::Lerp(static_cast<float>(from), static_cast<float>(to), t));
        }
    }
    // Draws the exact end value, which a skipped fill has not reached yet.
    ShowRewardPercent(static_cast<float>(to));
    Show(skipButtonObject, false);
    if (!complete) {
        ToggleButtons(true);
        Show(continueButton, true);
        if (continueButtonText) continueButtonText->text = "CONTINUE";
        co_return;
    }
    // The pop is waited for, so the claim button appears only after the skin has settled at its
    // rest size.
    co_yield RewardSkinPop();
    Show(claimButtonObject, true);
    ToggleButtons(true);
    // Held in a slot so that ClaimButton can stop the wait; otherwise No Thanks could appear while
    // the advert is running.
    rewardNoThanks_.Run(RewardNoThanksDelay());
}

// The sounds, vibration, glow and header come before the check for a copy, so the unlock is still
// announced when there is no skin to animate.
engine::Sequence LevelCompleteScreen::RewardSkinPop() {
    PlayCatalogueSound(&ResourceManager::Sounds::fruitUnlocked);
    PlayCatalogueSound(&ResourceManager::Sounds::confettiExplosion);
    Vibration::Vibrate(HapticTypes::Success);
    Show(glowObject, true);
    Show(rewardUnlockedFx, true);
    if (rewardHeaderText) rewardHeaderText->text = "UNLOCKED!";
    Skin* copy = rewardSkin.Get();
    const ResourceManager* resources = The::resources.Get();
    ObjectPooling* pool = ObjectPooling::Instance.Get();
    if (copy && pool && resources && resources->effects.rewardUnlockedEffect)
        pool->GetEffectObject(resources->effects.rewardUnlockedEffect->gameObject().name, copy->transform().position());
    if (!copy) co_return;
    // Up from nothing past its size, then back to it.
    const engine::Vector3 rest = copy->transform().localScale();
    // The first half grows the skin and the second settles it. With a curve that ends at 1, t =
    // 0.5 gives a scale of 1.15, t = 0.75 gives 1.075 (halfway back) and t = 1 gives 1. Each step
    // multiplies the rest scale read before the loop, so steps do not build on each other.
    float t = 0;
    while (t < 1) {
        t = std::min(1.0f, t + engine::Time::deltaTime() / POP_TIME);
        const float grow = Quorvel::Math::Curves::easeOut.Evaluate(std::min(1.0f, t * 2));
        const float settle = t <= 0.5f ? 0.0f : (t - 0.5f) * 2;
        const float scale = engine::Mathf::Lerp(grow * POP_OVERSHOOT, 1.0f, settle);
        if (Skin* live = rewardSkin.Get()) live->transform().SetLocalScale(rest * scale);
        // No wait after the last step, so the caller goes on in the same frame.
        if (t < 1) co_yield nullptr;
    }
}

engine::Sequence LevelCompleteScreen::RewardNoThanksDelay() {
    co_yield engine::WaitForSeconds{NO_THANKS_DELAY};
    Show(noThanksButton, true);
    if (noThanksButton) noThanksButton->interactable = true;
}

// Only ends the animation early: the gain was saved before the fill began, so skipping loses
// nothing.
void LevelCompleteScreen::SkipButton() {
    metascreen::Feedback();
    rewardSkipped_ = true;
}

void LevelCompleteScreen::ClaimButton() {
    // Once claimed, a further press would collect the next skin for nothing.
    if (rewardClaimPending_ || rewardClaimed_) return;
    metascreen::Feedback();
    ToggleButtons(false);
    rewardNoThanks_.Stop();
    Show(noThanksButton, false);
    if (engine::Application::isEditor()) {
        ClaimLevelReward();
        return;
    }
    // Set before the advert is requested, so a callback that arrives at once still clears it
    // afterwards. The callback holds a Ref and checks it, since the screen may be gone by the time
    // the advert ends.
    rewardClaimPending_ = true;
    engine::Ref<LevelCompleteScreen> self = this;
    engine::Pelmora::showRewarded(CLAIM_AD_PLACE, [self](bool earned) {
        LevelCompleteScreen* screen = self.Get();
        if (!screen) return;
        screen->rewardClaimPending_ = false;
        if (earned) {
            screen->ClaimLevelReward();
            return;
        }
        // Declined or failed: the advert is looked for again and the way out stays open.
        if (screen->claimButton) screen->claimButton->CheckAd(false);
        // No Thanks comes back at once here, without the three-second wait, because its delay was
        // stopped when the claim was pressed.
        screen->ToggleButtons(true);
        Show(screen->noThanksButton, true);
    });
}

// StartPath is shared with Continue and No Thanks, so only one of them can leave the page. A claim
// refused for that reason leaves rewardClaimed_ unset. Collecting and saving come before the
// controller is looked up, so the skin is kept even if no next scene can be started.
void LevelCompleteScreen::ClaimLevelReward() {
    if (rewardClaimed_ || !StartPath()) return;
    rewardClaimed_ = true;
    Var::gameSaveData.SetUnlockingAsCollected();
    // Saved here as well: choosing the next skin saves only when it has a catalogue to choose from.
    Var::gameSaveData.Save();
    GameLogic* logic = The::gameLogic.Get();
    if (!logic) return;
    if (LevelRewardStage::OpensWheelAfterClaim(Var::gameSaveData.levelPack.overallLevel)) {
        if (World* world = The::world.Get()) world->FadeIntoBackgroundColor(false);
        Customer* customer = ServedCustomer();
        logic->OpenRewardLuckyWheel(customer ? customer->customerType : CustomerType::Normal, LuckyWheelStyle::Normal1);
        PlayCatalogueSound(&ResourceManager::Sounds::wheelSpinClaimReward);
    } else {
        logic->RestartScene(0.75f);
    }
}

// Has no wait of its own; the closing co_return is what makes it a coroutine that callers can
// start.
engine::Sequence LevelCompleteScreen::BonusLevelSequence() {
    engine::Debug::Log("Bonus level");
    GameUI* ui = The::gameUI.Get();
    if (ui && ui->shutterUI) ui->shutterUI->CloseHorizontal(true);
    co_return;
}
