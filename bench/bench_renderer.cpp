// Cost of drawing one frame of the scene "Game" off-screen at 540 x 960 with SDL's software
// renderer: the scene through the main camera, then the UI.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "content/ContentLoader.h"
#include "content/LoadingScene.h"
#include "data/PelmoraApp.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/SceneRenderer.h"

namespace {

// The width and height serve both as the size of the surface and as the viewport of every frame,
// so the drawing fills the surface exactly.
constexpr int WIDTH = 540, HEIGHT = 960;

void BM_DrawGameSceneOffscreen(benchmark::State& state) {
    engine::Debug::SetStderrLevel(engine::LogLevel::None);
    const auto folder = std::filesystem::temp_directory_path() / "pelmora_bench_renderer";
    std::filesystem::remove_all(folder);
    engine::Application::SetPersistentDataPath(folder.string());
    {
        // This scope ends the engine's life before the data path is cleared and its folder removed
        // below.
        engine::Engine engine;
        PelmoraApp::init();
        content::RegisterScenes(content::LoadShippedContent());
        engine::SceneManager::LoadScene(content::LOADING_SCENE_NAME);
        engine.TickFrames(600);  // through the loading scene into the game scene

        // The software renderer draws into this surface, so the surface is freed last, after the
        // renderer made from it.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
        {
            // The inner scope destroys the scene renderer while the SDL renderer it was given
            // still exists.
            engine::SceneRenderer renderer(target);
            const engine::PixelRect viewport{0, 0, WIDTH, HEIGHT};
            for (auto _ : state) {
                renderer.DrawFrame(engine::Camera::main(), nullptr, viewport);
                // SDL may queue draw commands until a flush or present. Flushing here keeps the
                // rasterising inside the iteration that asked for it.
                SDL_RenderFlush(target);
            }
            state.counters["triangles"] = static_cast<double>(renderer.lastTriangleCount());
        }
        SDL_DestroyRenderer(target);
        SDL_FreeSurface(surface);
    }
    engine::Application::SetPersistentDataPath("");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_DrawGameSceneOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
