// The whole program headless, in a process of its own so that no other benchmark's state
// reaches it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Interleaved.h"
#include "app/GameStateName.h"
#include "app/Runner.h"
#include "data/The.h"
#include "gameplay/GameLogic.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"

namespace {

// Headless options that keep the run's files in `folder` and print nothing on standard error.
app::ProgramOptions HeadlessIn(const std::filesystem::path& folder) {
    app::ProgramOptions options;
    options.headless = true;
    options.dataDir = folder.string();
    options.logLevel = engine::LogLevel::None;
    return options;
}

// A fresh, empty data folder for the next run.
void Refresh(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

// The program as `pelmora --headless --frames 12000` runs it, start-up included, in a fresh
// data folder each time. x_real_time: game seconds played per second of wall time.
void BM_WholeProgramHeadless(benchmark::State& state) {
    constexpr long long FRAMES = 12000;
    const auto folder = std::filesystem::temp_directory_path() / "pelmora_bench_program";
    app::ProgramOptions options = HeadlessIn(folder);
    options.frames = FRAMES;
    double seconds = 0;
    std::string endLine;
    for (auto _ : state) {
        state.PauseTiming();
        Refresh(folder);
        engine::ProcessState::ResetAll();  // each run starts as a fresh process would
        std::ostringstream out, err;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        app::RunGame(options, out, err);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        endLine = err.str().empty() ? out.str() : err.str();
    }
    state.SetLabel(endLine.substr(0, endLine.find('\n')));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    const double perRun = seconds / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = FRAMES * static_cast<double>(app::FRAME_DELTA) / perRun;
}
BENCHMARK(BM_WholeProgramHeadless)->Unit(benchmark::kMillisecond)->Iterations(20);

// Stands in front of the scripted player's input: the engine asks it first thing in every frame,
// which marks the frame's start.
class FrameStart : public engine::InputDriver {
public:
    explicit FrameStart(std::shared_ptr<engine::InputDriver> player) : player_(std::move(player)) {}
    void Poll(engine::InputState& state) override {
        start = std::chrono::steady_clock::now();
        player_->Poll(state);
    }
    std::chrono::steady_clock::time_point start;

private:
    std::shared_ptr<engine::InputDriver> player_;
};

// `pelmora --headless --autoplay 30` from a fresh data folder, start-up included:
// visits_per_second of wall time; and, over all those runs, the heaviest frame the game ran in
// each game state (us_<state>), measured from the frame's input to its end, so the player's own
// looking at the screen between frames is left out.
void BM_AutoplayedVisits(benchmark::State& state) {
    constexpr int VISITS = 30;
    const auto folder = std::filesystem::temp_directory_path() / "pelmora_bench_autoplay";
    app::ProgramOptions options = HeadlessIn(folder);
    options.autoplay = VISITS;
    options.seed = 3;
    double seconds = 0;
    std::map<std::string, double> heaviest;
    std::string endLine;
    for (auto _ : state) {
        state.PauseTiming();
        Refresh(folder);
        std::ostringstream out, err;
        std::shared_ptr<FrameStart> frameStart;
        auto afterFrame = [&](long long) {
            const auto end = std::chrono::steady_clock::now();
            if (!frameStart) {
                // The player made itself the input driver before the first frame.
                frameStart = std::make_shared<FrameStart>(
                    std::shared_ptr<engine::InputDriver>(engine::Input::driver(), [](engine::InputDriver*) {}));
                engine::Input::SetDriver(frameStart);
                return;
            }
            const GameLogic* logic = The::gameLogic.Get();
            const std::string name = logic ? app::StateName(logic->currentGameState) : "Loading";
            double& worst = heaviest[name];
            worst = std::max(worst, std::chrono::duration<double, std::micro>(end - frameStart->start).count());
        };
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        app::RunGame(options, out, err, afterFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        engine::Input::SetDriver(nullptr);
        engine::ProcessState::ResetAll();  // the next run starts as a fresh process would
        const std::string text = out.str();
        const auto last = text.rfind("pelmora: ran");
        endLine = last == std::string::npos ? err.str() : text.substr(last);
        state.ResumeTiming();
    }
    state.SetLabel(endLine.substr(0, endLine.find('\n')));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    state.counters["visits_per_second"] = VISITS * static_cast<double>(state.iterations()) / seconds;
    for (const auto& [name, us] : heaviest) state.counters["us_" + name] = us;
}
BENCHMARK(BM_AutoplayedVisits)->Unit(benchmark::kMillisecond)->Iterations(3);

// Starts `args` (the program first) with its standard streams on /dev/null and waits for it to end;
// its exit status, or -1 when it cannot be started or did not exit.
int RunChild(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `pelmora --headless --frames 1` from exec to its end (start-up, the first frame, the save and
// exit), in a fresh data folder each time, against the start of a process that does nothing,
// started the same way; the two take turns.
void BM_ExecToFirstFrame(benchmark::State& state) {
    const auto base = std::filesystem::temp_directory_path() / "pelmora_bench_exec";
    Refresh(base);
    int run = 0;
    std::string failure;
    bench::Interleaved(
        state, 1,
        [&] {
            const std::string folder = (base / std::to_string(run++)).string();
            if (RunChild({PELMORA_PROGRAM, "--headless", "--frames", "1", "--data-dir", folder}) != 0)
                failure = "pelmora --headless --frames 1 failed";
        },
        [&] {
            if (RunChild({BARE_PROCESS}) != 0) failure = "the bare process failed";
        });
    if (!failure.empty()) state.SkipWithError(failure.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
}
BENCHMARK(BM_ExecToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
