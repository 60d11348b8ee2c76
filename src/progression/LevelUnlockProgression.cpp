/*
 * Lays a strip of glasses over a repeating level cycle and plays its fill, badge and payout
 * sequences. Setup must come first: it derives progressionLevel, luckyWheelLevels,
 * progressionGlass and the reward items from the saved level and the wheel rhythm, and the
 * animation and the queries read those fields rather than the save. Glasses before the current
 * position start full, while the current one starts empty for ProgressionAnimationSequence to
 * fill. CollectMoneyAndRestartSceneSequence pays out unlockedItem if it is money, then asks the
 * game logic for a restart in either case.
 */
#include "progression/LevelUnlockProgression.h"

#include <algorithm>

#include "data/ResourceManager.h"
#include "data/CatalogueSounds.h"
#include "data/The.h"
#include "data/Unlockables.h"
#include "data/Var.h"
#include "data/ZarnokInitializer.h"
#include "foundation/Audio.h"
#include "foundation/QuorvelMath.h"
#include "gameplay/GameLogic.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "ui/CurrencyUI.h"
#include "ui/GameUI.h"

using engine::Animator;

const int ProgressionOnGlass::UNLOCK_WHEEL_TRIGGER = Animator::StringToHash("Unlock Wheel");
const int LevelUnlockProgression::OPEN_TRIGGER = Animator::StringToHash("Open");
const int LevelUnlockProgression::CLOSE_TRIGGER = Animator::StringToHash("Close");
const int LevelUnlockProgression::APPEAR_TRIGGER = Animator::StringToHash("Appear");

namespace {

constexpr float BIG_SCALE = 1.15f;
constexpr float FULL_FILL_TIME = 0.6f;
constexpr int MAX_COINS = 40;


}  // namespace

// ---------------------------------------------------------------------------------------------
// Wheel badge

void ProgressionOnGlass::Setup(bool isPlus, bool completed) {
    if (rays) {
        rays->SetEnabled(false);
        rays->gameObject().SetActive(true);
    }
    if (wheel) wheel->SetActive(!completed);
    if (check) {
        check->gameObject().SetActive(completed);
        check->SetEnabled(completed);
    }
    if (wheelNormal) wheelNormal->gameObject().SetActive(!isPlus);
    if (wheelPlus) wheelPlus->gameObject().SetActive(isPlus);
    // Kept disabled until PlayUnlockWheel, so the animator cannot drive the images that were just
    // set.
    if (animator) animator->SetEnabled(false);
}

void ProgressionOnGlass::PlayUnlockWheel() {
    if (!animator) return;
    // Setup leaves the animator disabled, so it must be enabled for the trigger to play.
    animator->SetEnabled(true);
    animator->SetTrigger(UNLOCK_WHEEL_TRIGGER);
}

// ---------------------------------------------------------------------------------------------
// Strip glass

void UIProgressionGlass::Setup(LevelUnlockProgression* newOwner, float fill) {
    // SetWheel reads the badge template through the owner, so this has to be set before a badge
    // can be made.
    owner = newOwner;
    // A badge from an earlier Setup is hidden rather than destroyed; SetWheel shows it again if
    // this glass still needs one.
    if (progression) progression->gameObject().SetActive(false);
    SetFill(fill);
    SetBig(false);
}

void UIProgressionGlass::SetFill(float fill) {
    if (glassFill) glassFill->SetFillAmount(fill);
}

void UIProgressionGlass::SetBig(bool big) {
    const float scale = big ? BIG_SCALE : 1.0f;
    for (const auto& rect : childRects)
        if (rect) rect->transform().SetLocalScale({scale, scale, scale});
}

void UIProgressionGlass::SetWheel(bool isPlus, bool completed) {
    // Instantiates only while the glass has no badge, so repeated Setup calls reuse the first one.
    if (!progression && owner && !owner->progressionOnGlassTemplate.empty()) {
        engine::SceneObject* badge = engine::Templates::Instantiate(owner->progressionOnGlassTemplate, &transform());
        if (badge) progression = badge->GetComponentInChildren<ProgressionOnGlass>(true);
    }
    // Without a template or a badge component the glass stays at normal size and HasWheel stays
    // false.
    if (!progression) return;
    progression->gameObject().SetActive(true);
    progression->Setup(isPlus, completed);
    SetBig(true);
}

// The badge object can outlive its use, so its active state decides, not its existence.
bool UIProgressionGlass::HasWheel() const { return progression && progression->gameObject().activeSelf(); }

engine::Sequence UIProgressionGlass::PlayFullFill() {
    if (dueDrops) dueDrops->SetActive(true);
    PlayCatalogueSound(&ResourceManager::Sounds::levelCompleteGlassFill);
    float t = 0;
    while (true) {
        // Capping t at 1 makes the last pass set exactly the curve's end value, and the break then
        // leaves without waiting another frame.
        t = std::min(1.0f, t + engine::Time::deltaTime() / FULL_FILL_TIME);
        SetFill(engine::Mathf::Lerp(0, 1, Quorvel::Math::Curves::easeIn.Evaluate(t)));
        if (t >= 1) break;
        co_yield nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Strip

void LevelUnlockProgression::Setup() {
    progressionLevel = ProgressionCycle::CyclePosition(Var::gameSaveData.levelPack.overallLevel);
    luckyWheelLevels = ProgressionCycle::LuckyWheelPositions(ZarnokInitializer::luckyWheelRhytm);

    for (std::size_t i = 0; i < glasses.size(); ++i) {
        if (!glasses[i]) continue;
        glasses[i]->Setup(this, 0);
        // The comparison is strict, so the current glass stays at the 0 set above and can be
        // filled by the animation.
        if (static_cast<int>(i) < progressionLevel) glasses[i]->SetFill(1);
    }
    // Positions past the authored glasses show nothing.
    for (std::size_t k = 0; k < luckyWheelLevels.size(); ++k) {
        // Runs after the glass loop because UIProgressionGlass::Setup hides badges and resets the
        // size. With wheels at 3 and 8 and the level at 5, glass 3 gets the normal wheel with its
        // check mark and glass 8 the plus wheel without one.
        const int w = luckyWheelLevels[k];
        if (w < static_cast<int>(glasses.size()) && glasses[static_cast<std::size_t>(w)])
            glasses[static_cast<std::size_t>(w)]->SetWheel(k > 0, w < progressionLevel);
    }
    // Stays empty when the position lies past the glasses; the progress animation then ends at
    // once.
    progressionGlass = progressionLevel < static_cast<int>(glasses.size())
                           ? glasses[static_cast<std::size_t>(progressionLevel)]
                           : engine::Ref<UIProgressionGlass>();

    ResourceManager* resources = The::resources.Get();
    progressionItem = resources ? resources->GetLevelProgressionUnlockable() : nullptr;
    if (rewardIcon && progressionItem) {
        rewardIcon->sprite = progressionItem->GetLuckyWheelPrizeSprite();
        rewardIcon->transform().SetLocalScale(progressionItem->GetProgressionRewardScale());
    }
    // A dynamic_cast of null gives null, so a missing item hides the money text just as a reward
    // of another kind does.
    auto* money = dynamic_cast<MoneyUnlockable*>(progressionItem.get());
    if (moneyText) {
        moneyText->gameObject().SetActive(money != nullptr);
        if (money) moneyText->text = std::to_string(money->amount);
    }
    // unlockedItem is filled on the reward position alone and cleared elsewhere, so
    // CollectMoneyAndRestartSceneSequence finds no money to pay on other levels.
    if (progressionLevel == ProgressionCycle::REWARD_POSITION) {
        unlockedItem = resources ? resources->GetLevelProgressionUnlockable() : nullptr;
        PlayCatalogueSound(&ResourceManager::Sounds::perfectBlend);
    } else {
        unlockedItem = nullptr;
    }
}

void LevelUnlockProgression::Show() {
    gameObject().SetActive(true);
    if (animator) animator->SetTrigger(OPEN_TRIGGER);
}

void LevelUnlockProgression::Hide(bool animate) {
    // A coroutine needs an active object to run on, so a strip that is already inactive in the
    // hierarchy is switched off directly.
    if (animate && gameObject().activeInHierarchy()) StartCoroutine(HideTransition());
    else gameObject().SetActive(false);
}

engine::Sequence LevelUnlockProgression::HideTransition() {
    if (animator) animator->SetTrigger(CLOSE_TRIGGER);
    // Leaves the closing animation half a second on screen before the object is deactivated.
    co_yield engine::WaitForSeconds{0.5f};
    gameObject().SetActive(false);
}

void LevelUnlockProgression::ShowProgressionAnimation() { StartCoroutine(ProgressionAnimationSequence()); }

engine::Sequence LevelUnlockProgression::ProgressionAnimationSequence() {
    UIProgressionGlass* glass = progressionGlass.Get();
    if (!glass) co_return;
    // Started as a separate coroutine and not awaited: the badge plays 0.2 seconds in, while the
    // 0.6 second fill is still running.
    glass->StartCoroutine(glass->PlayFullFill());
    // A badge takes precedence, so the reward rays appear only when the reward glass carries no
    // wheel.
    if (glass->HasWheel()) {
        co_yield engine::WaitForSeconds{0.2f};
        if (glass->progression) glass->progression->PlayUnlockWheel();
    } else if (progressionLevel == ProgressionCycle::REWARD_POSITION && rewardRaysAnimator) {
        rewardRaysAnimator->SetTrigger(APPEAR_TRIGGER);
    }
}

bool LevelUnlockProgression::IsRewardNow(bool /*levelCompleted*/) const {
    return progressionLevel == ProgressionCycle::REWARD_POSITION;
}

bool LevelUnlockProgression::IsLuckyWheelNow(bool /*levelCompleted*/) const {
    return ProgressionCycle::IsLuckyWheelPosition(progressionLevel, luckyWheelLevels);
}

bool LevelUnlockProgression::IsFirstLuckyWheel() const {
    return IsLuckyWheelNow(true) && ProgressionCycle::IsFirstLuckyWheel(progressionLevel, luckyWheelLevels);
}

engine::Sequence LevelUnlockProgression::CollectMoneyAndRestartSceneSequence() {
    // Null for an empty or non-money reward: nothing is paid and the skipped rewards are kept, but
    // the restart below still happens.
    auto* money = dynamic_cast<MoneyUnlockable*>(unlockedItem.get());
    if (money) {
        GameUI* ui = The::gameUI.Get();
        if (ui && ui->currency) {
            ui->currency->PlayCurrencyAnimation(Var::CurrencyType::Dollars, money->amount,
                                                rewardPoint ? &rewardPoint->transform() : nullptr, false, MAX_COINS, 0, true);
        } else {
            // With no currency UI to play the animation, the amount is added to the save directly.
            Var::gameSaveData.AddCurrency(Var::CurrencyType::Dollars, money->amount);
            Var::gameSaveData.Save();
        }
        // Waits 0.035 seconds per coin for at most 40 coins: 20 takes 0.7 seconds, 1000 takes 1.4,
        // and a negative amount does not lengthen the wait.
        co_yield engine::WaitForSeconds{static_cast<float>(std::clamp(money->amount, 0, MAX_COINS)) * 0.035f};
        // Paying the money starts the path over: the skins passed by come back next cycle.
        Var::gameSaveData.skippedProgressionRewards.clear();
        // The list is cleared after the wait, later than the save in the branch above, so it needs
        // a save of its own.
        Var::gameSaveData.Save();
    }
    if (GameLogic* logic = The::gameLogic.Get()) {
        logic->RestartScene(0.75f);
        // Runs on the game logic, so the closing does not depend on the strip's own coroutines. A
        // strip that is already inactive has nothing to close.
        if (gameObject().activeInHierarchy()) logic->StartCoroutine(HideTransition());
    }
}
