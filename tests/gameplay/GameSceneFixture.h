#pragma once
// Plays the real scene "Game" on the measured catalogue, with a fresh engine, save folder and
// scripted input per test.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "data/GameInitializer.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "data/Vegetable.h"
#include "data/ZarnokInitializer.h"
#include "foundation/Audio.h"
#include "foundation/Vibration.h"
#include "gameplay/BarController.h"
#include "gameplay/BlendableObject.h"
#include "gameplay/BlendableSkin.h"
#include "gameplay/Blender.h"
#include "gameplay/BlenderSkin.h"
#include "gameplay/CocktailEffect.h"
#include "gameplay/Customer.h"
#include "gameplay/GameLevel.h"
#include "gameplay/GameLogic.h"
#include "gameplay/HandSkin.h"
#include "gameplay/JuiceGlass.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerHand.h"
#include "gameplay/TableSkin.h"
#include "gameplay/World.h"
#include "platform/AndroidDevice.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Particles.h"
#include "platform/PelmoraSdk.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "MeasuredCatalogue.h"
#include "support/EngineFixture.h"
#include "ui/MenuScreen.h"

namespace gameplaytest {

/// Starts each test in an empty scene with the catalogue alive across the loads that follow.
class GameSceneTest : public testsupport::EngineFixture, public MeasuredCatalogue {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dataDir = std::filesystem::temp_directory_path() /
                  ("pelmora_gameplay_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        engine::Application::SetPersistentDataPath(dataDir.string());
        input = std::make_shared<engine::ScriptedInput>();
        engine::Input::SetDriver(input);

        RegisterTemplates();
        engine::SceneManager::RegisterScene("Boot", [] {});
        engine::SceneManager::RegisterScene(content::GAME_SCENE_NAME, [] { content::BuildGameScene(nullptr); });
        engine::SceneManager::LoadScene("Boot");
        Tick(1);
        BuildCatalogue();
    }

    void TearDown() override {
        engine::Input::SetDriver(nullptr);
        EngineFixture::TearDown();
        engine::Application::SetPersistentDataPath("");
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    /// Runs the start-up steps the loading scene would, then sets the saved level.
    void StartUp(int overallLevel) {
        GameInitializer::Instance()->InitializeGameBeforeLoading();
        GameInitializer::Instance()->InitializeGameAfterLoading();
        Var::gameSaveData.levelPack.overallLevel = overallLevel;
        Var::gameSaveData.levelPack.overallStage = overallLevel;
    }

    /// Forgets the measured catalogue and registers the scene "ShippedGame", built from the
    /// shipped content (not loaded yet).
    std::shared_ptr<const content::ContentSet> UseShippedContent() {
        engine::Destroy(catalogueObject);
        Tick(1);
        The::ResetForTests();
        GameInitializer::ResetForTests();
        auto shipped = content::LoadShippedContent();
        engine::SceneManager::RegisterScene("ShippedGame", [shipped] { content::BuildGameScene(shipped); });
        return shipped;
    }

    /// Loads the shipped game scene with `overallLevel` levels completed (saved), then runs
    /// `settleFrames` frames.
    void LoadShippedAtLevel(int overallLevel, int settleFrames) {
        engine::SceneManager::LoadScene("ShippedGame");
        Tick(1);
        Var::gameSaveData.levelPack.overallLevel = overallLevel;
        Var::gameSaveData.levelPack.overallStage = overallLevel;
        Var::gameSaveData.Save();
        engine::SceneManager::LoadScene("ShippedGame");
        Tick(settleFrames);
    }

    /// Presses and releases the pointer on the middle of a button, a frame each.
    void Click(engine::Component& button) {
        const engine::Vector2 point = button.GetComponent<engine::RectTransform>()->GetScreenRect().center();
        input->Press(point);
        Tick(1);
        input->Release();
        Tick(1);
    }

    void LoadGame() {
        engine::SceneManager::LoadScene(content::GAME_SCENE_NAME);
        Tick(1);
    }

    GameLogic& Logic() { return *The::gameLogic.Get(); }
    BlendableObject& Blendable() { return *The::blendable.Get(); }
    PlayerHand& Hand() { return *The::hand.Get(); }
    Player& ThePlayer() { return *The::player.Get(); }
    JuiceGlass& Glass() { return *The::blender->skin->glass.Get(); }

    /// What the blendable choice does with the player's pick.
    void ChooseBlendable(int index) {
        GameLogic& logic = Logic();
        logic.blendableSelected = true;
        Blendable().Setup(index);
        if ((logic.blendedCount <= 0 && GameLogic::stageIndex <= 0) || GameLogic::hadGameOver) logic.StartGame();
    }

    /// From the main menu into play with the first blendable chosen and the hand down.
    void EnterPlay() {
        Logic().StartGame();
        Tick(80);  // the blender rises (0.4 s) and the choice opens after 0.65 s
        ChooseBlendable(0);
        TickUntil([&] { return !Logic().cutscene; }, 200);
    }

    void Press() { input->Press(FREE_SPOT); }
    void Release() { input->Release(); }

    static constexpr engine::Vector2 FREE_SPOT{540, 1400};

    std::filesystem::path dataDir;
    std::shared_ptr<engine::ScriptedInput> input;
};

}  // namespace gameplaytest
