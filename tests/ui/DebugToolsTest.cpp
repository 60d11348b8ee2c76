// The debug page, the level screenshot series and the hidden version panel in the scene "Game".

#include <algorithm>
#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>

#include "content/GameUiLayout.h"
#include "gameplay/GameSceneFixture.h"
#include "gameplay/TableSkin.h"
#include "gameplay/World.h"
#include "foundation/ObjectRandomizer.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/Rendering.h"
#include "platform/ScreenCapture.h"
#include "platform/Log.h"
#include "platform/PelmoraSdk.h"
#include "ui/Console.h"
#include "ui/DebugMenu.h"
#include "ui/DebugTools.h"
#include "ui/GameUI.h"
#include "ui/MainMenu.h"

namespace {

// Runs the debug page, the screenshot series, the version panel and the vibration handlers inside
// a loaded game scene. SetUp directs screenshots into the test's folder, starts the game, saves
// its data and loads the scene; tests then fetch the tools from the active scene with Find or
// through static instances. Skipping a level and taking a series reload that scene and destroy its
// objects, so a tool has to be looked up again afterwards, while saved data and static counters
// carry over.
class DebugToolsTest : public gameplaytest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // Screenshots go beside the data folder: keep both inside this test's folder.
        engine::Application::SetPersistentDataPath((dataDir / "data").string());
        StartUp(0);
        Var::gameSaveData.Save();
        LoadGame();
        Tick(2);
    }

    template <class T>
    T* Find() {
        // Inactive objects are searched too, since a page can be hidden, and the result is null
        // when no root holds a T.
        for (engine::Scene* scene : {engine::SceneManager::GetActiveScene()})
            for (engine::SceneObject* root : scene->GetRootGameObjects())
                if (T* found = root->GetComponentInChildren<T>(true)) return found;
        return nullptr;
    }
    // Searches anew on each call, so the reference is good only until the scene reloads. The
    // active scene must hold a debug page, because the pointer is dereferenced at once.
    DebugMenu& Menu() { return *Find<DebugMenu>(); }
    std::filesystem::path ShotFolder() const { return dataDir / "ScreenShots"; }
    int ShotFiles() const {
        // The directory iterator throws on a missing folder, and there may be none before the
        // first shot is written.
        if (!std::filesystem::exists(ShotFolder())) return 0;
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(ShotFolder()), {}));
    }
};

TEST_F(DebugToolsTest, ToggleShowsThePageOnlyInDebugBuildsOrWhenTuned) {
    struct Case {
        bool debugBuild;
        int tuned;
        bool shown;
    };
    // Either gate alone is enough: a debug build, or enableDebugMenu set to 1 in the remote
    // settings.
    for (const Case c : {Case{false, 0, false}, Case{false, 1, true}, Case{true, 0, true}}) {
        engine::Debug::SetDebugBuild(c.debugBuild);
        engine::Pelmora::SetRemoteGameSettings(engine::Json::parse(c.tuned ? R"({"enableDebugMenu": 1})" : "{}"));
        DebugMenu& menu = Menu();
        menu.gameObject().SetActive(false);
        menu.Toggle();
        EXPECT_EQ(menu.gameObject().activeSelf(), c.shown) << c.debugBuild << " " << c.tuned;
        menu.Toggle();
        EXPECT_FALSE(menu.gameObject().activeSelf());
    }
    // The last case left the debug build on, so Toggle would show the page here. That it stays
    // closed is due to the registry and not to the gate.
    MenuScreen::Open("DebugMenu", false);
    EXPECT_FALSE(Menu().gameObject().activeSelf()) << "the registry's open does nothing for it";
}

TEST_F(DebugToolsTest, UnlockAllTwiceAddsNoDuplicates) {
    Menu().UnlockAllBlendables();
    Menu().UnlockAllDecorations();
    // A copy, so the second round of unlocking cannot change what it is compared with.
    const auto once = Var::gameSaveData.unlockedSkinsForInventory;
    Menu().UnlockAllBlendables();
    Menu().UnlockAllDecorations();
    EXPECT_EQ(Var::gameSaveData.unlockedSkinsForInventory.size(), once.size());
    // Equal sizes would also result if nothing were unlocked, so each vegetable must be in the
    // list exactly once.
    for (const auto& vegetable : The::resources->vegetables)
        EXPECT_EQ(std::count_if(once.begin(), once.end(), [&](const auto& saved) { return saved.Equals(*vegetable); }),
                  1)
            << vegetable->name;
    Menu().UnlockAllGlasses();
    for (const auto& glass : The::resources->juiceGlasses) EXPECT_TRUE(ResourceManager::IsOwned(*glass.Get()));
}

TEST_F(DebugToolsTest, SkipLevelSavesTheNextLevelAndReloads) {
    const int before = Var::gameSaveData.levelPack.overallLevel;
    const GameLogic* oldLogic = The::gameLogic.Get();
    Menu().SkipLevel();
    Tick(2);
    EXPECT_EQ(Var::gameSaveData.levelPack.overallLevel, before + 1);
    EXPECT_NE(The::gameLogic.Get(), oldLogic) << "the scene was reloaded";
    // Spoils the value in memory, so that it can be right again only if Load brings it back from
    // the save.
    Var::gameSaveData.levelPack.overallLevel = -1;
    Var::gameSaveData.Load();
    EXPECT_EQ(Var::gameSaveData.levelPack.overallLevel, before + 1) << "and saved";
}

TEST_F(DebugToolsTest, ASeriesOfThreeTakesThreePicturesOverThreeReloads) {
    // The settings belong to the scene's tool and are lost with it, while taken and
    // takingScreenShots are static and carry the series across reloads.
    auto configure = [this] {
        LevelScreenShots* shots = Find<LevelScreenShots>();
        shots->screenShotCount = 3;
        shots->screenShotResolution = Quorvel::ScreenShotResolution::IPhone6Small;
        return shots;
    };
    configure()->StartMakingScreenShots();
    // The first picture is written during the call itself, before another frame has run.
    EXPECT_EQ(ShotFiles(), 1);
    // Each shot moves to the next level; the reloaded scene's tool continues the series one frame
    // after it begins, so it is configured as soon as it appears.
    engine::Ref<LevelScreenShots> last(Find<LevelScreenShots>());
    for (int frame = 0; frame < 30; ++frame) {
        Tick(1);
        if (!last) last = configure();
    }
    EXPECT_EQ(ShotFiles(), 3);
    EXPECT_EQ(LevelScreenShots::taken, 3);
    EXPECT_FALSE(LevelScreenShots::takingScreenShots);
    for (int level : {1, 2, 3}) {
        const std::filesystem::path file = ShotFolder() / ("Level " + std::to_string(level) + ".png");
        ASSERT_TRUE(std::filesystem::exists(file));
        // A reloaded scene opens behind its fade; the picture shows the level, not the fade.
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(shot, nullptr);
        // Skips half the rows and then half a row of three-byte pixels. At 414 by 896 that is row
        // 448 and column 207, so 621 bytes into the row.
        const auto* centre = static_cast<const unsigned char*>(shot->pixels) + (shot->h / 2) * shot->pitch + (shot->w / 2) * 3;
        const engine::Color clear = engine::Camera::main()->backgroundColor;
        EXPECT_NEAR(centre[0], clear.r * 255, 2) << file;
        EXPECT_NEAR(centre[2], clear.b * 255, 2) << file;
        SDL_FreeSurface(shot);
    }
}

// A count of 0 does not prevent the picture taken by the starting call; the frames that follow
// must add no more.
TEST_F(DebugToolsTest, ASeriesOfNoneTakesItsFirstPictureAndStops) {
    LevelScreenShots* shots = Find<LevelScreenShots>();
    shots->screenShotCount = 0;
    shots->screenShotResolution = Quorvel::ScreenShotResolution::IPhone6Small;
    shots->StartMakingScreenShots();
    Tick(3);
    EXPECT_EQ(ShotFiles(), 1);
    EXPECT_FALSE(LevelScreenShots::takingScreenShots);
}

// Each background variation is a prop of its own behind the table; switching shows another one.
TEST_F(DebugToolsTest, SwitchBackgroundShowsAnotherVisibleVariation) {
    UseShippedContent();
    content::RegisterGameUiTemplates();
    LoadShippedAtLevel(4, 2);
    The::gameLogic->SetGameState(GameLogic::GameState::MainMenu, false);
    TickUntil([] { return The::gameUI->mainMenu->open; }, 600);
    Tick(240);
    TableSkin* table = The::world->table.Get();
    ASSERT_TRUE(table && table->backgroundVariations);
    const auto& variations = table->backgroundVariations->objects;
    ASSERT_EQ(variations.size(), 3u);
    // Gives the indices of the active variations, so the checks can ask both how many are shown
    // and which one.
    auto shown = [&] {
        std::vector<int> active;
        for (std::size_t i = 0; i < variations.size(); ++i)
            if (variations[i]->activeSelf()) active.push_back(static_cast<int>(i));
        return active;
    };
    std::vector<engine::Color> looks;
    for (const auto& variation : variations) {
        const auto renderers = variation->GetComponentsInChildren<engine::MeshRenderer>(true);
        ASSERT_FALSE(renderers.empty()) << variation->name;
        looks.push_back(renderers.front()->sharedMaterial()->GetColor("_Color"));
    }
    // Each pair must differ in colour, as otherwise a switch could leave the rendered picture
    // unchanged and the comparison at the end would prove nothing.
    EXPECT_FALSE(looks[0] == looks[1] || looks[1] == looks[2] || looks[0] == looks[2]);
    ASSERT_EQ(shown().size(), 1u);

    engine::ScreenCapture capture;
    const auto before = capture.Render(90, 160, engine::Camera::main(), nullptr);
    const int was = shown().front();
    Menu().SwitchMenuBackground();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown().front(), was);
    const auto after = capture.Render(90, 160, engine::Camera::main(), nullptr);
    ASSERT_TRUE(before && after);
    EXPECT_NE(before->rgb, after->rgb) << "the switch shows on screen";
}

// The hidden button is reachable over the main menu, whose start area covers the screen.
TEST_F(DebugToolsTest, TapsOnTheHiddenButtonOverTheMainMenuOpenTheVersionPanel) {
    auto input = std::make_shared<engine::ScriptedInput>();
    engine::Input::SetDriver(input);
    The::gameLogic->SetGameState(GameLogic::GameState::MainMenu, false);
    TickUntil([] { return The::gameUI->mainMenu->open; }, 600);
    Tick(120);
    SecretMenu* menu = SecretMenu::instance.Get();
    ASSERT_NE(menu, nullptr);
    const engine::Vector2 corner = menu->GetComponent<engine::RectTransform>()->GetScreenRect().center();
    // Twelve is the number of clicks the panel needs. These go through the input driver and the
    // menu lying over the button, not through a direct call to Click.
    for (int click = 0; click < 12; ++click) {
        input->Tap(corner);
        Tick(2);
    }
    EXPECT_TRUE(menu->secretMenu->activeSelf());
    EXPECT_EQ(The::gameLogic->currentGameState, GameLogic::GameState::MainMenu) << "the taps did not start the level";
}

TEST_F(DebugToolsTest, TheVersionPanelOpensOnTheTwelfthClick) {
    SecretMenu* menu = SecretMenu::instance.Get();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->clicksNeeded, 10);
    // The panel opens two clicks past clicksNeeded: with 10, clicks 1 to 11 leave it closed and
    // the twelfth shows it.
    for (int click = 1; click <= 11; ++click) {
        SecretMenu::Click();
        EXPECT_FALSE(menu->secretMenu->activeSelf()) << click;
    }
    SecretMenu::Click();
    EXPECT_TRUE(menu->secretMenu->activeSelf());
    // Hidden by hand, since the next click must show it again without a fresh count of twelve.
    menu->secretMenu->SetActive(false);
    SecretMenu::Click();
    EXPECT_TRUE(menu->secretMenu->activeSelf()) << "and on every click after";
    const VersionInfo& info = menu->versionInfo;
    EXPECT_FALSE(info.buildDate.empty());
    EXPECT_EQ(menu->versionText->text, "Version:\nDate: " + info.buildDate + " " + info.buildTime + "\nBuild device:" +
                                           info.buildDevice + "\nBuild number:" + info.buildCount +
                                           "\nSettings version: 1\nLast run fps: 0.00\nLast run critical fps: 0");
}

TEST_F(DebugToolsTest, AMeasuredRunGivesItsRateAndCriticalFrames) {
    SecretMenu::StartFpsCount();
    // Sixty frames of 0.05 s make a run of 3 s at 20 frames a second. The smoothed rate needs some
    // frames to fall below 30, so the check asks for more than 50 critical frames and not for all
    // 60.
    Tick(60, 1.0f / 20);  // below the critical 30 once the smoothing has caught up
    SecretMenu::StopFpsCount();
    EXPECT_NEAR(SecretMenu::lastRunFps, 20, 0.01);
    EXPECT_GT(SecretMenu::criticalFPSCount, 50);
    // A second stop without a new start must keep the result of the finished run.
    SecretMenu::StopFpsCount();
    EXPECT_NEAR(SecretMenu::lastRunFps, 20, 0.01);
}

TEST_F(DebugToolsTest, ToggleFpsShowsTheConsoleCounter) {
    // Flips the same fpsVisible that the console's own fps command changes.
    Menu().ToggleFPS();
    EXPECT_TRUE(Quorvel::Console::instance->fpsVisible);
    Menu().ToggleFPS();
    EXPECT_FALSE(Quorvel::Console::instance->fpsVisible);
}

}  // namespace

namespace {

TEST_F(DebugToolsTest, EachPatternButtonVibratesAndTheRestDoNot) {
    VibrationTest* test = Find<VibrationTest>();
    ASSERT_NE(test, nullptr);
    Vibration::enabled = true;
    struct Case {
        const char* name;
        void (VibrationTest::*handler)();
        bool vibrates;
    };
    const Case cases[] = {
        {"basic", &VibrationTest::VibrationBasic, true},      {"select", &VibrationTest::VibrationSelect, true},
        {"success", &VibrationTest::VibrationSuccess, true},  {"warning", &VibrationTest::VibrationWarning, true},
        {"failure", &VibrationTest::VibrationFailure, true},  {"light", &VibrationTest::VibrationLight, true},
        {"medium", &VibrationTest::VibrationMedium, true},    {"hard", &VibrationTest::VibrationHard, true},
        {"transient", &VibrationTest::VibrationTransient, false},
        {"continuous", &VibrationTest::VibrationContinuous, false},
    };
    for (const Case& c : cases) {
        // The list of device calls keeps growing during the test, so each case compares with its
        // length just before the handler runs.
        const size_t before = engine::AndroidDevice::calls().size();
        (test->*c.handler)();
        Tick(1);
        EXPECT_EQ(engine::AndroidDevice::calls().size() > before, c.vibrates) << c.name;
    }
}

}  // namespace
