#include <string>
#include <vector>

#include "platform/SequenceSlot.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A host whose one job runs in a slot, as game components declare it.
class Host : public Component {
public:
    SequenceSlot job{*this};
};

// Steps "tag:0", then one "tag:n" per frame for `frames` frames.
Sequence Count(std::vector<std::string>& out, std::string tag, int frames) {
    for (int i = 0; i <= frames; ++i) {
        out.push_back(tag + ":" + std::to_string(i));
        if (i < frames) co_yield nullptr;
    }
}

class SequenceSlotTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        host = Make("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
    std::vector<std::string> steps;
};

TEST_F(SequenceSlotTest, RunReplacesTheHeldSequenceAndStopEndsIt) {
    host->job.Run(Count(steps, "a", 5));
    Tick();
    EXPECT_TRUE(host->job.IsRunning());
    host->job.Run(Count(steps, "b", 5));  // "a" takes no further step
    Tick();
    EXPECT_EQ(steps, (std::vector<std::string>{"a:0", "a:1", "b:0", "b:1"}));
    host->job.Stop();
    EXPECT_FALSE(host->job.IsRunning());
    EXPECT_FALSE(host->job);
    Tick(3);
    EXPECT_EQ(steps.size(), 4u);
    host->job.Stop();  // stopping an empty slot is harmless
}

TEST_F(SequenceSlotTest, ASequenceThatEndsLeavesTheSlotNotRunning) {
    host->job.Run(Count(steps, "a", 1));
    EXPECT_TRUE(host->job);
    Tick();
    EXPECT_FALSE(host->job.IsRunning());
    host->job.Run(Count(steps, "b", 0));  // ends inside the call
    EXPECT_FALSE(host->job.IsRunning());
    EXPECT_EQ(steps, (std::vector<std::string>{"a:0", "a:1", "b:0"}));
}

TEST_F(SequenceSlotTest, OnAnInactiveHostNothingStarts) {
    host->gameObject().SetActive(false);
    EXPECT_FALSE(host->job.Run(Count(steps, "a", 1)));
    EXPECT_FALSE(host->job.IsRunning());
    EXPECT_TRUE(steps.empty());
}

}  // namespace
