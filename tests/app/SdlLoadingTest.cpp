// The program loads the window, sound, font and picture libraries only for what needs them: a
// headless run without pictures maps none of them, a capture run loads them and writes its
// pictures. When one cannot be loaded, a window run ends as when the window cannot open, and a
// capture run says so once and goes on without pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/ChildProgram.h"
#include "app/Runner.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SdlLibrary.h"
#include "platform/TempFolder.h"

namespace {

using engine::SdlLibrary;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The built program under the dynamic loader's report of the libraries it maps (LD_DEBUG=libs,
// written to standard error): the report and the exit status.
struct LoaderReport {
    int status = -1;
    std::string libraries;
};
LoaderReport RunReportingLibraries(const std::vector<std::string>& args, const TempFolder& folder) {
    setenv("LD_DEBUG", "libs", 1);
    apptest::ChildProgram child(args, folder / "stderr");
    unsetenv("LD_DEBUG");
    LoaderReport report;
    if (!child.started()) return report;
    report.status = child.Wait();
    report.libraries = ReadFile(folder / "stderr");
    return report;
}

TEST(SdlLoadingTest, OnlyARunThatMakesPicturesMapsTheLibraries) {
    struct Run {
        const char* what;
        std::vector<std::string> extraArgs;
        bool mapsThem;
    };
    const Run runs[] = {
        {"headless", {}, false},
        {"headless with pictures", {"--capture", "shots"}, true},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        TempFolder folder;
        std::vector<std::string> args{"--headless", "--frames", "2", "--data-dir", folder / "data"};
        for (const std::string& a : run.extraArgs) args.push_back(a == "shots" ? folder / "shots" : a);
        const LoaderReport report = RunReportingLibraries(args, folder);
        ASSERT_EQ(report.status, 0) << report.libraries;
        // The report itself is there either way (the C library is always mapped).
        ASSERT_NE(report.libraries.find("libc.so.6"), std::string::npos) << report.libraries;
        for (const char* name : {SdlLibrary::NAMES.core, SdlLibrary::NAMES.fonts, SdlLibrary::NAMES.pictures})
            EXPECT_EQ(report.libraries.find(name) != std::string::npos, run.mapsThem) << name;
        EXPECT_EQ(engine::File::Exists(folder / "shots/frame_000002.png"), run.mapsThem);
    }
}

// Runs of the program in this process with a font library that does not exist.
class MissingLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        SdlLibrary::UseForTest({SdlLibrary::NAMES.core, "libpelmora-missing-fonts.so.0", SdlLibrary::NAMES.pictures});
        engine::Debug::AddSink(log);
    }
    void TearDown() override {
        engine::Debug::RemoveSink(log);
        SdlLibrary::UseForTest(SdlLibrary::NAMES);
        engine::Application::SetPersistentDataPath("");
    }
    std::shared_ptr<engine::CaptureLogSink> log = std::make_shared<engine::CaptureLogSink>();
    TempFolder folder;
};

TEST_F(MissingLibraryTest, AWindowRunEndsWithStatusTwoNamingTheLibrary) {
    // Past the check for a display: the failure comes from loading, before any display is used.
    const bool setDriver = !std::getenv("SDL_VIDEODRIVER");
    if (setDriver) setenv("SDL_VIDEODRIVER", "dummy", 1);
    app::ProgramOptions options;
    options.frames = 10;
    options.dataDir = folder / "data";
    std::ostringstream out, err;
    const int status = app::RunGame(options, out, err);
    if (setDriver) unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str().rfind("pelmora: cannot open a window: cannot load libpelmora-missing-fonts.so.0: ", 0), 0u)
        << err.str();
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
}

TEST_F(MissingLibraryTest, ACaptureRunSaysSoOnceAndGoesOnWithoutPictures) {
    app::ProgramOptions options;
    options.headless = true;
    options.frames = 5;
    options.dataDir = folder / "data";
    options.captureDir = folder / "shots";
    std::ostringstream out, err;
    EXPECT_EQ(app::RunGame(options, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("ran 5 frames"), std::string::npos) << out.str();
    EXPECT_FALSE(engine::File::Exists(folder / "shots/frame_000001.png"));
    const std::vector<std::string> errors = log->Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Cannot write captures: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("cannot load libpelmora-missing-fonts.so.0: "), std::string::npos) << errors[0];
}

}  // namespace
