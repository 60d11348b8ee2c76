// The whole program headless, in a process of its own so that no other benchmark's state
// reaches it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/Runner.h"
#include "platform/Log.h"

namespace {

// The program as `pelmora --headless --frames 12000` runs it, start-up included, in a fresh
// data folder each time. x_real_time: game seconds played per second of wall time.
void BM_WholeProgramHeadless(benchmark::State& state) {
    constexpr long long FRAMES = 12000;
    const auto folder = std::filesystem::temp_directory_path() / "pelmora_bench_program";
    app::ProgramOptions options;
    options.headless = true;
    options.frames = FRAMES;
    options.dataDir = folder.string();
    options.logLevel = engine::LogLevel::None;
    double seconds = 0;
    std::string endLine;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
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

}  // namespace
