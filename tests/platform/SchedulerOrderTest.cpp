// Waiting sequences are filed by wait kind; whatever comes due in one frame still resumes in
// start order, and what one resume does is seen by the sequences after it in that frame.

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Host : public Component {};

class SchedulerOrderTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        host = Make("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
    std::vector<std::string> log;
    bool flag = false;
};

// Waits once in the way `wait` says, then records its tag and the frame it resumed in. Kinds not
// listed, std::monostate included, become a one-frame wait. `tag` and `wait` are taken by value so
// that they live in the sequence across the wait; `log` must outlive it.
Sequence Note(std::vector<std::string>& log, std::string tag, Wait wait) {
    if (auto* s = std::get_if<WaitForSeconds>(&wait)) co_yield *s;
    else if (auto* r = std::get_if<WaitForSecondsRealtime>(&wait)) co_yield *r;
    else if (auto* u = std::get_if<WaitUntil>(&wait)) co_yield std::move(*u);
    else co_yield nullptr;
    log.push_back(tag + "@" + std::to_string(Time::frameCount()));
}

TEST_F(SchedulerOrderTest, SequencesDueInOneFrameResumeInStartOrderWhateverTheyWaitFor) {
    // Each comes due in frame 2; they were started in this order.
    host->StartCoroutine(Note(log, "seconds", WaitForSeconds{1.5f / 120}));
    host->StartCoroutine(Note(log, "until", WaitUntil{[this] { return Time::frameCount() >= 2; }}));
    Tick();
    host->StartCoroutine(Note(log, "next", std::monostate{}));
    host->StartCoroutine(Note(log, "realtime", WaitForSecondsRealtime{0.5f / 120}));
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"seconds@2", "until@2", "next@2", "realtime@2"}));
}

TEST_F(SchedulerOrderTest, AShorterWaitStartedLaterComesDueFirst) {
    host->StartCoroutine(Note(log, "long", WaitForSeconds{0.5f}));
    host->StartCoroutine(Note(log, "short", WaitForSeconds{0.25f}));
    host->StartCoroutine(Note(log, "same", WaitForSeconds{0.25f}));
    // The 0.25 s waits end in frame 30, where start order settles the tie; the 0.5 s wait ends in
    // frame 60.
    Tick(60);
    EXPECT_EQ(log, (std::vector<std::string>{"short@30", "same@30", "long@60"}));
}

// Waits the given numbers of frames in turn, as seconds half a frame short of each count so
// that the frame it comes due in is plain, and notes each resume.
Sequence WaitFrames(std::vector<std::string>& log, std::string tag, std::vector<int> counts) {
    for (int count : counts) {
        co_yield WaitForSeconds{(static_cast<float>(count) - 0.5f) / 120};
        log.push_back(tag + "@" + std::to_string(Time::frameCount()));
    }
}

TEST_F(SchedulerOrderTest, ManySecondsWaitsComeDueByDeadlineThenStartOrderWhileSomeStop) {
    // Forty sequences with waits of mixed lengths: later starts and later steps often come due
    // before waits queued earlier, the queue wraps around and grows, and every third sequence
    // is stopped while queued.
    constexpr int SEQUENCES = 40, STEPS = 6, STOP_FRAME = 7, FRAMES = 80;
    std::vector<std::vector<int>> counts(SEQUENCES);
    std::vector<Coroutine> handles;
    for (int i = 0; i < SEQUENCES; ++i) {
        for (int k = 0; k < STEPS; ++k) counts[i].push_back(1 + (i * 7 + k * 3) % 11);
        handles.push_back(host->StartCoroutine(WaitFrames(log, std::to_string(i), counts[i])));
    }
    // The expected run: each frame resumes the sequences due in it, in start order.
    std::vector<std::string> expected;
    std::vector<int> due(SEQUENCES), step(SEQUENCES, 0);
    for (int i = 0; i < SEQUENCES; ++i) due[i] = counts[i][0];
    for (int frame = 1; frame <= FRAMES; ++frame) {
        for (int i = 0; i < SEQUENCES; ++i) {
            const bool stopped = i % 3 == 0 && frame > STOP_FRAME;
            if (stopped || step[i] == STEPS || due[i] != frame) continue;
            expected.push_back(std::to_string(i) + "@" + std::to_string(frame));
            if (++step[i] < STEPS) due[i] = frame + counts[i][static_cast<std::size_t>(step[i])];
        }
    }
    Tick(STOP_FRAME);
    for (int i = 0; i < SEQUENCES; i += 3) host->StopCoroutine(handles[static_cast<std::size_t>(i)]);
    Tick(FRAMES - STOP_FRAME);
    EXPECT_EQ(log, expected);
}

Sequence SetNextFrame(bool& flag) {
    co_yield nullptr;
    flag = true;
}

TEST_F(SchedulerOrderTest, AResumeIsSeenByTheSequencesAfterItInTheSameFrame) {
    host->StartCoroutine(SetNextFrame(flag));
    // Tested in frame 1 after SetNextFrame has resumed. Started the other way round, it would read
    // false there and resume in frame 2.
    host->StartCoroutine(Note(log, "condition", WaitUntil{[this] { return flag; }}));
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"condition@1"}));
}

Sequence StopOther(Host& host, Coroutine& other) {
    co_yield nullptr;
    host.StopCoroutine(other);
}

TEST_F(SchedulerOrderTest, ASequenceStoppedEarlierInTheFrameDoesNotResume) {
    Coroutine other;
    // `other` is still empty here. StopOther holds it by reference and reads it only after its
    // first wait, when the next line has filled it in.
    host->StartCoroutine(StopOther(*host, other));
    other = host->StartCoroutine(Note(log, "stopped", std::monostate{}));
    Tick(3);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(other.IsRunning());
}

// Waits each of `waits` in turn (seconds, real seconds or a frame) and notes each resume.
Sequence Steps(std::vector<std::string>& log, std::string tag, std::vector<Wait> waits) {
    for (Wait& wait : waits) {
        if (auto* s = std::get_if<WaitForSeconds>(&wait)) co_yield *s;
        else if (auto* r = std::get_if<WaitForSecondsRealtime>(&wait)) co_yield *r;
        else co_yield nullptr;
        log.push_back(tag + "@" + std::to_string(Time::frameCount()));
    }
}

// Starts a zero-second wait from its Update in frame 2, when other seconds waits come due.
class LateStarter : public Component {
public:
    void Update() override {
        if (Time::frameCount() == 2) StartCoroutine(Steps(*log, "zero", {WaitForSeconds{0}}));
    }
    std::vector<std::string>* log = nullptr;
};

Sequence StopAfterSeconds(Host& host, Coroutine& other, float seconds) {
    co_yield WaitForSeconds{seconds};
    host.StopCoroutine(other);
}

TEST_F(SchedulerOrderTest, FramesWithOnlySecondsWaitsDueKeepTheFrameStopAndOrderRules) {
    // Frame 2 has only seconds waits due. "a" then waits in real seconds and "b" again in
    // seconds; the zero-second wait started in frame 2 waits for frame 3; "stopper" stops "d",
    // due in the same frame after it.
    constexpr float DUE_IN_FRAME_2 = 1.5f / 120;
    host->StartCoroutine(Steps(log, "a", {WaitForSeconds{DUE_IN_FRAME_2}, WaitForSecondsRealtime{0.5f / 120},
                                          WaitForSeconds{0.5f / 120}}));
    host->StartCoroutine(Steps(log, "b", {WaitForSeconds{DUE_IN_FRAME_2}, WaitForSeconds{DUE_IN_FRAME_2}}));
    Coroutine d;
    host->StartCoroutine(StopAfterSeconds(*host, d, DUE_IN_FRAME_2));
    d = host->StartCoroutine(Steps(log, "d", {WaitForSeconds{DUE_IN_FRAME_2}}));
    Make("starter")->AddComponent<LateStarter>()->log = &log;
    Tick(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a@2", "b@2", "a@3", "zero@3", "a@4", "b@4"}));
    EXPECT_FALSE(d.IsRunning());
}

}  // namespace
