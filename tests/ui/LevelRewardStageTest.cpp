// The level-complete page's reward stage, its bonus-level row, the stage-complete page and the
// blendable strip on the shipped content. No flow of a visit opens them, so each test calls its
// entry point on a served level and then presses the buttons as a player would.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <nlohmann/json.hpp>

#include "content/GameUiLayout.h"
#include "data/PelmoraGameConfig.h"
#include "data/Skin.h"
#include "foundation/QuorvelUI.h"
#include "gameplay/GameSceneFixture.h"
#include "platform/Files.h"
#include "platform/Time.h"
#include "progression/BlendableUnlockProgression.h"
#include "ui/GameUI.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/RewardLuckyWheelScreen.h"
#include "ui/ShutterUI.h"
#include "ui/LevelPayout.h"
#include "ui/StageCompleteScreen.h"

namespace {

using gameplaytest::GameSceneTest;
using State = GameLogic::GameState;
using Stage = LevelCompleteScreen::LevelCompleteStage;

// A null pointer counts as hidden, so the tests can pass a page's references straight in. The
// check follows the whole parent chain: an active button under an inactive page is hidden too.
bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
bool Shown(const engine::SceneObject* o) { return o && o->activeInHierarchy(); }

// Searches the animator's recorded calls for a trigger of this name. It tells that the trigger was
// fired, not when or how often.
bool Triggered(const engine::Animator& animator, const std::string& trigger) {
    for (const auto& entry : animator.record())
        if (entry.kind == engine::AnimatorCall::Trigger && entry.name == trigger) return true;
    return false;
}

// Counts the recorded advert calls named `call` whose first argument is `place`. A call without
// arguments is passed over before args[0] is read. The count grows over the whole record, which is
// why the looped tests reset Pelmora after each case and can expect exactly 1 in the next.
int Shows(const std::string& call, const std::string& place) {
    int count = 0;
    for (const auto& c : engine::Pelmora::calls())
        if (c.name == call && !c.args.empty() && c.args[0] == place) ++count;
    return count;
}

// The tests share one order: load a level, put the needed values in the save, the statics or the
// remote settings, then open the page or strip. Pages are fetched after the load, because a reload
// destroys the scene they belong to.
class LevelRewardStageTest : public GameSceneTest {
protected:
    // The content and the UI templates are in place before a test loads its first level.
    void SetUp() override {
        GameSceneTest::SetUp();
        content = UseShippedContent();
        content::RegisterGameUiTemplates();
    }

    /// Starts the game scene with `overallLevel` levels completed.
    /// The scene at `overallLevel`, settled long enough for a day's first customer to open the bar page.
    void LoadAtLevel(int overallLevel) { LoadShippedAtLevel(overallLevel, 60); }

    // Looks the page up through The::gameUI on each call. A reference kept from it is good for the
    // current scene and must be taken again after LoadAtLevel.
    LevelCompleteScreen& Screen() { return *The::gameUI->levelCompleteScreen.Get(); }

    /// Makes the first blender the player does not own the skin being unlocked, at `progress`.
    Skin& Unlocking(int progress) {
        // A blender without a fill renderer is passed over because the tests read its fill amount.
        // The three save fields are changed in memory and not written to disk here. The returned
        // skin is the entry in the resources, not the copy that the page displays.
        for (const auto& blender : The::resources->blenderSkins) {
            if (!blender || ResourceManager::HasEntry(*blender) || !blender->skinFillRenderer) continue;
            Var::gameSaveData.unlockingSkinName = blender->GetNameOfUnlockable();
            Var::gameSaveData.unlockingSkinType = UnlockableType::Blender;
            Var::gameSaveData.unlockingSkinProgress = progress;
            return *blender;
        }
        // A reference must refer to something, so running out of candidates ends the test with a
        // message instead of returning an empty result.
        throw std::runtime_error("the shipped content has no blender left to unlock");
    }

    // Enters the level end first, then calls the reward stage directly. No frame runs after that
    // call, so the checks that follow see the page as it stands before the fill moves.
    void OpenRewardStage() {
        Logic().SetGameState(State::LevelComplete, false);
        Tick(1);
        Screen().ShowLevelRewardContent();
    }


    // Reads the file afresh on each call, so a test can tell a saved value from one that is merely
    // in memory. With no file the result is an empty object, and looking up a key gives null,
    // which fails the comparison instead of the parse.
    nlohmann::json SavedOnDisk() {
        return nlohmann::json::parse(engine::File::ReadAllText((dataDir / "SaveData.json").string()).value_or("{}"));
    }

    // Both name and type must match, so an unlocked item of another type with the same name does
    // not count.
    bool Owns(const std::string& name) {
        for (const auto& entry : Var::gameSaveData.unlockedSkinsAll)
            if (entry.name == name && entry.skinType == UnlockableType::Blender) return true;
        return false;
    }

    // Sets the outcome of the advert at one place. ASSERT_TRUE needs a function returning void,
    // and a failure in it leaves this helper without ending the calling test.
    static void Ads(const std::string& place, bool earned) {
        ASSERT_TRUE(engine::Pelmora::SetAdSettings(
            engine::JsonTree{{"places", {{place, {{"earned", earned}, {"closeAfter", 0.1}}}}}}));
    }

    // Shares ownership of the shipped content for as long as the fixture lives.
    std::shared_ptr<const content::ContentSet> content;
};

// ---------------------------------------------------------------------------------------------
// Reward stage

TEST_F(LevelRewardStageTest, APartFillIsSavedAtOnceRunsAtItsRateAndContinuesToTheNextCustomer) {
    LoadAtLevel(5);
    // 30 plus the gain of 20 ends at 50, short of 100, so this run takes the ending with Continue
    // and without Claim.
    const Skin& unlocking = Unlocking(30);
    OpenRewardStage();
    LevelCompleteScreen& page = Screen();
    EXPECT_EQ(page.levelCompleteStage, Stage::Reward);
    EXPECT_TRUE(Shown(page.rewardCompleteContent.Get()));
    ASSERT_TRUE(page.rewardSkin);
    // rfind with position 0 is a "starts with" test: the name of the displayed skin may carry
    // something after the name of the blender it came from.
    EXPECT_EQ(page.rewardSkin->GetNameOfUnlockable().rfind(unlocking.GetNameOfUnlockable(), 0), 0u);
    EXPECT_EQ(page.rewardPercentText->text, "30%");
    // The gain is on disk before the fill has moved.
    EXPECT_EQ(Var::gameSaveData.unlockingSkinProgress, 50);
    EXPECT_EQ(SavedOnDisk()["unlockingSkinProgress"], 50);
    EXPECT_TRUE(Shown(page.skipButtonObject.Get()));
    EXPECT_FALSE(Shown(page.continueButton.Get()));

    // The clock is read before the first frame of the fill. 20 / 15 is about 1.33 s, and the
    // tolerance of 0.02 s is a little over two frames at 120 frames per second.
    const float start = engine::Time::time();
    TickUntil([&] { return Shown(page.continueButton.Get()); }, 400);
    EXPECT_NEAR(engine::Time::time() - start, 20 / 15.0f, 0.02f);  // 20 points at 15 per second
    EXPECT_EQ(page.rewardPercentText->text, "50%");
    EXPECT_FLOAT_EQ(page.rewardSkin->skinFillRenderer->material()->GetFloat("_FillAmount"), 0.5f);
    EXPECT_FALSE(Shown(page.claimButtonObject.Get()));
    EXPECT_FALSE(Shown(page.skipButtonObject.Get()));
    EXPECT_FALSE(Shown(page.glowObject.Get()));
    // The label stands on the skin's percent point.
    auto* label = page.rewardPercentText->GetComponent<engine::RectTransform>();
    // The expected place is worked out again from the skin's percent point, so the check holds for
    // a skin of another shape or position.
    const engine::Vector2 expected = Quorvel::UI::UI::WorldToCanvas(*label, *page.rewardSkin->percentPoint,
                                                                  *The::gameUI->canvasRect, true);
    EXPECT_FLOAT_EQ(label->anchoredPosition().x, expected.x);
    EXPECT_FLOAT_EQ(label->anchoredPosition().y, expected.y);

    // This reference turns false when the old scene's GameLogic is destroyed. Waiting for that and
    // for a new The::gameLogic together proves a full reload, where testing the new pointer alone
    // would succeed at once with the old object.
    engine::Ref<GameLogic> beforeReload = The::gameLogic;
    Click(*page.continueButton);
    EXPECT_EQ(Shows("showInterstitial", "ad_interstitial_reward_continue"), 1);
    TickUntil([&] { return !beforeReload && The::gameLogic; }, 1200);
    EXPECT_FALSE(Owns(unlocking.GetNameOfUnlockable()));
    EXPECT_EQ(Var::gameSaveData.unlockingSkinProgress, 50);
}

TEST_F(LevelRewardStageTest, SkipFillsTheSkinWhichIsClaimedForTheAdvertThenTheWheelOrTheNextCustomer) {
    struct Case {
        int level;
        bool wheel;
    };
    // Both levels go through the same fill and claim and differ in what follows: at level 5 the
    // scene reloads for the next customer, at level 12 the lucky wheel opens.
    for (const Case c : {Case{5, false}, Case{12, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        LoadAtLevel(c.level);
        ASSERT_FALSE(Logic().firstCustomer);  // a day's first customer would get the bar page
        // A gain of 100 takes the skin from 0 to full in one reward, so the skip ends at the claim
        // instead of at Continue.
        engine::Pelmora::SetRemoteGameSettings(engine::JsonTree{{"levelRewardGainAmount", 100}});
        // The name is copied because the claim moves the save on to another skin, and the checks
        // after it still ask about this one.
        const std::string name = Unlocking(0).GetNameOfUnlockable();
        OpenRewardStage();
        LevelCompleteScreen& page = Screen();
        Tick(40);  // the page's opening has run
        // 40 frames are a third of a second. At 15 points per second about 5 of the 100 points can
        // have been filled, so the skip is pressed while the fill is running.
        EXPECT_NE(page.rewardPercentText->text, "100%");
        Click(*page.skipButtonObject->GetComponent<engine::Button>());
        EXPECT_EQ(page.rewardPercentText->text, "100%");
        EXPECT_FALSE(Shown(page.skipButtonObject.Get()));
        // The skin pops in with its effects, then Claim; the way out only after three seconds.
        EXPECT_TRUE(Shown(page.glowObject.Get()));
        EXPECT_TRUE(Shown(page.rewardUnlockedFx.Get()));
        EXPECT_EQ(page.rewardHeaderText->text, "UNLOCKED!");
        TickUntil([&] { return Shown(page.claimButtonObject.Get()); }, 120);
        EXPECT_FLOAT_EQ(page.rewardSkin->transform().localScale().x, page.rewardSkin->rewardScreenScale.x);
        EXPECT_FALSE(Shown(page.continueButton.Get()));
        // The two waits stand on either side of the three seconds: 2.9 * 120 is 348 frames, with
        // the button still hidden, and 24 more reach 3.1 s, when it must be there.
        Tick(static_cast<int>(2.9f * 120));
        EXPECT_FALSE(Shown(page.noThanksButton.Get()));
        Tick(static_cast<int>(0.2f * 120));
        EXPECT_TRUE(Shown(page.noThanksButton.Get()));
        EXPECT_FALSE(Owns(name));

        engine::Ref<GameLogic> beforeReload = The::gameLogic;
        Click(*page.claimButton);
        EXPECT_EQ(Shows("showRewarded", "ad_rewarded_claim_level_reward"), 1);
        EXPECT_FALSE(Owns(name));  // only once the advert reports the reward earned
        TickUntil([&] { return Owns(name); }, 400);
        EXPECT_NE(Var::gameSaveData.unlockingSkinName, name);  // the next skin is chosen
        page.ClaimButton();  // a late second press does not claim the next skin too
        EXPECT_EQ(Shows("showRewarded", "ad_rewarded_claim_level_reward"), 1);
        EXPECT_EQ(Var::gameSaveData.unlockingSkinProgress, 0);
        EXPECT_TRUE(SavedOnDisk()["unlockedSkinsAll"].dump().find(name) != std::string::npos);
        // The wheel opens within the running scene, so the old GameLogic must still be alive. The
        // other way out is recognised by its destruction.
        if (c.wheel) {
            TickUntil([&] { return MenuScreen::IsOpen("RewardLuckyWheelScreen"); }, 600);
            auto* wheel = dynamic_cast<RewardLuckyWheelScreen*>(MenuScreen::GetByName("RewardLuckyWheelScreen"));
            ASSERT_TRUE(wheel);
            EXPECT_EQ(wheel->style, LuckyWheelStyle::Normal1);
            EXPECT_TRUE(beforeReload);
        } else {
            TickUntil([&] { return !beforeReload && The::gameLogic; }, 1200);
        }
        // Drops the gain of 100 and the recorded advert calls, so the next case counts from zero.
        engine::Pelmora::ResetForTests();
    }
}

TEST_F(LevelRewardStageTest, ADeclinedAdvertKeepsTheSkinUnclaimedAndOpensTheWayOut) {
    LoadAtLevel(5);
    Ads("ad_rewarded_claim_level_reward", false);
    // 95 plus the gain of 20 would be 115. The progress is held at 100, which the check after the
    // declined advert relies on.
    const std::string name = Unlocking(95).GetNameOfUnlockable();
    OpenRewardStage();
    LevelCompleteScreen& page = Screen();
    TickUntil([&] { return Shown(page.claimButtonObject.Get()); }, 200);
    Click(*page.claimButton);
    // The button is locked while the advert is up, so a second press cannot ask for another one.
    EXPECT_FALSE(page.claimButton->interactable);
    // 200 frames are about 1.7 s, well short of the usual three seconds. The wait succeeds because
    // the declined advert itself brings the way out.
    TickUntil([&] { return Shown(page.noThanksButton.Get()); }, 200);
    EXPECT_FALSE(Owns(name));
    EXPECT_EQ(Var::gameSaveData.unlockingSkinName, name);
    EXPECT_EQ(Var::gameSaveData.unlockingSkinProgress, 100);  // kept full for a later claim
    EXPECT_TRUE(page.noThanksButton->interactable);

    Click(*page.noThanksButton);
    EXPECT_EQ(Shows("showInterstitial", "ad_interstitial_reward_nothanks"), 1);
    // Declining leads on to the blendable progress stage in the same scene, and the full skin
    // stays unclaimed in the save.
    TickUntil([&] { return page.levelCompleteStage == Stage::BlendableProgress; }, 600);
    EXPECT_FALSE(Owns(name));
}

TEST_F(LevelRewardStageTest, WithoutASkinToFillOnlyContinueIsOfferedAndTheSaveIsLeftAlone) {
    LoadAtLevel(5);
    // The name matches no blender, so the page finds no skin to fill although the save names one
    // and holds progress for it.
    Var::gameSaveData.unlockingSkinName = "NoSuchBlender";
    Var::gameSaveData.unlockingSkinType = UnlockableType::Blender;
    Var::gameSaveData.unlockingSkinProgress = 40;
    // Written to disk first, so the later checks compare with these values. A gain applied by
    // mistake would turn the 40 into 60.
    Var::gameSaveData.Save();
    OpenRewardStage();
    LevelCompleteScreen& page = Screen();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "No skin is being unlocked; the reward stage offers Continue only"));
    EXPECT_FALSE(page.rewardSkin);
    EXPECT_FALSE(Shown(page.rewardPercentText.Get()));
    EXPECT_TRUE(Shown(page.continueButton.Get()));
    EXPECT_TRUE(page.continueButton->interactable);
    EXPECT_FALSE(Shown(page.claimButtonObject.Get()));
    EXPECT_EQ(SavedOnDisk()["unlockingSkinProgress"], 40);
    EXPECT_EQ(SavedOnDisk()["unlockingSkinName"], "NoSuchBlender");
}

TEST_F(LevelRewardStageTest, ContinueDuringTheRatingStartsTheBonusLevelSequence) {
    LoadAtLevel(5);
    Logic().SetGameState(State::LevelComplete, false);
    Tick(1);
    // The stage is set by hand because ContinueButton chooses its path by it: during the rating it
    // starts the bonus level, not the next customer.
    Screen().levelCompleteStage = Stage::Rating;
    Screen().ContinueButton();
    Tick(1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Bonus level"));
    ShutterUI& shutter = *The::gameUI->shutterUI;
    EXPECT_TRUE(shutter.gameObject().activeSelf());
    EXPECT_TRUE(Triggered(*shutter.animator, "Close Horizontal"));
}

// ---------------------------------------------------------------------------------------------
// Stage-complete page

TEST_F(LevelRewardStageTest, TheStageCompletePagePaysThePerfectMoneyOnceThenMovesToTheNextStageOrTheLevelEnd) {
    struct Case {
        int stageIndex;
        bool nextStage;
    };
    // Index 0 leads to a next stage and reloads the scene, index 1 leads to the level end without
    // a reload.
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(testing::Message() << "stage index " << c.stageIndex);
        LoadAtLevel(4);
        // The served world holds a single stage, so the two ways out are chosen by setting the
        // index by hand. The index is static and outlives the scene, which is why each case puts
        // it back to 0.
        ASSERT_EQ(The::world->stages.size(), 1u);
        GameLogic::stageIndex = c.stageIndex;
        // 0.876 is shown as 88%: the percentage is rounded to the nearest whole number, where
        // cutting off the fraction would give 87%.
        Logic().totalBlendAmount = 0.876f;
        const int expected = engine::Mathf::RoundToInt(PelmoraGameConfig::Current().rewardMultiplierPerfect *
                                                       static_cast<float>(The::world->stage->GetReward()));
        // With an expected amount of zero the balance would not rise, and the wait for the payment
        // below would have nothing to see.
        ASSERT_GT(expected, 0);
        auto* page = dynamic_cast<StageCompleteScreen*>(MenuScreen::GetByName("StageCompleteScreen"));
        ASSERT_TRUE(page);
        const double before = Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars);
        const float opened = engine::Time::time();
        page->Open(true, true);
        EXPECT_EQ(page->fillText->text, "88%");
        EXPECT_EQ(page->headerText->text, "PERFECT!");
        EXPECT_EQ(page->moneyText->text, "+" + std::to_string(expected));
        const auto& perfect = The::resources->phrases.perfectPhrases;
        EXPECT_NE(std::find(perfect.begin(), perfect.end(), page->phraseText->text), perfect.end());
        EXPECT_TRUE(Triggered(*The::world->customer->animator, "Happy"));
        EXPECT_FALSE(Shown(page->button.Get()));

        // Paid (and saved) after 1.5 s; the button follows once the coins have flown.
        TickUntil([&] { return Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars) > before; }, 400);
        // Taken on the first frame with a higher balance, so it can be late by about a frame. The
        // same moment starts the measurement of the button's delay.
        const float paidAt = engine::Time::time();
        EXPECT_NEAR(paidAt - opened, StageCompleteScreen::PAY_DELAY, 0.02f);
        EXPECT_DOUBLE_EQ(Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars), before + expected);
        EXPECT_DOUBLE_EQ(SavedOnDisk()["currency"][0]["amount"].get<double>(), before + expected);
        EXPECT_FALSE(Shown(page->button.Get()));
        TickUntil([&] { return Shown(page->button.Get()); }, 400);
        // The wait for the coins depends on the amount paid, so it is asked from LevelPayout
        // instead of being written as a fixed time.
        EXPECT_NEAR(engine::Time::time() - paidAt,
                    LevelPayout::CoinWaitSeconds(expected) + StageCompleteScreen::BUTTON_DELAY, 0.02f);
        Tick(40);  // the page's opening has run

        engine::Ref<GameLogic> beforeReload = The::gameLogic;
        Click(*page->button);
        // Called directly after the click with no wait between, while the first press is still
        // being carried out. One interstitial in the record shows that the second press was
        // dropped.
        page->ContinueButton();  // a second press does nothing
        EXPECT_EQ(Shows("showInterstitial", "ad_interstitial_level_completed"), 1);
        if (c.nextStage) {
            // The hand is awaited before the reload, while The::hand still belongs to the old
            // scene.
            TickUntil([&] { return !The::hand->gameObject().activeSelf(); }, 400);
            TickUntil([&] { return !beforeReload && The::gameLogic; }, 1200);
        } else {
            // The level end is reached inside the running scene, so the GameLogic from before the
            // press must still exist.
            TickUntil([&] { return Logic().levelFinished; }, 400);
            EXPECT_TRUE(beforeReload);
        }
        // Checked again after the way out, so a second payment by the repeated press or by the
        // reload would show here.
        EXPECT_DOUBLE_EQ(Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars), before + expected);
        engine::Pelmora::ResetForTests();
        GameLogic::stageIndex = 0;
    }
}

TEST_F(LevelRewardStageTest, TheStageMoneyIsKeptBetweenNothingAndTheLargestAmount) {
    LoadAtLevel(4);
    struct Case {
        double multiplier;
        int money;
    };
    // The product is limited to 0 through INT_MAX before it becomes an int, because converting a
    // float beyond that range is undefined in C++. With a positive reward, -2 gives a negative
    // product and ends at 0, and 1e12 goes far past 2147483647 and ends at INT_MAX.
    for (const Case c : {Case{-2, 0}, Case{0, 0}, Case{1e12, INT_MAX}}) {
        SCOPED_TRACE(testing::Message() << "multiplier " << c.multiplier);
        engine::Pelmora::SetRemoteGameSettings(engine::JsonTree{{"rewardMultiplierPerfect", c.multiplier}});
        EXPECT_EQ(StageCompleteScreen::StageMoney(), c.money);
    }
    // A negative multiplier shows "+0" and takes nothing from the save.
    engine::Pelmora::SetRemoteGameSettings(engine::JsonTree{{"rewardMultiplierPerfect", -2}});
    auto* page = dynamic_cast<StageCompleteScreen*>(MenuScreen::GetByName("StageCompleteScreen"));
    const double before = Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars);
    page->Open(true, true);
    EXPECT_EQ(page->moneyText->text, "+0");
    // With nothing to pay there is no rise in the balance to wait for, so the button is the sign
    // that the payment step is over. The page still marks itself as paid.
    TickUntil([&] { return Shown(page->button.Get()); }, 400);
    EXPECT_TRUE(page->paid);
    EXPECT_DOUBLE_EQ(Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars), before);
}

// ---------------------------------------------------------------------------------------------
// Blendable strip

TEST_F(LevelRewardStageTest, TheBlendableStripStandsAtTheLevelsStepAndLeadsToTheNextBlendable) {
    using Status = BlendableUnlockUIElement::Status;
    struct Case {
        int level, step;
    };
    // The expected step is (level + 5) % 6. Level 4 gives 9 % 6 = 3, level 6 gives 5, level 7
    // starts a new row at 0, and level 0 gives 5.
    for (const Case c : {Case{1, 0}, Case{4, 3}, Case{6, 5}, Case{7, 0}, Case{0, 5}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        LoadAtLevel(c.level);
        Logic().SetGameState(State::LevelComplete, false);
        Tick(1);
        BlendableUnlockProgression& strip = *Screen().blendableUnlockProgression;
        EXPECT_FALSE(strip.gameObject().activeSelf());  // no flow shows it
        strip.Setup();
        strip.Show();
        EXPECT_EQ(strip.step, c.step);
        const auto elements = strip.Elements();
        ASSERT_EQ(elements.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            // The six elements are 38 apart and centred on the strip: -95, -57, -19, 19, 57 and
            // 95.
            EXPECT_FLOAT_EQ(elements[i]->GetComponent<engine::RectTransform>()->anchoredPosition().x, (i - 2.5f) * 38);
            // The element at the current step still counts as uncompleted here. It becomes active
            // when the progress animation reaches it.
            EXPECT_EQ(elements[i]->status, i < c.step ? Status::Completed : Status::Uncompleted);
        }
        // The labels count from the first level of the current row: level 4 at step 3 shows 1 to
        // 5, level 7 at step 0 shows 7 to 11.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(strip.stageElements[i]->levelText->text, std::to_string(c.level - c.step + i));
        // The bar starts one step back so that it has something to fill: at step 3 it goes from
        // 0.4 to 0.6. At step 0 there is no earlier step, so it starts and stays at 0.
        const float from = c.step > 0 ? (c.step - 1) / 5.0f : 0.0f;
        EXPECT_FLOAT_EQ(strip.barFill->fillAmount(), from);

        ASSERT_TRUE(strip.nextBlendable);
        EXPECT_EQ(strip.nextBlendable, The::resources->GetClosestVegetableToUnlock());
        EXPECT_TRUE(Shown(strip.mainElement->blendableHolder.Get()));
        EXPECT_EQ(strip.mainElement->icon->sprite, strip.nextBlendable->uiIcon);
        std::string upper = strip.nextBlendable->name;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold.
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(strip.mainElement->nameText->text, upper);

        // The bar waits, fills over 0.3 s, and the step pops.
        strip.StartCoroutine(strip.ShowProgressAnimation());
        // 0.33 * 120 is 39.6, cut to 39 frames or 0.325 s, when the bar must not have moved. The
        // next wait reaches about 0.675 s, enough for the rest of the pause and the 0.3 s fill.
        Tick(static_cast<int>(0.33f * 120));
        EXPECT_FLOAT_EQ(strip.barFill->fillAmount(), from);
        EXPECT_NE(elements[c.step]->status, Status::Active);
        Tick(static_cast<int>(0.35f * 120));
        EXPECT_FLOAT_EQ(strip.barFill->fillAmount(), c.step / 5.0f);
        EXPECT_EQ(elements[c.step]->status, Status::Active);
        EXPECT_TRUE(Triggered(*elements[c.step]->animator, "Pop"));
        EXPECT_TRUE(Shown(elements[c.step]->activeObject.Get()));
        // The element before the current one answers with a smaller pop. At step 0 there is none,
        // and the index would be -1.
        if (c.step > 0) {
            EXPECT_TRUE(Triggered(*elements[c.step - 1]->animator, "SimplePop"));
        }
    }
}

TEST_F(LevelRewardStageTest, WithEveryBlendableOwnedTheStripShowsNoBlendable) {
    LoadAtLevel(4);
    // Every blendable is entered as unlocked before Setup runs, since Setup picks the next one
    // from what the save does not yet own.
    for (const auto& vegetable : The::resources->vegetables)
        if (vegetable) Var::gameSaveData.unlockedSkinsAll.emplace_back(*vegetable, false, false);
    BlendableUnlockProgression& strip = *Screen().blendableUnlockProgression;
    strip.Setup();
    EXPECT_FALSE(strip.nextBlendable);
    EXPECT_FALSE(Shown(strip.mainElement->blendableHolder.Get()));
    EXPECT_EQ(strip.mainElement->nameText->text, "");
}

}  // namespace
