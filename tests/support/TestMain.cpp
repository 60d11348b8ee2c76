#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Files.h"
#include "platform/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests log on purpose (warnings for bad input); keep the run output readable.
    // Tests that check log texts add a CaptureLogSink.
    engine::Debug::SetStderrLevel(engine::LogLevel::None);
    // Saves and preferences go to a throwaway folder, never the developer's own data folder.
    auto dataFolder = std::filesystem::temp_directory_path() / ("pelmora-tests-" + std::to_string(::getpid()));
    engine::Application::SetPersistentDataPath(dataFolder.string());
    int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(dataFolder, ec);
    return result;
}
