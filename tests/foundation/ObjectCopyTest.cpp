// Copies of live objects whose creation step waits for a set-up.

#include <gtest/gtest.h>

#include <string>

#include "foundation/ObjectExt.h"
#include "support/EngineFixture.h"

namespace {

// Remembers what its creation step saw.
class SetUpProbe : public engine::Component {
public:
    int setting = 0;
    // Stays -1 until Awake runs. A copy that woke before its set-up would record 1, the setting
    // copied from the source, instead of 5.
    int seenAtAwake = -1;
    int awakes = 0;
    void Awake() override {
        seenAtAwake = setting;
        ++awakes;
    }
};

class GoInstantiateTest : public testsupport::EngineFixture {};

// Runs with an active and an inactive source, since the copy's wake-up depends on that flag while
// the set-up has to come first either way.
TEST_F(GoInstantiateTest, TheCopysCreationStepRunsAfterTheSetUp) {
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active);
        engine::SceneObject* source = Make("Probe");
        auto* probe = source->AddComponent<SetUpProbe>();
        probe->setting = 1;
        source->SetActive(active);
        SetUpProbe* copy = Quorvel::Misc::GO::Instantiate<SetUpProbe>(*probe, [](SetUpProbe* c) { c->setting = 5; });
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, probe);
        EXPECT_EQ(source->activeSelf(), active) << "the source gets its own flag back";
        EXPECT_EQ(copy->gameObject().activeSelf(), active);
        // The counter is copied from the source, then the copy wakes when it is active.
        EXPECT_EQ(copy->awakes, probe->awakes + (active ? 1 : 0));
        // An inactive copy has not woken yet, so its seenAtAwake is just the value copied from the
        // source and says nothing about order.
        if (active) {
            EXPECT_EQ(copy->seenAtAwake, 5);
        }
        // The set-up wrote 5 to the copy; the source must still hold 1.
        EXPECT_EQ(probe->setting, 1);
    }
}

TEST_F(GoInstantiateTest, ASceneObjectCopiesWithItsTree) {
    engine::SceneObject* source = Make("Holder");
    Make("Child", &source->transform())->AddComponent<SetUpProbe>();
    std::string seen;
    engine::SceneObject* copy = Quorvel::Misc::GO::Instantiate<engine::SceneObject>(
        *source, [&](engine::SceneObject* c) { seen = c->name + (c->activeSelf() ? " active" : " inactive"); });
    ASSERT_NE(copy, nullptr);
    // The set-up sees the copy already renamed but still inactive, although the source is active;
    // the flag is restored after the callback returns.
    EXPECT_EQ(seen, "Holder(Clone) inactive");
    EXPECT_TRUE(copy->activeSelf());
    auto* probe = copy->GetComponentInChildren<SetUpProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->awakes, 2) << "the source's count was copied, then the copy woke once";
}

}  // namespace
