// Cost of one frame of the scene "Game" during play with the finger held on a blendable that is
// being cut: input, hand, cut and score, glass fill, blender graphics, haptic pulses and the UI.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "../tests/gameplay/MeasuredCatalogue.h"
#include "content/GameScene.h"
#include "data/GameInitializer.h"
#include "data/The.h"
#include "data/Var.h"
#include "gameplay/BlendableObject.h"
#include "gameplay/GameLogic.h"
#include "gameplay/Player.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"

namespace {

constexpr float DELTA = 1.0f / 120.0f;

class HeldFingerScene {
public:
    HeldFingerScene() {
        engine::Debug::SetStderrLevel(engine::LogLevel::None);
        folder_ = std::filesystem::temp_directory_path() / "pelmora_bench_gameplay";
        std::filesystem::remove_all(folder_);
        engine::Application::SetPersistentDataPath(folder_.string());
        engine::Input::SetDriver(input_);
        catalogue_.RegisterTemplates();
        engine::SceneManager::RegisterScene("Boot", [] {});
        engine::SceneManager::RegisterScene(content::GAME_SCENE_NAME, [] { content::BuildGameScene(nullptr); });
        engine::SceneManager::LoadScene("Boot");
        engine_.Tick(DELTA);
        catalogue_.BuildCatalogue();
        // A long stroke, so the held finger stays on the blendable for many frames.
        for (auto& v : catalogue_.resources->vegetables) v->blendTimeMultiplier = 100;
        GameInitializer::Instance()->InitializeGameBeforeLoading();
        GameInitializer::Instance()->InitializeGameAfterLoading();
        Var::gameSaveData.levelPack.overallLevel = 2;
    }

    ~HeldFingerScene() {
        engine::Input::SetDriver(nullptr);
        engine::Application::SetPersistentDataPath("");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    /// Loads the scene, starts play, chooses the first blendable and holds until the cut begins.
    void StartStroke() {
        input_->Release();
        engine::SceneManager::LoadScene(content::GAME_SCENE_NAME);
        engine_.Tick(DELTA);
        GameLogic& logic = *The::gameLogic;
        logic.StartGame();
        engine_.TickFrames(80, DELTA);
        logic.blendableSelected = true;
        The::blendable->Setup(0);
        logic.StartGame();
        engine_.TickUntil([&] { return !logic.cutscene; }, 400, DELTA);
        input_->Press({540, 1400});
        engine_.TickUntil([] { return The::player->cutting; }, 400, DELTA);
    }

    bool Cutting() const {
        return The::player && The::player->cutting && The::blendable && !The::blendable->blended &&
               The::gameLogic->currentGameState == GameLogic::GameState::Gameplay;
    }

    engine::Engine engine_;

private:
    std::filesystem::path folder_;
    std::shared_ptr<engine::ScriptedInput> input_ = std::make_shared<engine::ScriptedInput>();
    gameplaytest::MeasuredCatalogue catalogue_;
};

// One iteration is one frame; the time column reads as time per frame.
void BM_GameFrameWithFingerHeld(benchmark::State& state) {
    HeldFingerScene scene;
    scene.StartStroke();
    for (auto _ : state) {
        if (!scene.Cutting()) {
            state.PauseTiming();
            scene.StartStroke();
            state.ResumeTiming();
        }
        scene.engine_.Tick(DELTA);
    }
}
BENCHMARK(BM_GameFrameWithFingerHeld);

}  // namespace
