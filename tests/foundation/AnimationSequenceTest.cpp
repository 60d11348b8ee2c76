/*
 * Checks the timing of an animation sequence: each step waits for its delay, fires its animator's
 * trigger if it has one, and invokes its end action. The fixture builds three steps whose end
 * actions record their index, so the order and frame of each step can be read from one list while
 * a host component runs the coroutine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/AnimationSequence.h"
#include "platform/Animator.h"
#include "support/EngineFixture.h"

class MenuSteps : public testsupport::EngineFixture {
protected:
    // An empty component is enough here, since a coroutine only needs something in the scene to
    // run on.
    struct Host : engine::Component {};
    void SetUp() override {
        EngineFixture::SetUp();
        host = Make("screen")->AddComponent<Host>();
        for (const char* name : {"title", "buttons"}) {
            auto* animator = Make(name)->AddComponent<engine::Animator>();
            animators.push_back(animator);
        }
        sequence.sequenceDatas.resize(3);
        sequence.sequenceDatas[0].animator = animators[0];
        sequence.sequenceDatas[0].trigger = "Show";
        sequence.sequenceDatas[0].delay = 0.25f;
        sequence.sequenceDatas[1].delay = 0.5f;  // no animator: waits and invokes all the same
        sequence.sequenceDatas[2].animator = animators[1];
        sequence.sequenceDatas[2].trigger = "Pop";
        sequence.sequenceDatas[2].delay = 0.25f;
        // The index is captured by value, so each listener keeps its own number after the loop has
        // moved on.
        for (int i = 0; i < 3; ++i) sequence.sequenceDatas[static_cast<size_t>(i)].endAction.AddListener([this, i] { fired.push_back(i); });
    }
    Host* host = nullptr;
    std::vector<engine::Animator*> animators;
    AnimationSequence sequence;
    std::vector<int> fired;
};

TEST_F(MenuSteps, StepsFireAfterTheirDelaysInOrder) {
    engine::Coroutine run = host->StartCoroutine(sequence.StartAnimation());
    EXPECT_FALSE(animators[0]->gameObject().activeSelf()) << "switched off at the start";
    EXPECT_FALSE(animators[1]->gameObject().activeSelf());
    // The delays of 0.25, 0.5 and 0.25 s are 30, 60 and 30 frames, so step 0 is still waiting
    // after 29.
    Tick(29, 1.0f / 120);
    EXPECT_TRUE(fired.empty());
    Tick(1, 1.0f / 120);
    EXPECT_EQ(fired, (std::vector<int>{0}));
    EXPECT_TRUE(animators[0]->gameObject().activeSelf());
    ASSERT_FALSE(animators[0]->record().empty());
    EXPECT_EQ(animators[0]->record().back().name, "Show");
    Tick(60);
    EXPECT_EQ(fired, (std::vector<int>{0, 1}));
    Tick(30);
    EXPECT_EQ(fired, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(animators[1]->gameObject().activeSelf());
    EXPECT_FALSE(run.IsRunning());
}

TEST_F(MenuSteps, PauseHoldsAfterTheCurrentStep) {
    sequence.turnOffObjectsAtStart = false;
    host->StartCoroutine(sequence.StartAnimation());
    EXPECT_TRUE(animators[1]->gameObject().activeSelf());
    Tick(10);
    sequence.Pause();  // during the first delay: the step still fires on time
    Tick(20);
    EXPECT_EQ(fired, (std::vector<int>{0}));
    Tick(500);
    EXPECT_EQ(fired, (std::vector<int>{0}));
    sequence.Unpause();
    // The paused frames must not count towards the next delay. If they did, step 1 would fire
    // right away and step 2 only 30 frames later, and both would be in the list after these 61
    // frames.
    Tick(1);
    Tick(60);
    EXPECT_EQ(fired, (std::vector<int>{0, 1}));
}

TEST_F(MenuSteps, EmptyListEndsAtOnce) {
    AnimationSequence empty;
    EXPECT_FALSE(host->StartCoroutine(empty.StartAnimation()).IsRunning());
}
