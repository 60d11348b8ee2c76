// The Update and LateUpdate passes visit only started, enabled, active components; changes made
// during a pass take effect at once for the components the pass has not reached yet.

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Records which components an Update pass visits, and in what order, while components are
// switched, added, destroyed or idled between frames or from within the pass. Each Step appends
// its tag to this shared log and then runs an optional callback, through which a test changes
// other steps mid-pass. The log is global and only grows, so clear it before a Tick whose visits
// are to be compared alone.
std::vector<std::string> calls;

class Step : public Component {
public:
    Step(std::string tag, int order) : tag_(std::move(tag)), order_(order) {}
    void Update() override {
        // The tag is logged before the callback runs, so a step's own visit is recorded whatever
        // its callback changes.
        calls.push_back(tag_);
        if (onUpdate) onUpdate();
    }
    int ExecutionOrder() const override { return order_; }
    void Idle(bool idle) { SetUpdateIdle(idle); }
    std::function<void()> onUpdate;

private:
    std::string tag_;
    int order_;
};

class UpdateListTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        calls.clear();
        // The index gives both tag and order: i = 2 makes "c" with order 2, so steps[i] is also
        // the i-th step visited.
        for (int i = 0; i < 5; ++i) steps.push_back(Make("s")->AddComponent<Step>(std::string(1, char('a' + i)), i));
        // This frame gets the new components started; its log is dropped so that tests begin with
        // five running steps and an empty list.
        Tick();
        calls.clear();
    }
    std::vector<Step*> steps;  // a..e, in execution order
};

TEST_F(UpdateListTest, ChangesDuringAPassReachOnlyTheComponentsNotYetVisited) {
    steps[3]->SetEnabled(false);
    steps[0]->SetEnabled(false);
    // c switches off d and e's object, and switches a (already passed) and d back on.
    steps[2]->onUpdate = [&] {
        steps[4]->gameObject().SetActive(false);
        steps[0]->SetEnabled(true);
        steps[3]->SetEnabled(true);
        // b has already been visited, so switching it off and on again must not bring a second
        // visit in this pass.
        steps[1]->SetEnabled(false);
        steps[1]->SetEnabled(true);
    };
    Tick();
    // a is enabled too late for this pass, d is still ahead and gets in, and e drops out before
    // its turn. The next frame has a back, and e stays out because its object is still inactive.
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "c", "d"}));
    steps[2]->onUpdate = nullptr;
    calls.clear();
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(UpdateListTest, AComponentAddedDuringUpdateStartsAndUpdatesNextFrame) {
    steps[1]->onUpdate = [&] {
        // Order -1 places x before a. The running pass does not go back for it, so it first
        // appears, at the front, in the next frame.
        Make("late")->AddComponent<Step>("x", -1);
        steps[1]->onUpdate = nullptr;
    };
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    calls.clear();
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"x", "a", "b", "c", "d", "e"}));
}

TEST_F(UpdateListTest, ADestroyedComponentLeavesThePassAtTheFrameEnd) {
    steps[0]->onUpdate = [&] { Destroy(steps[2]); };
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d", "e"})) << "destroy is deferred";
    // steps[2] points to a destroyed component from here on and must not be used. Clearing the
    // callback keeps it from being destroyed again.
    steps[0]->onUpdate = nullptr;
    calls.clear();
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "d", "e"}));
}

TEST_F(UpdateListTest, AnIdleComponentSitsOutAndRejoinsAtItsPlace) {
    struct Case {
        const char* what;
        int waker;  // whose Update wakes c (-1: woken between frames)
        std::vector<std::string> thisFrame;
    };
    const Case cases[] = {
        {"woken between frames", -1, {"a", "b", "c", "d", "e"}},
        {"woken before the pass reaches it", 1, {"a", "b", "c", "d", "e"}},
        {"woken after the pass went by", 3, {"a", "b", "d", "e"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (Step* s : steps) s->onUpdate = nullptr;
        // One frame without c proves that it is idle before the case wakes it.
        steps[2]->Idle(true);
        calls.clear();
        Tick();
        EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "d", "e"}));
        if (k.waker < 0)
            steps[2]->Idle(false);
        else
            steps[static_cast<std::size_t>(k.waker)]->onUpdate = [&] { steps[2]->Idle(false); };
        calls.clear();
        Tick();
        EXPECT_EQ(calls, k.thisFrame);
        // Removes the waking callback; the following frame must show c back between b and d, so
        // each case ends as the next one expects to begin.
        for (Step* s : steps) s->onUpdate = nullptr;
        calls.clear();
        Tick();
        EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    }
    // Idle while disabled: enabling it again leaves it out until it wakes.
    steps[2]->SetEnabled(false);
    steps[2]->Idle(true);
    steps[2]->SetEnabled(true);
    calls.clear();
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "d", "e"}));
}

}  // namespace
