/*
 * Runs the page that follows a served drink: it gives the customer a copy of the glass, rates the
 * drink, shows the result, pays the money and hands over to the next scene. levelCompleteStage
 * records where the page stands, and ContinueButton picks the next step from it. The rating is
 * worked out once, by whichever of RatingSequence and GirlEmote needs it first, and shared through
 * levelResult; GirlEmote then sets the grade, the phrase and the money. Each way off the page must
 * first win StartPath, and ToggleButtons(true) opens that gate again. The payout may be reached
 * from several stages but pays once.
 */
#include "ui/LevelCompleteScreen.h"

#include "foundation/ShowObject.h"
#include "ui/StageProgressionUI.h"
#include "ui/HudUI.h"

#include <algorithm>
#include <cmath>

#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/CatalogueSounds.h"
#include "data/The.h"
#include "data/Vegetable.h"
#include "foundation/Audio.h"
#include "foundation/RandomExt.h"
#include "foundation/SaferInterstitials.h"
#include "foundation/Vibration.h"
#include "gameplay/BarController.h"
#include "gameplay/CocktailEffect.h"
#include "gameplay/Customer.h"
#include "gameplay/DecorationCollection.h"
#include "gameplay/GameLevel.h"
#include "gameplay/GameLogic.h"
#include "gameplay/JuiceGlass.h"
#include "gameplay/Templating.h"
#include "gameplay/World.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "progression/LevelUnlockProgression.h"
#include "progression/RatingWidgets.h"
#include "ui/CurrencyUI.h"
#include "ui/GameUI.h"
#include "ui/InGameScreen.h"
#include "ui/LevelPayout.h"
#include "ui/RewardScreen.h"

using engine::Animator;
using engine::Vector3;

// These names must match the animators' parameters, since only their hashes are used from here on.
const int LevelCompleteScreen::YUCK_TRIGGER = Animator::StringToHash("Yuck");
const int LevelCompleteScreen::SAD_TRIGGER = Animator::StringToHash("Sad");
const int LevelCompleteScreen::NEUTRAL_TRIGGER = Animator::StringToHash("Neutral");
const int LevelCompleteScreen::HAPPY_TRIGGER = Animator::StringToHash("Happy");
const int LevelCompleteScreen::HIDE_TRIGGER = Animator::StringToHash("Hide");
const int LevelCompleteScreen::CUSTOMER_TYPE_INT = Animator::StringToHash("Customer Type");

namespace {

// A tap makes timed steps run five times as fast, so a wait of 1 s lasts 0.2 s. The coin gap is in
// seconds.
constexpr float HURRY_SPEED = 5;
constexpr float COIN_SOUND_GAP = 0.5f;

using objects::Show;



// A null entry becomes an empty name instead of being dropped, so the list keeps its length and
// order for the comparison of order and serving.
std::vector<std::string> Names(const std::vector<std::shared_ptr<Vegetable>>& list) {
    std::vector<std::string> names;
    for (const auto& item : list) names.push_back(item ? item->name : std::string());
    return names;
}

float Width(const engine::Ref<engine::RectTransform>& rect) { return rect ? rect->rect().width : 0.0f; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening, closing, speed and buttons

void LevelCompleteScreen::Update() {
    // Any press on the screen counts, not just one on a button. The higher speed stays until Open
    // or ContinueButton sets it back to 1.
    if (engine::Input::GetMouseButtonDown(0)) SetAnimationSpeed(HURRY_SPEED);
}

// Brings the page back to its starting state before the base class opens it, so nothing from an
// earlier stage shows. It also takes over the served glass, which the grading reads later; this
// must therefore run before the drink is rated.
void LevelCompleteScreen::Open(bool useAnimation, bool setPreviousMenu) {
    Show(tovPromo, false);
    Show(moneyEarned, false);
    SetAnimationSpeed(1);
    Show(scoreContent, false);
    Show(rewardCompleteContent, false);
    Show(ratingContent, false);
    Show(luckyBoxContent, false);
    Show(levelUnlockProgression, false);
    Show(phraseAnimator, false);

    // The customer holds its own copy of the served glass as it was served: its juice, its
    // effect and the decoration as the timing bar turned it.
    Customer* customer = ServedCustomer();
    JuiceGlass* served = GameLogic::completedGlasses.empty() ? nullptr : GameLogic::completedGlasses.front().Get();
    if (customer && customer->glassPoint && served) {
        JuiceGlass* copy = engine::Instantiate(*served, customer->glassPoint);
        if (copy) {
            copy->transform().SetLocalScale(Vector3::one());
            copy->transform().SetLocalPosition(Vector3::zero());
            copy->transform().SetLocalRotation(engine::Quaternion::identity());
            Show(copy->shadow, false);
            copy->gameObject().SetActive(true);
            copy->SetDecorationActive(true, true);
            Show(copy->drinkingStraw, true);
            // The copy's creation step hides the juice surface that the served glass showed.
            if (served->liquidTopRenderer && served->liquidTopRenderer->gameObject().activeSelf()) copy->SetupTopRenderer();
            // The rating and the money read this copy for spoilage, effect and glass type. If no
            // copy was made, the drink counts as not rotten and earns no glass or effect bonus.
            createdGlass = copy;
        }
    }
    // The list is static and outlives this screen, so it is emptied here, once the copy has been
    // taken.
    GameLogic::completedGlasses = {};

    Show(skipButtonObject, false);
    Show(glowObject, false);
    Show(continueButton, false);
    Show(noThanksButton, false);
    Show(claimButtonObject, false);
    if (levelHeader) levelHeader->text = "LEVEL " + std::to_string(Var::gameSaveData.levelPack.overallLevel);
    for (const auto& bar : ratingBars)
        if (bar) bar->Setup();
    for (const auto& star : ratingStars)
        if (star) star->SetFilled(false);
    MenuScreen::Open(useAnimation, setPreviousMenu);
}

void LevelCompleteScreen::Close(bool useAnimation) {
    if (tovPromo) tovPromo->Hide();
    // Stops the buttons from being pressed while the page closes. A path already under way stays
    // claimed.
    ToggleButtons(false);
    MenuScreen::Close(useAnimation);
}

// Changes the speed of the two animators and of WaitForAnimationTime. Plain WaitForSeconds waits
// keep their length. The speed must stay above zero, because waits and fill times are divided by
// it.
void LevelCompleteScreen::SetAnimationSpeed(float speed) {
    if (speed == animationSpeed) return;
    animationSpeed = speed;
    if (ratingAnimator) ratingAnimator->speed = speed;
    if (phraseAnimator) phraseAnimator->speed = speed;
}

// The two directions are not mirror images: enabling also ends the running path, so a button can
// start a new one, while disabling leaves the path claimed. Call it with true only when the
// previous step is really finished.
void LevelCompleteScreen::ToggleButtons(bool interactable) {
    if (interactable) EndPath();
    if (continueButton) continueButton->interactable = interactable;
    if (claimButton) claimButton->interactable = interactable;
    if (noThanksButton) noThanksButton->interactable = interactable;
}

// The length is worked out again each frame, so a tap also shortens a wait already running. With a
// 1 s wait, a tap after 0.1 s ends it at 0.2 s, and a tap after 0.3 s ends it at the next check.
engine::Sequence LevelCompleteScreen::WaitForAnimationTime(float seconds) {
    const float start = engine::Time::time();
    while (engine::Time::time() < start + seconds / animationSpeed) co_yield nullptr;
}

// Null when there is no world or no customer, so each caller checks the result or falls back to a
// Normal customer.
Customer* LevelCompleteScreen::ServedCustomer() const {
    World* world = The::world.Get();
    return world ? world->customer.Get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Rating and score

// The card beside the rating shows the order just served, as the HUD showed it.
void LevelCompleteScreen::CopyCurrentOrderCard() {
    GameUI* ui = The::gameUI.Get();
    HudUI* hud = ui ? ui->hud.Get() : nullptr;
    StageProgressionUI* strip = hud ? hud->stageProgression.Get() : nullptr;
    StageUIElement* current = strip ? strip->currentStage.Get() : nullptr;
    if (!glassCard || !current) return;
    glassCard->Setup(*current);
    glassCard->gameObject().SetActive(true);
}

void LevelCompleteScreen::ShowRatingContent() {
    // A repeated call during the rating stage would start a second RatingSequence and count the
    // money twice on screen.
    if (levelCompleteStage == LevelCompleteStage::Rating) return;
    levelCompleteStage = LevelCompleteStage::Rating;
    Show(ratingContent, true);
    Show(scoreContent, false);
    Show(luckyBoxContent, false);
    Show(rewardCompleteContent, false);
    CopyCurrentOrderCard();
    StartCoroutine(RatingSequence());
}

// Fills the three bars one after another while the money counts up beside them, then waits for the
// customer to finish drinking before the score and the Continue button appear.
engine::Sequence LevelCompleteScreen::RatingSequence() {
    co_yield WaitForAnimationTime(1);
    // A tap can end this wait in the frame in which the controller already asked for the
    // reaction; the reaction then rated the drink, and the bars show that same result.
    if (!levelResult) CalculateStars();
    const LevelResult result = *levelResult;
    // Fixed once for all three bars: 0.75 s at normal speed, 0.15 s if the player has tapped by
    // now. A later tap doesn't shorten fills already planned with it.
    const float fillTime = 0.75f / animationSpeed;
    // Counts for as long as three full fills, 2.25 s at normal speed, after a short delay.
    StartCoroutine(MoneyCounting(3 * fillTime, 0.2f));
    const float ratings[3] = {result.ingredientsPercent, result.decorationsPercent, result.skillPercent};
    for (int i = 0; i < 3; ++i) {
        RatingProgressBar* bar = i < static_cast<int>(ratingBars.size()) ? ratingBars[static_cast<std::size_t>(i)].Get() : nullptr;
        if (bar) bar->FillBar(ratings[i], 1, fillTime, false);
        // The next bar starts when this one is about halfway. A rating of 0.8 at normal speed
        // waits 0.8 * 0.75 * 0.5 = 0.3 s, and a rating of 0 hardly waits at all. The last bar
        // needs no such wait.
        if (i < 2) co_yield engine::WaitForSeconds{ratings[i] * fillTime * 0.5f};
    }
    co_yield WaitForAnimationTime(1);
    // The customer is looked up each frame, so one who disappears in the middle of a drink ends
    // the wait instead of holding the page forever.
    while (true) {
        Customer* customer = ServedCustomer();
        if (!customer || !customer->drinking) break;
        co_yield nullptr;
    }
    ShowScoreContent();
}

// The first point at which the player can move on. Enabling the buttons also frees the path, which
// Continue needs. The rating content stays visible; it is hidden later, on the way to the lucky
// box or the progress strip.
void LevelCompleteScreen::ShowScoreContent() {
    if (levelCompleteStage == LevelCompleteStage::Score) return;
    levelCompleteStage = LevelCompleteStage::Score;
    Show(scoreContent, true);
    Show(rewardCompleteContent, false);
    GameLogic::levelBlendAmount = 0;
    ToggleButtons(true);
    Show(continueButton, true);
}

void LevelCompleteScreen::HideRatingContent() { StartCoroutine(HideRatingContentSequence()); }

// The closing animation gets half a second before the content is switched off. HideRatingContent
// does not wait for this, so callers go on while it plays. Content that is already hidden is left
// alone.
engine::Sequence LevelCompleteScreen::HideRatingContentSequence() {
    if (!ratingContent || !ratingContent->activeSelf()) co_return;
    if (ratingAnimator) ratingAnimator->SetTrigger(MenuScreen::CLOSE_TRIGGER);
    co_yield engine::WaitForSeconds{0.5f};
    Show(ratingContent, false);
}

// ---------------------------------------------------------------------------------------------
// Buttons

bool LevelCompleteScreen::StartPath() {
    // The first caller gets true and owns the way off the page; later callers get false and must
    // do nothing. This stops two quick presses, or two different buttons, from starting two
    // transitions.
    if (pathRunning_) return false;
    pathRunning_ = true;
    return true;
}

// Claims the path, clears the phrase and currency, and then acts on the current stage. Score leads
// to the lucky box or the payout, the lucky box to the payout, and the progress strip to the
// hand-off. The buttons stay disabled until a later step enables them.
void LevelCompleteScreen::ContinueButton() {
    if (!StartPath()) return;
    GameUI* ui = The::gameUI.Get();
    if (ui) ui->ClickFeedback(HapticTypes::Selection);
    ToggleButtons(false);
    HideCustomerPhrase();
    SetAnimationSpeed(1);
    if (ui) ui->HideCurrency();
    switch (levelCompleteStage) {
        case LevelCompleteStage::Score: {
            Customer* customer = ServedCustomer();
            // The lucky box needs both enough stars and a customer with a chest; lacking either,
            // the page goes straight to the payout.
            if (starsGained >= PelmoraGameConfig::Current().luckyBoxChestStarMinAmount && customer && customer->UIChestBox)
                ShowCustomerLuckyBoxContent();
            else
                BlendableProgress();
            break;
        }
        case LevelCompleteStage::BlendableProgress: {
            // The advert may finish after this screen is gone, so its callback holds a Ref and
            // checks it before use.
            engine::Ref<LevelCompleteScreen> self = this;
            SaferInterstitials::ShowInterstitial("ad_interstitial_level_complete_continue", [self] {
                if (self) self->BlendableUnlockProgress();
            });
            break;
        }
        case LevelCompleteStage::CustomerLuckyBox: {
            engine::Ref<LevelCompleteScreen> self = this;
            SaferInterstitials::ShowInterstitial("ad_interstitial_lucky_box_continue", [self] {
                if (self) self->BlendableProgress();
            });
            break;
        }
        case LevelCompleteStage::Reward:
            // Captures nothing from the screen: the controller is looked up when the advert ends,
            // so the restart works even if the page no longer exists.
            SaferInterstitials::ShowInterstitial("ad_interstitial_reward_continue", [] {
                if (GameLogic* logic = The::gameLogic.Get()) logic->RestartScene(0.75f);
            });
            break;
        case LevelCompleteStage::Rating:
            // The button is hidden while rating, so this is never reached from the page.
            if (GameLogic* logic = The::gameLogic.Get()) logic->StartCoroutine(BonusLevelSequence());
            break;
    }
}

// The stage only selects the advert's place name. From either stage the page goes on to the payout
// and the progress strip.
void LevelCompleteScreen::NoThanksButton() {
    if (!StartPath()) return;
    if (GameUI* ui = The::gameUI.Get()) ui->ClickFeedback(HapticTypes::Selection);
    ToggleButtons(false);
    const char* place = levelCompleteStage == LevelCompleteStage::CustomerLuckyBox ? "ad_interstitial_lucky_box_nothanks"
                                                                                    : "ad_interstitial_reward_nothanks";
    engine::Ref<LevelCompleteScreen> self = this;
    SaferInterstitials::ShowInterstitial(place, [self] {
        if (self) self->BlendableProgress();
    });
}

// ---------------------------------------------------------------------------------------------
// Payout, strip and hand-off (on the game controller, so they outlive the screen's closing)

void LevelCompleteScreen::BlendableProgress() {
    if (GameLogic* logic = The::gameLogic.Get()) logic->StartCoroutine(BlendableProgressSequence());
}

// Pays, lets the customer leave and then shows the progress strip. The order matters: the coins
// start from the money label, so the label is hidden only after their wait. Coming from the lucky
// box, where the payout has already run, that step returns at once.
engine::Sequence LevelCompleteScreen::BlendableProgressSequence() {
    CloseLuckyBox();
    co_yield PayoutSequence();
    Show(moneyEarned, false);
    HideCustomerPhrase();
    if (Customer* customer = ServedCustomer()) customer->GoAway(true);
    PlayCatalogueSound(&ResourceManager::Sounds::UiElementAppear);
    // From here on the Continue button means "go to the next level", so the stage changes before
    // ProgressionSequence brings the button back.
    levelCompleteStage = LevelCompleteStage::BlendableProgress;
    Show(continueButton, false);
    HideRatingContent();
    ToggleButtons(false);
    StartCoroutine(ProgressionSequence());
}

engine::Sequence LevelCompleteScreen::PayoutSequence() {
    if (scoreCoinsGathered) co_return;
    // Marked before paying: a second way into the payout during the coins' wait pays nothing.
    scoreCoinsGathered = true;
    LevelPayout::Pay(moneyEarnedAmount, moneyEarned ? &moneyEarned->transform() : nullptr);
    co_yield WaitForAnimationTime(LevelPayout::CoinWaitSeconds(moneyEarnedAmount));
}

// Uses fixed waits that a tap can't shorten. The strip starts to move 0.45 s in (0.1 + 0.17 +
// 0.18), and the button returns 1.5 s after that, about 1.95 s in all.
engine::Sequence LevelCompleteScreen::ProgressionSequence() {
    co_yield engine::WaitForSeconds{0.1f};
    LevelUnlockProgression* strip = levelUnlockProgression.Get();
    if (strip) {
        strip->Setup();
        strip->Show();
    }
    co_yield engine::WaitForSeconds{0.17f};
    PlayCatalogueSound(&ResourceManager::Sounds::moveOnProgressLine);
    co_yield engine::WaitForSeconds{0.18f};
    // The plain pointer was read before the waits, so the Ref is tested again in case the strip
    // has gone since.
    if (strip && levelUnlockProgression) strip->ShowProgressionAnimation();
    co_yield engine::WaitForSeconds{1};
    if (PelmoraGameConfig::Current().tovPromoEnabled == 1 && tovPromo) {
        tovPromo->gameObject().SetActive(true);
        tovPromo->Show();
    } else {
        Show(tovPromo, false);
    }
    co_yield engine::WaitForSeconds{0.5f};
    ToggleButtons(true);
    Show(continueButton, true);
    if (continueButtonText) continueButtonText->text = "NEXT";
}

void LevelCompleteScreen::BlendableUnlockProgress() {
    Show(continueButton, false);
    if (GameLogic* logic = The::gameLogic.Get()) logic->StartCoroutine(HandOffSequence());
}

// Chooses what follows the level: the lucky wheel, a plain restart, a money reward collected on
// the strip, or the reward screen. It runs on the game controller because the last of these closes
// this page partway through.
engine::Sequence LevelCompleteScreen::HandOffSequence() {
    GameLogic* logic = The::gameLogic.Get();
    World* world = The::world.Get();
    LevelUnlockProgression* strip = levelUnlockProgression.Get();
    if (!logic) co_return;
    const int position = strip ? strip->progressionLevel : 0;
    // Holding the item by shared pointer keeps it alive through the closing and the one-second
    // wait, until the reward screen receives it.
    const std::shared_ptr<IUnlockable> item = strip ? strip->unlockedItem : nullptr;
    const bool moneyReward = item && item->GetTypeOfUnlockable() == UnlockableType::Money;

    // A money reward is still to be collected on the strip, so in that case the background does
    // not fade and the strip is not hidden.
    if (!moneyReward) {
        if (world) world->FadeIntoBackgroundColor(false);
        if (strip) logic->StartCoroutine(strip->HideTransition());
    }
    // Away from the cycle's reward position there is no item to hand over: either the wheel is due
    // at this position or the next customer is loaded.
    if (position != ProgressionCycle::REWARD_POSITION) {
        if (strip && strip->IsLuckyWheelNow(true)) {
            Customer* customer = ServedCustomer();
            logic->OpenRewardLuckyWheel(customer ? customer->customerType : CustomerType::Normal,
                                        strip->IsFirstLuckyWheel() ? LuckyWheelStyle::Normal1
                                                                   : LuckyWheelStyle::Normal2);
            PlayCatalogueSound(&ResourceManager::Sounds::wheelSpinClaimReward);
        } else {
            logic->RestartScene(0.75f);
        }
        co_return;
    }
    // A money reward implies that the strip exists, since the item was read from it, so the strip
    // needs no check here.
    if (moneyReward) {
        co_yield strip->CollectMoneyAndRestartSceneSequence();
        co_return;
    }
    // The cycle's reward item goes to the reward screen.
    RewardScreen* rewardScreen = MenuScreen::FindMenuScreen<RewardScreen>();
    if (world && rewardScreen) world->FadeBackground(rewardScreen->backgroundColor, 1, 1);
    Close(true);
    co_yield engine::WaitForSeconds{1};
    PlayCatalogueSound(&ResourceManager::Sounds::fruitUnlocked);
    if (!rewardScreen) {
        engine::Debug::LogWarning("No reward screen to hand the cycle reward to; loading the next customer");
        logic->RestartScene(0.75f);
        co_return;
    }
    rewardScreen->unlockedItem = item;
    rewardScreen->Open(true, true);
}

// ---------------------------------------------------------------------------------------------
// Grading

bool LevelCompleteScreen::IsSpoiled() const {
    Customer* customer = ServedCustomer();
    // Without a customer the drink is judged as a Normal customer's.
    return LevelRating::IsSpoiled(customer ? customer->customerType : CustomerType::Normal,
                                  createdGlass && createdGlass->hasRottenVegetable);
}

// Collects all the rating needs and stores the result in levelResult. Missing objects fall back to
// neutral values such as empty lists or zero widths, so a rating always comes out. Call it while
// the controller still holds the values of the served drink.
void LevelCompleteScreen::CalculateStars() {
    GameLogic* logic = The::gameLogic.Get();
    World* world = The::world.Get();
    ResourceManager* resources = The::resources.Get();
    GameUI* ui = The::gameUI.Get();
    InGameScreen* inGame = ui ? ui->ingameScreen.Get() : nullptr;

    LevelRating::RatingInput input;
    if (world) input.order = Names(world->GetVegetablesForStageIdx(0));
    if (logic) input.served = Names(logic->completedBlendables);
    input.spoiled = IsSpoiled();
    CocktailEffect* stageEffect = resources ? resources->GetStageCocktailEffect(nullptr) : nullptr;
    // Without a controller the pointer counts as 0 and its target as 180, so the fallback does not
    // place the decoration on its target.
    input.decoration.position = logic ? logic->decorationPos : 0;
    input.decoration.perfectPosition = logic ? logic->decorationPerfectPosition : 180;
    input.decoration.barWidth = inGame ? Width(inGame->decorPositionBarRectTransform) : 0;
    input.decoration.greatZoneWidth = inGame ? Width(inGame->decorGreatPositionRectTransform) : 0;
    input.decoration.stageHasEffect = stageEffect != nullptr;
    // Compares template pointers, so the glass must carry the very effect the stage asks for, and
    // a stage without an effect never matches.
    input.decoration.glassHasStageEffect =
        stageEffect && createdGlass && createdGlass->glassEffectTemplate.Get() == stageEffect;
    input.fillBeforeDrink = logic ? logic->fillBeforeDrink : 0;
    input.blendGood = PelmoraGameConfig::Current().blendGood;
    levelResult = LevelRating::Rate(input);
}

// Turns the rating into the customer's reaction. The rating has to come first, because the spoiled
// branch clears fillBeforeDrink, which CalculateStars reads.
void LevelCompleteScreen::GirlEmote() {
    if (!levelResult) CalculateStars();
    if (IsSpoiled()) {
        if (GameLogic* logic = The::gameLogic.Get()) logic->fillBeforeDrink = 0;
        // A spoiled drink is graded with -1 whatever stars it earned, which sets it apart from a
        // drink that earned 0.
        SetLevelScore(-1);
    } else {
        SetLevelScore(levelResult->starsCount);
    }
}

// Sets the grade, then the phrase, then the money. The later two both read stageProgress, so the
// grade must be stored before either runs.
void LevelCompleteScreen::SetLevelScore(int stars) {
    ResourceManager* resources = The::resources.Get();
    Customer* customer = ServedCustomer();
    const CustomerType type = customer ? customer->customerType : CustomerType::Normal;
    CocktailEffect* stageEffect = resources ? resources->GetStageCocktailEffect(nullptr) : nullptr;
    CocktailEffect* glassEffect = createdGlass ? createdGlass->glassEffectTemplate.Get() : nullptr;
    CocktailEffect* rotten = resources ? resources->effects.rottenCocktailEffect.Get() : nullptr;
    LevelRating::EffectCheck effects;
    effects.stageHasEffect = stageEffect != nullptr;
    effects.glassHasEffect = glassEffect != nullptr;
    // The null check matters: with no effect on the glass and none on the stage, both pointers are
    // null and would otherwise count as a match.
    effects.glassEffectIsStageEffect = glassEffect && glassEffect == stageEffect;
    effects.hasRottenEffect = rotten != nullptr;
    effects.glassEffectIsRottenEffect = glassEffect && glassEffect == rotten;
    stageProgress = LevelRating::Grade(stars, type, effects);
    DisplayCustomerPhrase(GenerateCustomerPhrase());

    // Below level 2 the rating does not affect the pay: the player earns exactly the price of the
    // bar slot's upgrade. If there is no slot, the normal reward below applies.
    if (Var::gameSaveData.levelPack.overallLevel < 2) {
        World* world = The::world.Get();
        BarController* bar = world ? world->bar.Get() : nullptr;
        if (bar && bar->barSlot) {
            moneyEarnedAmount = bar->barSlot->GetUpgradePrice();
            return;
        }
        engine::Debug::LogWarning("The bar has no bar slot; the first level pays the normal reward");
    }
    moneyEarnedAmount = GenerateMoneyEarned();
}

// Does more than pick a text: it also plays the customer's reaction on head and body, so calling
// it twice would play the reaction twice. The text is drawn at random from the list for the grade.
std::string LevelCompleteScreen::GenerateCustomerPhrase() {
    Customer* customer = ServedCustomer();
    ResourceManager* resources = The::resources.Get();
    const CustomerType type = customer ? customer->customerType : CustomerType::Normal;
    Animator* body = customer ? customer->animator.Get() : nullptr;
    Animator* head = customer ? customer->headAnimator.Get() : nullptr;
    // Set before the triggers below, so the customer type is already in place when the body
    // reacts.
    if (body) body->SetInteger(CUSTOMER_TYPE_INT, static_cast<int>(type));

    // Sad is the default for both parts, and the Bad and Good grades keep it. They differ only in
    // the list the phrase comes from.
    int headTrigger = SAD_TRIGGER;
    int bodyTrigger = SAD_TRIGGER;
    const std::vector<std::string>* phrases = nullptr;
    // The reaction depends on the customer type as well as the grade, so the same drink may be
    // received differently by another type.
    switch (LevelRating::ReactionGrade(stageProgress, type)) {
        case StageProgress::Yuck:
            headTrigger = bodyTrigger = YUCK_TRIGGER;
            if (resources) phrases = &resources->phrases.yuckPhrases;
            if (customer) customer->PlayYuckPukeSequence();
            break;
        case StageProgress::Bad:
            if (resources) phrases = &resources->phrases.badPhrases;
            break;
        case StageProgress::Good:
            if (resources) phrases = &resources->phrases.goodPhrases;
            break;
        case StageProgress::Great:
            // Great is the only grade with a mixed reaction: a neutral face on a happy body.
            headTrigger = NEUTRAL_TRIGGER;
            bodyTrigger = HAPPY_TRIGGER;
            if (resources) phrases = &resources->phrases.greatPhrases;
            break;
        case StageProgress::Perfect:
            headTrigger = bodyTrigger = HAPPY_TRIGGER;
            if (resources) phrases = &resources->phrases.perfectPhrases;
            break;
    }
    if (head) head->SetTrigger(headTrigger);
    if (body) body->SetTrigger(bodyTrigger);
    // With no resources or an empty list the customer says nothing, but the reaction has already
    // been triggered.
    if (!phrases || phrases->empty()) return {};
    // Relies on the upper bound being left out: for four phrases the index runs from 0 to 3.
    return (*phrases)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(phrases->size())))];
}

void LevelCompleteScreen::DisplayCustomerPhrase(const std::string& text) {
    if (phraseAnimator) {
        // Open switches the phrase object off, so it has to be active again before its trigger is
        // set.
        phraseAnimator->gameObject().SetActive(true);
        phraseAnimator->SetTrigger(MenuScreen::OPEN_TRIGGER);
    }
    if (clientPhraseText) clientPhraseText->text = text;
}

void LevelCompleteScreen::HideCustomerPhrase() {
    // Only plays the hide animation; the object itself stays active until Open runs again.
    if (phraseAnimator) phraseAnimator->SetTrigger(HIDE_TRIGGER);
}

// Pays a base amount for the grade, plus the price of the glass, the decoration and the effect
// where the player's choice matches what the stage asked for. A choice that doesn't match adds 0
// and takes nothing away. It needs stageProgress, so SetLevelScore calls it after grading.
int LevelCompleteScreen::GenerateMoneyEarned() {
    ResourceManager* resources = The::resources.Get();
    World* world = The::world.Get();
    GameLogic* logic = The::gameLogic.Get();
    const PelmoraGameConfig& config = PelmoraGameConfig::Current();
    const int stageReward = world && world->stage ? world->stage->GetReward() : config.defaultStageReward;
    const std::int64_t base = LevelRating::BaseReward(
        stageProgress, stageReward,
        {config.rewardMultiplierPerfect, config.rewardMultiplierGreat, config.rewardMultiplierGood, config.rewardMultiplierBad});

    std::int64_t glassReward = 0;
    JuiceGlass* stageGlass = resources ? resources->GetStageGlass(true, true) : nullptr;
    // The served glass is a copy, so it is matched through the template it came from; comparing
    // the copy itself would never succeed.
    if (stageGlass && createdGlass && createdGlass->selfTemplate.Get() == stageGlass)
        glassReward = stageGlass->GetUnlockablePrice();

    std::int64_t decorationReward = 0;
    if (resources && logic) {
        if (const auto decor = resources->GetStageDecor(true)) {
            // The selection is stored by decoration type, so the right type with another name
            // earns nothing.
            auto found = logic->selectedDecorations.find(decor->type);
            if (found != logic->selectedDecorations.end() && found->second == decor->name) decorationReward = decor->price;
        }
    }

    std::int64_t effectReward = 0;
    CocktailEffect* stageEffect = resources ? resources->GetStageCocktailEffect(nullptr) : nullptr;
    if (stageEffect && createdGlass && createdGlass->glassEffectTemplate.Get() == stageEffect)
        effectReward = stageEffect->GetUnlockablePrice();
    return LevelRating::Payout(base, glassReward, decorationReward, effectReward);
}

// ---------------------------------------------------------------------------------------------
// Money effects

void LevelCompleteScreen::RatingStarGained() {
    starsGained += 1;
    // Only three stars are drawn; a further full bar counts but fills nothing.
    if (starsGained >= 0 && starsGained < static_cast<int>(ratingStars.size()))
        if (RatingStar* star = ratingStars[static_cast<std::size_t>(starsGained)].Get()) star->SetFilled(true);
    PlayCatalogueSound(&ResourceManager::Sounds::starGained);
    Vibration::Vibrate(HapticTypes::LightImpact);
}

// Counts the label up from 0 to the money earned, with small pops on the way. It changes the
// display only; PayoutSequence does the paying.
engine::Sequence LevelCompleteScreen::MoneyCounting(float animTime, float delay) {
    co_yield engine::WaitForSeconds{delay};
    if (moneyEarned && !moneyEarned->gameObject().activeInHierarchy()) {
        moneyEarned->gameObject().SetActive(true);
        moneyEarned->text = std::to_string(displayedMoneyEarned);
    }
    float t = 0;
    float nextPop = engine::Time::time();
    while (t < 1) {
        // A time of zero or less goes straight to the end instead of dividing by zero.
        t = animTime > 0 ? t + engine::Time::deltaTime() / animTime : 1.0f;
        // The amount is read again each frame, so the count still lands correctly if the reaction
        // sets it after counting has begun. Parts of a coin are dropped: 50 at t = 0.55 gives 27.5
        // and shows as 27.
        displayedMoneyEarned = static_cast<int>(std::floor(
            engine::Mathf::Lerp(0, static_cast<float>(moneyEarnedAmount), std::min(t, 1.0f))));
        if (moneyEarned) moneyEarned->text = "+" + std::to_string(displayedMoneyEarned);
        // Pops at most every 0.1 s, however many frames pass. The first frame always pops, because
        // nextPop starts at the current time.
        if (engine::Time::time() >= nextPop) {
            RestartPop();
            nextPop = engine::Time::time() + 0.1f;
        }
        co_yield nullptr;
    }
    if (moneyEarned) moneyEarned->text = "+" + std::to_string(moneyEarnedAmount);
    RestartPop();
}

void LevelCompleteScreen::RestartPop() {
    // Running through the slot replaces a pop still in progress, so two pops never pull at the
    // label's scale together.
    pop_.Run(CurrencyPopAnimation(0.1f));
}

// Grows the label from its current size, then runs itself again with 0 to shrink it back. The
// second run aims for size 1, so the chain ends there.
engine::Sequence LevelCompleteScreen::CurrencyPopAnimation(float popValue) {
    if (!moneyEarned) co_return;
    engine::Transform& target = moneyEarned->transform();
    const Vector3 start = target.localScale();
    // A restart can find the label already enlarged, so the target is capped. From 1.0 it grows to
    // 1.1, from 1.05 to 1.15, and from 1.25 the sum of 1.35 is cut to 1.3. Only x is tested, which
    // relies on the scale being the same on all axes.
    Vector3 end = popValue > 0 ? start + Vector3::one() * popValue : Vector3::one();
    if (end.x > 1.3f) end = Vector3{1.3f, 1.3f, 1.3f};
    else if (end.x < 1) end = Vector3::one();
    float t = 0;
    while (t < 1) {
        t = std::min(1.0f, t + engine::Time::deltaTime() / 0.1f);
        target.SetLocalScale(Vector3::Lerp(start, end, t));
        if (t < 1) co_yield nullptr;
    }
    // Back to the rest size in a second pop; the slot now holds that one.
    if (target.localScale().x > 1) pop_.Run(CurrencyPopAnimation(0));
}

void LevelCompleteScreen::ThrowCoin(Var::CurrencyType /*currencyType*/, engine::Transform* startPoint,
                                    engine::Transform* destination, bool /*worldSpace*/, float posZ, int /*amount*/,
                                    bool megaCoin) {
    // Limits the sound, not the coins: a burst within half a second plays one sound while each
    // coin still flies.
    if (engine::Time::time() > coinAudioCooldown) {
        coinAudioCooldown = engine::Time::time() + COIN_SOUND_GAP;
        PlayCatalogueSound(&ResourceManager::Sounds::CashCollect);
    }
    StartCoroutine(CoinFlyToPointAnimation(startPoint, destination, posZ, megaCoin));
}

// Moves one coin across the canvas. Without a canvas, resources or either end point it ends before
// creating anything. The amount is not involved; the coin is only for show.
engine::Sequence LevelCompleteScreen::CoinFlyToPointAnimation(engine::Transform* startPoint,
                                                              engine::Transform* destination, float posZ, bool megaCoin) {
    GameUI* ui = The::gameUI.Get();
    ResourceManager* resources = The::resources.Get();
    if (!ui || !ui->canvasRect || !resources || !startPoint || !destination) co_return;
    engine::Transform& canvas = ui->canvasRect->transform();
    engine::SceneObject* coin =
        engine::Templates::Instantiate(resources->templates.UICoin, startPoint->position(), canvas.rotation(), &canvas, true);
    if (!coin) co_return;
    engine::Ref<engine::SceneObject> coinRef = coin;
    // Start and target are both in the canvas's local space, so they can be blended directly. The
    // target is worked out once, so a destination that moves during the flight is not followed.
    const Vector3 start{coin->transform().localPosition().x, coin->transform().localPosition().y, posZ};
    const Vector3 target = canvas.InverseTransformPoint(destination->position());
    const float speed = engine::Random::Range(1.5f, 2.25f);
    // The time grows with the distance: 1000 units at speed 2 take 1000 / 2 * 0.0008 = 0.4 s, and
    // a mega coin takes 0.55 s. The random speed keeps coins thrown together from landing
    // together.
    const float travel = (start - target).magnitude() / speed * 0.0008f + (megaCoin ? 0.15f : 0.0f);
    const engine::AnimationCurve* curve = ui->currency ? &ui->currency->currencyFlyAnimationCurve : nullptr;
    float t = 0;
    // The Ref ends the flight quietly if the coin is destroyed on the way.
    while (coinRef) {
        t = travel > 0 ? std::min(1.0f, t + engine::Time::deltaTime() / travel) : 1.0f;
        // The curve shapes the movement when a currency display exists; otherwise the coin moves
        // evenly.
        coinRef->transform().SetLocalPosition(Vector3::Lerp(start, target, curve ? curve->Evaluate(t) : t));
        if (t >= 1) {
            // On arrival the coin is switched off, not destroyed.
            coinRef->SetActive(false);
            break;
        }
        co_yield nullptr;
    }
}
