// The real start-up, from an empty data folder to the game scene in the state the game
// controller chooses, with the save file written.

#include <gtest/gtest.h>

#include "content/ContentLoader.h"
#include "content/LoadingScene.h"
#include "data/GameInitializer.h"
#include "data/PelmoraApp.h"
#include "data/The.h"
#include "data/Var.h"
#include "gameplay/GameLogic.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/PelmoraSdk.h"
#include "platform/Scene.h"
#include "platform/TempFolder.h"
#include "support/EngineFixture.h"
#include "UiFixture.h"
#include "ui/Console.h"
#include "ui/GameUI.h"
#include "ui/MainMenu.h"
#include "ui/MenuScreen.h"
#include "ui/RateUsScreen.h"
#include "ui/ShopScreen.h"

namespace {

class StartUpTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Application::SetPersistentDataPath(folder.path());
    }
    // The real start-up: SDK, scenes, then the loading scene.
    void StartUp() {
        PelmoraApp::init();
        content::RegisterScenes(content::LoadShippedContent());
        engine::SceneManager::LoadScene(content::LOADING_SCENE_NAME);
    }
    // Starts from a save at the second customer of day 1 and runs until the main menu is open.
    void StartUpIntoTheMainMenu() {
        // Level 2 is the second customer of day 1 with the default day rhythm.
        ASSERT_TRUE(engine::File::WriteAllText(folder / "SaveData.json",
                                               R"({"saveVersion": "0.4", "showedRateUs": true, "levelPack": {"overallLevel": 2}})"));
        StartUp();
        TickUntil([] {
            GameUI* ui = The::gameUI.Get();
            return ui && ui->mainMenu && ui->mainMenu->open;
        }, 2000);
    }
    TempFolder folder;
};

TEST_F(StartUpTest, FromAnEmptyFolderToTheFirstState) {
    ASSERT_FALSE(engine::File::Exists(folder / "SaveData.json"));
    StartUp();

    TickUntil([] {
        GameLogic* logic = The::gameLogic.Get();
        return logic && logic->currentGameState != GameLogic::GameState::None;
    }, 2000);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, "Game");
    EXPECT_TRUE(GameInitializer::initialized);
    const auto saved = engine::File::ReadAllText(folder / "SaveData.json");
    ASSERT_TRUE(saved);
    const engine::Json record = engine::Parse(*saved);
    EXPECT_EQ(record["saveVersion"], "0.4");
    EXPECT_EQ(record["levelPack"]["overallLevel"], 0);
    EXPECT_EQ(record["barTutorial"], true);

    // A fresh save is the first customer of day 0 with the bar tutorial due.
    EXPECT_EQ(The::gameLogic->currentGameState, GameLogic::GameState::BarUpgradeTutorial);
    ASSERT_TRUE(The::gameUI);
    EXPECT_TRUE(The::gameUI->currency->gameObject().activeSelf());
}

TEST_F(StartUpTest, ALaterCustomerOfTheDayStartsInTheMainMenu) {
    StartUpIntoTheMainMenu();
    EXPECT_EQ(The::gameLogic->currentGameState, GameLogic::GameState::MainMenu);
    EXPECT_EQ(MenuScreen::currentMenu.Get(), The::gameUI->mainMenu.Get());
}

TEST_F(StartUpTest, AfterAReloadTheMainMenuOpensWithoutAStalePreviousPage) {
    StartUpIntoTheMainMenu();

    // Into play, then the scene reloads as it does after every customer.
    The::gameLogic->StartGame();
    Tick(60);
    ASSERT_TRUE(The::gameUI->ingameScreen->open);
    const engine::Ref<MenuScreen> oldInGame = The::gameUI->ingameScreen;
    The::gameLogic->RestartScene(0.0f);
    TickUntil([&] {
        GameUI* ui = The::gameUI.Get();
        return !oldInGame && ui && ui->mainMenu && ui->mainMenu->open;
    }, 600);
    EXPECT_EQ(The::gameLogic->currentGameState, GameLogic::GameState::MainMenu);
    // The in-play page of the old scene counts as absent: nothing to go back to.
    EXPECT_FALSE(The::gameUI->mainMenu->previousMenu);
    EXPECT_EQ(MenuScreen::currentMenu.Get(), The::gameUI->mainMenu.Get());
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

// The developer console can load the loading scene again; the game must come back whole, served
// by the catalogue that start-up filled.
TEST_F(StartUpTest, LoadingTheLoadingSceneFromTheConsoleLeavesAWorkingGame) {
    StartUpIntoTheMainMenu();
    const engine::Ref<ResourceManager> catalogue = The::resources;
    ASSERT_TRUE(catalogue);
    auto input = std::make_shared<engine::ScriptedInput>();
    engine::Input::SetDriver(input);
    input->Key(engine::KeyCode::BackQuote);
    Tick(2);
    ASSERT_TRUE(Quorvel::Console::isEnabled);
    input->Type("map loading\n");
    Tick(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Loading");
    input->Key(engine::KeyCode::BackQuote);
    TickUntil([] {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        GameUI* ui = The::gameUI.Get();
        return scene && scene->name == "Game" && ui && ui->mainMenu && ui->mainMenu->open;
    }, 3000);
    EXPECT_EQ(The::resources.Get(), catalogue.Get()) << "the catalogue of start-up serves on";
    ASSERT_TRUE(The::resources);
    EXPECT_FALSE(The::resources->levels.empty());
    EXPECT_EQ(The::gameLogic->currentGameState, GameLogic::GameState::MainMenu);
    EXPECT_EQ(engine::FindObjectsOfType<ResourceManager>(true).size(), 1u);
}

// Prepared saves, no input: what the first page of the visit is and what the save then says.
TEST_F(StartUpTest, TheFirstPageOfAVisitFollowsTheSave) {
    struct Case {
        const char* name;
        int overallLevel;
        bool showedRateUs;
        GameLogic::GameState state;
        bool rateUsOpen;
        bool savedShowedRateUs;
    };
    // Level 2 is a later customer of day 1; a random offer is due at level 7.
    const Case cases[] = {
        {"rate-us due", 2, false, GameLogic::GameState::MainMenu, true, true},
        {"rate-us shown before", 2, true, GameLogic::GameState::MainMenu, false, true},
        {"random offer due", 7, false, GameLogic::GameState::RandomOffer, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const std::string save = std::string(R"({"saveVersion": "0.4", "showedRateUs": )") +
                                 (c.showedRateUs ? "true" : "false") + R"(, "levelPack": {"overallLevel": )" +
                                 std::to_string(c.overallLevel) + "}}";
        ASSERT_TRUE(engine::File::WriteAllText(folder / "SaveData.json", save));
        StartUp();
        TickUntil([] {
            GameLogic* logic = The::gameLogic.Get();
            return logic && logic->currentGameState != GameLogic::GameState::None;
        }, 2000);
        Tick(120);  // one page closes in real time before the next opens

        EXPECT_EQ(The::gameLogic->currentGameState, c.state);
        RateUsScreen* rateUs = MenuScreen::FindMenuScreen<RateUsScreen>();
        ASSERT_NE(rateUs, nullptr);
        EXPECT_EQ(rateUs->open, c.rateUsOpen);
        EXPECT_EQ(The::gameUI->mainMenu->open, c.state == GameLogic::GameState::MainMenu && !c.rateUsOpen);
        // The shop page is registered with the others and nothing opens it.
        ASSERT_NE(MenuScreen::FindMenuScreen<ShopScreen>(), nullptr);
        EXPECT_FALSE(MenuScreen::FindMenuScreen<ShopScreen>()->open);
        const auto saved = engine::File::ReadAllText(folder / "SaveData.json");
        ASSERT_TRUE(saved);
        EXPECT_EQ(engine::Parse(*saved)["showedRateUs"], c.savedShowedRateUs);
    }
}

}  // namespace
