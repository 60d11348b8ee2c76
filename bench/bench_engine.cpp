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

// The least a scheduler can do for a routine: skip it when it was stopped, resume its handle
// and drop it once it has ended; a seconds wait also names its length, read back to requeue it.
struct Bare {
    struct promise_type {
        promise_type() = default;  // not an aggregate, so that no coroutine argument initialises it
        Bare get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(std::nullptr_t) { return {}; }
        std::suspend_always yield_value(WaitForSeconds w) {
            seconds = w.seconds;
            return {};
        }
        void return_void() {}
        void unhandled_exception() {}
        bool stopped = false;
        float seconds = 0;
    };
    std::coroutine_handle<promise_type> handle;
};
using BareHandle = std::coroutine_handle<Bare::promise_type>;
Bare BareLoop() {
    for (;;) co_yield nullptr;
}
Bare BareWaitLoop(float seconds) {
    for (;;) co_yield WaitForSeconds{seconds};
}
struct BareHandles {
    template <class Make>
    explicit BareHandles(Make make) {
        for (int i = 0; i < N; ++i) handles.push_back(make().handle);
    }
    ~BareHandles() {
        for (auto h : handles) h.destroy();
    }
    std::vector<BareHandle> handles;
};
// Resumes a bare handle unless stopped; true while it goes on.
inline bool ResumeBare(BareHandle h) {
    if (h.promise().stopped) [[unlikely]]
        return false;
    h.resume();
    if (h.done()) [[unlikely]] {
        h.promise().stopped = true;
        return false;
    }
    return true;
}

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
    BareHandles bare(BareLoop);
    e.Tick(DELTA);
    bench::Interleaved(
        state, N, [&] { e.Tick(DELTA); },
        [&] {
            for (auto h : bare.handles) ResumeBare(h);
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
    BareHandles bare([&] { return BareWaitLoop(WAIT); });
    std::deque<std::pair<double, BareHandle>> due;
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
                const BareHandle handle = due.front().second;
                due.pop_front();
                if (ResumeBare(handle)) due.emplace_back(now + handle.promise().seconds, handle);
            }
        });
}
BENCHMARK(BM_SequencesWaitingSeconds)->UseManualTime();

}  // namespace
