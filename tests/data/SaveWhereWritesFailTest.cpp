// Saves into a data folder that cannot take them: a full disk, a read-only folder, a folder that
// cannot exist. The game goes on with its record in memory, says so once per file, and the files
// on disk keep their last complete record for the next run.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/SaveFixture.h"
#include "support/ScratchMount.h"

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {

class SaveWhereWritesFail : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        MakeCatalogue(2);
    }
    std::vector<std::string> Errors() const { return log->Texts(LogLevel::Error); }
    // How many error lines name the path.
    int ErrorsNaming(const std::string& path) const {
        int count = 0;
        for (const std::string& error : Errors()) count += error.find(path) != std::string::npos;
        return count;
    }
    static std::set<std::string> Names(const std::string& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }
    // A settings switch as the options screen makes it: flip, then save.
    static void FlipMusic() {
        Var::settingsSaveData.musicEnabled = !Var::settingsSaveData.musicEnabled;
        Var::settingsSaveData.Save();
    }
};

TEST_F(SaveWhereWritesFail, AFullOrReadOnlyFolderKeepsTheLastGoodFilesAndIsReportedOncePerFile) {
    for (const testsupport::WriteBlocker& c : testsupport::WriteBlockers()) {
        SCOPED_TRACE(c.name);
        TempFolder mountPoint;
        testsupport::ScratchMount disk(mountPoint.path(), 256 * 1024);
        if (!disk.mounted()) GTEST_SKIP() << "no tmpfs to fill or make read-only: " << disk.error();
        engine::Application::SetPersistentDataPath(mountPoint.path());
        const std::string save = mountPoint / "SaveData.json";
        const std::string settings = mountPoint / "Settings.json";
        Var::ResetForTests();
        log->Clear();

        // Two levels and a settings switch saved while there is room.
        Var::gameSaveData.Load();
        Var::AdvanceLevel(1);
        Var::AdvanceLevel(1);
        FlipMusic();
        const auto goodSave = Read(save), goodSettings = Read(settings);
        ASSERT_TRUE(c.block(disk)) << disk.error();
        const auto files = Names(mountPoint.path());

        // Three more levels and two more switches: all kept in memory only.
        for (int i = 0; i < 3; ++i) Var::AdvanceLevel(1);
        FlipMusic();
        FlipMusic();
        FlipMusic();
        // Each scene start reads the settings again: the choice made in memory is not undone.
        for (int scene = 0; scene < 3; ++scene) Var::settingsSaveData.Load();
        EXPECT_TRUE(Var::settingsSaveData.musicEnabled);
        EXPECT_EQ(Var::gameSaveData.levelPack.overallLevel, 5);
        EXPECT_EQ(Errors().size(), 2u);
        EXPECT_EQ(ErrorsNaming(save), 1);
        EXPECT_EQ(ErrorsNaming(settings), 1);
        EXPECT_EQ(Read(save), goodSave);
        EXPECT_EQ(Read(settings), goodSettings);
        EXPECT_EQ(Names(mountPoint.path()), files);  // no temporary left behind

        // A later run with room again reads the last good save.
        ASSERT_TRUE(c.lift(disk)) << disk.error();
        Var::ResetForTests();
        Var::gameSaveData.Load();
        Var::settingsSaveData.Load();
        EXPECT_EQ(Var::gameSaveData.levelPack.overallLevel, 2);
        EXPECT_FALSE(Var::settingsSaveData.musicEnabled);
        EXPECT_FALSE(fs::exists(save + ".bad"));
        EXPECT_EQ(Errors().size(), 2u);
    }
    engine::Application::SetPersistentDataPath(folder.path());
}

TEST_F(SaveWhereWritesFail, OnceAWriteGoesThroughAgainTheNextFailureIsReportedAgain) {
    TempFolder mountPoint;
    testsupport::ScratchMount disk(mountPoint.path(), 256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs to fill: " << disk.error();
    engine::Application::SetPersistentDataPath(mountPoint.path());
    const std::string save = mountPoint / "SaveData.json";
    Var::gameSaveData.Load();
    ASSERT_TRUE(disk.Fill()) << disk.error();
    Var::AdvanceLevel(1);
    Var::AdvanceLevel(1);
    disk.Empty();
    Var::AdvanceLevel(1);  // the progress made in memory reaches the file
    EXPECT_EQ(ReadJson(save)["levelPack"]["overallLevel"], 3);
    ASSERT_TRUE(disk.Fill()) << disk.error();
    Var::AdvanceLevel(1);
    Var::AdvanceLevel(1);
    EXPECT_EQ(ErrorsNaming(save), 2);
    EXPECT_EQ(ReadJson(save)["levelPack"]["overallLevel"], 3);
    engine::Application::SetPersistentDataPath(folder.path());
}

// A data folder under a regular file can neither be made nor read: the run plays on in memory.
TEST_F(SaveWhereWritesFail, ADataFolderUnderAFileIsReportedOnceAndNeverWritten) {
    Write(folder / "file", "a file, not a folder");
    const std::string data = folder / "file/data";
    engine::Application::SetPersistentDataPath(data);
    Var::gameSaveData.Load();
    Var::settingsSaveData.Load();
    Var::AdvanceLevel(1);
    Var::AdvanceLevel(1);
    FlipMusic();
    EXPECT_EQ(Var::gameSaveData.levelPack.overallLevel, 2);
    EXPECT_EQ(ErrorsNaming(data + "/SaveData.json"), 1);
    EXPECT_LE(ErrorsNaming(data + "/Settings.json"), 1);
    EXPECT_EQ(Read(folder / "file"), "a file, not a folder");
    engine::Application::SetPersistentDataPath(folder.path());
}

}  // namespace

// Settings that cannot be read (a folder in their place) are read at every scene start: the
// choices made in the run stay, and the error is said once.
TEST_F(SaveWhereWritesFail, UnreadableSettingsKeepTheRunsChoicesAndAreReportedOnce) {
    const std::string settings = folder / "Settings.json";
    fs::create_directory(settings);
    Var::settingsSaveData.Load();
    FlipMusic();
    Var::settingsSaveData.vibrationsEnabled = true;
    Var::settingsSaveData.Save();
    for (int scene = 0; scene < 5; ++scene) Var::settingsSaveData.Load();
    EXPECT_FALSE(Var::settingsSaveData.musicEnabled);
    EXPECT_TRUE(Var::settingsSaveData.vibrationsEnabled);
    EXPECT_EQ(ErrorsNaming(settings), 1);
    EXPECT_NE(Errors().at(0).find("The settings file could not be read"), std::string::npos) << Errors()[0];
    EXPECT_TRUE(fs::is_directory(settings));
}
