// Particle systems: play state, self-stopping, pause, clear and children following.

#include <gtest/gtest.h>

#include "platform/Particles.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ParticlesTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneObject* root = Make("Gore");
        parent = root->AddComponent<ParticlesStub>();
        child = Make("Drops", &root->transform())->AddComponent<ParticlesStub>();
    }
    // Systems that do not start by themselves, so each test decides.
    struct ParticlesStub : ParticleSystem {
        // Cleared in the constructor because AddComponent already starts a system whose flag is
        // set, as the last test shows; clearing it afterwards would be too late.
        ParticlesStub() { playOnAwake = false; }
    };
    ParticleSystem* parent = nullptr;
    ParticleSystem* child = nullptr;
};

TEST_F(ParticlesTest, ChildrenFollowPlayStopAndPause) {
    parent->Play();
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    parent->Pause();
    EXPECT_TRUE(child->isPaused());
    // Passing false leaves the children out, so the child is still paused from the step before.
    parent->Stop(false);
    EXPECT_TRUE(parent->isStopped());
    EXPECT_TRUE(child->isPaused());
    parent->Clear();
    EXPECT_EQ(child->clearCount(), 1);
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticlesTest, NonLoopingSystemStopsAfterItsDurationAtItsSpeed) {
    parent->loop = false;
    parent->duration = 1;
    parent->simulationSpeed = 2;
    parent->startLifetime = 0.5f;
    parent->Play(false);
    Tick(4, 0.1f);  // 0.8 s of system time
    EXPECT_TRUE(parent->isPlaying());
    // Six ticks make 1.2 s at double speed, past the duration of 1, but particles living 0.5 s can
    // last until 1.5 s.
    Tick(2, 0.1f);
    EXPECT_TRUE(parent->isStopped());
    EXPECT_TRUE(parent->IsAlive());  // the last particles fade out
    // Nine ticks make 1.8 s, beyond 1 + 0.5.
    Tick(3, 0.1f);
    EXPECT_FALSE(parent->IsAlive());

    child->duration = 1;  // looping: goes on
    child->Play(false);
    Tick(30, 0.1f);
    EXPECT_TRUE(child->isPlaying());
}

TEST_F(ParticlesTest, PlayOnAwakePlaysWhenEnabled) {
    auto* ps = Make("Sparks")->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());
    // Stopped first, so the playing state at the end can only come from enabling it again.
    ps->Stop();
    ps->SetEnabled(false);
    ps->SetEnabled(true);
    EXPECT_TRUE(ps->isPlaying());
    const MinMaxGradient two(Color::red(), Color::blue());
    // Halfway between (1, 0, 0, 1) and (0, 0, 1, 1); a single colour ignores the position.
    EXPECT_EQ(two.Evaluate(0.5f), (Color{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(MinMaxGradient(Color::green()).Evaluate(0.7f), Color::green());
}

}  // namespace
