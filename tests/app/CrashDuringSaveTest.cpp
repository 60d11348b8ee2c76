// The real program killed with SIGKILL at random moments while it saves: whatever the moment, the
// save it leaves is one the game reads as a valid record, and never older than what the program
// had already reported as saved. The seed of each run is printed; PELMORA_KILL_SEED replays one.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "app/ChildProgram.h"
#include "data/Var.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/TempFolder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
constexpr bool SANITIZED = __has_feature(address_sanitizer);
#else
constexpr bool SANITIZED = false;
#endif

// What the game's own reader makes of the save in a data folder.
struct SavedRecord {
    std::string version;
    int overallLevel = 0;
};

class CrashDuringSave : public ::testing::Test {
protected:
    void SetUp() override {
        const char* replay = std::getenv("PELMORA_KILL_SEED");
        seed = replay ? std::strtoull(replay, nullptr, 10) : std::random_device{}();
        std::cout << "kill seed " << seed << " (PELMORA_KILL_SEED=" << seed << " replays it)" << std::endl;
        random.seed(seed);
        engine::Debug::AddSink(log);
    }
    void TearDown() override {
        engine::Debug::RemoveSink(log);
        engine::Application::SetPersistentDataPath("");
        Var::ResetForTests();
    }

    // The save as the game reads it: nullopt when there is none yet. A file the reader refuses, or
    // from which it drops a value, fails the test.
    std::optional<SavedRecord> ReadSave(const std::string& folder) {
        const std::string path = folder + "/SaveData.json";
        EXPECT_FALSE(fs::exists(path + ".bad")) << "a save was moved aside";
        engine::ReadResult read = engine::File::ReadBounded(path, engine::MAX_INPUT_FILE_BYTES);
        if (read.status == engine::ReadResult::Status::Missing) return std::nullopt;
        EXPECT_EQ(read.status, engine::ReadResult::Status::Ok) << read.error;
        engine::Application::SetPersistentDataPath(folder);
        Var::ResetForTests();
        log->Clear();
        try {
            Var::gameSaveData.ApplyDataString(read.text);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the save is not a valid record (" << e.what() << "):\n" << read.text;
            return std::nullopt;
        }
        EXPECT_TRUE(log->entries.empty()) << "the reader dropped a value: " << log->entries.front().second;
        return SavedRecord{Var::gameSaveData.saveVersion, Var::gameSaveData.levelPack.overallLevel};
    }

    // A moment from 0 to `window`, uniform.
    std::chrono::microseconds Moment(std::chrono::microseconds window) {
        return std::chrono::microseconds(std::uniform_int_distribution<long long>(0, window.count())(random));
    }

    static int TemporariesIn(const std::string& folder) {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            count += entry.path().filename().string().find(".tmp-") != std::string::npos;
        return count;
    }

    unsigned long long seed = 0;
    std::mt19937_64 random;
    std::shared_ptr<engine::CaptureLogSink> log = std::make_shared<engine::CaptureLogSink>();
    TempFolder side;  // the children's standard error, outside the data folder
};

// Every start-up of an older save migrates it and writes it back at once: a kill at any moment
// leaves the old save or the migrated one, with the same level.
TEST_F(CrashDuringSave, AKillDuringTheStartUpMigrationLeavesTheOldOrTheMigratedSave) {
    const int kills = SANITIZED ? 20 : 40;
    TempFolder data;
    int migrated = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1) + ", seed " + std::to_string(seed));
        const int level = 10 + kill;
        ASSERT_TRUE(engine::File::WriteAllText(data / "SaveData.json",
                                               R"({"saveVersion": "0.3", "levelPack": {"overallLevel": )" +
                                                   std::to_string(level) + "}}"));
        apptest::ChildProgram child({"--headless", "--frames", "1000000", "--log-level", "none", "--data-dir",
                                     data.path()},
                                    side / "stderr.txt");
        ASSERT_TRUE(child.started());
        child.ReadFor(Moment(SANITIZED ? 1500ms : 300ms));
        child.Kill();

        auto saved = ReadSave(data.path());
        ASSERT_TRUE(saved) << "the save is gone";
        EXPECT_EQ(saved->overallLevel, level);
        EXPECT_TRUE(saved->version == "0.3" || saved->version == "0.4") << saved->version;
        migrated += saved->version == "0.4";
        // A kill while saving may leave the unfinished copy, which the next start removes.
        EXPECT_LE(TemporariesIn(data.path()), 1);
        if (HasFailure()) break;
    }
    std::cout << kills << " kills, " << migrated << " of them after the migration's save" << std::endl;
}

}  // namespace
