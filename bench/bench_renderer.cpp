// Cost of drawing one frame of the scene "Game" off-screen at 540 x 960 as captures draw it (SDL's
// software renderer over a surface, which the scene renderer also writes into directly; the scene
// through the main camera, then the UI), and of one captured picture of it (drawn, read back and
// encoded as PNG), each against a bare SDL fill of a surface of the same size.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "Interleaved.h"
#include "content/ContentLoader.h"
#include "content/LoadingScene.h"
#include "data/PelmoraApp.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/SceneRenderer.h"
#include "platform/ScreenCapture.h"

namespace {

// The width and height serve both as the size of the surface and as the viewport of every frame,
// so the drawing fills the surface exactly.
constexpr int WIDTH = 540, HEIGHT = 960;

// The scene "Game" as the program shows it after the loading scene, in a fresh data folder;
// `measure` runs with it in place.
template <class Measure>
void InGameScene(Measure&& measure) {
    engine::Debug::SetStderrLevel(engine::LogLevel::None);
    const auto folder = std::filesystem::temp_directory_path() / "pelmora_bench_renderer";
    std::filesystem::remove_all(folder);
    engine::Application::SetPersistentDataPath(folder.string());
    {
        engine::Engine engine;
        PelmoraApp::init();
        content::RegisterScenes(content::LoadShippedContent());
        engine::SceneManager::LoadScene(content::LOADING_SCENE_NAME);
        engine.TickFrames(600);  // through the loading scene into the game scene
        measure();
    }
    engine::Application::SetPersistentDataPath("");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The least a frame of that size costs: every pixel written once.
struct BareFill {
    BareFill() : surface(SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32)) {}
    ~BareFill() { SDL_FreeSurface(surface); }
    void operator()() {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 40, 90, static_cast<Uint8>(++shade)));
        benchmark::DoNotOptimize(surface->pixels);
    }
    SDL_Surface* surface;
    unsigned shade = 0;
};

void BM_DrawGameSceneOffscreen(benchmark::State& state) {
    InGameScene([&] {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
        {
            engine::SceneRenderer renderer(target, surface);
            const engine::PixelRect viewport{0, 0, WIDTH, HEIGHT};
            BareFill fill;
            bench::Interleaved(
                state, 1,
                [&] {
                    renderer.DrawFrame(engine::Camera::main(), nullptr, viewport);
                    SDL_RenderFlush(target);
                },
                fill);
            state.counters["triangles"] = static_cast<double>(renderer.lastTriangleCount());
        }
        SDL_DestroyRenderer(target);
        SDL_FreeSurface(surface);
    });
}
BENCHMARK(BM_DrawGameSceneOffscreen)->Unit(benchmark::kMillisecond)->UseManualTime();

// A picture as `--capture` takes one (the file write left out): drawn, read back, encoded.
void BM_CaptureFrame(benchmark::State& state) {
    InGameScene([&] {
        engine::ScreenCapture capture;
        BareFill fill;
        std::size_t bytes = 0;
        bench::Interleaved(
            state, 1,
            [&] {
                auto png = capture.RenderPng(WIDTH, HEIGHT, engine::Camera::main(), nullptr);
                bytes = png ? png->size() : 0;
            },
            fill);
        state.counters["png_bytes"] = static_cast<double>(bytes);
    });
}
BENCHMARK(BM_CaptureFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
