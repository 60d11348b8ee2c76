// The program on a data folder that stops taking writes: a full disk and a read-only folder. The
// scripted player plays on, the program says so once per file, exits as usual, and leaves the last
// complete save for a later run.

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ChildProgram.h"
#include "platform/Files.h"
#include "platform/TempFolder.h"
#include "support/ScratchMount.h"

namespace fs = std::filesystem;

namespace {

// One finished run: its exit status, the complete lines of its standard output, and its standard
// error split into lines.
struct ProgramRun {
    int status = 0;
    std::vector<std::string> out;
    std::vector<std::string> err;
};

ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& errorPath) {
    apptest::ChildProgram child(args, errorPath);
    ProgramRun run;
    // Wait returns only after the child has ended, so the error file is complete when it is read
    // below. Each start truncates that file, so err holds this run's lines alone even when runs
    // share a path.
    run.status = child.Wait();
    run.out = child.lines();
    std::ifstream in(errorPath);
    for (std::string line; std::getline(in, line);) run.err.push_back(line);
    return run;
}

int LinesNaming(const std::vector<std::string>& lines, const std::string& path) {
    int count = 0;
    // Counts lines, not occurrences: a line with the path in it twice adds one. A longer name that
    // begins with the path matches too.
    for (const std::string& line : lines) count += line.find(path) != std::string::npos;
    return count;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The overall level the end line reports.
int EndLevel(const ProgramRun& run) {
    if (run.out.empty()) return -1;
    const std::string& end = run.out.back();
    const auto at = end.find(", overall level ");
    // The searched text is 16 characters long, so the substring starts at the number, and stoi
    // stops at the first character after its digits. An end line without the text gives -1, as
    // does a run without output.
    return at == std::string::npos ? -1 : std::stoi(end.substr(at + 16));
}

TEST(DataFolderCannotBeWritten, PlayGoesOnInMemoryWithOneLinePerFileAndTheLastGoodSaveStays) {
    for (const testsupport::WriteBlocker& c : testsupport::WriteBlockers()) {
        SCOPED_TRACE(c.name);
        TempFolder side, data;
        testsupport::ScratchMount disk(data.path(), 1 << 20);
        if (!disk.mounted()) GTEST_SKIP() << "no tmpfs to fill or make read-only: " << disk.error();
        const std::string save = data / "SaveData.json";
        const std::string errors = side / "stderr.txt";
        const std::vector<std::string> common{"--headless", "--data-dir", data.path()};
        auto with = [&](std::vector<std::string> extra) {
            extra.insert(extra.begin(), common.begin(), common.end());
            return extra;
        };

        const ProgramRun good = RunProgram(with({"--autoplay", "2", "--seed", "7"}), errors);
        ASSERT_EQ(good.status, 0) << Joined(good.err);
        const int goodLevel = EndLevel(good);
        const auto goodSave = engine::File::ReadAllText(save);
        const auto goodSettings = engine::File::ReadAllText(data / "Settings.json");
        ASSERT_TRUE(goodSave);
        ASSERT_TRUE(c.block(disk)) << disk.error();
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(data.path())) files.push_back(entry.path().filename());

        const ProgramRun blocked = RunProgram(with({"--autoplay", "3", "--seed", "8"}), errors);
        EXPECT_EQ(blocked.status, 0) << Joined(blocked.err);
        ASSERT_EQ(blocked.out.size(), 4u) << Joined(blocked.out) << Joined(blocked.err);
        EXPECT_EQ(blocked.out[0].rfind("visit 1: level " + std::to_string(goodLevel + 1) + ",", 0), 0u) << blocked.out[0];
        EXPECT_NE(blocked.out[3].find(", visits 3, "), std::string::npos) << blocked.out[3];
        // The level in memory ran ahead of the file: the end line says it did not reach it.
        EXPECT_NE(blocked.out[3].find(" (progress not saved), "), std::string::npos) << blocked.out[3];
        EXPECT_EQ(good.out.back().find("not saved"), std::string::npos) << good.out.back();
        EXPECT_EQ(LinesNaming(blocked.err, save), 1) << Joined(blocked.err);
        EXPECT_LE(LinesNaming(blocked.err, data / "Settings.json"), 1) << Joined(blocked.err);
        EXPECT_EQ(engine::File::ReadAllText(save), goodSave);
        EXPECT_EQ(engine::File::ReadAllText(data / "Settings.json"), goodSettings);
        std::vector<std::string> after;
        for (const auto& entry : fs::directory_iterator(data.path())) after.push_back(entry.path().filename());
        std::sort(files.begin(), files.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, files);  // nothing half-written left behind

        // With room again, a later run starts from the last good save.
        ASSERT_TRUE(c.lift(disk)) << disk.error();
        const ProgramRun later = RunProgram(with({"--frames", "600"}), errors);
        EXPECT_EQ(later.status, 0) << Joined(later.err);
        EXPECT_EQ(EndLevel(later), goodLevel) << Joined(later.out);
        EXPECT_EQ(LinesNaming(later.err, save), 0) << Joined(later.err);
    }
}

// Without a mount: the save is a link to a path under a regular file, which no one, root
// included, can read or create.
TEST(DataFolderCannotBeWritten, ASaveUnderAFileIsReportedOnceAndLeftAsItIs) {
    TempFolder side, data;
    ASSERT_TRUE(engine::File::WriteAllText(data / "file", "a file, not a folder"));
    const std::string save = data / "SaveData.json";
    // Resolving the link has to pass through "file", which is not a directory, so opening it fails
    // whatever the permissions are.
    fs::create_symlink(data / "file/SaveData.json", save);
    const ProgramRun run =
        RunProgram({"--headless", "--autoplay", "2", "--seed", "4", "--data-dir", data.path()}, side / "stderr.txt");
    EXPECT_EQ(run.status, 0) << Joined(run.err);
    // Two visit lines and the end line.
    ASSERT_EQ(run.out.size(), 3u) << Joined(run.out) << Joined(run.err);
    EXPECT_EQ(LinesNaming(run.err, save), 1) << Joined(run.err);
    // Renaming a finished copy over the save would replace the link with a regular file, and
    // read_symlink would then throw and fail the test.
    EXPECT_EQ(fs::read_symlink(save), data / "file/SaveData.json");
    EXPECT_EQ(engine::File::ReadAllText(data / "file"), "a file, not a folder");
}

}  // namespace
