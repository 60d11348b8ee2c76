// The real program killed with SIGKILL at random moments while it saves: whatever the moment, the
// save it leaves is one the game reads as a valid record, and never older than what the program
// had already reported as saved. The seed of each run is printed; PELMORA_KILL_SEED replays one.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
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

    std::string ChildErrors() const {
        std::ifstream in(side / "stderr.txt");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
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

// The scripted player saves at every visit's end, every bar collection and upgrade and every prize.
// Most kills land in the first 0.3 s of a run (start-up, the bar screen's saves); every twentieth
// run is let through its first visit and killed somewhere in the next one, so that the level
// advances over the test and kills meet the saves of a visit's end too. After each kill the save
// must be valid and at least as far as every visit the program had reported. (A visit takes about
// a second in the debug build, so letting every run reach one would take minutes.)
TEST_F(CrashDuringSave, KillsAtRandomMomentsOfAutoplayNeverLoseAReportedVisit) {
    const int kills = SANITIZED ? 40 : 200;
    const auto shortWindow = SANITIZED ? 1000ms : 300ms;
    const auto visitWindow = SANITIZED ? 6000ms : 1500ms;
    const auto firstVisitLimit = SANITIZED ? 120s : 30s;
    const std::regex visitLine(R"(visit ([0-9]+): level ([0-9]+), grade ([A-Za-z]+), stars [0-3], .*)");
    TempFolder data;
    int least = 0;  // the level the save must hold at least: nothing saved is ever lost
    int visits = 0, stuck = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1) + ", seed " + std::to_string(seed));
        auto before = ReadSave(data.path());
        const int startLevel = before ? before->overallLevel : 0;
        apptest::ChildProgram child({"--headless", "--autoplay", "100000", "--seed", std::to_string(random() % 100000),
                                     "--data-dir", data.path()},
                                    side / "stderr.txt");
        ASSERT_TRUE(child.started());
        bool running = true;
        if (kill % 20 == 19) {
            const auto limit = std::chrono::steady_clock::now() + firstVisitLimit;
            while (running && child.lines().empty() && std::chrono::steady_clock::now() < limit)
                running = child.ReadFor(20ms);
            EXPECT_TRUE(!running || !child.lines().empty()) << "no visit ended in " << firstVisitLimit.count() << " s";
            if (running) running = child.ReadFor(Moment(visitWindow));
        } else {
            running = child.ReadFor(Moment(shortWindow));
        }
        child.Kill();
        if (!running) {
            // The scripted player gave up on a soft lock of the game (exit 3): not a save's fault,
            // but worth seeing. Any other end is.
            const std::string errors = ChildErrors();
            ASSERT_NE(errors.find("pelmora: autoplay stuck:"), std::string::npos) << "the program ended before it was killed\n" << errors;
            std::cout << "kill " << kill + 1 << " found the program ended: " << errors;
            ++stuck;
        }

        int expectedLevel = startLevel + 1;
        for (const std::string& line : child.lines()) {
            if (line.starts_with("pelmora: ran ")) continue;  // the end line of a run that ended stuck
            std::smatch m;
            ASSERT_TRUE(std::regex_match(line, m, visitLine)) << line;
            const int level = std::stoi(m[2]);
            // Each run goes on from the save it found: its first customer is the next level.
            EXPECT_EQ(level, expectedLevel) << line;
            const bool served = m[3] != "failed";
            expectedLevel = served ? level + 1 : level;
            least = std::max(least, served ? level : level - 1);
            ++visits;
        }
        auto saved = ReadSave(data.path());
        ASSERT_TRUE(saved || (least == 0 && !before)) << "the save is gone";
        if (saved) {
            EXPECT_GE(saved->overallLevel, least) << "a reported visit was lost";
            EXPECT_GE(saved->overallLevel, startLevel) << "the save went back";
            EXPECT_EQ(saved->version, Var::SAVE_VERSION);
        }
        EXPECT_LE(TemporariesIn(data.path()), 2);
        if (HasFailure()) {
            std::cout << "the killed program's standard error:\n" << ChildErrors() << std::endl;
            break;
        }
    }
    // A run to its end after all of it starts from the save and leaves nothing half-written.
    auto saved = ReadSave(data.path());
    ASSERT_TRUE(saved);
    apptest::ChildProgram last({"--headless", "--autoplay", "1", "--data-dir", data.path()}, side / "stderr.txt");
    const int status = last.Wait();
    EXPECT_TRUE(status == 0 || (status == 3 && ChildErrors().find("pelmora: autoplay stuck:") != std::string::npos))
        << ChildErrors();
    if (!last.lines().empty()) {
        EXPECT_EQ(last.lines().front().rfind("visit 1: level " + std::to_string(saved->overallLevel + 1) + ",", 0), 0u)
            << last.lines().front();
    }
    EXPECT_EQ(TemporariesIn(data.path()), 0);
    std::cout << kills << " kills, " << visits << " visits reported before them, " << stuck
              << " runs ended stuck before their kill; the save reached level " << saved->overallLevel << std::endl;
}

}  // namespace
