// Cost of one frame of the scene "Game" during play with the finger held on a blendable that is
// being cut: input, hand, cut and score, glass fill, blender graphics, haptic pulses and the UI;
// and the same frame with 200 idle elements more on a hidden screen (against the frame as its
// lower bound).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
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
#include "platform/UI.h"
#include "ui/MenuScreen.h"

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
        if (duringStroke) duringStroke();
    }

    /// Ticks one frame of the stroke (starting a new stroke first, untimed, when the last one
    /// ended) and returns the frame's time in nanoseconds.
    double TimedFrame(benchmark::State& state) {
        if (!Cutting()) {
            state.PauseTiming();
            StartStroke();
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        engine_.Tick(DELTA);
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }

    bool Cutting() const {
        return The::player && The::player->cutting && The::blendable && !The::blendable->blended &&
               The::gameLogic->currentGameState == GameLogic::GameState::Gameplay;
    }

    engine::Engine engine_;
    std::function<void()> duringStroke;  // runs once the cut has begun

private:
    std::filesystem::path folder_;
    std::shared_ptr<engine::ScriptedInput> input_ = std::make_shared<engine::ScriptedInput>();
    gameplaytest::MeasuredCatalogue catalogue_;
};

// Adds idle elements (a rectangle with an image, every other one with a label) to a screen that
// is hidden during play, as later screens and lists add widgets that wait out most of play.
std::vector<engine::Ref<engine::SceneObject>> AddIdleElements(int count) {
    std::vector<engine::Ref<engine::SceneObject>> made;
    for (MenuScreen* screen : engine::FindObjectsOfType<MenuScreen>(true)) {
        if (screen->gameObject().activeSelf()) continue;
        for (int i = 0; i < count; ++i) {
            engine::SceneObject* o = engine::SceneObject::Create("Idle", &screen->transform());
            auto* rect = o->AddComponent<engine::RectTransform>();
            rect->sizeDelta = {120, 40};
            rect->SetAnchoredPosition({0, -40.0f * static_cast<float>(i)});
            o->AddComponent<engine::Image>();
            if (i % 2 == 0) o->AddComponent<engine::Text>()->text = "Idle";
            made.emplace_back(o);
        }
        break;
    }
    return made;
}

// One iteration is one frame; ns_per_frame is the time of the frame alone.
void BM_GameFrameWithFingerHeld(benchmark::State& state) {
    HeldFingerScene scene;
    scene.StartStroke();
    double ns = 0;
    for (auto _ : state) ns += scene.TimedFrame(state);
    state.counters["ns_per_frame"] = ns / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameFrameWithFingerHeld);

// The same frames in blocks with and without 200 idle elements on a hidden screen, taking
// turns so that both see the same machine; the frame without them is the lower bound.
void BM_GameFrameWith200IdleElements(benchmark::State& state) {
    constexpr int BLOCK = 256;
    HeldFingerScene scene;
    bool with = true;
    std::vector<engine::Ref<engine::SceneObject>> idle;
    scene.duringStroke = [&] {
        if (with) idle = AddIdleElements(200);
    };
    scene.StartStroke();
    double ns[2] = {0, 0};
    long frames[2] = {0, 0};
    long n = 0;
    for (auto _ : state) {
        if (++n % BLOCK == 0) {
            state.PauseTiming();
            with = !with;
            if (with) {
                idle = AddIdleElements(200);
            } else {
                for (auto& o : idle) engine::Destroy(o.Get());
                idle.clear();
            }
            scene.engine_.Tick(DELTA);
            state.ResumeTiming();
        }
        ns[with] += scene.TimedFrame(state);
        frames[with]++;
    }
    const double withNs = frames[1] ? ns[1] / static_cast<double>(frames[1]) : 0;
    const double withoutNs = frames[0] ? ns[0] / static_cast<double>(frames[0]) : 0;
    state.counters["ns_per_frame"] = withNs;
    state.counters["bound_ns_per_frame"] = withoutNs;
    state.counters["ratio"] = withoutNs > 0 ? withNs / withoutNs : 0;
}
BENCHMARK(BM_GameFrameWith200IdleElements);

}  // namespace
