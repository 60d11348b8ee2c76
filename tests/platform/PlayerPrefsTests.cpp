/*
 * Checks that stored preferences reach a JSON file in the data folder, keep their types and
 * survive a damaged file. The fixture points the static data path at a temporary folder, and
 * Reload drops the values held in memory, so a read after it has to come from disk. Because path
 * and values are shared by the whole process, both are put back after each test.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

using namespace engine;

namespace {
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        before = Application::persistentDataPath();
        Application::SetPersistentDataPath(folder.path());
        PlayerPrefs::Reload();
    }
    // Drops this test's values as well as its path, so the next access reads from the restored
    // folder.
    void TearDown() override {
        PlayerPrefs::Reload();
        Application::SetPersistentDataPath(before);
    }
    std::string File() const { return folder / "PlayerPrefs.json"; }
    TempFolder folder;
    std::string before;
};
}  // namespace

TEST_F(PlayerPrefsTest, ValuesSurviveReload) {
    PlayerPrefs::SetInt("coins", 12);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetString("name", "Mia");
    // Nothing was saved explicitly, so each setter must have written the file itself.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Mia");
    EXPECT_TRUE(PlayerPrefs::HasKey("coins"));
    EXPECT_FALSE(PlayerPrefs::HasKey("gems"));
    EXPECT_EQ(PlayerPrefs::GetInt("gems", 3), 3);
}

TEST_F(PlayerPrefsTest, TypesAreKeptApart) {
    PlayerPrefs::SetFloat("f", 2.0f);
    PlayerPrefs::SetInt("i", 2);
    // Going through the file matters here: 2.0 must come back as a float and 2 as an int.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("i", "none"), "none");
    PlayerPrefs::SetString("i", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllPersist) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, BrokenFileIsWarnedAboutAndTreatedAsEmpty) {
    auto capture = std::make_shared<CaptureLogSink>();
    Debug::AddSink(capture);
    ASSERT_TRUE(File::WriteAllText(File(), "{not json"));
    // The file was written after SetUp's Reload and is still seen, so loading waits for the first
    // access.
    EXPECT_EQ(PlayerPrefs::GetInt("a", 5), 5);
    EXPECT_EQ(capture->Texts(LogLevel::Warning).size(), 1u);
    PlayerPrefs::SetInt("a", 1);  // and the next change writes a good file
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);

    ASSERT_TRUE(File::WriteAllText(File(), R"({"ok": 3, "list": [1], "huge": 99999999999})"));
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("ok"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("list"));
    // 99999999999 is above the int limit of 2147483647, so the default comes back instead of a
    // cut-off number.
    EXPECT_EQ(PlayerPrefs::GetInt("huge", -2), -2);
    Debug::RemoveSink(capture);
}

TEST_F(PlayerPrefsTest, ReloadFollowsTheDataFolder) {
    PlayerPrefs::SetInt("here", 1);
    TempFolder other;
    Application::SetPersistentDataPath(other.path());
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("here"));
}
