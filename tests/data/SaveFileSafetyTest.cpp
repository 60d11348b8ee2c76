// Crafted save and settings files: a file is replaced only once its bytes are kept, and no file
// makes loading crash, hang or lose progress.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/SaveFixture.h"
#include "support/CraftedInput.h"

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {

// A valid save at the current version. Level 37 is far from the default 0, so it shows at once
// whether progress survived.
const std::string PROGRESS = R"({"saveVersion": "0.4", "levelPack": {"overallLevel": 37}, "currency": [{"currencyType": 0, "amount": 12345}]})";

class SaveFileSafety : public SaveFixture {
protected:
    // The base runs first to prepare the folder and the log. The catalogue must then exist before
    // any test loads or advances a level.
    void SetUp() override {
        SaveFixture::SetUp();
        MakeCatalogue(2);
    }
    std::vector<std::string> Errors() const { return log->Texts(LogLevel::Error); }
};

// Files that hold no usable record: renamed to .bad (no copy) and replaced by a fresh one.
TEST_F(SaveFileSafety, AnInvalidFileIsRenamedAsideAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        std::string error;
    };
    const std::string invalid = "The save file in " + SavePath() + " was invalid!";
    const auto text = [this](std::string t) { return [this, t](const std::string& p) { Write(p, t); }; };
    for (const Case& c : {
             Case{"200,000 nested arrays", text(R"({"a": )" + testsupport::NestedArrays(200000) + R"(, "b": 1})"),
                  invalid},
             Case{"a file past the size bound", [](const std::string& p) {
                      testsupport::MakeSparseFile(p, engine::MAX_INPUT_FILE_BYTES + 1);
                  }, invalid},
             Case{"a version that is a number", text(R"({"saveVersion": 0.4, "levelPack": {"overallLevel": 37}})"),
                  invalid},
             Case{"a version that is an object", text(R"({"saveVersion": {"major": 0}})"), invalid},
         }) {
        SCOPED_TRACE(c.name);
        Var::ResetForTests();
        log->Clear();
        Write(SavePath() + ".bad", "an older bad copy");
        c.make(SavePath());
        const auto size = fs::file_size(SavePath());

        Var::gameSaveData.Load();

        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_EQ(Errors()[0].rfind(c.error, 0), 0u) << Errors()[0];
        EXPECT_NE(Errors()[0].find("kept as " + SavePath() + ".bad"), std::string::npos) << Errors()[0];
        EXPECT_EQ(fs::file_size(SavePath() + ".bad"), size);
        EXPECT_EQ(Var::gameSaveData.levelPack.overallLevel, 0);
        EXPECT_EQ(ReadJson(SavePath())["saveVersion"], "0.4");
    }
}

// A save whose bytes are those the file already holds from this run's last write is skipped; any
// other save, or one after the file was removed or rewritten by someone else, is written.
TEST_F(SaveFileSafety, ASaveIsSkippedOnlyWhenTheFileHoldsTheSameBytesFromTheLastWrite) {
    struct Case {
        const char* name;
        std::function<void()> between;  // after the first save, before the second
        bool written;
    };
    const std::string path = SavePath();
    for (const Case& c : {
             Case{"nothing changed", [] {}, false},
             Case{"the record changed", [] { Var::gameSaveData.levelPack.overallLevel += 1; }, true},
             Case{"the file was removed", [&] { fs::remove(path); }, true},
             Case{"the file was rewritten", [&] { Write(path, PROGRESS); }, true},
             Case{"the file was appended to", [&] { std::ofstream(path, std::ios::app) << ' '; }, true},
         }) {
        SCOPED_TRACE(c.name);
        Var::ResetForTests();
        Var::gameSaveData.levelPack.overallLevel = 5;
        Var::gameSaveData.Save();
        // The file the first save made, held open: a write replaces the file under the save's
        // name and leaves this one as it was.
        const int first = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(first, 0);
        c.between();
        Var::gameSaveData.Save();
        struct stat held {}, now {};
        ASSERT_EQ(::fstat(first, &held), 0);
        ASSERT_EQ(::stat(path.c_str(), &now), 0);
        ::close(first);
        EXPECT_EQ(held.st_ino != now.st_ino, c.written);
        EXPECT_EQ(ReadJson(path)["levelPack"]["overallLevel"], Var::gameSaveData.levelPack.overallLevel);
        EXPECT_TRUE(Errors().empty());
    }
}

// Files that cannot be read at all, or whose bytes cannot be kept aside: left exactly as they are,
// one error naming the path, a fresh record in memory, and no save over them in this run.
TEST_F(SaveFileSafety, AFileThatCannotBeReadOrKeptIsNeverWritten) {
    // No expected message here, because the same checks on the path and on "left untouched" apply
    // to each row.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    for (const Case& c : {
             Case{"a folder", [](const std::string& p) { fs::create_directory(p); }},
             Case{"a dangling link", [](const std::string& p) { fs::create_symlink(p + ".gone", p); }},
             Case{"a link loop", [](const std::string& p) { fs::create_symlink(p, p); }},
             Case{"an invalid file whose .bad is a folder",
                  [this](const std::string& p) {
                      Write(p, "not json");
                      fs::create_directory(p + ".bad");
                  }},
             Case{"ignored values whose .bad is a folder",
                  [this](const std::string& p) {
                      // The old version makes Load want to save at once, and the unusable keyCount
                      // means the bytes must be kept first. The folder at .bad prevents that, so
                      // the save must not happen.
                      Write(p, R"({"saveVersion": "0.3", "keyCount": "many", "levelPack": {"overallLevel": 37}})");
                      fs::create_directory(p + ".bad");
                  }},
         }) {
        SCOPED_TRACE(c.name);
        // A separate folder for each row, because the folders and links made by one row would get
        // in the way of the next. It is removed when the iteration ends.
        TempFolder data;
        engine::Application::SetPersistentDataPath(data.path());
        Var::ResetForTests();
        log->Clear();
        const std::string path = data / "SaveData.json";
        c.make(path);
        const auto before = engine::File::ReadAllText(path);
        // symlink_status looks at the link itself instead of following it, so a link replaced by a
        // regular file is noticed.
        const auto type = fs::symlink_status(path).type();

        Var::gameSaveData.Load();
        // AdvanceLevel saves, which makes this the moment when a file that was refused at load
        // could still be overwritten.
        Var::AdvanceLevel(1);  // a save in the course of play

        const auto errors = Errors();
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find(path), std::string::npos) << errors.back();
        EXPECT_NE(errors.back().find("left untouched"), std::string::npos) << errors.back();
        EXPECT_EQ(fs::symlink_status(path).type(), type);
        EXPECT_EQ(engine::File::ReadAllText(path), before);
        // Writing through the dangling link would create its target, so the target must still be
        // absent.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".gone")));
    }
    // The last row's folder no longer exists, so the path goes back to the fixture's own.
    engine::Application::SetPersistentDataPath(folder.path());
}

// After the error at load, the two advances must stay silent, otherwise each level played would
// log the same failure again.
TEST_F(SaveFileSafety, AFolderInPlaceOfTheFileIsReportedOnceAtLoad) {
    fs::create_directory(SavePath());
    Var::gameSaveData.Load();
    Var::AdvanceLevel(1);
    Var::AdvanceLevel(1);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find(SavePath() + ": it is a folder"), std::string::npos) << Errors()[0];
    EXPECT_EQ(Var::gameSaveData.levelPack.overallLevel, 2);  // the run goes on in memory
}

// The .bad file must hold the original bytes, not the migrated record. Ignoring a value is not an
// error, so the error log stays empty.
TEST_F(SaveFileSafety, AFileWithIgnoredValuesIsKeptBeforeItIsRewritten) {
    // A 0.3 save is migrated and saved at once, which drops the ignored amount.
    const std::string text = R"({"saveVersion": "0.3", "levelPack": {"overallLevel": 37},
        "currency": [{"currencyType": 0, "amount": "12345"}]})";
    Write(SavePath(), text);
    Var::gameSaveData.Load();
    EXPECT_EQ(Read(SavePath() + ".bad"), text);
    EXPECT_EQ(Var::gameSaveData.levelPack.overallLevel, 37);
    EXPECT_EQ(ReadJson(SavePath())["saveVersion"], "0.4");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SaveFileSafety, ASymbolicLinkIsReadAndWrittenThroughToItsTarget) {
    TempFolder elsewhere;
    const std::string target = elsewhere / "progress.json";
    Write(target, PROGRESS);
    fs::create_symlink(target, SavePath());
    Var::gameSaveData.Load();
    EXPECT_EQ(Var::gameSaveData.levelPack.overallLevel, 37);
    Var::AdvanceLevel(1);
    EXPECT_TRUE(fs::is_symlink(SavePath()));
    EXPECT_EQ(ReadJson(target)["levelPack"]["overallLevel"], 38);

    // An invalid target is moved aside beside itself and the link then names a fresh file.
    Var::ResetForTests();
    log->Clear();
    Write(target, "not json");
    Var::gameSaveData.Load();
    EXPECT_TRUE(fs::is_symlink(SavePath()));
    EXPECT_EQ(Read(target + ".bad"), "not json");
    // The one line names the link it was read through and the file the bytes went to.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find(SavePath() + " was invalid!"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find("kept as " + target + ".bad"), std::string::npos) << Errors()[0];
    EXPECT_EQ(ReadJson(target)["saveVersion"], "0.4");
}

TEST_F(SaveFileSafety, LoadingRemovesTheCopiesThatRunsKilledWhileSavingLeftBehind) {
    Write(SavePath(), PROGRESS);
    // The leftovers lack their last closing brace, like a write that was cut short. Their level 3
    // must not replace the 37 of the real file.
    for (const char* name : {".SaveData.json.tmp-Ab12Cd", ".Settings.json.tmp-Ef34Gh"})
        Write(folder / name, R"({"saveVersion": "0.4", "levelPack": {"overallLevel": 3})");
    Var::gameSaveData.Load();
    Var::settingsSaveData.Load();
    EXPECT_FALSE(fs::exists(folder / ".SaveData.json.tmp-Ab12Cd"));
    EXPECT_FALSE(fs::exists(folder / ".Settings.json.tmp-Ef34Gh"));
    EXPECT_EQ(Var::gameSaveData.levelPack.overallLevel, 37);
}

// Guards against a search through all earlier keys for each new one, which would take about 20
// billion comparisons for 200,000 keys. No time is measured, so a slowdown shows only as a long
// run. keyCount comes last to prove that reading goes on to the end.
TEST_F(SaveFileSafety, ManyUnknownKeysLoadQuickly) {
    std::string text = R"({"saveVersion": "0.4", "levelPack": {"overallLevel": 37}, )";
    for (int i = 0; i < 200000; ++i) text += "\"unknown" + std::to_string(i) + "\": 1, ";
    text += R"("keyCount": 2})";
    Write(SavePath(), text);
    Var::gameSaveData.Load();
    EXPECT_EQ(Var::gameSaveData.levelPack.overallLevel, 37);
    EXPECT_EQ(Var::gameSaveData.keyCount, 2);
}

// Unreadable is treated differently from invalid: the preferences stay and the folder is left
// alone, whereas invalid contents reset both.
TEST_F(SaveFileSafety, SettingsThatCannotBeReadKeepThePreferences) {
    engine::PlayerPrefs::SetInt("kept", 1);
    fs::create_directory(SettingsPath());
    Var::settingsSaveData.Load();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("kept", 0), 1);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find(SettingsPath()), std::string::npos);
    EXPECT_TRUE(fs::is_directory(SettingsPath()));
}

// The test calls no Save, so the copy must already exist once Load returns.
TEST_F(SaveFileSafety, SettingsWithIgnoredValuesAreKeptBeforeTheyAreRewritten) {
    const std::string text = R"({"audioEnabled": "no", "vibrationsEnabled": false})";
    Write(SettingsPath(), text);
    Var::settingsSaveData.Load();
    EXPECT_FALSE(Var::settingsSaveData.vibrationsEnabled);
    EXPECT_EQ(Read(SettingsPath() + ".bad"), text);
}

}  // namespace

namespace {
// Covers both the speed of building the dictionary and its rule for duplicates: a repeated key
// keeps its first position and takes the last value.
TEST_F(SaveFileSafety, ManyBarFixturesLoadQuicklyAndARepeatedNameKeepsItsLastValue) {
    std::string keys, values;
    for (int i = 0; i < 100000; ++i) {
        keys += "\"fixture" + std::to_string(i) + "\", ";
        values += "{\"level\": " + std::to_string(i % 7) + "}, ";
    }
    // Both lists end in a comma, so the extra entry completes them: 100,001 pairs, of which the
    // last repeats fixture3.
    Write(SavePath(), R"({"saveVersion": "0.4", "savedUpgradableDictionary": {"m_keys": [)" + keys +
                          R"("fixture3"], "m_values": [)" + values + R"({"level": 9}]}})");
    Var::gameSaveData.Load();
    const auto& fixtures = Var::gameSaveData.savedUpgradableDictionary;
    // The repeat adds no entry. fixture3 stays at index 3, but its level changes from 3 % 7 = 3 to
    // 9.
    EXPECT_EQ(fixtures.Count(), 100000);
    EXPECT_EQ(fixtures.Keys()[3], "fixture3");
    EXPECT_EQ(fixtures.Find("fixture3")->level, 9);
    // The last name before the repeat still has its own value, 99999 % 7 = 4, so the duplicate did
    // not shift the pairs.
    EXPECT_EQ(fixtures.Find("fixture99999")->level, 99999 % 7);
}
}  // namespace
