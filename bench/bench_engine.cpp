// Cost of the frame loop against its lower bounds: component updates against virtual calls
// over a vector of the same components, step sequences waiting a frame against bare coroutine handles, and step
// sequences waiting seconds against a queue of bare handles in deadline order.

#include <benchmark/benchmark.h>

#include <coroutine>
#include <deque>
#include <utility>
#include <memory>
#include <vector>

#include "Interleaved.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

using namespace engine;

constexpr int N = 1000;
constexpr float DELTA = 1.0f / 120;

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

// The least a scheduler can do for a routine: resume its handle.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(std::nullptr_t) { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};
Bare BareLoop() {
    for (;;) co_yield nullptr;
}
struct BareHandles {
    BareHandles() {
        for (int i = 0; i < N; ++i) handles.push_back(BareLoop().handle);
    }
    ~BareHandles() {
        for (auto h : handles) h.destroy();
    }
    std::vector<std::coroutine_handle<Bare::promise_type>> handles;
};

void BM_ComponentUpdates(benchmark::State& state) {
    Debug::SetStderrLevel(LogLevel::None);
    Engine e;
    // The lower bound calls Update on the same components straight from a vector, so both
    // loops touch the same objects.
    std::vector<Component*> plain;
    for (int i = 0; i < N; ++i) plain.push_back(SceneObject::Create("o")->AddComponent<Counter>());
    e.Tick(DELTA);
    bench::Interleaved(
        state, N, [&] { e.Tick(DELTA); },
        [&] {
            for (Component* c : plain) c->Update();
        });
}
BENCHMARK(BM_ComponentUpdates)->UseManualTime();

void BM_SequencesWaitingAFrame(benchmark::State& state) {
    Debug::SetStderrLevel(LogLevel::None);
    Engine e;
    auto* host = SceneObject::Create("host")->AddComponent<Host>();
    for (int i = 0; i < N; ++i) host->StartCoroutine(FrameLoop());
    BareHandles bare;
    e.Tick(DELTA);
    bench::Interleaved(
        state, N, [&] { e.Tick(DELTA); },
        [&] {
            for (auto h : bare.handles) h.resume();
        });
}
BENCHMARK(BM_SequencesWaitingAFrame)->UseManualTime();

void BM_SequencesWaitingSeconds(benchmark::State& state) {
    Debug::SetStderrLevel(LogLevel::None);
    Engine e;
    auto* host = SceneObject::Create("host")->AddComponent<Host>();
    // Half a second each, started over 60 frames: about 17 of the 1,000 are due in any frame.
    constexpr float WAIT = 0.5f;
    // The bound keeps the handles in a queue in deadline order and visits only the due ones at
    // its front: the least a frame can do with them.
    BareHandles bare;
    std::deque<std::pair<double, std::coroutine_handle<Bare::promise_type>>> due;
    double now = 0;
    for (int i = 0; i < N; ++i) {
        if (i % 17 == 0) {
            e.Tick(DELTA);
            now += DELTA;
        }
        host->StartCoroutine(WaitLoop(WAIT));
        due.emplace_back(now + WAIT, bare.handles[static_cast<std::size_t>(i)]);
    }
    bench::Interleaved(
        state, N, [&] { e.Tick(DELTA); },
        [&] {
            now += DELTA;
            while (now + 1e-6 >= due.front().first) {
                auto [deadline, handle] = due.front();
                due.pop_front();
                handle.resume();
                due.emplace_back(now + WAIT, handle);
            }
        });
}
BENCHMARK(BM_SequencesWaitingSeconds)->UseManualTime();

}  // namespace
