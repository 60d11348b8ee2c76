#pragma once
// The page of a finished level. It puts the served glass into the customer's hand, rates the drink
// (bars, stars, grade, the customer's reaction and the money), pays the money, shows the
// twelve-level progression strip and hands over to the lucky wheel, the reward screen, the cycle
// money or the reload for the next customer. A tap speeds its waits up five times.

#include <optional>
#include <string>
#include <vector>

#include "data/Var.h"
#include "foundation/WatchAdButton.h"
#include "platform/Animator.h"
#include "platform/Object.h"
#include "platform/PelmoraSdk.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"
#include "platform/UI.h"
#include "progression/LevelRating.h"
#include "ui/MenuScreen.h"

class JuiceGlass;
class LevelUnlockProgression;
class RatingProgressBar;
class RatingStar;
class Customer;
class CustomerLuckyBox;
class BlendableUnlockProgression;
class Skin;

class StageUIElement;

class LevelCompleteScreen : public MenuScreen {
public:
    using StageProgress = LevelRating::StageProgress;
    using LevelResult = LevelRating::LevelResult;
    enum class LevelCompleteStage { Score = 0, Reward = 1, Rating = 2, BlendableProgress = 3, CustomerLuckyBox = 4 };

    static const int YUCK_TRIGGER;
    static const int SAD_TRIGGER;
    static const int NEUTRAL_TRIGGER;
    static const int HAPPY_TRIGGER;
    static const int HIDE_TRIGGER;
    static const int CUSTOMER_TYPE_INT;

    // ---- scene references ----
    engine::Ref<engine::PelmoraPromoPanel> tovPromo;
    engine::Ref<engine::SceneObject> scoreContent;
    engine::Ref<engine::SceneObject> ratingContent;
    /// The order card shown beside the rating: a copy of the HUD strip's current card.
    engine::Ref<StageUIElement> glassCard;
    engine::Ref<engine::SceneObject> rewardCompleteContent;
    engine::Ref<engine::SceneObject> luckyBoxContent;
    engine::Ref<CustomerLuckyBox> customerLuckyBox;  // the lucky-box stage on luckyBoxContent
    engine::Ref<LevelUnlockProgression> levelUnlockProgression;
    engine::Ref<engine::Animator> phraseAnimator;   // the speech bubble
    engine::Ref<engine::Text> clientPhraseText;
    engine::Ref<engine::Text> moneyEarned;          // the money text; its transform pops
    engine::Ref<engine::Animator> ratingAnimator;
    std::vector<engine::Ref<RatingStar>> ratingStars;       // three
    std::vector<engine::Ref<RatingProgressBar>> ratingBars;  // ingredients, decorations, skill
    engine::Ref<engine::Text> levelHeader;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Text> continueButtonText;
    engine::Ref<engine::Button> noThanksButton;
    engine::Ref<WatchAdButton> claimButton;
    engine::Ref<engine::SceneObject> claimButtonObject;
    engine::Ref<engine::SceneObject> skipButtonObject;
    engine::Ref<engine::SceneObject> glowObject;
    // The reward stage's content (under rewardCompleteContent) and the blendable strip.
    engine::Transform* rewardSkinPoint = nullptr;          // stand of the unlocking skin's copy
    engine::Ref<engine::Text> rewardPercentText;           // the skin's fill as "{0}%"
    engine::Ref<engine::Text> rewardHeaderText;            // "UNLOCKED!" once the skin is full
    engine::Ref<engine::SceneObject> rewardUnlockedFx;     // shown as the skin pops in
    engine::Ref<BlendableUnlockProgression> blendableUnlockProgression;

    // ---- state (a fresh screen per scene load) ----
    LevelCompleteStage levelCompleteStage = LevelCompleteStage::Reward;
    /// The divisor of the screen's waits: 1, or 5 after a tap.
    float animationSpeed = 1;
    engine::Ref<JuiceGlass> createdGlass;
    /// Index of the last star filled.
    int starsGained = -1;
    /// The level's money was paid.
    bool scoreCoinsGathered = false;
    int moneyEarnedAmount = 0;
    /// Absent until the drink is rated.
    std::optional<LevelResult> levelResult;
    StageProgress stageProgress = StageProgress::Yuck;
    int displayedMoneyEarned = 0;
    float coinAudioCooldown = 0;

    void Update() override;
    void Open(bool useAnimation, bool setPreviousMenu) override;
    void Close(bool useAnimation) override;

    void SetAnimationSpeed(float speed);
    void ToggleButtons(bool interactable);
    /// Waits `seconds` divided by the speed in force in each frame (scaled time).
    engine::Sequence WaitForAnimationTime(float seconds);

    // ---- the flow ----
    void ShowRatingContent();
    /// Sets the rating's order card up as a copy of the HUD strip's current card.
    void CopyCurrentOrderCard();
    void ShowScoreContent();
    void HideRatingContent();
    void BlendableProgress();
    void BlendableUnlockProgress();
    void ContinueButton();
    void NoThanksButton();

    // ---- grading ----
    /// Rates the drink into a new levelResult.
    void CalculateStars();
    /// The spoiled-drink rule, then the grade, the reaction and the money.
    void GirlEmote();
    void SetLevelScore(int stars);
    std::string GenerateCustomerPhrase();
    void DisplayCustomerPhrase(const std::string& text);
    void HideCustomerPhrase();
    int GenerateMoneyEarned();

    // ---- money effects ----
    void RatingStarGained();
    engine::Sequence MoneyCounting(float animTime, float delay);
    void ThrowCoin(Var::CurrencyType currencyType, engine::Transform* startPoint, engine::Transform* destination,
                   bool worldSpace, float posZ, int amount, bool megaCoin);
    engine::Sequence CurrencyPopAnimation(float popValue);

    // ---- the reward stage (entered only through ShowLevelRewardContent) ----
    /// Where the percent label rests when the skin has no percent point.
    static constexpr engine::Vector2 REWARD_PERCENT_REST{0, 173};
    /// The unlocking skin's copy on the stand.
    engine::Ref<Skin> rewardSkin;
    /// The unlocking skin filled by the level's gain (saved at once), then Claim or Continue.
    void ShowLevelRewardContent();
    /// Jumps the running fill to its end.
    void SkipButton();
    /// The rewarded advert for the full skin; earned, the skin is collected and the visit ends.
    void ClaimButton();

    // ---- the customer lucky box (its stage is CustomerLuckyBox) ----
    /// The served customer's chest, once the payout has run (nothing when already showing).
    void ShowCustomerLuckyBoxContent();
    void CloseLuckyBox();

private:
    /// True when a press may take a way out: false from the press that started one until the
    /// next stage offers its own buttons, so a second press (a double tap, a button still showing
    /// while its panel closes) starts no second path.
    bool StartPath();
    /// Offers the next stage's buttons: presses start paths again.
    void EndPath() { pathRunning_ = false; }
    bool pathRunning_ = false;
    Customer* ServedCustomer() const;
    bool IsSpoiled() const;
    engine::Sequence RatingSequence();
    engine::Sequence BlendableProgressSequence();
    engine::Sequence ProgressionSequence();
    engine::Sequence PayoutSequence();
    engine::Sequence CustomerLuckyBoxSequence();
    engine::Sequence HideRatingContentSequence();
    engine::Sequence HandOffSequence();
    engine::Sequence CoinFlyToPointAnimation(engine::Transform* startPoint, engine::Transform* destination, float posZ,
                                             bool megaCoin);
    void RestartPop();
    engine::SequenceSlot pop_{*this};

    engine::Sequence LevelRewardSequence(int from, int to, bool complete);
    engine::Sequence RewardPercentPlacement();
    engine::Sequence RewardNoThanksDelay();
    engine::Sequence RewardSkinPop();
    engine::Sequence BonusLevelSequence();
    void ShowRewardPercent(float percent);
    void ClaimLevelReward();
    bool levelRewardShown_ = false;
    bool rewardSkipped_ = false;
    bool rewardClaimPending_ = false;
    bool rewardClaimed_ = false;
    engine::SequenceSlot rewardNoThanks_{*this};
};
