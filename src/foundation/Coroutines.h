#pragma once
// Tracked step sequences that others can wait for, safe stops and the side-by-side run.

#include <memory>

#include "platform/Component.h"
#include "platform/Sequence.h"

/// Follows one sequence started through CoroutineExt::StartTrackableCoroutine.
/// Stopping it (or disabling its host) leaves it Started for good.
class TrackableCoroutine : public std::enable_shared_from_this<TrackableCoroutine> {
public:
    enum class State { Waiting = 0, Started = 1, Ended = 2 };

    /// The handle of the wrapping sequence on its host.
    engine::Coroutine RunningCoroutine;
    /// Where the tracked sequence is.
    State CurrentState = State::Waiting;

    /// A sequence that ends as soon as it finds the tracker Ended (at once when it already is),
    /// else looks again every frame. It keeps the tracker alive while it runs.
    engine::Sequence GetWaiterForEnded();
};

/// Static helpers around step sequences.
class CoroutineExt {
public:
    /// Stops the sequence behind `handle` on `host` and clears the handle; a clear handle is left alone.
    static void Stop(engine::Coroutine& handle, engine::Component& host);
    /// Stops the tracked sequence on `host` and clears the tracker reference; null is left alone.
    static void Stop(std::shared_ptr<TrackableCoroutine>& tracker, engine::Component& host);
    /// Starts `inner` on `host` inside a wrapping sequence that marks the tracker Started, runs
    /// `inner` nested and marks it Ended. The first step runs now, so the tracker is already
    /// Started (or Ended, for an inner sequence that never waits) when this returns.
    static std::shared_ptr<TrackableCoroutine> StartTrackableCoroutine(engine::Component& host, engine::Sequence inner);
    /// Runs two sequences side by side, one step of each per frame, `first` before `second`.
    /// Their steps may only wait for the next frame or the end of the frame (both resume next
    /// frame); any other wait fails with InvalidOperationError. Ends one frame after the round in
    /// which both were found finished. With one of them empty it runs the other nested; with
    /// both empty it ends at once.
    static engine::Sequence Parallel(engine::Sequence first, engine::Sequence second);
};
