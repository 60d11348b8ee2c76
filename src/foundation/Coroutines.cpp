/*
 * Wraps step sequences so that others can wait for their end, stop them or run two together. A
 * tracker is shared between the caller, the wrapping sequence that updates its state and any
 * waiter that polls it once per frame.
 */
#include "foundation/Coroutines.h"

#include <variant>

#include "foundation/Errors.h"

namespace {
engine::Sequence WaitForEnded(std::shared_ptr<TrackableCoroutine> tracker) {
    while (tracker->CurrentState != TrackableCoroutine::State::Ended) co_yield nullptr;
}

engine::Sequence Track(std::shared_ptr<TrackableCoroutine> tracker, engine::Sequence inner) {
    tracker->CurrentState = TrackableCoroutine::State::Started;
    // Yielding the inner sequence runs it nested, so the line below is reached only after it has
    // finished.
    co_yield std::move(inner);
    tracker->CurrentState = TrackableCoroutine::State::Ended;
}

// One step of a side-by-side run: true when the sequence goes on.
bool StepSide(engine::Sequence& sequence) {
    if (!sequence.MoveNext()) return false;
    const engine::Wait& wait = sequence.Current();
    if (!std::holds_alternative<std::monostate>(wait) && !std::holds_alternative<engine::WaitForEndOfFrame>(wait))
        throw InvalidOperationError(
            "This wait is not allowed in a parallel run: only an empty wait and an end-of-frame wait can be used");
    return true;
}
}  // namespace

// The tracker must already be owned by a shared_ptr, as StartTrackableCoroutine arranges, or
// shared_from_this throws.
engine::Sequence TrackableCoroutine::GetWaiterForEnded() { return WaitForEnded(shared_from_this()); }

void CoroutineExt::Stop(engine::Coroutine& handle, engine::Component& host) {
    if (!handle) return;
    host.StopCoroutine(handle);
    handle = engine::Coroutine();
}

void CoroutineExt::Stop(std::shared_ptr<TrackableCoroutine>& tracker, engine::Component& host) {
    if (!tracker) return;
    Stop(tracker->RunningCoroutine, host);
    tracker.reset();
}

std::shared_ptr<TrackableCoroutine> CoroutineExt::StartTrackableCoroutine(engine::Component& host, engine::Sequence inner) {
    auto tracker = std::make_shared<TrackableCoroutine>();
    tracker->RunningCoroutine = host.StartCoroutine(Track(tracker, std::move(inner)));
    return tracker;
}

engine::Sequence CoroutineExt::Parallel(engine::Sequence first, engine::Sequence second) {
    if (!first && !second) co_return;
    if (!first || !second) {
        co_yield std::move(first ? first : second);
        co_return;
    }
    while (true) {
        // Both sides are stepped before either result is tested, so a finished side does not hold
        // back the other. With one and three waits, round 4 finds both finished and the run ends
        // on the fifth step.
        const bool firstGoesOn = StepSide(first);
        const bool secondGoesOn = StepSide(second);
        co_yield nullptr;
        if (!firstGoesOn && !secondGoesOn) co_return;
    }
}
