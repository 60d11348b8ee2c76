// The bar in the real game scene with the shipped content: the start-up from prepared saves, the
// upgrade screen driven by taps, the camera, the background cover and the music, under a fixed clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "content/ContentLoader.h"
#include "content/LoadingScene.h"
#include "data/PelmoraApp.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/WatchAdButton.h"
#include "gameplay/BarController.h"
#include "gameplay/Customer.h"
#include "gameplay/GameCamera.h"
#include "gameplay/GameLogic.h"
#include "gameplay/TableSkin.h"
#include "data/ResourceManager.h"
#include "gameplay/World.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/PelmoraSdk.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/TempFolder.h"
#include "support/EngineFixture.h"
#include "ui/BarUpgradeScreen.h"
#include "ui/GameUI.h"
#include "ui/StageProgressionUI.h"
#include "ui/UpgradeUIElement.h"

namespace {

// Times in the save file and in the fixtures are clock ticks, so an hour ago is written T0 - 3600
// * SECOND and not T0 - 3600.
constexpr std::int64_t SECOND = engine::Clock::TICKS_PER_SECOND;
constexpr std::int64_t T0 = engine::Clock::FromUnixSeconds(1'800'000'000);

// Runs the game against one temporary folder and looks at the results in two places: the live
// objects, through Screen, Bar, Fixture and Widget, and the save file, through the Saved helpers.
// Many tests check both, since a value can be right in memory and not yet be on disk. The live
// lookups need a loaded scene, so StartWith or StartInTheBar has to run first.
class BarSceneTest : public testsupport::EngineFixture {
protected:
    // The data path, the clock and the input are in place before a test starts the game. A time
    // stamped during a test is therefore exactly T0 until the test moves the clock with Advance.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Application::SetPersistentDataPath(folder.path());
        engine::Clock::SetFixed(T0);
        input = std::make_shared<engine::ScriptedInput>();
        engine::Input::SetDriver(input);
    }
    // The clock goes back to the system last, so whatever the base class runs while tearing down
    // still sees the fixed time.
    void TearDown() override {
        engine::Input::SetDriver(nullptr);
        EngineFixture::TearDown();
        engine::Clock::UseSystem();
    }

    // The real start-up from a prepared save (none for an empty string), until the state is chosen.
    void StartWith(const std::string& save) {
        // An empty string writes nothing, but it does not delete a file left by an earlier start
        // in the same folder. A fresh start is fresh only while no SaveData.json exists there.
        if (!save.empty()) {
            ASSERT_TRUE(engine::File::WriteAllText(folder / "SaveData.json", save));
        }
        // The save has to be on disk before this, and the scenes have to be registered before the
        // loading scene is asked for by name.
        PelmoraApp::init();
        content::RegisterScenes(content::LoadShippedContent());
        engine::SceneManager::LoadScene(content::LOADING_SCENE_NAME);
        // The game logic does not exist until its scene has loaded, so the condition checks the
        // pointer before it reads the state.
        TickUntil([] {
            GameLogic* logic = The::gameLogic.Get();
            return logic && logic->currentGameState != GameLogic::GameState::None;
        }, 3000);
    }
    // ... and until the bar upgrade screen is open.
    void StartInTheBar(const std::string& save) {
        StartWith(save);
        TickUntil([this] { return Screen().open; }, 600);
    }

    // Looked up anew on each call and dereferenced without a check, so it needs the game scene to
    // be loaded.
    BarUpgradeScreen& Screen() { return *MenuScreen::GetMenuScreen<BarUpgradeScreen>(); }
    BarController& Bar() { return *The::world->bar.Get(); }
    // Throws for an unknown name, so a misspelt or missing fixture fails the test with that name
    // in the message. Empty references in the list are skipped.
    Upgradable& Fixture(const std::string& name) {
        for (auto& fixture : Bar().upgradables)
            if (fixture && fixture->gameObject().name == name) return *fixture.Get();
        throw std::runtime_error("no fixture " + name);
    }
    // Finds the widget by the fixture it represents, compared by address, and not by its own
    // object name. An unknown fixture name already throws inside Fixture.
    UpgradeUIElement& Widget(const std::string& name) {
        for (auto& element : Screen().upgradeUiElements)
            if (element && element->representingUpgradable.Get() == &Fixture(name)) return *element.Get();
        throw std::runtime_error("no widget for " + name);
    }
    // Reads the file again on each call, so a check sees what has been saved up to that moment.
    // The result of the read is dereferenced directly, so the file must exist.
    engine::Json SavedFile() { return engine::Parse(*engine::File::ReadAllText(folder / "SaveData.json")); }
    // The saved dictionary is two parallel arrays: the record for m_keys[i] is m_values[i]. A name
    // without a record gives a null value, which callers test with is_null().
    engine::Json SavedFixture(const std::string& name) {
        // The parsed file is held in a local because keys below is a reference into it.
        const engine::Json file = SavedFile();
        const auto& keys = file["savedUpgradableDictionary"]["m_keys"];
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == name) return file["savedUpgradableDictionary"]["m_values"][i];
        return nullptr;
    }
    // Both fields are checked with EXPECT, so a wrong level does not hide a wrong time. The name
    // in the message tells which fixture failed.
    void ExpectSaved(const std::string& name, int level, std::int64_t lastCollected) {
        const engine::Json saved = SavedFixture(name);
        EXPECT_EQ(saved["level"], level) << name;
        EXPECT_EQ(saved["lastCollected"], lastCollected) << name;
    }
    // The balance in memory; what is on disk is checked separately through SavedFile.
    double Balance() { return Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars); }

    // A tap in the middle of a control, as a finger would.
    void Tap(const engine::Component& control) {
        // The tap goes through the input driver at the control's place on screen, so it tests the
        // path a player's touch takes. The ticks that follow give the game time to react before
        // the caller checks anything.
        const engine::Rect r = control.GetComponent<engine::RectTransform>()->GetScreenRect();
        input->Tap({r.x + r.width / 2, r.y + r.height / 2});
        Tick(3);
    }

    // A save past the tutorial at the first customer of day 2, with fixtures as given.
    static std::string NormalSave(double dollars, const std::string& fixtures) {
        // The fixtures text is pasted in as it is, so it must be a complete JSON object with
        // m_keys and m_values. The amount is written with six decimals, for example 1000.000000,
        // which JSON reads as a number.
        return R"({"saveVersion": "0.4", "levelPack": {"overallLevel": 3}, "barTutorial": false,
                   "barFirstUpgradeMade": true, "currency": [{"currencyType": 0, "amount": )" +
               std::to_string(dollars) + R"(}], "savedUpgradableDictionary": )" + fixtures + "}";
    }

    // Lives as long as the test object, so a test that calls TearDown and SetUp itself keeps the
    // same folder and the files in it.
    TempFolder folder;
    std::shared_ptr<engine::ScriptedInput> input;
};

// The levels every fixture has after start-up, in the bar's order.
std::string Levels(BarController& bar) {
    // One digit per fixture, which works because the levels compared here stay below 10. Every
    // entry is dereferenced, so the list must hold no empty reference.
    std::string out;
    for (auto& fixture : bar.upgradables) out += std::to_string(fixture->level);
    return out;
}

// Restarts the game once per case and checks the state, the levels in memory and the records on
// disk. The fresh case has to stay first: all cases share one folder, and a later case would find
// the save of the one before it.
TEST_F(BarSceneTest, PreparedSavesReachTheirStateAndSaveTheirFixtures) {
    const std::int64_t hourAgo = T0 - 3600 * SECOND;
    struct Case {
        const char* what;
        std::string save;
        GameLogic::GameState state;
        const char* levels;        // counter, roof, three tables, plants
        bool tutorialAfter;
    } cases[] = {
        {"a fresh save: every fixture at level 0, collected now", "", GameLogic::GameState::BarUpgradeTutorial,
         "000000", true},
        {"first upgrade made but no records: counter and roof at level 1",
         R"({"saveVersion": "0.4", "levelPack": {"overallLevel": 2}, "barFirstUpgradeMade": true})",
         GameLogic::GameState::MainMenu, "110000", true},
        {"the tutorial's last day: cleared and in the bar upgrade state",
         R"({"saveVersion": "0.4", "levelPack": {"overallLevel": 3}, "barFirstUpgradeMade": true})",
         GameLogic::GameState::BarUpgrade, "110000", false},
        {"the tutorial's last day was missed: cleared all the same",
         R"({"saveVersion": "0.4", "levelPack": {"overallLevel": 6}, "barFirstUpgradeMade": true})",
         GameLogic::GameState::BarUpgrade, "110000", false},
        {"a level out of range is clamped in memory only",
         NormalSave(0, R"({"m_keys": ["BarCounter", "Table1"], "m_values": [{"level": 99, "lastCollected": )" +
                           std::to_string(hourAgo) + R"(}, {"level": -4, "lastCollected": 0}]})"),
         GameLogic::GameState::BarUpgrade, "310000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework has already called SetUp once, so each case closes the previous setup
        // before it opens its own. The last one is closed by the framework.
        TearDown();
        SetUp();
        StartWith(c.save);
        // The tutorial's zoom-out takes two seconds before it reopens the screen.
        Tick(400);
        EXPECT_EQ(The::gameLogic->currentGameState, c.state);
        // In the clamping case the counter's 99 comes down to 3 and the first table's -4 goes up
        // to 0. The roof has no record and starts at 1 because the first upgrade was made, which
        // gives 310000.
        EXPECT_EQ(Levels(Bar()), c.levels);
        EXPECT_EQ(SavedFile()["barTutorial"], c.tutorialAfter);
        // Every fixture must have a record after the start, even where the prepared save named two
        // of them or none. The ASSERT stops the test before a null record is indexed.
        for (auto& fixture : Bar().upgradables) {
            const engine::Json saved = SavedFixture(fixture->gameObject().name);
            ASSERT_FALSE(saved.is_null()) << fixture->gameObject().name;
            if (c.save.empty()) {
                EXPECT_EQ(saved["lastCollected"], T0);
            }
        }
        // The extra checks are chosen by words in the case's label, so rewording a label without
        // changing these searches would silently switch its checks off.
        if (std::string(c.what).find("first upgrade made") != std::string::npos) {
            ExpectSaved("BarCounter", 1, T0);
        }
        // The level in memory is 3 by now while the file still says 99, and the collection time
        // from the save is kept unchanged.
        if (std::string(c.what).find("out of range") != std::string::npos) {
            EXPECT_EQ(SavedFixture("BarCounter")["level"], 99);
            EXPECT_EQ(Fixture("BarCounter").lastTimeCollected, hourAgo);
        }
    }
}

// Starts with 5 dollars and collects 11, so both the balance and the file must show 16. The saved
// time moves from an hour ago to T0, which starts the next period.
TEST_F(BarSceneTest, CollectingPaysTheIncomeAndSavesTheTime) {
    const std::int64_t hourAgo = T0 - 3600 * SECOND;
    StartInTheBar(NormalSave(5, R"({"m_keys": ["BarCounter", "BarRoof"], "m_values": [{"level": 1, "lastCollected": )" +
                                    std::to_string(hourAgo) + R"(}, {"level": 1, "lastCollected": 0}]})"));
    UpgradeUIElement& counter = Widget("BarCounter");
    // Income 2 x 5 at the counter's level 1, raised by the roof's 10 %.
    EXPECT_EQ(counter.incomeValues.front()->text, "11");
    // Exactly one hour has passed since the last collection, and that is enough: the period is
    // 3600 seconds and its end counts as ready.
    EXPECT_TRUE(counter.CollectReady());
    // The widget keeps its collect control as a child object named "Collect", so renaming that
    // child breaks this lookup.
    Tap(*counter.rectTransform->gameObject().transform().Find("Collect")->gameObject().GetComponent<engine::Button>());
    EXPECT_DOUBLE_EQ(Balance(), 16);
    EXPECT_EQ(SavedFile()["currency"][0]["amount"], 16);
    EXPECT_EQ(SavedFixture("BarCounter")["lastCollected"], T0);
    EXPECT_FALSE(counter.CollectReady());
    // Nothing more to take until a whole period has passed again.
    counter.Collect(1);
    // Collect was called directly here, without the button, so this shows that the method itself
    // refuses an early collection.
    EXPECT_DOUBLE_EQ(Balance(), 16);
    // One second short of the full period: the countdown must read 00:01 and the income must still
    // be held back. The ticks give the widget time to redraw its text.
    engine::Clock::Advance(3599 * SECOND);
    Tick(40);
    EXPECT_EQ(counter.incomeTime->text, "00:01");
    EXPECT_FALSE(counter.CollectReady());
}

// The rounding order shows in the total. The table's 2.2 is floored to 2 before the
// multiplication, so five times 11 + 2 gives 65, while five times the unrounded 13.2 would give
// 66.
TEST_F(BarSceneTest, TheFiveFoldCollectionPaysAfterAnEarnedAdvert) {
    const std::string hourAgo = std::to_string(T0 - 3600 * SECOND);
    StartInTheBar(NormalSave(0, R"({"m_keys": ["BarCounter", "Table1"], "m_values": [{"level": 1, "lastCollected": )" +
                                    hourAgo + R"(}, {"level": 1, "lastCollected": )" + hourAgo + "}]}"));
    Tick(10);
    Tap(*Screen().adClaimButton);
    EXPECT_DOUBLE_EQ(Balance(), 0);  // the reward comes when the advert closes
    // Long enough for the advert to run and close, which is when the reward is paid.
    Tick(150);
    // Counter 10 and table 2 per period, raised by the roof's 10 % (at level 1 once the first
    // upgrade was made) and each floored: 11 + 2, five times over.
    EXPECT_DOUBLE_EQ(Balance(), 65);
    EXPECT_EQ(SavedFile()["currency"][0]["amount"], 65);
    // The single claim also restarts the table's period, and not only the counter's.
    EXPECT_EQ(SavedFixture("Table1")["lastCollected"], T0);
}

// The price of 600 is taken from 1000, which leaves 400 in memory and on disk. The next price,
// 1800, is then shown in its short form.
TEST_F(BarSceneTest, UpgradingPaysThePriceAndSavesTheLevel) {
    StartInTheBar(NormalSave(1000, R"({"m_keys": ["BarCounter", "BarRoof"], "m_values": [{"level": 1, "lastCollected": 0},
                                       {"level": 1, "lastCollected": 0}]})"));
    // The cheapest fixture (the first table, 250) offers the advert; the counter takes coins.
    EXPECT_EQ(Bar().cheapestUpgradable.Get(), &Fixture("Table1"));
    UpgradeUIElement& counter = Widget("BarCounter");
    EXPECT_EQ(counter.upgradeCost->text, "600");
    // Tapping the widget's "Tap" child selects its fixture. The screen opens with the cheapest
    // fixture selected, so this tap moves the selection from the first table to the counter.
    Tap(*counter.rectTransform->gameObject().transform().Find("Tap")->gameObject().GetComponent<engine::Button>());
    // These two are ASSERTs because the next tap means nothing unless the counter is selected and
    // its button can be seen.
    ASSERT_EQ(Bar().selectedUpgardable.Get(), &Fixture("BarCounter"));
    ASSERT_TRUE(counter.upgradeButton->gameObject().activeInHierarchy());
    Tap(*counter.upgradeButton);
    EXPECT_EQ(Fixture("BarCounter").level, 2);
    EXPECT_DOUBLE_EQ(Balance(), 400);
    EXPECT_EQ(SavedFile()["currency"][0]["amount"], 400);
    EXPECT_EQ(SavedFixture("BarCounter")["level"], 2);
    // One upgrade leaves one effect object under the holder.
    EXPECT_EQ(Bar().upgradeEffectsHolder->childCount(), 1);
    EXPECT_EQ(counter.upgradeCost->text, "1.8K");
}

// The first counter upgrade costs 150. The player's 30 dollars become 180 while the screen is open
// and are 30 again after the purchase, so the forced upgrade costs nothing.
TEST_F(BarSceneTest, TheTutorialForcesTheCountersFirstUpgrade) {
    StartInTheBar(R"({"saveVersion": "0.4", "levelPack": {"overallLevel": 1},
                      "currency": [{"currencyType": 0, "amount": 30}]})");
    // Topped up by the whole price, not saved, and the counter is selected.
    EXPECT_DOUBLE_EQ(Balance(), 180);
    // The file still holds the player's own 30, so the extra money exists in memory only until the
    // upgrade is made.
    EXPECT_EQ(SavedFile()["currency"][0]["amount"], 30);
    EXPECT_EQ(Bar().selectedUpgardable.Get(), &Fixture("BarCounter"));
    // The way out stays hidden until the forced upgrade has been bought.
    EXPECT_FALSE(Screen().continueButton->gameObject().activeSelf());
    EXPECT_EQ(Screen().dayText->text, "DAY 2");
    // Tables cannot be picked during the tutorial; the counter picked twice is picked no more.
    Fixture("Plants").Select();
    // The plants' Select was ignored: the selection did not move to them, nor was it cleared.
    EXPECT_EQ(Bar().selectedUpgardable.Get(), &Fixture("BarCounter"));
    // Select works as a switch on the selected fixture, so this call clears the selection and the
    // next one restores it. The upgrade below then starts from a selected counter.
    Fixture("BarCounter").Select();
    EXPECT_FALSE(Bar().selectedUpgardable);
    Fixture("BarCounter").Select();
    Tap(*Widget("BarCounter").upgradeButton);
    EXPECT_EQ(Fixture("BarCounter").level, 1);
    EXPECT_DOUBLE_EQ(Balance(), 30);
    EXPECT_EQ(SavedFile()["barFirstUpgradeMade"], true);
    ExpectSaved("BarCounter", 1, T0);
    Tick(130);  // the exit lock lets the continue button back after a second
    EXPECT_TRUE(Screen().continueButton->gameObject().activeSelf());
}

TEST_F(BarSceneTest, NothingLeadsOutOfTheForcedFirstUpgradeButBuyingIt) {
    // Back an hour later with a table that earns (a save the tutorial would not make itself).
    const std::string hourAgo = std::to_string(T0 - 3600 * SECOND);
    StartInTheBar(R"({"saveVersion": "0.4", "levelPack": {"overallLevel": 1},
                      "savedUpgradableDictionary": {"m_keys": ["BarCounter", "Table1"], "m_values": [{"level": 0,
                      "lastCollected": )" + hourAgo + R"(}, {"level": 1, "lastCollected": )" + hourAgo + "}]}}");
    ASSERT_EQ(Bar().selectedUpgardable.Get(), &Fixture("BarCounter"));
    // The counter's level 0 earns nothing, so it has nothing to collect.
    EXPECT_FALSE(Widget("BarCounter").CollectReady());
    ASSERT_TRUE(Widget("Table1").CollectReady());
    Widget("Table1").Collect(1);
    Screen().CollectForAdButton();
    Tick(250);
    EXPECT_GT(Balance(), 150);  // the table's income came in
    EXPECT_EQ(Bar().selectedUpgardable.Get(), &Fixture("BarCounter"));
    EXPECT_TRUE(Widget("BarCounter").upgradeButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(Screen().continueButton->gameObject().activeSelf());
    EXPECT_FALSE(Screen().settingsButton->gameObject().activeSelf());

    Tap(*Widget("BarCounter").upgradeButton);
    EXPECT_EQ(Fixture("BarCounter").level, 1);
    EXPECT_EQ(SavedFile()["barFirstUpgradeMade"], true);
    Tick(130);
    EXPECT_TRUE(Screen().continueButton->gameObject().activeSelf());
}

TEST_F(BarSceneTest, TheFirstUpgradeAtLevelZeroLetsTheTutorialCustomersWalkOn) {
    StartInTheBar(R"({"saveVersion": "0.4", "currency": [{"currencyType": 0, "amount": 200}]})");
    Customer& walker = *Bar().barSceneCustomers.front();
    const engine::Vector3 start = Bar().day2Customer1StartPoint->position();
    Tick(60);
    const engine::Vector3 walked = walker.transform().position();
    ASSERT_GT((walked - start).magnitude(), 0.1f);
    Tap(*Widget("BarCounter").upgradeButton);
    ASSERT_EQ(Fixture("BarCounter").level, 1);
    EXPECT_GT((walker.transform().position() - start).magnitude(), (walked - start).magnitude() - 0.01f);
}

TEST_F(BarSceneTest, ABarWhoseTutorialEndedWithoutTheFirstUpgradeCanStillBeUpgraded) {
    // As an older version could leave it: the tutorial over, the counter never bought.
    StartInTheBar(R"({"saveVersion": "0.4", "levelPack": {"overallLevel": 3}, "barTutorial": false,
                      "barFirstUpgradeMade": false, "currency": [{"currencyType": 0, "amount": 500}],
                      "lastUpgradeAdWatched": )" + std::to_string(T0) + "}");
    Tick(10);
    const engine::Vector3 standing = Bar().barSceneCustomers.front()->transform().position();
    // Picked by the screen's own choice on opening, or by a tap.
    if (Bar().selectedUpgardable.Get() != &Fixture("BarCounter")) Widget("BarCounter").SelectUpgradable(false);
    ASSERT_EQ(Bar().selectedUpgardable.Get(), &Fixture("BarCounter"));
    Tap(*Widget("BarCounter").upgradeButton);
    EXPECT_EQ(Fixture("BarCounter").level, 1);
    EXPECT_EQ(SavedFile()["barFirstUpgradeMade"], true);
    // The customers were standing in the bar all along: they stay where they are.
    EXPECT_EQ(Bar().barSceneCustomers.front()->transform().position(), standing);
}

TEST_F(BarSceneTest, OnlyAFixtureWithIncomeWaitingShowsTheCollectCoin) {
    const std::string hourAgo = std::to_string(T0 - 3600 * SECOND);
    StartInTheBar(NormalSave(0, R"({"m_keys": ["BarCounter", "BarRoof", "Table1"], "m_values": [{"level": 1,
                                    "lastCollected": )" + hourAgo + R"(}, {"level": 1, "lastCollected": )" + hourAgo +
                                    R"(}, {"level": 0, "lastCollected": )" + hourAgo + "}]}"));
    auto coinShown = [this](const std::string& name) { return Widget(name).collectObject->activeInHierarchy(); };
    EXPECT_TRUE(coinShown("BarCounter"));
    for (const char* none : {"BarRoof", "Table1", "Table2", "Plants"}) EXPECT_FALSE(coinShown(none)) << none;
    Widget("BarCounter").Collect(1);
    EXPECT_FALSE(coinShown("BarCounter"));
    engine::Clock::Advance(3600 * SECOND);
    Tick(40);  // the income loop sees the new period
    EXPECT_TRUE(coinShown("BarCounter"));
}

// The first fade is stopped part of the way by a second switch made with music off. Every source
// must end at 0, the one that was rising as well as the one now asked for.
TEST_F(BarSceneTest, SwitchingMusicOffDuringAFadeKeepsItSilent) {
    StartInTheBar("");
    World& world = *The::world.Get();
    world.SwitchMusicSource(world.ingameSource.Get(), 0.75f, 0.667f);
    // Well inside the 0.667 second fade, so the volume is above 0 and still moving when the
    // setting changes.
    Tick(20);
    ASSERT_GT(world.ingameSource->volume, 0);
    Var::settingsSaveData.musicEnabled = false;
    world.SwitchMusicSource(world.mainMenuSource.Get(), 1, 0.667f);
    // Longer than the fade, so a fade that was still running towards a volume above 0 would have
    // got there and would show in the loop below.
    Tick(120);
    for (auto& source : world.musicSources) EXPECT_EQ(source->volume, 0) << source->gameObject().name;
    Var::settingsSaveData.musicEnabled = true;
    // With a duration of 0 the volume must be right at once, which is why no tick comes before the
    // checks.
    world.SwitchMusicSource(world.mainMenuSource.Get(), 1, 0);
    EXPECT_EQ(world.mainMenuSource->volume, 1);
    EXPECT_TRUE(world.mainMenuSource->isPlaying());
}

TEST_F(BarSceneTest, TheCameraSnapsDuringTheUpgradeTransitionAndGlidesOtherwise) {
    StartInTheBar("");
    GameCamera& camera = *The::camera.Get();
    // The poses are copied out of the map, so they remain usable as expected values whatever is
    // done to the map later in the test.
    const CameraOrientation gameplay = camera.cameraOrientations.at(GameLogic::GameState::Gameplay);
    // With the flag set, the camera must take the new pose inside the call. The checks follow
    // without a tick, so a glide would fail them.
    The::gameUI->upgradeTransition = true;
    camera.GameStateChanged(GameLogic::GameState::Gameplay);
    EXPECT_EQ(camera.distance, gameplay.distance);
    EXPECT_FALSE(camera.transition);

    The::gameUI->upgradeTransition = false;
    const CameraOrientation bar = camera.cameraOrientations.at(GameLogic::GameState::BarUpgrade);
    camera.GameStateChanged(GameLogic::GameState::BarUpgrade);
    // Checked in the middle and again after 130 ticks in all. The middle checks need the gameplay
    // distance to be the smaller of the two poses, so a change to the shipped poses can affect
    // them.
    Tick(60);
    EXPECT_TRUE(camera.transition);
    EXPECT_GT(camera.distance, gameplay.distance);
    EXPECT_LT(camera.distance, bar.distance);
    Tick(70);
    EXPECT_FALSE(camera.transition);
    EXPECT_FLOAT_EQ(camera.distance, bar.distance);
    EXPECT_FLOAT_EQ(camera.camera->fieldOfView, bar.fieldOfView);

    camera.Shake(0.4f, 0.2f, 15);
    Tick(10);
    EXPECT_NE(camera.shakeRot.z, 0);
    // Both the offset and the rotation must return to exactly zero, so that a shake leaves no
    // lasting change in the view.
    Tick(50);
    EXPECT_EQ(camera.shakeOffset, engine::Vector3::zero());
    EXPECT_EQ(camera.shakeRot, engine::Vector3::zero());
    // A state without a pose keeps the pose, with a warning.
    camera.cameraOrientations.erase(GameLogic::GameState::RandomOffer);
    camera.GameStateChanged(GameLogic::GameState::RandomOffer);
    EXPECT_EQ(camera.currentCameraGameState, GameLogic::GameState::BarUpgrade);
}

TEST_F(BarSceneTest, TheCoverRisesInTheCountersPatternColour) {
    StartInTheBar("");
    World& world = *The::world.Get();
    const engine::Color pattern = Fixture("BarCounter").backgroundPattern->color;
    // Black with amount 0 is set first, so the pattern colour checked below can only come from the
    // fade that follows.
    world.SetBackgroundValues(engine::Color{0, 0, 0, 1}, 0);
    world.FadeIntoBackgroundColor(false);
    // The colour changes at once, before any tick. The amount is what rises over time, together
    // with the change of the ambient volume.
    EXPECT_EQ(engine::Shader::GetGlobalColor(World::SET_COLOR_ID), pattern);
    Tick(130);
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat(World::SET_COLOR_AMOUNT_ID), 1);
    EXPECT_FLOAT_EQ(world.ambientSource->volume, World::CURTAINS_CLOSED_AMBIENT_VOLUME);

    world.FadeIntoEnvironment(false);
    Tick(130);
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat(World::SET_COLOR_AMOUNT_ID), 0);
    // Opening the cover also fades the counter's pattern out, so its alpha must have reached 0.
    EXPECT_EQ(Fixture("BarCounter").backgroundPattern->material->color().a, 0);

    // A fade of no duration lands at once.
    world.FadeBackground(engine::Color{1, 0, 0, 1}, 0.5f, 0);
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat(World::SET_COLOR_AMOUNT_ID), 0.5f);

    // The dusk table palette gives the bar the dusk materials.
    const auto dusk = The::resources->materials.envDuskMaterial;
    The::world->table->currentPaletteType = TableSkin::PaletteType::Dusk;
    // Changing the palette field alone repaints nothing, so Setup runs again to apply the skin.
    Fixture("Table1").Setup(true);
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(Fixture("Table1").barEnvSkin->renderers.empty());
    for (auto& renderer : Fixture("Table1").barEnvSkin->renderers) EXPECT_EQ(renderer->sharedMaterial(), dusk);

    // Without a pattern on the counter the cover keeps the colour on screen.
    Fixture("BarCounter").backgroundPattern = nullptr;
    world.SetBackgroundValues(engine::Color{0.2f, 0.3f, 0.4f, 1}, 0);
    world.FadeIntoBackgroundColor(true);
    // The extra parentheses are needed because the commas inside the braces would otherwise split
    // the macro's arguments. The colour is the one set just before, while the amount still goes to
    // 1.
    EXPECT_EQ(engine::Shader::GetGlobalColor(World::SET_COLOR_ID), (engine::Color{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_EQ(engine::Shader::GetGlobalFloat(World::SET_COLOR_AMOUNT_ID), 1);
}

}  // namespace

namespace {

// Sets the levels by hand and asks for the cheapest fixture again. The top levels are 3 for the
// counter, 2 for the roof and the tables and 1 for the plants, so 322221 means that nothing is
// left to buy.
TEST_F(BarSceneTest, OnlyTheCheapestFixtureOffersTheAdvertOncePerCoolDown) {
    StartInTheBar(NormalSave(100, R"({"m_keys": [], "m_values": []})"));
    BarUpgradeScreen& screen = Screen();
    struct Case {
        const char* what;
        const char* levels;  // counter, roof, three tables, plants
        const char* cheapest;
    } cases[] = {
        {"the first table is cheapest", "110000", "Table1"},
        {"the plants are cheapest", "111000", "Plants"},
        {"everything at its top keeps the counter", "322221", "BarCounter"},
        {"the counter is cheapest below its top", "020000", "BarCounter"},
    };
    for (const Case& c : cases) {
        // Turns each digit into a level, so a case needs one digit for every fixture in the bar's
        // order.
        for (std::size_t i = 0; i < Bar().upgradables.size(); ++i) Bar().upgradables[i]->level = c.levels[i] - '0';
        // Writing a level straight into a fixture does not update the pick, so it is worked out
        // again by hand.
        screen.GetCheapestUpgradable();
        EXPECT_EQ(Bar().cheapestUpgradable->gameObject().name, c.cheapest) << c.what;
    }
    // At its top the counter stays the pick only when nothing else can still be upgraded.
    for (auto& fixture : Bar().upgradables) fixture->level = 0;
    // The counter is the fallback when everything is at its top, so here it is at its top while
    // the others are at 0, and the pick must move on to the first table.
    Fixture("BarCounter").level = 3;
    screen.GetCheapestUpgradable();
    EXPECT_EQ(Bar().cheapestUpgradable.Get(), &Fixture("Table1"));

    // The advert offer: the cheapest fixture only, once the cool-down has passed.
    for (std::size_t i = 0; i < Bar().upgradables.size(); ++i) Bar().upgradables[i]->level = "110000"[i] - '0';
    screen.GetCheapestUpgradable();
    ASSERT_EQ(Bar().cheapestUpgradable.Get(), &Fixture("Table1"));
    // The edges of the one hour cool-down: 0 stands for no advert so far and offers one, 3599.9
    // seconds ago is still too early, and exactly 3600 seconds ago offers it again.
    const std::pair<std::int64_t, bool> lastAdverts[] = {
        {0, true}, {T0 - 3599 * SECOND - 9 * SECOND / 10, false}, {T0 - 3600 * SECOND, true}};
    for (const auto& [last, offered] : lastAdverts) {
        Var::gameSaveData.lastUpgradeAdWatched = last;
        for (auto& element : screen.upgradeUiElements) {
            // The buttons do not follow the changed time by themselves here, so each widget is
            // refreshed before it is checked.
            element->RefreshButton();
            const bool cheapest = element->representingUpgradable.Get() == &Fixture("Table1");
            EXPECT_EQ(element->adUpgradeButton->gameObject().activeSelf(), cheapest && offered)
                << element->representingUpgradable->gameObject().name << " " << last;
            if (!element->representingUpgradable->AtMaxLevel()) {
                EXPECT_EQ(element->upgradeButton->gameObject().activeSelf(), !(cheapest && offered));
            }
        }
    }
    // A fixture at its top shows no icon, whatever the balance.
    Var::gameSaveData.AddCurrency(Var::CurrencyType::Dollars, 1e6);
    // Level 1 is the top for the plants, so the icon must go although the balance would pay for a
    // further level.
    Fixture("Plants").level = 1;
    Widget("Plants").RefreshButton();
    EXPECT_FALSE(Widget("Plants").icon->gameObject().activeSelf());
    EXPECT_EQ(Widget("Plants").upgradeCost->text, "0");
}

// The roof starts at level 1 although the save has no record for it, and its next level costs
// 1200. With the 11 collected at the counter, 2000 becomes 811.
TEST_F(BarSceneTest, AnUpgradeWithNothingSelectedUpgradesTheWidgetsOwnFixture) {
    const std::string hourAgo = std::to_string(T0 - 3600 * SECOND);
    StartInTheBar(NormalSave(2000, R"({"m_keys": ["BarCounter"], "m_values": [{"level": 1, "lastCollected": )" + hourAgo +
                                       "}]}"));
    // A collection deselects whatever was selected.
    Fixture("BarCounter").Select();
    Widget("BarCounter").Collect(1);
    ASSERT_FALSE(Bar().selectedUpgardable);
    Screen().Upgrade(false);  // nothing selected, no fixture given: nothing happens
    EXPECT_EQ(Fixture("BarCounter").level, 1);
    // Nothing is selected, so the widget has to pass its own fixture on to the upgrade.
    Widget("BarRoof").UpgradeCurrencyButton();
    EXPECT_EQ(Fixture("BarRoof").level, 2);
    EXPECT_EQ(SavedFixture("BarRoof")["level"], 2);
    EXPECT_DOUBLE_EQ(Balance(), 2000 + 11 - 1200);
}

// Starts an advert and reloads the scene before it closes. The reward then arrives for objects
// that are gone and must change neither the level nor the advert time.
TEST_F(BarSceneTest, AnAdvertRewardAfterTheSceneIsGoneDoesNothing) {
    StartInTheBar(NormalSave(0, R"({"m_keys": [], "m_values": []})"));
    UpgradeUIElement& cheapest = Widget("Table1");
    ASSERT_TRUE(cheapest.adUpgradeButton->gameObject().activeSelf());
    cheapest.UpgradeAdButton();
    The::gameLogic->RestartScene(0);
    // Twice the wait the other tests give an advert, so it has closed by now. The checks below
    // read the file and not the old widget, which went with its scene.
    Tick(300);
    EXPECT_EQ(SavedFixture("Table1")["level"], 0);
    EXPECT_EQ(SavedFile()["lastUpgradeAdWatched"], 0);
}

// The rhythm list is a JSON text inside a JSON string, hence the escaped quotes. With two
// customers on day 0, overall levels 0 and 1 belong to that day and level 2 opens day 1. The file
// has to be written before the start.
TEST_F(BarSceneTest, AFirstUpgradeOnAnotherLevelStillUnlocksTheFixtures) {
    // Two customers on day 0: the forced upgrade comes at overall level 2, the first of day 1.
    ASSERT_TRUE(engine::File::WriteAllText(
        folder / "remote_config.json", R"({"game_settings": {"dayCustomerRhythmList": "{\"Items\": [2,2,3,4]}"}})"));
    StartInTheBar(R"({"saveVersion": "0.4", "levelPack": {"overallLevel": 2}})");
    ASSERT_EQ(Bar().selectedUpgardable.Get(), &Fixture("BarCounter"));
    Tap(*Widget("BarCounter").upgradeButton);
    EXPECT_EQ(Fixture("BarCounter").level, 1);
    EXPECT_EQ(SavedFile()["barFirstUpgradeMade"], true);
    // The roof can now be picked through its widget.
    Widget("BarRoof").SelectUpgradable(false);
    EXPECT_EQ(Bar().selectedUpgardable.Get(), &Fixture("BarRoof"));
}

}  // namespace

namespace {

// Follows the tap on continue through its timed steps, with checks just before and just after the
// change of state. The tick counts include the three ticks that Tap itself runs.
TEST_F(BarSceneTest, ContinueReturnsToTheMainMenuInGameView) {
    StartInTheBar(NormalSave(0, R"({"m_keys": [], "m_values": []})"));
    // Shown 2.5 s after the open, with the pulse last set.
    EXPECT_FALSE(Screen().continueButton->gameObject().activeSelf());
    Tick(310);
    ASSERT_TRUE(Screen().continueButton->gameObject().activeSelf());
    EXPECT_EQ(Screen().dayText->text, "DAY 3");
    EXPECT_EQ(Bar().mode, BarController::BarMode::Upgrade);
    Tap(*Screen().continueButton);
    // The button goes away with the tap, well before the state changes, so a second tap cannot
    // land on it.
    EXPECT_FALSE(Screen().continueButton->gameObject().activeSelf());
    Tick(80);
    EXPECT_EQ(The::gameLogic->currentGameState, GameLogic::GameState::BarUpgrade);
    Tick(12);  // 0.75 s after the tap: back in the game view, main menu state
    EXPECT_EQ(The::gameLogic->currentGameState, GameLogic::GameState::MainMenu);
    EXPECT_EQ(Bar().mode, BarController::BarMode::Game);
    EXPECT_TRUE(The::gameUI->upgradeTransition);
    Tick(30);  // and 0.2 s later the snap flag is cleared again
    EXPECT_FALSE(The::gameUI->upgradeTransition);
    const auto& points = Bar().customerGameViewPoints;
    // The points are used in queue order. With three customers and two points the indices are 0, 1
    // and 1. There must be at least one point, since the size minus one would wrap round for an
    // empty list.
    for (std::size_t i = 0; i < The::world->customers.size(); ++i) {
        Customer* customer = The::world->customers[i].Get();
        EXPECT_TRUE(customer->gameObject().activeSelf());
        // Back at its game view point; a queue longer than the points shares the last.
        EXPECT_EQ(customer->transform().position(), points[std::min(i, points.size() - 1)]->position()) << i;
    }
}

}  // namespace

namespace {

// With 40 dollars the table's 250 cannot be paid in coins, so a level gained here can only come
// from the advert. The balance must stay at 40.
TEST_F(BarSceneTest, AnAdvertUpgradeRecordsTheTimeAndCostsNothing) {
    StartInTheBar(NormalSave(40, R"({"m_keys": [], "m_values": []})"));
    UpgradeUIElement& table = Widget("Table1");
    ASSERT_TRUE(table.adUpgradeButton->gameObject().activeSelf());
    // Opening picks the cheapest fixture with its advert offer.
    ASSERT_EQ(Bar().selectedUpgardable.Get(), &Fixture("Table1"));
    Tick(10);
    Tap(*table.adUpgradeButton);
    EXPECT_EQ(Fixture("Table1").level, 0);  // the reward comes when the advert closes
    Tick(150);
    EXPECT_EQ(Fixture("Table1").level, 1);
    EXPECT_DOUBLE_EQ(Balance(), 40);
    // The advert time goes to disk with the upgrade, so the cool-down also holds after a restart.
    EXPECT_EQ(SavedFile()["lastUpgradeAdWatched"], T0);
    // The first purchase starts the table's income period.
    ExpectSaved("Table1", 1, T0);
    // The cool-down now holds the advert back everywhere.
    for (auto& element : Screen().upgradeUiElements) EXPECT_FALSE(element->adUpgradeButton->gameObject().activeSelf());
}

}  // namespace

namespace {

// The save names no level, so the game starts on its first day. The counter's prompt works without
// a selection, and its price of 150 leaves 50 of the 200 dollars.
TEST_F(BarSceneTest, TheFirstDaysPromptUpgradesTheCounterWithNothingSelected) {
    StartInTheBar(R"({"saveVersion": "0.4", "currency": [{"currencyType": 0, "amount": 200}]})");
    UpgradeUIElement& counter = Widget("BarCounter");
    // Shown without a selection, pulsing since the player can pay; the tables stay hidden.
    ASSERT_FALSE(Bar().selectedUpgardable);
    EXPECT_TRUE(counter.upgradeButtonsContent->activeSelf());
    // A hidden table leaves the counter's prompt as the thing to tap.
    EXPECT_FALSE(Fixture("Table1").gameObject().activeSelf());
    Tick(10);
    Tap(*counter.upgradeButton);
    EXPECT_EQ(Fixture("BarCounter").level, 1);
    EXPECT_DOUBLE_EQ(Balance(), 50);
    EXPECT_EQ(SavedFile()["barFirstUpgradeMade"], true);
    ExpectSaved("BarCounter", 1, T0);
}

}  // namespace

namespace {

// A gift of 100 turns 10 dollars into 110, while -50 counts as no gift and leaves 10. Both end the
// tutorial. Each case writes its own configuration and save over those of the case before.
TEST_F(BarSceneTest, TheFirstEntranceGiftEndsTheTutorialAndNeverTakesMoney) {
    const std::pair<int, double> gifts[] = {{100, 110}, {-50, 10}};
    for (const auto& [gift, balance] : gifts) {
        TearDown();
        SetUp();
        ASSERT_TRUE(engine::File::WriteAllText(folder / "remote_config.json",
                                               R"({"game_settings": {"barFirstEntranceCoins": )" + std::to_string(gift) + "}}"));
        StartInTheBar(R"({"saveVersion": "0.4", "currency": [{"currencyType": 0, "amount": 10}]})");
        // Called directly, as the button would call it. The balance, the cleared tutorial and the
        // saved amount must all be in place without a further tick.
        Screen().FirstEntranceCoinSButton();
        EXPECT_DOUBLE_EQ(Balance(), balance) << gift;
        EXPECT_EQ(SavedFile()["barTutorial"], false) << gift;
        EXPECT_EQ(SavedFile()["currency"][0]["amount"], balance) << gift;
    }
}

}  // namespace

TEST_F(BarSceneTest, TheOrderGlassOverTheCustomerIsFilledWithTheOrdersColours) {
    StartInTheBar(NormalSave(0, R"({"m_keys": [], "m_values": []})"));
    ASSERT_TRUE(Screen().uiGlassRect);
    UIGlass* glass = Screen().uiGlassRect->gameObject().GetComponentInChildren<UIGlass>(true);
    ASSERT_NE(glass, nullptr);
    const std::vector<engine::Color> expected = The::world->GetColorsForVegetablesForStageIdx(0);
    ASSERT_FALSE(expected.empty());
    // One band per ingredient of the first stage, in the order's colours (drawn last band first).
    std::vector<engine::Color> bands;
    for (engine::Image* image : glass->gameObject().GetComponentsInChildren<engine::Image>(false))
        if (image != glass->glassFrontImage.Get() && image != glass->liquidImageTemplate.Get() &&
            &image->transform().parent()->gameObject() == &glass->gameObject() && image->gameObject().activeSelf())
            bands.push_back(image->color);
    std::reverse(bands.begin(), bands.end());
    EXPECT_EQ(bands, expected);
}
