// The end of a visit on the shipped content: the customer drinks, the level-complete page rates
// the drink, pays it, advances the strip and hands over to the next customer; and the game-over
// page's restart. The level-end cut-scene that leads into the page is played by a stand-in here
// that makes the same calls at the same times.
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "content/ContentLoader.h"
#include "content/GameUiLayout.h"
#include "data/PelmoraGameConfig.h"
#include "gameplay/CharacterSoundTrigger.h"
#include "gameplay/GameSceneFixture.h"
#include "gameplay/StreamEffect.h"
#include "gameplay/Templating.h"
#include "platform/Files.h"
#include "platform/Time.h"
#include "progression/LevelUnlockProgression.h"
#include "progression/RatingWidgets.h"
#include "ui/CustomerLuckyBox.h"
#include "ui/GameOverScreen.h"
#include "ui/GameUI.h"
#include "ui/HudUI.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/StageProgressionUI.h"
#include "ui/RewardScreen.h"

namespace {

using gameplaytest::GameSceneTest;
using State = GameLogic::GameState;
using StageProgress = LevelCompleteScreen::StageProgress;

// What the level-end cut-scene does once the glass is finished and decorated.
engine::Sequence LevelEndStandIn(engine::Ref<LevelCompleteScreen> screen) {
    // Seen from the start, the customer drinks from 0.5 s, the rating opens at 0.6 s and the emote
    // comes at 2.3 s, while an unhurried drink lasts until 2.7 s. Tests that count frames rely on
    // these times.
    GameLogic* logic = The::gameLogic.Get();
    Customer* customer = The::world->customer.Get();
    // Entering this state makes the customer's copy of the finished glass, so it must come before
    // the customer stands with the glass and drinks.
    logic->SetGameState(State::LevelComplete, false);
    customer->StandWithGlass();
    co_yield engine::WaitForSeconds{0.5f};
    customer->DrinkGlass(2.2f);
    // Waits made through the screen shrink when a tap speeds the page up; the plain half second
    // above does not.
    co_yield screen->WaitForAnimationTime(0.1f);
    screen->ShowRatingContent();
    co_yield screen->WaitForAnimationTime(1.7f);
    if (customer->headAnimator) customer->headAnimator->SetTrigger(Customer::NEUTRAL_TRIGGER);
    // After a tap this can run before the rating's own wait has ended, so GirlEmote must be able
    // to work without a finished grade.
    screen->GirlEmote();
}

class LevelCompleteFlowTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // The content and the UI templates must be in place before a test loads the scene, which
        // happens later in LoadAtLevel.
        content = UseShippedContent();
        content::RegisterGameUiTemplates();
    }

    /// Starts the game scene with `overallLevel` levels completed.
    void LoadAtLevel(int overallLevel) { LoadShippedAtLevel(overallLevel, 2); }

    LevelCompleteScreen& Screen() { return *The::gameUI->levelCompleteScreen.Get(); }
    Customer& Served() { return *The::world->customer.Get(); }

    /// A glass served exactly as ordered, full, with the stage's effect and decoration, and the
    /// level counted, as the level-end sequence leaves it.
    void ServePerfectDrink() {
        // The drink is built directly in the state that play would leave, without cutting or
        // blending. A test that wants a flaw changes one value afterwards.
        GameLogic& logic = Logic();
        ResourceManager& resources = *The::resources.Get();
        logic.completedBlendables = The::world->GetVegetablesForStageIdx(0);
        JuiceGlass& glass = Glass();
        glass.SetLiquidFill(1, false);
        // Frank orders rotten ingredients, so for him a perfect drink has the rotten flag set; for
        // the others it must be clear.
        glass.hasRottenVegetable = Served().customerType == CustomerType::Frank;
        glass.glassEffectTemplate = resources.GetStageCocktailEffect(nullptr);
        GameLogic::completedGlasses = {&glass};
        // Stopping exactly on the perfect position counts as a perfect placement.
        logic.decorationPos = logic.decorationPerfectPosition;
        // A stage may order no decoration, and then nothing is selected.
        if (const auto decor = resources.GetStageDecor(false)) logic.selectedDecorations[decor->type] = decor->name;
        // The level is counted before the page opens. After LoadAtLevel(4) the saved value is
        // therefore 5, which is also the number in the page's header.
        Var::AdvanceLevel(1);
    }

    /// The money the table gives a Perfect drink with every extra matched.
    int PerfectPay() {
        // The sum is the stage reward plus the price of the glass, the decoration and the effect.
        // It is worked out apart from the screen, from the same resources, so a change to the
        // content's prices does not break the tests.
        ResourceManager& resources = *The::resources.Get();
        int pay = The::world->stage->GetReward();  // Perfect pays the stage reward times 1
        // The glass price counts when the served glass was made from the very template the stage
        // orders.
        if (JuiceGlass* stageGlass = resources.GetStageGlass(true, true); stageGlass && Glass().selfTemplate.Get() == stageGlass)
            pay += stageGlass->GetUnlockablePrice();
        if (const auto decor = resources.GetStageDecor(true)) pay += decor->price;
        if (CocktailEffect* effect = resources.GetStageCocktailEffect(nullptr)) pay += effect->GetUnlockablePrice();
        return pay;
    }

    void StartLevelEnd() { Logic().StartCoroutine(LevelEndStandIn(&Screen())); }

    /// From the drink to the strip with its NEXT button, continuing past the score.
    void RunToTheStrip() {
        // The score page has to be reached before ContinueButton can pay. After that the text
        // alone is not enough to wait for: the button must also be interactable before a test
        // presses NEXT.
        StartLevelEnd();
        TickUntil([&] { return Screen().levelCompleteStage == LevelCompleteScreen::LevelCompleteStage::Score; }, 2000);
        Screen().ContinueButton();
        TickUntil([&] { return Screen().continueButtonText->text == "NEXT" && Screen().continueButton->interactable; }, 2000);
    }


    // Reads the file and not the save data in memory, so it shows what a restart would find. A
    // missing file is parsed as an empty object, and at() then throws, which fails the test
    // instead of reporting zero money.
    double SavedMoneyOnDisk() {
        const auto text = engine::File::ReadAllText((dataDir / "SaveData.json").string());
        const auto json = nlohmann::json::parse(text.value_or("{}"));
        return json.at("currency").at(0).at("amount").template get<double>();
    }

    /// The twelfth level of a cycle with the path used up, every button pressed twice.
    void PressEveryWayOutTwice(bool leaveByContinue);

    // Held by the fixture, so the content set lives at least as long as the test using it.
    std::shared_ptr<const content::ContentSet> content;
};

TEST_F(LevelCompleteFlowTest, AServedLevelPaysTheTableAmountOnceAndHandsOverToTheNextCustomer) {
    LoadAtLevel(4);  // the fifth level: cycle position 4, no wheel
    ServePerfectDrink();
    // Worked out before the level end starts, while the served glass and the stage are still the
    // ones set up above.
    const int expected = PerfectPay();
    const double before = Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars);
    StartLevelEnd();
    TickUntil([&] { return Screen().levelCompleteStage == LevelCompleteScreen::LevelCompleteStage::Score; }, 2000);

    ASSERT_TRUE(Screen().levelResult);
    EXPECT_EQ(Screen().levelResult->starsCount, 3);
    EXPECT_EQ(Screen().stageProgress, StageProgress::Perfect);
    // The counter is the index of the last star gained, starting from -1, so three stars leave it
    // at 2.
    EXPECT_EQ(Screen().starsGained, 2);
    EXPECT_EQ(Screen().moneyEarnedAmount, expected);
    EXPECT_EQ(Screen().levelHeader->text, "LEVEL 5");
    EXPECT_FALSE(Served().drinking);
    EXPECT_NEAR(Screen().createdGlass->fillAmount, 0.0f, 1e-5f);  // the customer emptied its copy
    // The amount is counted up on screen, so the text reaches the full sum some time after the
    // amount is known.
    TickUntil([&] { return Screen().moneyEarned->text == "+" + std::to_string(expected); }, 600);

    // Continue pays: saved at once, before the first coin reaches the counter.
    Click(*Screen().continueButton);
    EXPECT_DOUBLE_EQ(Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars), before + expected);
    EXPECT_DOUBLE_EQ(SavedMoneyOnDisk(), before + expected);
    // Two balances are in play: the saved one takes the whole sum at once, while the one shown in
    // the game catches up as the coins arrive.
    EXPECT_LT(Logic().GetGameCurrency(Var::CurrencyType::Dollars), before + expected);
    // A second way into the payout while the coins fly pays nothing more.
    Screen().BlendableProgress();
    // By the time NEXT appears the coins are done, so the balance checked next would show a second
    // payment.
    TickUntil([&] { return Screen().continueButton->gameObject().activeSelf() && Screen().continueButtonText->text == "NEXT"; },
              2000);
    EXPECT_DOUBLE_EQ(Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars), before + expected);
    // The position in the cycle counts from zero: the fifth level gives 4, and the glass before
    // it, at index 3, is full.
    EXPECT_EQ(Screen().levelUnlockProgression->progressionLevel, 4);
    EXPECT_FLOAT_EQ(Screen().levelUnlockProgression->glasses[3]->glassFill->fillAmount(), 1.0f);

    // NEXT: interstitial, then the reload for the next customer.
    engine::Ref<GameLogic> beforeReload = The::gameLogic;
    Click(*Screen().continueButton);
    // The old reference turns false when its scene is destroyed. Waiting for that and for a new
    // GameLogic makes sure the reload has finished, not just begun.
    TickUntil([&] { return !beforeReload && The::gameLogic; }, 1200);
    // The level was counted once, when the drink was served; the page and the reload must not
    // count it again.
    EXPECT_EQ(Var::gameSaveData.levelPack.overallLevel, 5);
}

TEST_F(LevelCompleteFlowTest, TheFirstLevelPaysTheBarSlotsUpgradePrice) {
    LoadAtLevel(0);
    Tick(30);  // the first customer of the game is greeted by the bar page first
    ServePerfectDrink();
    BarController* bar = The::world->bar.Get();
    ASSERT_TRUE(bar && bar->barSlot);
    // The price must be above zero, or the comparison at the end could pass for a page that pays
    // nothing.
    ASSERT_GT(bar->barSlot->GetUpgradePrice(), 0);
    StartLevelEnd();
    TickUntil([&] { return Screen().levelCompleteStage == LevelCompleteScreen::LevelCompleteStage::Score; }, 2000);
    // On the first level this price replaces the usual sum of reward and extras; it is not added
    // to it.
    EXPECT_EQ(Screen().moneyEarnedAmount, bar->barSlot->GetUpgradePrice());
}

TEST_F(LevelCompleteFlowTest, ATapHurriesTheRatingWaitsUntilContinue) {
    LoadAtLevel(4);
    ServePerfectDrink();
    StartLevelEnd();
    // 60 frames are the half second before the drink and 12 the 0.1 s before the rating opens, at
    // 120 frames a second.
    Tick(60 + 12);  // into the rating's first wait
    ASSERT_EQ(Screen().levelCompleteStage, LevelCompleteScreen::LevelCompleteStage::Rating);
    input->Tap(FREE_SPOT);
    Tick(1);
    // Both speeds must change together: one divides the page's waits, the other plays its
    // animation, and they would drift apart otherwise.
    EXPECT_EQ(Screen().animationSpeed, 5.0f);
    EXPECT_EQ(Screen().ratingAnimator->speed, 5.0f);
    // The one-second wait is now a fifth: the drink is rated well before a second has passed.
    Tick(24);
    EXPECT_TRUE(Screen().levelResult);
    TickUntil([&] { return Screen().levelCompleteStage == LevelCompleteScreen::LevelCompleteStage::Score; }, 2000);
    Screen().ContinueButton();
    // Continue ends the hurry, so the payout and the strip run at normal speed.
    EXPECT_EQ(Screen().animationSpeed, 1.0f);
}

TEST_F(LevelCompleteFlowTest, TheRatingShowsTheServedOrdersCardAsTheHudShowedIt) {
    LoadAtLevel(4);
    ServePerfectDrink();
    StageProgressionUI* strip = The::gameUI->hud->stageProgression.Get();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->currentStage);
    // The HUD's card is taken before the level end starts, as the reference for the card on the
    // page.
    const StageUIElement& hudCard = *strip->currentStage;
    StartLevelEnd();
    Tick(60 + 12);
    ASSERT_EQ(Screen().levelCompleteStage, LevelCompleteScreen::LevelCompleteStage::Rating);
    ASSERT_TRUE(Screen().glassCard);
    const StageUIElement& card = *Screen().glassCard;
    EXPECT_TRUE(card.gameObject().activeSelf());
    // Glass, colours, decorations and background kind together make up the order, so these are
    // compared between the two cards.
    EXPECT_EQ(card.juiceGlass(), hudCard.juiceGlass());
    EXPECT_EQ(card.stageColors(), hudCard.stageColors());
    EXPECT_EQ(card.enabledDecors(), hudCard.enabledDecors());
    EXPECT_EQ(card.backgroundType, hudCard.backgroundType);
}

TEST_F(LevelCompleteFlowTest, OneTapEndingBothWaitsGradesTheRatedDrink) {
    LoadAtLevel(4);
    ServePerfectDrink();
    const int expected = PerfectPay();
    StartLevelEnd();
    // Half a second into the rating both the controller's 1.7 s and the rating's 1 s are past
    // once divided by five, so both end in the tap's frame, the controller's first.
    TickUntil([&] { return Screen().levelCompleteStage == LevelCompleteScreen::LevelCompleteStage::Rating; }, 200);
    Tick(60);
    // Confirms that the tap comes before the drink is rated; a result already present would leave
    // nothing to test.
    ASSERT_FALSE(Screen().levelResult);
    input->Press(FREE_SPOT);
    Tick(1);
    input->Release();
    // The emote runs first in this frame and needs a grade, so the result must exist by then and
    // must be the real one, not an empty default.
    ASSERT_TRUE(Screen().levelResult);
    EXPECT_EQ(Screen().levelResult->starsCount, 3);
    EXPECT_EQ(Screen().stageProgress, StageProgress::Perfect);
    EXPECT_EQ(Screen().moneyEarnedAmount, expected);
    TickUntil([&] { return Screen().levelCompleteStage == LevelCompleteScreen::LevelCompleteStage::Score; }, 2000);
    EXPECT_EQ(Screen().starsGained, 2);  // the bars show the same three stars
}

TEST_F(LevelCompleteFlowTest, ASpoiledDrinkIsYuckAndStillPaysTheMatchedExtras) {
    LoadAtLevel(4);
    ServePerfectDrink();
    // The trick below works for these two customers: rotten spoils a normal one's drink and fresh
    // spoils Frank's. A witch accepts rotten ingredients, so flipping the flag would not spoil
    // hers.
    ASSERT_TRUE(Served().customerType == CustomerType::Normal || Served().customerType == CustomerType::Frank);
    Glass().hasRottenVegetable = Served().customerType != CustomerType::Frank;
    // Yuck pays none of the stage reward, so what remains of the perfect pay is the price of the
    // matched extras.
    const int extras = PerfectPay() - The::world->stage->GetReward();
    StartLevelEnd();
    TickUntil([&] { return Screen().levelCompleteStage == LevelCompleteScreen::LevelCompleteStage::Score; }, 2000);
    EXPECT_EQ(Screen().levelResult->ingredientsPercent, 0.0f);
    EXPECT_EQ(Screen().levelResult->skillPercent, 0.0f);
    // Spoiling the drink clears the ingredient and skill parts but leaves the decoration part at
    // full marks.
    EXPECT_EQ(Screen().levelResult->decorationsPercent, 1.0f);
    EXPECT_EQ(Screen().stageProgress, StageProgress::Yuck);
    EXPECT_EQ(Logic().fillBeforeDrink, 0.0f);
    EXPECT_EQ(Screen().moneyEarnedAmount, extras);
    ASSERT_TRUE(Served().pukeEffect);
    EXPECT_TRUE(Served().pukeEffect->gameObject().activeSelf());
    const auto& yuck = The::resources->phrases.yuckPhrases;
    // The phrase is drawn from a list, so the test checks that it belongs there and not which one
    // it is.
    EXPECT_NE(std::find(yuck.begin(), yuck.end(), Screen().clientPhraseText->text), yuck.end());
}

// The glass in the customer's hand is the served glass as it left the player: the decoration as
// the timing bar turned it, the juice surface and the effect on it.
TEST_F(LevelCompleteFlowTest, TheCustomerHoldsTheServedGlassAsItWasServed) {
    LoadAtLevel(4);
    ServePerfectDrink();
    JuiceGlass& served = Glass();
    ASSERT_TRUE(served.decoration && served.decoration->decorHolder && served.liquidTopRenderer);
    served.SetDecorationActive(true, true);
    served.decoration->decorHolder->SetLocalEulerAngles({0, 120, 0});
    served.SetupTopRenderer();
    served.EnableGlassEffect();
    ASSERT_TRUE(served.glassEffectInstance);
    served.gameObject().SetActive(false);  // the glass flew off before the page opens

    Logic().SetGameState(State::LevelComplete, false);
    ASSERT_TRUE(Screen().createdGlass);
    JuiceGlass& copy = *Screen().createdGlass.Get();
    EXPECT_NE(&copy, &served);
    EXPECT_TRUE(copy.gameObject().activeInHierarchy());
    EXPECT_EQ(copy.transform().parent(), Served().glassPoint);
    EXPECT_FLOAT_EQ(copy.fillAmount, 1.0f);
    ASSERT_TRUE(copy.decoration);
    EXPECT_NE(copy.decoration.Get(), served.decoration.Get());
    EXPECT_TRUE(copy.decoration->transform().IsChildOf(copy.transform()));
    EXPECT_NEAR(copy.decoration->decorHolder->localEulerAngles().y, 120.0f, 1e-3f);
    ASSERT_TRUE(copy.liquidTopRenderer);
    EXPECT_TRUE(copy.liquidTopRenderer->transform().IsChildOf(copy.transform()));
    EXPECT_TRUE(copy.liquidTopRenderer->gameObject().activeInHierarchy()) << "the juice surface shows";
    ASSERT_TRUE(copy.glassEffectInstance);
    EXPECT_TRUE(copy.glassEffectInstance->transform().IsChildOf(copy.transform()));
    EXPECT_EQ(copy.glassEffectTemplate.Get(), served.glassEffectTemplate.Get());
    EXPECT_EQ(copy.selfTemplate.Get(), served.selfTemplate.Get());
}

TEST_F(LevelCompleteFlowTest, TheCustomerDrinksItsCopyAlongTheSmoothCurve) {
    LoadAtLevel(4);
    ServePerfectDrink();
    // Served in a glass with a straw.
    JuiceGlass* strawGlass = nullptr;
    // The search runs through the whole list without stopping, so the last glass with a straw is
    // the one used.
    for (const auto& glass : The::resources->juiceGlasses)
        if (glass && glass->drinkingStraw) strawGlass = glass.Get();
    ASSERT_TRUE(strawGlass);
    JuiceGlass* served = InstantiateTemplate(strawGlass, {}, engine::Quaternion::identity(), nullptr);
    ASSERT_TRUE(served);
    // The template is recorded by hand and the drink's contents are copied over from the blender's
    // glass. Both must be done before the state change below, which makes the customer's copy from
    // completedGlasses.
    served->selfTemplate = strawGlass;
    served->CopyFrom(Glass());
    GameLogic::completedGlasses = {served};
    Logic().SetGameState(State::LevelComplete, false);
    JuiceGlass& copy = *Screen().createdGlass.Get();
    // The customer drinks from a copy, so emptying it leaves the served glass as it was.
    EXPECT_NE(&copy, &Glass());
    EXPECT_EQ(copy.transform().parent(), Served().glassPoint);
    EXPECT_FLOAT_EQ(copy.fillAmount, 1.0f);
    engine::SceneObject* straw = copy.drinkingStraw.Get();
    ASSERT_TRUE(straw);
    EXPECT_TRUE(straw->activeSelf());
    const engine::Vector3 strawTop = straw->transform().localPosition();

    const float start = engine::Time::time();
    Served().DrinkGlass(2.2f);
    EXPECT_TRUE(Served().drinking);
    EXPECT_FLOAT_EQ(Logic().fillBeforeDrink, 1.0f);  // the clean glass's fill, taken as drinking starts
    Tick(132);                                       // half the drink time
    // 132 frames are 1.1 s, half of 2.2 s. The smooth curve is symmetric, so half the time gives
    // half the fill.
    EXPECT_NEAR(copy.fillAmount, 0.5f, 0.02f);
    TickUntil([&] { return !Served().drinking; }, 400);
    // The tolerance of 0.03 s allows for a few frames of 1/120 s.
    EXPECT_NEAR(engine::Time::time() - start, 2.2f, 0.03f);
    EXPECT_FLOAT_EQ(copy.fillAmount, 0.0f);
    // The straw sinks by 0.3 in the glass's own space while the liquid goes down, measured from
    // where it stood before the drink.
    EXPECT_NEAR(strawTop.y - straw->transform().localPosition().y, 0.3f, 1e-4f);
    EXPECT_EQ(Served().animator->speed, 1.0f);
}

TEST_F(LevelCompleteFlowTest, AStarPastTheThirdIsIgnored) {
    LoadAtLevel(4);
    ServePerfectDrink();
    Logic().SetGameState(State::LevelComplete, false);
    for (int i = 0; i < 5; ++i) Screen().RatingStarGained();
    // Five calls take the index from -1 to 4. The count goes on past the third star, but there is
    // no star to fill for it, so the call must not reach into the list at 3 or 4.
    EXPECT_EQ(Screen().starsGained, 4);
    for (const auto& star : Screen().ratingStars) EXPECT_TRUE(star->filledStar->activeSelf());
}

TEST_F(LevelCompleteFlowTest, TheTwelfthLevelHandsTheCycleRewardToTheRewardPage) {
    LoadAtLevel(11);
    ServePerfectDrink();
    RunToTheStrip();
    LevelUnlockProgression& strip = *Screen().levelUnlockProgression;
    EXPECT_EQ(strip.progressionLevel, 11);
    ASSERT_TRUE(strip.unlockedItem);
    // A money reward would be paid straight away without opening the reward page, so the item must
    // be of another kind for this test to mean something.
    ASSERT_NE(strip.unlockedItem->GetTypeOfUnlockable(), UnlockableType::Money);
    Screen().ContinueButton();
    TickUntil([&] { return MenuScreen::IsOpen("RewardScreen"); }, 1200);
    auto* reward = dynamic_cast<RewardScreen*>(MenuScreen::GetByName("RewardScreen"));
    ASSERT_TRUE(reward);
    // The page must receive the item the strip announced, not draw one of its own.
    EXPECT_EQ(reward->unlockedItem, strip.unlockedItem);
}

TEST_F(LevelCompleteFlowTest, AUsedUpPathPaysTheCycleMoneyAndBringsSkippedRewardsBack) {
    LoadAtLevel(11);
    // Marking the whole path as skipped leaves no item to offer, which makes the strip fall back
    // to money.
    for (const auto& skin : The::resources->levelProgressionUnlockPath->unlockPath)
        if (skin) Var::gameSaveData.skippedProgressionRewards.emplace_back(*skin, true, false);
    ASSERT_FALSE(Var::gameSaveData.skippedProgressionRewards.empty());
    ServePerfectDrink();
    RunToTheStrip();
    LevelUnlockProgression& strip = *Screen().levelUnlockProgression;
    ASSERT_TRUE(strip.unlockedItem);
    ASSERT_EQ(strip.unlockedItem->GetTypeOfUnlockable(), UnlockableType::Money);
    EXPECT_TRUE(strip.moneyText->gameObject().activeSelf());
    const int cycleMoney = PelmoraGameConfig::Current().levelProgressionMoneyAmount;
    EXPECT_EQ(strip.moneyText->text, std::to_string(cycleMoney));
    // Read after RunToTheStrip, so the pay for the drink is already in the balance and the
    // difference below is the cycle money alone.
    const double before = Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars);

    engine::Ref<GameLogic> beforeReload = The::gameLogic;
    Screen().ContinueButton();
    TickUntil([&] { return !beforeReload; }, 1200);
    EXPECT_DOUBLE_EQ(Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars), before + cycleMoney);
    EXPECT_DOUBLE_EQ(SavedMoneyOnDisk(), before + cycleMoney);
    // Paying the money clears the skipped list, so those rewards can be offered again in a later
    // cycle.
    EXPECT_TRUE(Var::gameSaveData.skippedProgressionRewards.empty());
    EXPECT_FALSE(MenuScreen::IsOpen("RewardScreen"));
}

// The lucky box's buttons stay on screen while it closes, and every button of the page can be
// pressed twice before the next frame: each way out starts once, whichever button is pressed again.
void LevelCompleteFlowTest::PressEveryWayOutTwice(bool leaveByContinue) {
    using Stage = LevelCompleteScreen::LevelCompleteStage;
    LoadAtLevel(107);  // the 108th level: cycle position 11
    for (const auto& skin : The::resources->levelProgressionUnlockPath->unlockPath)
        if (skin) Var::gameSaveData.skippedProgressionRewards.emplace_back(*skin, true, false);
    ServePerfectDrink();
    ASSERT_TRUE(Served().UIChestBox);
    StartLevelEnd();
    TickUntil([&] { return Screen().levelCompleteStage == Stage::Score && Screen().continueButton->interactable; }, 2000);
    Click(*Screen().continueButton);
    Screen().continueButton->onClick.Invoke();  // a second press in the same frame
    ASSERT_EQ(Screen().levelCompleteStage, Stage::CustomerLuckyBox);
    CustomerLuckyBox& box = *Screen().customerLuckyBox;
    TickUntil([&] { return box.generatedLuckyBoxes.size() == 3 && box.generatedLuckyBoxes.back()->gameObject().activeSelf(); },
              600);

    // One chest, then out by no thanks once it shows; or all three, then out by continue.
    for (const auto& chest : box.generatedLuckyBoxes) {
        chest->Click();
        TickUntil([&] { return chest->open && box.noThanksChestButton->interactable; }, 600);
        Tick(30);
        if (!leaveByContinue) break;
    }
    engine::Button* way = leaveByContinue ? box.continueChestButton.Get() : box.noThanksChestButton.Get();
    TickUntil([&] { return way->gameObject().activeInHierarchy(); }, 600);
    Click(*way);
    // Again during the interstitial, and again while the box closes on the strip's stage.
    way->onClick.Invoke();
    TickUntil([&] { return Screen().levelCompleteStage == Stage::BlendableProgress; }, 600);
    ASSERT_TRUE(way->gameObject().activeInHierarchy());
    way->onClick.Invoke();
    Click(*way);

    TickUntil([&] { return Screen().continueButtonText->text == "NEXT" && Screen().continueButton->interactable; }, 2000);
    const double before = Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars);
    engine::Ref<GameLogic> beforeReload = The::gameLogic;
    Click(*Screen().continueButton);
    Screen().continueButton->onClick.Invoke();
    TickUntil([&] { return !beforeReload && The::gameLogic; }, 1200);
    Tick(240);

    const int cycleMoney = PelmoraGameConfig::Current().levelProgressionMoneyAmount;
    EXPECT_DOUBLE_EQ(Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars), before + cycleMoney);
    EXPECT_DOUBLE_EQ(SavedMoneyOnDisk(), before + cycleMoney);
    std::map<std::string, int> interstitials;
    for (const auto& call : engine::Pelmora::calls())
        if (call.name == "showInterstitial") ++interstitials[call.args.empty() ? "" : call.args.front()];
    const std::map<std::string, int> once = {
        {leaveByContinue ? "ad_interstitial_lucky_box_continue" : "ad_interstitial_lucky_box_nothanks", 1},
        {"ad_interstitial_level_complete_continue", 1}};
    EXPECT_EQ(interstitials, once);
}

TEST_F(LevelCompleteFlowTest, EveryWayOutStartsOnceWhenTheBoxIsLeftByContinue) { PressEveryWayOutTwice(true); }

TEST_F(LevelCompleteFlowTest, EveryWayOutStartsOnceWhenTheBoxIsLeftByNoThanks) { PressEveryWayOutTwice(false); }

TEST_F(LevelCompleteFlowTest, AGameOverRestartsTheSameLevelThroughTheInterstitial) {
    LoadAtLevel(4);
    Logic().StartGame();
    Tick(10);
    Logic().GameOver();
    Tick(2);
    auto* gameOver = dynamic_cast<GameOverScreen*>(MenuScreen::GetByName("GameOverScreen"));
    ASSERT_TRUE(gameOver && gameOver->open);
    EXPECT_FALSE(gameOver->loseText->text.empty());
    engine::Ref<GameLogic> before = The::gameLogic;
    gameOver->ContinueButton();
    gameOver->ContinueButton();  // a second press does nothing
    // The checks are ordered: Logic() may be used once the new GameLogic exists. Waiting for
    // Gameplay shows that the restart goes straight into play.
    TickUntil([&] { return !before && The::gameLogic && Logic().currentGameState == State::Gameplay; }, 2000);

    const auto& events = engine::Pelmora::analytics();
    // Makes sure there are enough events before indexing from the end: with five events, the
    // failure is at index 3 and the restart at index 4.
    ASSERT_GE(events.size(), 3u);
    const auto& failed = events[events.size() - 2];
    const auto& restarted = events.back();
    EXPECT_EQ(failed.event, "level_failed");
    EXPECT_EQ(restarted.event, "level_started");
    // Losing must not advance the level, so both events carry the same number.
    EXPECT_EQ(failed.level, restarted.level);
    int restarts = 0;
    for (const auto& call : engine::Pelmora::calls())
        if (call.name == "showInterstitial") ++restarts;
    // One call in spite of two presses: the second press must not ask for another interstitial.
    EXPECT_EQ(restarts, 1);
}

TEST_F(LevelCompleteFlowTest, CustomerLooksFollowTheLevelAndAreCopiedToTheBar) {
    auto looks = [](const Customer& c) { return std::vector<int>{c.headId, c.hairId, c.topId, c.pantsId}; };
    LoadAtLevel(4);
    const std::vector<int> first = looks(Served());
    EXPECT_GE(first[0], 0);
    EXPECT_GE(first[2], 0);
    EXPECT_GE(first[3], 0);
    // The customer carries several heads and shows one by activating it, so exactly one may be
    // active.
    int activeHeads = 0;
    for (const auto& head : Served().headAnimators) activeHeads += head->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(activeHeads, 1);
    BarController* bar = The::world->bar.Get();
    ASSERT_TRUE(bar && !bar->barSceneCustomers.empty());
    // The customer in the bar scene is a separate object and has to take over the same four ids to
    // look like the same person.
    EXPECT_EQ(looks(*bar->barSceneCustomers.front()), first);

    // Body and head speak with one drawn pitch, as this customer.
    auto* bodyVoice = Served().animator->GetComponent<CharacterSoundTrigger>();
    auto* headVoice = Served().headAnimator->GetComponent<CharacterSoundTrigger>();
    ASSERT_TRUE(bodyVoice && headVoice);
    // The body and the head have a sound trigger each; two separate draws would make one customer
    // speak in two voices.
    EXPECT_EQ(bodyVoice->charPitch, headVoice->charPitch);
    EXPECT_EQ(bodyVoice->customerParent.Get(), &Served());
    EXPECT_EQ(headVoice->customerParent.Get(), &Served());

    // Loading the scene again builds a new customer for the same level. Equal looks show that they
    // follow from the level and not from a fresh draw.
    engine::SceneManager::LoadScene("ShippedGame");
    Tick(2);
    EXPECT_EQ(looks(Served()), first);
}

}  // namespace
