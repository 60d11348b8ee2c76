// Cost of the frame loop: component updates and step-sequence resumes.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

using namespace engine;

class Counter : public Component {
public:
    void Update() override { ++ticks; }
    long ticks = 0;
};

class Host : public Component {};

Sequence WaitLoop(float seconds) {
    for (;;) co_yield WaitForSeconds{seconds};
}

Sequence FrameLoop() {
    for (;;) co_yield nullptr;
}

void BM_ComponentUpdates(benchmark::State& state) {
    Debug::SetStderrLevel(LogLevel::None);
    Engine e;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) SceneObject::Create("o")->AddComponent<Counter>();
    e.Tick(1.0f / 120);
    for (auto _ : state) e.Tick(1.0f / 120);
    // An inverted rate of items * 1e-9 reads as nanoseconds per item.
    state.counters["ns_per_update"] = benchmark::Counter(static_cast<double>(state.iterations()) * n * 1e-9,
                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentUpdates)->Arg(1000);

void BM_SequenceResumes(benchmark::State& state) {
    Debug::SetStderrLevel(LogLevel::None);
    Engine e;
    const int n = static_cast<int>(state.range(0));
    auto* host = SceneObject::Create("host")->AddComponent<Host>();
    for (int i = 0; i < n; ++i) host->StartCoroutine(FrameLoop());
    e.Tick(1.0f / 120);
    for (auto _ : state) e.Tick(1.0f / 120);
    // An inverted rate of items * 1e-9 reads as nanoseconds per item.
    state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(state.iterations()) * n * 1e-9,
                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequenceResumes)->Arg(1000);

void BM_SequencesWaitingSeconds(benchmark::State& state) {
    Debug::SetStderrLevel(LogLevel::None);
    Engine e;
    const int n = static_cast<int>(state.range(0));
    auto* host = SceneObject::Create("host")->AddComponent<Host>();
    // Each waits one frame's worth of seconds, so every frame resumes all of them.
    for (int i = 0; i < n; ++i) host->StartCoroutine(WaitLoop(1.0f / 120));
    e.Tick(1.0f / 120);
    for (auto _ : state) e.Tick(1.0f / 120);
    // An inverted rate of items * 1e-9 reads as nanoseconds per item.
    state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(state.iterations()) * n * 1e-9,
                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequencesWaitingSeconds)->Arg(1000);

}  // namespace
