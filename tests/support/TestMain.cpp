#include <gtest/gtest.h>

#include "platform/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests log on purpose (warnings for bad input); keep the run output readable.
    // Tests that check log texts add a CaptureLogSink.
    engine::Debug::SetStderrLevel(engine::LogLevel::None);
    return RUN_ALL_TESTS();
}
