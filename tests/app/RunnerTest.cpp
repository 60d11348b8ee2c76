#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/ProgramOptions.h"
#include "app/Runner.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/TempFolder.h"

namespace {

TEST(RunnerTest, AMissingNamedFilePrintsOneLineAndTheUsageAndExitsWithTwo) {
    TempFolder data;
    std::filesystem::create_directory(data / "a-folder");
    for (const char* option : {"--remote-config", "--ads"}) {
        for (const std::string& path : {data / "missing.json", data / "a-folder"}) {
            auto parsed = app::ParseOptions({"--data-dir", data.path(), "--headless", "--frames", "1", option, path});
            ASSERT_TRUE(parsed.options) << parsed.error;
            std::ostringstream out, err;
            EXPECT_EQ(app::RunGame(*parsed.options, out, err), 2) << option;
            EXPECT_EQ(err.str(), "pelmora: cannot read " + path + "\n" + app::Usage()) << option;
            EXPECT_EQ(out.str(), "") << option;
        }
    }
    engine::Application::SetPersistentDataPath("");
    engine::Debug::SetStderrLevel(engine::LogLevel::Warning);
}

}  // namespace
