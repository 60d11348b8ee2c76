// Input fed by a script: one-frame down/up edges, touches, keys and typed text.

#include <gtest/gtest.h>

#include <memory>

#include "platform/Input.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Gives a test its own script as the input driver. ScriptedInput only queues changes, and Tick()
// is what makes them visible through Input, so an expectation about new input belongs after a
// Tick().
class InputTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Input::Reset();
        script = std::make_shared<ScriptedInput>();
        // Installed last, after the base set-up and the reset, so the test's queue starts out
        // empty.
        Input::SetDriver(script);
    }
    void TearDown() override {
        Input::Reset();
        EngineFixture::TearDown();
    }
    std::shared_ptr<ScriptedInput> script;
};

TEST_F(InputTest, PressAndReleaseQueuedTogetherTakeOneFrameEach) {
    script->Press({10, 20});
    script->Release();
    EXPECT_FALSE(Input::GetMouseButton(0));  // nothing before the next frame

    Tick();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), (Vector3{10, 20, 0}));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    Tick();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // The release was queued before the first Tick(), yet shows up only here, so a press and a
    // release in one batch give two separate edges.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);  // the ending touch is still reported in its last frame
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    Tick();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, HeldTouchReportsMovesAndStillFrames) {
    script->Press({0, 0});
    Tick();
    script->Move({5, 0});
    Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The move from x = 0 to x = 5 gives a delta of 5. With nothing queued for the next frame, the
    // touch stays down and turns Stationary.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5, 0}));
    Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, KeysAndTypedTextLastOneFrame) {
    script->KeyDown(KeyCode::F1);
    script->Type("ab");
    script->Key(KeyCode::Escape);  // changes apply in order: its release waits for the next frame
    Tick();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::F1));
    EXPECT_EQ(Input::inputString(), "ab");
    EXPECT_TRUE(Input::anyKeyDown());
    Tick();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    // Key() queued both a press and a release for Escape, one frame apart. F1 got no release, so
    // it stays held without a second down edge.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::F1));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F1));
    EXPECT_EQ(Input::inputString(), "");
    // F1 alone keeps anyKey() true, while anyKeyDown() needs a new press in this frame.
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_TRUE(script->Idle());
}

}  // namespace
