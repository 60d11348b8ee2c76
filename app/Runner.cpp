#include "app/Runner.h"

#include <chrono>
#include <memory>
#include <ostream>
#include <thread>

#include "data/PelmoraApp.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/PelmoraSdk.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace app {

namespace {

const char* const FIRST_SCENE = "Boot";

// The scenes the program can start. Until the game's own content registers its start-up scene,
// the program boots into an empty one.
void RegisterScenes() {
    if (!engine::SceneManager::HasScene(FIRST_SCENE)) engine::SceneManager::RegisterScene(FIRST_SCENE, [] {});
}

}  // namespace

int RunGame(const ProgramOptions& options, std::ostream& out) {
    engine::Debug::SetStderrLevel(options.logLevel);
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    const std::string dataFolder = engine::Application::persistentDataPath();
    if (!engine::Directory::Exists(dataFolder)) {
        out << "pelmora: cannot use the data folder " << dataFolder << "\n";
        return 1;
    }
    // Files named on the command line must exist; what is inside them is checked by the SDK,
    // which logs a bad file and keeps its defaults.
    for (const std::string* path : {&options.remoteConfig, &options.adsFile}) {
        if (!path->empty() && !engine::File::Exists(*path)) {
            out << "pelmora: cannot read " << *path << "\n";
            return 2;
        }
    }
    auto fileLog = std::make_shared<engine::FileLogSink>(dataFolder + "/pelmora.log");
    engine::Debug::AddSink(fileLog);
    if (options.seed) engine::Random::InitState(*options.seed);

    int status = 0;
    {
        engine::Engine engine;
        if (!options.remoteConfig.empty()) engine::Pelmora::SetRemoteConfigPath(options.remoteConfig);
        if (!options.adsFile.empty()) engine::Pelmora::LoadAdSettings(options.adsFile);
        PelmoraApp::init();  // the SDK starts before the first scene loads
        RegisterScenes();
        engine::SceneManager::LoadScene(FIRST_SCENE);
        const auto frameLength = std::chrono::duration<double>(FRAME_DELTA);
        auto nextFrame = std::chrono::steady_clock::now();
        long long frames = 0;
        while (!engine::Application::quitRequested() && (!options.frames || frames < *options.frames)) {
            engine.Tick(FRAME_DELTA);
            ++frames;
            if (!options.headless) {
                // Without a window the game still runs in real time unless asked to run headless.
                nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength);
                std::this_thread::sleep_until(nextFrame);
            }
        }
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        out << "pelmora: ran " << frames << " frames (" << engine::Time::time() << " s of game time), scene '"
            << (scene ? scene->name : std::string()) << "'" << (engine::Application::quitRequested() ? ", quit" : "")
            << "\n";
    }
    engine::Debug::RemoveSink(fileLog);
    return status;
}

}  // namespace app
