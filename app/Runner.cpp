#include "app/Runner.h"

#include <cstdint>
#include <memory>
#include <ostream>

#include "app/FrameCapture.h"
#include "app/GameStateName.h"
#include "app/autoplay/AutoPlayer.h"
#include "app/WindowFrontEnd.h"
#include "content/ContentLoader.h"
#include "content/LoadingScene.h"
#include "data/The.h"
#include "data/Var.h"
#include "gameplay/GameLogic.h"
#include "data/PelmoraApp.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/PelmoraSdk.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace app {

namespace {
const char* const LOCK_FILE_NAME = "pelmora.lock";
}  // namespace

int RunGame(const ProgramOptions& options, std::ostream& out, std::ostream& err,
            const std::function<void(long long)>& afterFrame) {
    engine::Debug::SetStderrLevel(options.logLevel);
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    // Made here rather than on first use, so that a folder that cannot be made is said once, here.
    const std::string dataFolder = engine::Application::chosenDataPath();
    std::string folderError;
    if (!engine::Directory::Create(dataFolder, &folderError)) {
        err << "pelmora: cannot use the data folder " << dataFolder << ": " << folderError << "\n";
        return 1;
    }
    // One game per data folder: two copies would each save over the other's progress. The lock is
    // taken before any file of the folder is read and goes with the process.
    engine::FolderLock folderLock;
    if (folderLock.Acquire(dataFolder, LOCK_FILE_NAME, folderError) == engine::FolderLock::Status::Busy) {
        err << "pelmora: the data folder " << dataFolder << " is in use by another running pelmora\n";
        return 2;
    }
    // A folder where even the lock file cannot be made cannot take a save either: the run goes
    // on and the save reports that once. The preferences' unfinished copies go now; the save
    // files clear theirs when they are loaded.
    engine::PlayerPrefs::RemoveLeftoverTemporaries();
    // Files named on the command line must exist; what is inside them is checked by the SDK,
    // which logs a bad file and keeps its defaults.
    for (const std::string* path : {&options.remoteConfig, &options.adsFile}) {
        if (!path->empty() && !engine::File::Exists(*path)) {
            err << "pelmora: cannot read " << *path << "\n" << Usage();
            return 2;
        }
    }
    // The authored content is checked before anything starts: a broken file stops the program.
    std::shared_ptr<const content::ContentSet> gameContent;
    try {
        gameContent = content::LoadShippedContent();
    } catch (const content::ContentError& error) {
        err << "pelmora: " << error.what() << "\n";
        return 1;
    }
    std::unique_ptr<WindowFrontEnd> window;
    if (!options.headless) {
        std::string error;
        window = WindowFrontEnd::Open(error);
        if (!window) {
            err << "pelmora: " << error << "\n";
            return 2;
        }
    }
    auto fileLog = std::make_shared<engine::FileLogSink>(dataFolder + "/pelmora.log");
    engine::Debug::AddSink(fileLog);
    if (!fileLog->isOpen()) engine::Debug::LogError(fileLog->openError() + "; the run goes on without a log file");
    if (options.seed) engine::Random::InitState(*options.seed);

    int status = 0;
    {
        engine::Engine engine;
        if (!options.remoteConfig.empty()) engine::Pelmora::SetRemoteConfigPath(options.remoteConfig);
        if (!options.adsFile.empty()) engine::Pelmora::LoadAdSettings(options.adsFile);
        PelmoraApp::init();  // the SDK starts before the first scene loads
        content::RegisterScenes(gameContent);
        engine::SceneManager::LoadScene(content::LOADING_SCENE_NAME);
        std::unique_ptr<FrameCapture> capture;
        if (!options.captureDir.empty()) capture = std::make_unique<FrameCapture>(options.captureDir, options.captureEvery);
        std::unique_ptr<autoplay::AutoPlayer> player;
        if (options.autoplay) {
            // The player's own generator starts from --seed, so a seed gives the same run.
            player = std::make_unique<autoplay::AutoPlayer>(
                autoplay::AutoplaySettings{*options.autoplay, options.autoplayFail,
                                           static_cast<std::uint32_t>(options.seed.value_or(1)),
                                           dataFolder + "/SaveData.json"},
                out, err);
            player->Install();
        }
        long long frames = 0;
        while (!engine::Application::quitRequested() && (!options.frames || frames < *options.frames)) {
            // Headless frames are exactly FRAME_DELTA long; a window runs in real time.
            if (window) window->PumpEvents();
            engine.Tick(window ? window->FrameDelta() : FRAME_DELTA);
            ++frames;
            if (capture) capture->AfterFrame(frames);
            if (window) window->Present();
            if (afterFrame) afterFrame(frames);
            if (player) {
                const auto playing = player->AfterFrame(engine::Time::unscaledDeltaTime());
                if (playing == autoplay::AutoPlayer::Status::Stuck) status = 3;
                if (playing != autoplay::AutoPlayer::Status::Playing) break;
            }
        }
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        out << "pelmora: ran " << frames << " frames (" << engine::Time::time() << " s of game time), scene '"
            << (scene ? scene->name : std::string()) << "'";
        if (GameLogic* game = The::gameLogic.Get()) {
            out << ", state " << StateName(game->currentGameState) << ", overall level "
                << Var::gameSaveData.levelPack.overallLevel
            << (Var::gameSaveData.upToDate() ? "" : " (progress not saved)");
        }
        out << (engine::Application::quitRequested() ? ", quit" : "") << (player ? player->Summary() : "") << "\n";
    }
    engine::Debug::RemoveSink(fileLog);
    return status;
}

}  // namespace app
