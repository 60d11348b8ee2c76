// The blending mechanic and the game controller, frame by frame on the real scene "Game".
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GameSceneFixture.h"
#include "content/UiBuild.h"
#include "platform/Json.h"
#include "ui/GameUI.h"

namespace gameplaytest {
namespace {

using State = GameLogic::GameState;

class BlendingSceneTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        StartUp(2);  // day 1, last customer: the scene opens the main menu
        LoadGame();
        ASSERT_EQ(Logic().currentGameState, State::MainMenu);
        EnterPlay();
    }

    /// Holds until the cut reaches `cut`, then lets go and gives the release two frames.
    void StrokeTo(float cut) {
        Press();
        TickUntil([&] { return Blendable().cutAmount >= cut; }, 400);
        Release();
        Tick(2);
    }

    /// Plays the level's two tasks to the end, each released in the band.
    void BlendBothTasks() {
        StrokeTo(0.7f);
        // The hand carries the blendable away and the next choice is awaited.
        TickUntil([&] { return !Hand().gameObject().activeInHierarchy() || Hand().height > BLENDER_TOP + 4; }, 200);
        Tick(10);
        ChooseBlendable(0);
        TickUntil([&] { return !Logic().cutscene; }, 300);
        EXPECT_FALSE(Blendable().blended);
        EXPECT_EQ(Blendable().cutAmount, 0.0f);
        StrokeTo(0.7f);
    }

    int AnalyticsCount(const std::string& event) const {
        int n = 0;
        for (const auto& e : engine::Pelmora::analytics())
            if (e.event == event) ++n;
        return n;
    }
};

TEST_F(BlendingSceneTest, HandRestsAtTheBlenderTopWithTheBlendableUnderIt) {
    EXPECT_FLOAT_EQ(Hand().handPointY, BLENDER_TOP);
    EXPECT_NEAR(Hand().height, BLENDER_TOP, 1e-4f);
    EXPECT_FLOAT_EQ(Blendable().handBlendableOffset, 0.2f);  // saved offset 0: the range's max
    EXPECT_FLOAT_EQ(Blendable().height, 1.0f);
    EXPECT_FALSE(Logic().cutscene);
    EXPECT_EQ(AnalyticsCount("level_started"), 1);
}

TEST_F(BlendingSceneTest, StrokeReleasedInTheBandCountsTheBlendableAndFillsItsShare) {
    StrokeTo(0.65f);
    EXPECT_EQ(Logic().blendedCount, 1);
    ASSERT_EQ(Logic().completedBlendables.size(), 1u);
    EXPECT_EQ(Logic().completedBlendables[0], apple);
    EXPECT_FLOAT_EQ(Blendable().perfectCutAmount, 1.0f);
    // A perfect stroke adds a full share: 1 / (two task entries).
    EXPECT_NEAR(Logic().totalBlendAmount, 0.5f, 1e-5f);
    EXPECT_NEAR(Glass().fillAmount, 0.5f, 1e-5f);
    EXPECT_NEAR(Logic().previousTotalBlendAmount, 0.5f, 1e-5f);
    // The counted blendable with a great score hangs closer next time.
    EXPECT_EQ(Var::gameSaveData.GetBlendableOffset(*apple), 20);
    // The change to the next task runs at once and ignores the finger meanwhile.
    EXPECT_TRUE(Logic().cutscene);
    EXPECT_FALSE(Logic().blendableSelected);
}

TEST_F(BlendingSceneTest, ReleaseBelowGoodKeepsTheBlendableWithItsCut) {
    StrokeTo(0.3f);
    EXPECT_EQ(Logic().blendedCount, 0);
    const float cut = Blendable().cutAmount;
    EXPECT_GE(cut, 0.3f);
    EXPECT_LT(cut, 0.35f);
    EXPECT_NEAR(Blendable().perfectCutAmount, cut / 0.6f, 1e-3f);
    const float fill = Glass().fillAmount;
    EXPECT_GT(fill, 0.0f);

    // Back up, then a new press: the stroke goes on from the cut reached, the curve restarting.
    Tick(60);
    EXPECT_EQ(Blendable().cutAmount, cut);
    Press();
    float lowestFill = 1;
    TickUntil([&] {
        lowestFill = std::min(lowestFill, Glass().fillAmount);
        return ThePlayer().blendingType == Player::BlendingType::Blendable;
    }, 200);
    EXPECT_NEAR(ThePlayer().curvedCutAmountOffset, cut, 1e-6f);
    Tick(5);
    EXPECT_GT(Blendable().cutAmount, cut);
    EXPECT_GE(lowestFill, fill);  // the fill never went down
    Release();
}

TEST_F(BlendingSceneTest, TheCutLineStopsJustUnderTheBladeBeforeAStroke) {
    Press();
    TickUntil([&] { return ThePlayer().cutting; }, 200);
    // The first cutting frame starts at the cut reached, not past it.
    EXPECT_LT(Blendable().cutAmount, 0.02f);
}

TEST_F(BlendingSceneTest, HoldingOnCutsTheFingerAndEndsTheLevel) {
    Press();
    TickUntil([&] { return Blendable().blended; }, 400);
    // Past the blendable the hand goes on down at 1.5 units per second.
    const float before = Hand().height;
    Tick(6);
    EXPECT_NEAR(before - Hand().height, 1.5f * 6 / 120.0f, 1e-3f);

    TickUntil([&] { return ThePlayer().handCut; }, 200);
    EXPECT_FALSE(Hand().deepCut);
    EXPECT_FALSE(Blendable().gameObject().activeSelf());
    TickUntil([&] { return Hand().deepCut; }, 1200);
    TickUntil([&] { return Logic().currentGameState == State::GameOver; }, 600);
    // Two units into the hand.
    EXPECT_GT(ThePlayer().bladePoint, ThePlayer().handBottomPoint + 2.0f);
    EXPECT_TRUE(GameLogic::hadGameOver);
    EXPECT_EQ(Logic().blendedCount, 0);
    ASSERT_EQ(AnalyticsCount("level_failed"), 1);
    const auto& failed = engine::Pelmora::analytics().back();
    EXPECT_EQ(failed.level, Var::gameSaveData.levelPack.overallStage + 1);
    EXPECT_EQ(failed.score, 0);
    EXPECT_FALSE(The::blender->turnedOn);
    Release();
}

TEST_F(BlendingSceneTest, HeavyTicksComeEveryTwentiethOfTheHandAtMostOncePerFrame) {
    // The heavy impact as the device receives it (API level 33: a waveform).
    auto heavyCalls = [] {
        int n = 0;
        for (const engine::DeviceCall& call : engine::AndroidDevice::calls())
            if (call.name == "VibrateWaveform" && call.args == std::vector<std::int64_t>{0, 80} &&
                call.amplitudes == std::vector<int>{0, 255})
                ++n;
        return n;
    };
    const bool vibrationWas = Vibration::enabled;
    Vibration::enabled = true;  // the player's setting; off in a fresh save
    Press();
    TickUntil([&] { return ThePlayer().handCut; }, 600);
    engine::AndroidDevice::ClearRecord();
    const float cutAtStart = Hand().cutAmount;
    int total = 0;
    for (int frame = 0; frame < 2000 && Logic().currentGameState == State::Gameplay; ++frame) {
        engine::AndroidDevice::ClearRecord();
        Tick(1);
        const int thisFrame = heavyCalls();
        EXPECT_LE(thisFrame, 1) << "frame " << frame;
        total += thisFrame;
    }
    EXPECT_EQ(Logic().currentGameState, State::GameOver);
    // One tick for each twentieth the hand was cut by while it was being cut.
    const float ticks = (Hand().cutAmount - cutAtStart) / 0.05f;
    EXPECT_GE(total, static_cast<int>(ticks) - 1);
    EXPECT_LE(total, static_cast<int>(ticks) + 2);
    Release();
    Vibration::enabled = vibrationWas;
}

TEST_F(BlendingSceneTest, ReleasingDuringAFingerCutLosesTheLevel) {
    Press();
    TickUntil([&] { return ThePlayer().handCut; }, 600);
    Release();
    Tick(2);
    EXPECT_EQ(Logic().currentGameState, State::GameOver);
    EXPECT_EQ(Logic().blendedCount, 0);
}

TEST_F(BlendingSceneTest, EveryTaskCountedFinishesTheStageAndTheLevel) {
    BlendBothTasks();
    EXPECT_EQ(Logic().blendedCount, 2);
    EXPECT_EQ(GameLogic::stageIndex, 0);
    EXPECT_NEAR(GameLogic::levelBlendAmount, 1.0f, 1e-5f);
    ASSERT_EQ(GameLogic::completedGlasses.size(), 1u);
    EXPECT_EQ(GameLogic::completedGlasses[0].Get(), &Glass());
    EXPECT_EQ(Logic().colorIndex, 0);
    EXPECT_FALSE(The::blender->turnedOn);
    // The second blendable closed the first one's layer at the fill it reached.
    EXPECT_NEAR(Glass().colorFills[0], 0.5f, 1e-5f);
}

TEST_F(BlendingSceneTest, AFinishedLevelTakesNoMoreBlendingInput) {
    BlendBothTasks();
    ASSERT_EQ(Logic().blendedCount, 2);
    const float height = Hand().height;
    Press();
    Tick(1500);  // long enough to cut through the hand in play
    Release();
    Tick(2);
    EXPECT_FALSE(ThePlayer().handCut);
    EXPECT_FALSE(Hand().deepCut);
    EXPECT_LE(height, Hand().height) << "the hand does not go down";
    EXPECT_NE(Logic().currentGameState, State::GameOver);
    EXPECT_FALSE(GameLogic::hadGameOver);
    EXPECT_EQ(AnalyticsCount("level_failed"), 0);
    EXPECT_EQ(Logic().blendedCount, 2);
    EXPECT_FALSE(The::blender->turnedOn);
}

TEST_F(BlendingSceneTest, StageFinishedOutsidePlayDoesNothing) {
    Logic().SetGameState(State::MainMenu, false);
    Logic().StageFinished();
    EXPECT_EQ(GameLogic::stageIndex, 0);
    EXPECT_TRUE(GameLogic::completedGlasses.empty());
}

TEST_F(BlendingSceneTest, GameOverThenReloadGoesStraightBackIntoPlay) {
    Press();
    TickUntil([&] { return Logic().currentGameState == State::GameOver; }, 3000);
    Release();
    Logic().RestartScene(0);
    // A reload is logged, and is no error.
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Restarting scene!"));
    EXPECT_FALSE(log->Contains(engine::LogLevel::Error, "Restarting scene!"));
    Tick(3);
    ASSERT_TRUE(The::gameLogic);
    EXPECT_EQ(Logic().currentGameState, State::Gameplay);
    EXPECT_TRUE(GameLogic::hadGameOver);
    EXPECT_TRUE(GameLogic::completedGlasses.empty());
    // After a game over the blender stays up.
    EXPECT_NEAR(The::blender->transform().position().y, 0.0f, 1e-4f);
    // The first choice starts play and clears the flag.
    ChooseBlendable(0);
    EXPECT_FALSE(GameLogic::hadGameOver);
    TickUntil([&] { return !Logic().cutscene; }, 200);
    EXPECT_EQ(AnalyticsCount("level_started"), 2);
    // The failed level lowered the blendable's saved offset (clamped at 0).
    EXPECT_EQ(Var::gameSaveData.GetBlendableOffset(*apple), 0);
}

TEST_F(BlendingSceneTest, APressThatBeganOnTheUIDoesNotBlendUntilReleased) {
    GameUI* ui = The::gameUI.Get();
    ASSERT_TRUE(ui && ui->canvas);
    engine::RectTransform* button =
        content::ui::MakeRect("TestButton", &ui->canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
    content::ui::AddImage(*button, "", engine::Color::white());
    const engine::Vector2 onButton{540, 960};

    input->Press(onButton);
    Tick(2);
    EXPECT_FALSE(ThePlayer().touching);
    input->Move(FREE_SPOT);  // the finger slides off the button while held
    Tick(60);
    EXPECT_FALSE(ThePlayer().touching);
    EXPECT_EQ(Blendable().cutAmount, 0.0f);
    EXPECT_NEAR(Hand().height, BLENDER_TOP, 1e-3f);

    Release();
    Tick(2);
    Press();  // a new press away from the button blends
    Tick(40);
    EXPECT_TRUE(ThePlayer().touching);
    EXPECT_GT(Blendable().cutAmount, 0.0f);
    Release();
}

TEST_F(BlendingSceneTest, AZeroBlendTimeCutsAtOnceWithoutBrokenNumbers) {
    Blendable().sourceBlendable->blendTimeMultiplier = 0;
    Press();
    TickUntil([&] { return ThePlayer().cutting; }, 200);
    Tick(1);
    EXPECT_TRUE(std::isfinite(ThePlayer().localCuttingCurveT));
    EXPECT_TRUE(std::isfinite(Blendable().perfectCutAmount));
    EXPECT_TRUE(std::isfinite(Logic().totalBlendAmount));
    EXPECT_FLOAT_EQ(Blendable().cutAmount, 1.0f);
    Release();
    Blendable().sourceBlendable->blendTimeMultiplier = 0.2f;
}

// Numbers from outside (the save file, the remote tuning) at the ends of the int range.
using IntRangeEdgeTest = GameSceneTest;

TEST_F(IntRangeEdgeTest, PlaysAndLosesWithoutOverflowingTheNumbersItShows) {
    constexpr int LAST = std::numeric_limits<int>::max();
    StartUp(LAST);
    LoadGame();
    TableSkin* table = The::world->table.Get();
    ASSERT_TRUE(table);
    table->levelText = Make("LevelText")->AddComponent<engine::Text>();
    table->Setup(nullptr);
    EXPECT_EQ(table->levelText->text, "LEVEL 2147483648");

    EnterPlay();
    Press();
    TickUntil([&] { return Logic().currentGameState == State::GameOver; }, 3000);
    Release();
    ASSERT_EQ(engine::Pelmora::analytics().size(), 2u);
    for (const auto& event : engine::Pelmora::analytics()) EXPECT_EQ(event.level, LAST) << event.event;
}

TEST_F(IntRangeEdgeTest, RemoteTuningAtTheEdgesOfTheIntRangeIsUsedWithoutOverflow) {
    apple->rottenSkin = rottenSkin;
    engine::Json settings = engine::Json::object();
    settings["minRottenLevel"] = std::numeric_limits<int>::min();
    settings["handBlendableOffsetModifier"] = std::numeric_limits<int>::min();
    engine::Pelmora::SetRemoteGameSettings(settings);
    StartUp(0);
    LoadGame();
    // Every level is late enough for a rotten decoy.
    bool decoy = false;
    for (const auto& offered : Logic().blendables) decoy = decoy || offered->isInstanceRotten;
    EXPECT_TRUE(decoy);

    EnterPlay();
    Press();
    TickUntil([&] { return Logic().currentGameState == State::GameOver; }, 3000);
    Release();
    // The lost blendable's saved percentage stays in its range.
    const int offset = Var::gameSaveData.GetBlendableOffset(*Blendable().sourceBlendable);
    EXPECT_GE(offset, 0);
    EXPECT_LE(offset, 100);
}

}  // namespace
}  // namespace gameplaytest
