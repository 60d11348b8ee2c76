#pragma once
// Step sequences: resumable routines written as C++20 coroutines.
//
// A sequence is a function returning `engine::Sequence` that `co_yield`s waits:
//   co_yield nullptr;                          // resume next frame
//   co_yield WaitForEndOfFrame{};              // resume at the end of this frame
//   co_yield WaitForSeconds{0.5f};             // scaled seconds
//   co_yield WaitForSecondsRealtime{0.5f};     // unscaled seconds
//   co_yield WaitUntil{[&] { return ready; }}; // tested once per frame, from the next frame on
//   co_yield WaitWhile{[&] { return busy; }};
//   co_yield OtherSequence();                  // nested: started at once, resumes us when done
//   co_yield asyncOperation;                   // a background scene load
// It is started on a host component (`Component::StartCoroutine`), which runs its first step
// inside the call. Coroutine parameters are copied into the frame, so pass values, not
// references to temporaries; capturing lambdas must outlive the sequence (prefer members).
//
// Order of one frame (Engine::Tick):
//   1. time advances; input is read (Input::BeginFrame); a pending scene load takes effect (old scene destroyed, new one built,
//      Awake/OnEnable in execution order)
//   2. Start of every component that has not started yet (execution order)
//   3. Update (execution order)
//   4. step sequences resume: next-frame, seconds, conditions, async loads (in start order)
//   5. LateUpdate (execution order)
//   6. end-of-frame waits resume
//   7. deferred destroys run (OnDisable, OnDestroy, handles read null); then the frames of the
//      sequences stopped or finished in this frame are freed, with their locals

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace engine {

class AsyncOperation;
class Sequence;

/// Resume in the end-of-frame phase of the current frame.
struct WaitForEndOfFrame {};
/// Resume once this many scaled seconds have passed.
struct WaitForSeconds {
    float seconds = 0;
};
/// Resume once this many unscaled (real) seconds have passed.
struct WaitForSecondsRealtime {
    float seconds = 0;
};
/// Resume in the first frame (from the next one on) in which the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
};
/// Resume in the first frame (from the next one on) in which the predicate no longer holds.
struct WaitWhile {
    std::function<bool()> predicate;
};

/// What a step handed back: monostate is "next frame".
using Wait = std::variant<std::monostate, WaitForEndOfFrame, WaitForSeconds, WaitForSecondsRealtime,
                          WaitUntil, WaitWhile, std::shared_ptr<Sequence>, std::shared_ptr<AsyncOperation>>;

/// What kind of wait a step handed back; the scheduler files the sequence under it. `Ended`:
/// the step ran to the end of the sequence or threw.
enum class WaitKind : unsigned char { NextFrame, EndOfFrame, Seconds, Realtime, Until, While, Load, Nested, Ended };

/// A resumable routine. Move-only; owns its coroutine frame.
class Sequence {
public:
    struct promise_type {
        // The scheduler's state of a running routine, kept in the promise of its running
        // (innermost) sequence beside the frame's own header, so that resuming a waiting routine
        // reads and writes nothing outside its frame. The promise is kept small and the frame
        // starts on a cache line, so that a small routine's header, promise, resume point and
        // first locals share one line.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame);
        // What only a condition, a load, a nested sequence or a failure needs: the wait as
        // handed back and the error thrown. Made on first use and kept for the frame's life.
        struct Rare {
            Wait current;
            std::exception_ptr error;
        };
        // Frees out of line, as the plain wait's reset below: what a frame's own code inlines
        // it saves and restores registers for on every step.
        struct FreeRare {
            void operator()(Rare* rare) const;
        };
        std::unique_ptr<Rare, FreeRare> rare;
        int yieldFrame = 0;                   // the frame of the step that handed back the wait
        float seconds = 0;                    // the length of a seconds wait
        WaitKind kind = WaitKind::NextFrame;
        bool stopped = false;                 // the routine was stopped: no further steps

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void unhandled_exception() {
            Extra().error = std::current_exception();
            kind = WaitKind::Ended;
        }
        void return_void() { kind = WaitKind::Ended; }

        // A plain wait (next frame, end of frame, seconds) is told by its kind and length alone,
        // so the commonest steps never write the wait itself; the kept wait holds only what a
        // condition, a load or a nested sequence needs, and is emptied when one is left behind.
        std::suspend_always yield_value(std::nullptr_t) { return Plain(WaitKind::NextFrame); }
        std::suspend_always yield_value(WaitForEndOfFrame) { return Plain(WaitKind::EndOfFrame); }
        std::suspend_always yield_value(WaitForSeconds w) {
            seconds = w.seconds;
            return Plain(WaitKind::Seconds);
        }
        std::suspend_always yield_value(WaitForSecondsRealtime w) {
            seconds = w.seconds;
            return Plain(WaitKind::Realtime);
        }
        std::suspend_always yield_value(WaitUntil w) { return Set(WaitKind::Until, std::move(w)); }
        std::suspend_always yield_value(WaitWhile w) { return Set(WaitKind::While, std::move(w)); }
        std::suspend_always yield_value(Sequence&& nested) {
            return Set(WaitKind::Nested, std::make_shared<Sequence>(std::move(nested)));
        }
        std::suspend_always yield_value(std::shared_ptr<AsyncOperation> op) { return Set(WaitKind::Load, std::move(op)); }

        /// Takes the nested sequence out of the current wait (the scheduler runs it).
        std::shared_ptr<Sequence> TakeNested();
        /// The wait handed back by the last step, a plain one written out from its kind.
        const Wait& CurrentWait();
        /// True when the last step threw.
        bool Failed() const { return rare && rare->error; }
        /// Takes the error the last step threw (null when none).
        std::exception_ptr TakeError() { return rare ? std::exchange(rare->error, nullptr) : nullptr; }

    private:
        // Empties the kept wait (a condition, load or nested sequence left behind).
        void ForgetWait();
        Rare& Extra() {
            if (!rare) rare.reset(new Rare());
            return *rare;
        }
        std::suspend_always Plain(WaitKind k) {
            if (kind >= WaitKind::Until) [[unlikely]]
                ForgetWait();
            kind = k;
            return {};
        }
        template <class W>
        std::suspend_always Set(WaitKind k, W&& w) {
            Extra().current = std::forward<W>(w);
            kind = k;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~Sequence() { Destroy(); }

    /// True when this holds a routine (finished or not).
    explicit operator bool() const { return static_cast<bool>(handle_); }
    /// True once the routine has run to its end (or holds nothing).
    bool Done() const { return !handle_ || handle_.done(); }
    /// Runs the next step; true when it handed back a wait (goes on), false when it finished.
    /// An exception thrown by the step is rethrown here. A finished sequence keeps answering false.
    bool MoveNext();
    /// The wait handed back by the last step.
    const Wait& Current() const { return handle_.promise().CurrentWait(); }
    /// Takes the nested sequence out of the current wait (the scheduler runs it).
    std::shared_ptr<Sequence> TakeNested();
    /// Resetting a routine is not supported: always throws std::logic_error.
    [[noreturn]] void Reset();

private:
    friend class Scheduler;
    explicit Sequence(Handle h) : handle_(h) {}
    void Destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = nullptr;
        }
    }
    Handle handle_ = nullptr;
};

/// The handle of a sequence running on a host; empty when starting failed.
class Coroutine {
public:
    Coroutine() = default;
    /// True when this refers to a started sequence (running or not).
    explicit operator bool() const { return id_ != 0; }
    /// True while the sequence is still running (not finished, not stopped).
    bool IsRunning() const;
    /// The scheduler's id of the sequence; 0 for an empty handle.
    std::uint64_t Id() const { return id_; }
    friend bool operator==(const Coroutine& a, const Coroutine& b) { return a.id_ == b.id_; }

private:
    friend class Scheduler;
    explicit Coroutine(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

}  // namespace engine
