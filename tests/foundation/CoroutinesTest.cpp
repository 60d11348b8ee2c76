/*
 * Checks how many frames sequences take to finish and what remains after they are stopped. The
 * small sequences at the top write to a trace or bump a counter at each step, so a test can see
 * from outside how far they have been run. StartCoroutine runs a sequence up to its first wait
 * before it returns, and each frame of Tick resumes it once more, which is why the expected counts
 * are exact. The last test steps a timed component through frames of fixed length instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Coroutines.h"
#include "foundation/DestroyAfterTime.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "support/EngineFixture.h"

using engine::Sequence;
using State = TrackableCoroutine::State;

namespace {
struct Host : engine::Component {};

// Takes one step more than it has waits: WaitFrames(3, &trace, "a") writes a0, a1 and a2, then
// aend in its fourth step. The name is taken by value so the suspended sequence keeps its own
// copy; the trace is a bare pointer and must outlive the sequence.
Sequence WaitFrames(int frames, std::vector<std::string>* trace = nullptr, std::string name = "") {
    for (int i = 0; i < frames; ++i) {
        if (trace) trace->push_back(name + std::to_string(i));
        co_yield nullptr;
    }
    if (trace) trace->push_back(name + "end");
}

// Ends in its first step. With no co_yield in the body, the co_return is what makes this function
// a coroutine.
Sequence Immediate(bool* ran) {
    *ran = true;
    co_return;
}

// The kind of wait that a parallel run refuses.
Sequence WaitsSeconds() { co_yield engine::WaitForSeconds{0.1f}; }

// The counter tells how far the sequence got: 1 after the first step, 3 once it has finished.
Sequence EndOfFrameTwice(int* steps) {
    ++*steps;
    co_yield engine::WaitForEndOfFrame{};
    ++*steps;
    co_yield engine::WaitForEndOfFrame{};
    ++*steps;
}
}  // namespace

class TrackedSequences : public testsupport::EngineFixture {
protected:
    // The base set-up has to come first, because Make relies on the fixture's scene.
    void SetUp() override {
        EngineFixture::SetUp();
        host = Make("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

TEST_F(TrackedSequences, TrackerFollowsTheInnerSequence) {
    bool ran = false;
    auto instant = CoroutineExt::StartTrackableCoroutine(*host, Immediate(&ran));
    EXPECT_TRUE(ran);
    EXPECT_EQ(instant->CurrentState, State::Ended);
    // A waiter on an ended tracker ends on its first step.
    EXPECT_FALSE(host->StartCoroutine(instant->GetWaiterForEnded()).IsRunning());

    // Two waits mean three steps: one inside the start call and one in each Tick, so the state
    // turns to Ended on the second Tick.
    auto tracker = CoroutineExt::StartTrackableCoroutine(*host, WaitFrames(2));
    EXPECT_EQ(tracker->CurrentState, State::Started);
    EXPECT_TRUE(tracker->RunningCoroutine.IsRunning());
    engine::Coroutine waiter = host->StartCoroutine(tracker->GetWaiterForEnded());
    Tick();
    EXPECT_EQ(tracker->CurrentState, State::Started);
    Tick();
    EXPECT_EQ(tracker->CurrentState, State::Ended);
    EXPECT_FALSE(waiter.IsRunning());  // resumed after the tracked sequence in the same frame
}

// Stopping cuts the sequence off before its last step, so the state stays at Started and a waiter
// on it keeps waiting until it is stopped itself.
TEST_F(TrackedSequences, StoppingLeavesTheTrackerStartedAndClearsReferences) {
    auto tracker = CoroutineExt::StartTrackableCoroutine(*host, WaitFrames(5));
    // Stop nulls the pointer it is given; this second owner keeps the tracker alive so its fields
    // can still be read.
    std::shared_ptr<TrackableCoroutine> held = tracker;
    engine::Coroutine waiter = host->StartCoroutine(tracker->GetWaiterForEnded());
    CoroutineExt::Stop(tracker, *host);
    EXPECT_EQ(tracker, nullptr);
    EXPECT_FALSE(held->RunningCoroutine);
    // Left running, WaitFrames(5) would have ended after five frames, so Started after ten shows
    // that it was cut off.
    Tick(10);
    EXPECT_EQ(held->CurrentState, State::Started);
    EXPECT_TRUE(waiter.IsRunning());

    CoroutineExt::Stop(waiter, *host);
    EXPECT_FALSE(waiter);
    // The handle is already cleared here, and the tracker below is null from the start; stopping
    // either must do nothing.
    EXPECT_NO_THROW(CoroutineExt::Stop(waiter, *host));
    std::shared_ptr<TrackableCoroutine> none;
    EXPECT_NO_THROW(CoroutineExt::Stop(none, *host));
}

TEST_F(TrackedSequences, ParallelRunsBothAndEndsAFrameAfterBothFinished) {
    std::vector<std::string> trace;
    // The first round runs inside StartCoroutine, so a0 and b0 are in the trace before any Tick.
    engine::Coroutine run = host->StartCoroutine(CoroutineExt::Parallel(WaitFrames(3, &trace, "a"), WaitFrames(3, &trace, "b")));
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "b0"}));
    Tick(3);  // rounds two to four: both end in the fourth
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "b0", "a1", "b1", "a2", "b2", "aend", "bend"}));
    EXPECT_TRUE(run.IsRunning());
    Tick();
    EXPECT_FALSE(run.IsRunning());

    // Uneven lengths: the shorter is stepped again while finished, the run follows the longer one.
    trace.clear();
    // The shorter one ends in round two, the longer in round four on the third frame; the run
    // itself needs the fourth frame to end.
    run = host->StartCoroutine(CoroutineExt::Parallel(WaitFrames(1, &trace, "a"), WaitFrames(3, &trace, "b")));
    Tick(3);
    EXPECT_TRUE(run.IsRunning());
    Tick();
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(trace.back(), "bend");
}

TEST_F(TrackedSequences, ParallelWithOneMissingRunsTheOtherNested) {
    for (bool firstMissing : {false, true}) {
        // An empty Sequence stands for the missing side. The other then ends the run in the very
        // frame it finishes, on the second Tick, where two real sequences would need a third.
        engine::Coroutine run = host->StartCoroutine(firstMissing ? CoroutineExt::Parallel(Sequence(), WaitFrames(2))
                                                                  : CoroutineExt::Parallel(WaitFrames(2), Sequence()));
        Tick(1);
        EXPECT_TRUE(run.IsRunning());
        Tick(1);
        EXPECT_FALSE(run.IsRunning()) << "no extra frame when nested";
    }
    EXPECT_FALSE(host->StartCoroutine(CoroutineExt::Parallel(Sequence(), Sequence())).IsRunning());
}

TEST_F(TrackedSequences, ParallelAcceptsEndOfFrameAndRejectsOtherWaits) {
    int steps = 0;
    engine::Coroutine run = host->StartCoroutine(CoroutineExt::Parallel(EndOfFrameTwice(&steps), WaitFrames(1)));
    EXPECT_EQ(steps, 1);
    Tick();
    EXPECT_EQ(steps, 2);  // treated as next frame
    // The first of these frames brings the last step, the second is the extra frame before the run
    // ends.
    Tick(2);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());

    // The refused wait comes up in the first round, so the run is over when StartCoroutine returns
    // although WaitFrames(4) still has waits left. The failure shows up in the log and not as an
    // exception here.
    run = host->StartCoroutine(CoroutineExt::Parallel(WaitFrames(4), WaitsSeconds()));
    EXPECT_FALSE(run.IsRunning());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error,
                              "Step sequence failed: This wait is not allowed in a parallel run: only an empty wait "
                              "and an end-of-frame wait can be used"));
}

class DestroyAfterTimeTest : public testsupport::EngineFixture {};

TEST_F(DestroyAfterTimeTest, DestroysOnceTheTimeIsExceeded) {
    struct Case {
        bool unscaled;
        float timeScale;
        int framesAlive;  // at 0.25 s per frame, time 1
    };
    // Each row reaches exactly 1 on its last living frame: 4 x 0.25 on the scaled or the real
    // clock, and 8 x 0.25 x 0.5 at half speed. These steps have exact binary forms, so the sum is
    // not blurred by rounding and the test can tell "exceeds" from "reaches".
    for (const Case& c : {Case{false, 1, 4}, Case{true, 0, 4}, Case{false, 0.5f, 8}}) {
        engine::Time::SetTimeScale(c.timeScale);
        auto* timer = Make("timer")->AddComponent<DestroyAfterTime>();
        timer->useUnscaledTime = c.unscaled;
        // The reference turns false once the object is destroyed, whereas the bare timer pointer
        // would dangle.
        engine::Ref<engine::SceneObject> object(&timer->gameObject());
        Tick(c.framesAlive, 0.25f);
        EXPECT_TRUE(object) << "still there at t = 1";
        Tick(1, 0.25f);
        EXPECT_FALSE(object) << "gone once t exceeds 1";
    }
}
