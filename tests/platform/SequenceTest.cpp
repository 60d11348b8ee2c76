/*
 * Starts step sequences on a component, runs frames by hand with Tick, and checks in which frame
 * each step runs and what ends a routine. The small coroutines append to a shared vector, often
 * with the frame number, so one comparison covers both order and timing. Starting a sequence runs
 * it up to its first wait, and later frames resume it once that wait is over. Sequences refer to
 * the vector and to test counters by reference, so those must outlive every step still to come.
 * Some tests use no host and step a sequence directly through MoveNext and Current.
 */
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Adds nothing to Component; the tests need it for the start and stop calls it inherits.
class Host : public Component {};

class SequenceTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        hostObject = Make("host");
        host = hostObject->AddComponent<Host>();
    }

public:
    // Public because the case tables reach these through a SequenceTest reference. The test bodies
    // belong to derived classes, and C++ does not let those use protected members through a
    // reference to the base.
    SceneObject* hostObject = nullptr;
    Host* host = nullptr;
    std::vector<std::string> steps;
};

// The tag and the wait are taken by value, so they live in the coroutine's own frame and are still
// valid when it resumes after the caller's temporaries are gone. The vector is a reference and
// must outlive the sequence. A kind of wait not listed in the chain falls through to a plain
// one-frame wait.
Sequence Record(std::vector<std::string>& out, std::string tag, Wait wait) {
    out.push_back(tag + ":1");
    if (std::holds_alternative<WaitForEndOfFrame>(wait)) co_yield WaitForEndOfFrame{};
    else if (auto* s = std::get_if<WaitForSeconds>(&wait)) co_yield *s;
    else if (auto* r = std::get_if<WaitForSecondsRealtime>(&wait)) co_yield *r;
    else co_yield nullptr;
    out.push_back(tag + ":2@" + std::to_string(Time::frameCount()));
}

TEST_F(SequenceTest, FirstStepRunsInsideTheStartCall) {
    host->StartCoroutine(Record(steps, "a", std::monostate{}));
    EXPECT_EQ(steps, (std::vector<std::string>{"a:1"}));
    Tick();
    EXPECT_EQ(steps.back(), "a:2@1");
}

struct WaitCase {
    const char* label;
    Wait wait;
    // Applies to scaled waits. At 0.5 a frame of 1/120 s counts as 1/240 s, so half a second takes
    // 120 frames instead of 60.
    float timeScale;
    int resumeFrame;  // frame in which the second step runs, starting at frame 0
};

TEST_F(SequenceTest, EachWaitKindResumesInTheRightFrame) {
    const std::vector<WaitCase> cases = {
        {"next frame", std::monostate{}, 1, 1},
        {"end of frame", WaitForEndOfFrame{}, 1, 0},
        {"half a second at 120 fps", WaitForSeconds{0.5f}, 1, 60},
        {"scaled seconds run slow at half speed", WaitForSeconds{0.5f}, 0.5f, 120},
        {"zero seconds waits a frame", WaitForSeconds{0}, 1, 1},
        {"real seconds ignore the scale", WaitForSecondsRealtime{0.5f}, 0, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        steps.clear();
        Time::SetTimeScale(c.timeScale);
        // Frames keep counting from one case to the next, so the expected frame is relative to
        // this one.
        const int start = Time::frameCount();
        host->StartCoroutine(Record(steps, "w", c.wait));
        // End-of-frame waits are resumed inside a frame, so run one explicitly.
        if (std::holds_alternative<WaitForEndOfFrame>(c.wait)) {
            // started outside a frame: the next frame's end runs it
            Tick();
            EXPECT_EQ(steps.back(), "w:2@" + std::to_string(start + 1));
            continue;
        }
        // Stops one frame short of the due one to show that the wait does not end early. For 60
        // that is 59 frames with the first step alone, then the 60th brings the second. For 1 it
        // runs no frame here.
        Tick(c.resumeFrame - 1);
        EXPECT_EQ(steps.size(), 1u);
        Tick();
        EXPECT_EQ(steps.back(), "w:2@" + std::to_string(start + c.resumeFrame));
    }
    // The last case leaves the scale at 0, and the scale belongs to Time rather than to this
    // test's host.
    Time::SetTimeScale(1);
}

TEST_F(SequenceTest, EndOfFrameResumesInTheSameFrameWhenStartedDuringUpdate) {
    struct Starter : Component {
        std::vector<std::string>* out = nullptr;
        // Update runs every frame, so this flag keeps it from starting a second sequence.
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            StartCoroutine(Record(*out, "e", WaitForEndOfFrame{}));
        }
    };
    auto* s = Make("s")->AddComponent<Starter>();
    s->out = &steps;
    Tick();
    EXPECT_EQ(steps, (std::vector<std::string>{"e:1", "e:2@1"}));
}

// Traced by frame: the start is in frame 0 and tests nothing, frames 1 to 3 test once each and
// fail, and frame 4 sees the flag cleared and passes. The second wait then holds through frames 5
// and 6 and ends in frame 7, once the flag is set again.
TEST_F(SequenceTest, ConditionsAreTestedOncePerFrameFromTheNextFrame) {
    int tests = 0;
    bool flag = true;
    // Takes its data as parameters instead of captures, because parameters are kept in the
    // coroutine's frame while captures stay in the lambda object. The conditions inside may
    // capture by reference, since that frame stays alive while the sequence waits.
    auto seq = [](int& tests, bool& flag, std::vector<std::string>& out) -> Sequence {
        co_yield WaitUntil{[&] { ++tests; return !flag; }};
        out.push_back("until@" + std::to_string(Time::frameCount()));
        co_yield WaitWhile{[&] { return !flag; }};
        out.push_back("while@" + std::to_string(Time::frameCount()));
    };
    host->StartCoroutine(seq(tests, flag, steps));
    EXPECT_EQ(tests, 0);
    Tick(3);
    EXPECT_EQ(tests, 3);
    flag = false;
    Tick();
    EXPECT_EQ(steps, (std::vector<std::string>{"until@4"}));
    Tick(2);
    flag = true;
    Tick();
    EXPECT_EQ(steps.back(), "while@7");
}

Sequence Inner(std::vector<std::string>& out, bool waits) {
    out.push_back("inner:start");
    if (waits) co_yield nullptr;
    out.push_back("inner:end");
}

Sequence Outer(std::vector<std::string>& out, bool innerWaits) {
    out.push_back("outer:start");
    co_yield Inner(out, innerWaits);
    out.push_back("outer:after@" + std::to_string(Time::frameCount()));
}

// A nested sequence costs no frame of its own: with no wait inside, both run to their end in frame
// 0 and the returned handle is already finished.
TEST_F(SequenceTest, NestedSequenceThatNeverWaitsFinishesInsideTheStartCall) {
    Coroutine c = host->StartCoroutine(Outer(steps, false));
    EXPECT_EQ(steps, (std::vector<std::string>{"outer:start", "inner:start", "inner:end", "outer:after@0"}));
    EXPECT_FALSE(c.IsRunning());
}

// In frame 1 the inner sequence ends and the outer one goes on at once, without waiting for frame
// 2.
TEST_F(SequenceTest, OuterResumesInTheFrameTheNestedOneEnds) {
    host->StartCoroutine(Outer(steps, true));
    EXPECT_EQ(steps.size(), 2u);
    Tick();
    EXPECT_EQ(steps, (std::vector<std::string>{"outer:start", "inner:start", "inner:end", "outer:after@1"}));
}

// An outer sequence around one nested step that does `inner` to the routine, then waits.
Sequence AroundNested(std::vector<std::string>& out, Sequence inner) {
    out.push_back("outer:start");
    // The nested sequence is moved into the wait, so the parameter must not be used after this
    // line.
    co_yield std::move(inner);
    out.push_back("outer:after@" + std::to_string(Time::frameCount()));
    // This wait puts the last step in a later frame, so the list shows whether the routine was
    // still being resumed after the nested sequence ended.
    co_yield nullptr;
    out.push_back("outer:end");
}

TEST_F(SequenceTest, ANestedSequenceEndsFailsOrStopsTheRoutineItRunsIn) {
    struct Case {
        const char* label;
        // Receives the handle by reference because the nested sequence is built before the routine
        // starts, when the handle is still empty.
        std::function<Sequence(SequenceTest&, Coroutine&)> inner;
        bool stopAfterStart;                // stopped from outside while the nested one waits
        std::vector<std::string> expected;  // after three frames
        const char* error;                  // logged, or null
    };
    const std::vector<Case> cases = {
        {"stepped to its end by hand before it is handed back",
         [](SequenceTest& t, Coroutine&) {
             Sequence done = Inner(t.steps, false);
             // Runs while the argument for AroundNested is being made, which is why the inner
             // steps are listed before "outer:start". The outer sequence then finds nothing left
             // to run and passes on in the start call, still in frame 0.
             done.MoveNext();
             return done;
         },
         false, {"inner:start", "inner:end", "outer:start", "outer:after@0", "outer:end"}, nullptr},
        {"stops the routine from inside",
         [](SequenceTest& t, Coroutine& handle) {
             return [](SequenceTest& t, Coroutine& handle) -> Sequence {
                 // Waits a frame first, so that StartCoroutine has returned and the handle is
                 // filled in before it is used.
                 co_yield nullptr;
                 t.host->StopCoroutine(handle);
                 // Stopping does not cut off the step that is running. It goes on to its next
                 // yield, so this entry is recorded and the one after that yield is not.
                 t.steps.push_back("inner:stopped");
                 co_yield nullptr;
                 t.steps.push_back("inner:after");
             }(t, handle);
         },
         false, {"outer:start", "inner:stopped"}, nullptr},
        {"throws",
         [](SequenceTest& t, Coroutine&) {
             return [](SequenceTest& t) -> Sequence {
                 co_yield nullptr;
                 t.steps.push_back("inner:throws");
                 // The exception leaves through the outer sequence as well: "outer:after" is not
                 // recorded, and the message is logged with a prefix.
                 throw std::runtime_error("nested step broke");
             }(t);
         },
         false, {"outer:start", "inner:throws"}, "Step sequence failed: nested step broke"},
        {"is stopped with its outer sequence while it waits",
         [](SequenceTest& t, Coroutine&) {
             return [](SequenceTest& t) -> Sequence {
                 // One frame long at 120 frames a second, so it would be over within the three
                 // ticks. The missing "inner:after" is therefore due to the stop.
                 co_yield WaitForSeconds{1.0f / 120};
                 t.steps.push_back("inner:after");
             }(t);
         },
         true, {"outer:start"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        steps.clear();
        Coroutine handle;
        // The handle is declared before this statement so that the nested sequence can be given a
        // reference to it; the assignment takes effect after the first step has run.
        handle = host->StartCoroutine(AroundNested(steps, c.inner(*this, handle)));
        if (c.stopAfterStart) host->StopCoroutine(handle);
        Tick(3);
        EXPECT_EQ(steps, c.expected);
        EXPECT_FALSE(handle.IsRunning());
        if (c.error) {
            EXPECT_TRUE(log->Contains(LogLevel::Error, c.error));
        }
    }
}

TEST_F(SequenceTest, StartingASequenceSteppedToItsEndRunsNothing) {
    Sequence done = Inner(steps, false);
    done.MoveNext();
    steps.clear();
    Coroutine c = host->StartCoroutine(std::move(done));
    Tick();
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(c.IsRunning());
}

// The count equals the number of steps run: one in the start call and one for each frame after it.
Sequence Forever(int& count) {
    for (;;) {
        ++count;
        co_yield nullptr;
    }
}

TEST_F(SequenceTest, StoppingEndsTheSequenceWithoutMoreSteps) {
    struct Case {
        const char* label;
        std::function<void(SequenceTest&, Coroutine)> stop;
    };
    const std::vector<Case> cases = {
        {"by handle", [](SequenceTest& t, Coroutine c) { t.host->StopCoroutine(c); }},
        {"stop all", [](SequenceTest& t, Coroutine) { t.host->StopAllCoroutines(); }},
        {"deactivating the host", [](SequenceTest& t, Coroutine) { t.hostObject->SetActive(false); }},
        {"destroying the host", [](SequenceTest& t, Coroutine) { Destroy(t.hostObject); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        int count = 0;
        // Turns false once the object is destroyed, which the raw pointer cannot show. It is
        // tested below to choose between building a new host and reactivating the old one.
        Ref<SceneObject> hostRef = hostObject;
        Coroutine handle = host->StartCoroutine(Forever(count));
        Tick(2);
        // One step in the start call plus two frames.
        EXPECT_EQ(count, 3);
        c.stop(*this, handle);
        Tick(3);
        EXPECT_LE(count, 4) << "at most the step of the frame in which a deferred destroy lands";
        EXPECT_FALSE(handle.IsRunning());
        if (!hostRef) {
            hostObject = Make("host");
            host = hostObject->AddComponent<Host>();
        } else {
            hostObject->SetActive(true);
        }
    }
}

// The refusal shows in three ways: an empty handle, no first step, and a warning in the log.
TEST_F(SequenceTest, DeactivatedHostCannotStartSequences) {
    hostObject->SetActive(false);
    int count = 0;
    Coroutine c = host->StartCoroutine(Forever(count));
    EXPECT_FALSE(c);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(log->Texts(LogLevel::Warning).empty());
}

// Steps are counted at the start and in frame 1, where the sequence stops itself and yields;
// frames 2 and 3 add nothing. The handle is used after the first yield, by which time the start
// call has returned and stored it.
TEST_F(SequenceTest, ASequenceMayStopItself) {
    struct SelfStop : Component {
        Coroutine handle;
        int steps = 0;
        Sequence Run() {
            ++steps;
            co_yield nullptr;
            ++steps;
            StopCoroutine(handle);
            co_yield nullptr;
            ++steps;
        }
    };
    auto* s = Make("s")->AddComponent<SelfStop>();
    s->handle = s->StartCoroutine(s->Run());
    Tick(3);
    EXPECT_EQ(s->steps, 2);
}

// The failing sequence is started first, so the other one must still get its step in the frame of
// the failure: 1 at the start plus 2 frames gives 3.
TEST_F(SequenceTest, ExceptionEndsOnlyThatSequence) {
    auto bad = []() -> Sequence {
        co_yield nullptr;
        throw std::runtime_error("broken step");
    };
    int count = 0;
    host->StartCoroutine(bad());
    host->StartCoroutine(Forever(count));
    Tick(2);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Step sequence failed: broken step"));
    EXPECT_EQ(count, 3);
}

TEST_F(SequenceTest, StepByHandReportsWaitsAndEnd) {
    Sequence s = Inner(steps, true);
    EXPECT_TRUE(s.MoveNext());
    // Yielding nullptr reads back as the empty alternative, the wait for the next frame.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(s.Current()));
    EXPECT_FALSE(s.MoveNext());
    EXPECT_FALSE(s.MoveNext()) << "a finished sequence keeps reporting that it has finished";
    EXPECT_THROW(s.Reset(), std::logic_error);
}

TEST_F(SequenceTest, SteppingByHandReportsEachWaitWithItsLength) {
    // Plain waits are kept by kind alone; what a step handed back must still read back whole,
    // also after a condition was handed back in between.
    auto waits = []() -> Sequence {
        co_yield WaitForSeconds{0.25f};
        co_yield WaitUntil{[] { return true; }};
        co_yield WaitForSecondsRealtime{0.5f};
        co_yield WaitForEndOfFrame{};
        co_yield nullptr;
    };
    Sequence s = waits();
    ASSERT_TRUE(s.MoveNext());
    ASSERT_TRUE(std::holds_alternative<WaitForSeconds>(s.Current()));
    // 0.25 and 0.5 have exact binary forms, so comparing for equality is sound here.
    EXPECT_EQ(std::get<WaitForSeconds>(s.Current()).seconds, 0.25f);
    ASSERT_TRUE(s.MoveNext());
    ASSERT_TRUE(std::holds_alternative<WaitUntil>(s.Current()));
    EXPECT_TRUE(std::get<WaitUntil>(s.Current()).predicate());
    ASSERT_TRUE(s.MoveNext());
    ASSERT_TRUE(std::holds_alternative<WaitForSecondsRealtime>(s.Current()));
    EXPECT_EQ(std::get<WaitForSecondsRealtime>(s.Current()).seconds, 0.5f);
    ASSERT_TRUE(s.MoveNext());
    EXPECT_TRUE(std::holds_alternative<WaitForEndOfFrame>(s.Current()));
    ASSERT_TRUE(s.MoveNext());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(s.Current()));
    EXPECT_FALSE(s.MoveNext());
}

TEST_F(SequenceTest, WaitOnBackgroundLoadResumesWhenDone) {
    SceneManager::RegisterScene("SeqLoad", [] {});
    auto* keeper = Make("keeper");
    // Loading a scene would otherwise destroy the object the waiting sequence runs on, and the
    // sequence with it.
    SceneManager::DontDestroyOnLoad(keeper);
    auto* h = keeper->AddComponent<Host>();
    auto op = SceneManager::LoadSceneAsync("SeqLoad");
    // The operation is a shared pointer taken by value, so the sequence keeps it alive while it
    // waits.
    auto seq = [](std::shared_ptr<AsyncOperation> op, std::vector<std::string>& out) -> Sequence {
        co_yield op;
        out.push_back("loaded@" + std::to_string(Time::frameCount()));
    };
    h->StartCoroutine(seq(op, steps));
    Tick(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"loaded@3"}));
}

}  // namespace
