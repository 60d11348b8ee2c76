#pragma once
// Test fixture: a fresh engine and process state per test, fixed frame deltas and a capture of
// the log.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace testsupport {

/// Makes a fresh engine for each test and captures every log line.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Ticks `frames` frames of `delta` seconds.
    void Tick(int frames = 1, float delta = DEFAULT_DELTA) { engine->TickFrames(frames, delta); }
    /// Ticks until `done` holds; fails the test after `maxFrames`.
    void TickUntil(const std::function<bool()>& done, int maxFrames = 10000, float delta = DEFAULT_DELTA) {
        ASSERT_TRUE(engine->TickUntil(done, maxFrames, delta)) << "condition not reached in " << maxFrames << " frames";
    }
    /// Makes an object in the active scene.
    engine::SceneObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::SceneObject::Create(name, parent);
    }

    static constexpr float DEFAULT_DELTA = 1.0f / 120.0f;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::CaptureLogSink> log;
};

}  // namespace testsupport
