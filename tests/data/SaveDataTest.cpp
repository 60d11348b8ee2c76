/*
 * Checks the progress record and the settings record through their files: loading, version
 * migration, layout, recovery from bad files and write timing, plus the level, rate-us, money and
 * offset rules that work on the progress record. The fixture-based cases share one global record,
 * so they follow a fixed order: set up the catalogue, write a file, call Load, then compare
 * memory, disk and log. Where several inputs run in one body, the shared state is reset or set
 * again at the top of the loop. Resetting memory between Save and Load is what makes a round trip
 * prove that the values came from disk. The plain TEST cases work on local objects and touch no
 * file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <limits>
#include <string>
#include <vector>

#include "data/Vegetable.h"
#include "data/SaveFixture.h"

#include "foundation/Audio.h"
#include "foundation/Vibration.h"

using engine::Json;
using engine::LogLevel;
using GameSaveData = Var::GameSaveData;

namespace {

// Builds the expected result of a recovery: a default-constructed record with the version set by
// hand to "0.4", the one Load writes for a new file. It is compared with both the file and the
// record in memory.
Json FreshDefaults() {
    GameSaveData fresh;
    fresh.saveVersion = "0.4";
    return engine::ToJson(fresh);
}

}  // namespace

// ------------------------------------------------------------------------------- versions

TEST(SaveVersion, ComparesPartByPart) {
    struct Case {
        std::string version, than;
        bool smaller;
    };
    // Parts compare as numbers, from the left. "0.10" is not smaller than "0.4" because 10 > 4,
    // although a text comparison would say otherwise. In "0.0.9" against "0.1" the second part
    // decides, 0 < 1, and the 9 no longer matters. An empty version counts as older than "0.1", an
    // extra part as in "0.4.1" does not make a version smaller than "0.4", and spaces around a
    // part are accepted.
    for (const Case& c : {Case{"", "0.1", true}, Case{"0", "0.1", true}, Case{"0.0.9", "0.1", true},
                          Case{"0.1", "0.1", false}, Case{"0.3", "0.4", true}, Case{"0.3.9", "0.4", true},
                          Case{"0.4", "0.4", false}, Case{"0.4.1", "0.4", false}, Case{"1", "0.4", false},
                          Case{"0.10", "0.4", false}, Case{"-1", "0.1", true}, Case{" 0 . 2 ", "0.4", true}}) {
        bool smaller = GameSaveData::IsVersionSmaller(GameSaveData::ParseSaveVersion(c.version),
                                                      GameSaveData::ParseSaveVersion(c.than));
        EXPECT_EQ(smaller, c.smaller) << c.version << " < " << c.than;
    }
}

TEST(SaveVersion, PartsThatAreNotNumbersFail) {
    // An empty part fails wherever it stands, as in "0..4", "1." and ".4", even though a wholly
    // empty version is accepted above. The last entry is made of digits but does not fit a 32-bit
    // int, so overflow has to be reported as the same parse error.
    for (const char* bad : {"a", "0.a", "0..4", "1.", ".4", "0.4b", "99999999999"}) {
        try {
            GameSaveData::ParseSaveVersion(bad);
            ADD_FAILURE() << bad << " parsed";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Invalid Save Version, cannot parse") << bad;
        }
    }
}

// ------------------------------------------------------------------------------- first start and migrations

class SaveData : public SaveFixture {};

TEST_F(SaveData, FirstStartWritesAFreshFileAtTheCurrentVersion) {
    // The catalogue has to exist before Load, because a new record takes its tutorial state from
    // it. With 2 tutorials it starts at level 0 and unfinished; with 0 tutorials it starts at -1
    // and finished.
    MakeCatalogue(2);
    ASSERT_FALSE(engine::File::Exists(SavePath()));
    Var::gameSaveData.Load();

    Json file = ReadJson(SavePath());
    EXPECT_EQ(file["saveVersion"], "0.4");
    EXPECT_EQ(file["barTutorial"], true);
    EXPECT_EQ(file["currency"], Json::parse(R"([{"currencyType": 0, "amount": 0}])"));
    EXPECT_EQ(file["levelPack"]["tutorialLevel"], 0);
    EXPECT_EQ(file["levelPack"]["allTutorialsFinished"], false);
    EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
}

// Runs Load on files of several versions and checks the migrated record. The bar flags come from
// the day that overallLevel falls on: in the usual rhythm level 1 gives tutorial on and no first
// upgrade, level 2 gives both on, and level 7 turns the tutorial off. A stored first upgrade
// survives even at level 0.
TEST_F(SaveData, MigratesOlderFiles) {
    struct Case {
        const char* name;
        std::string file;
        int tutorials;
        // Customers per day, in order; the day is worked out from this and overallLevel. Level 2
        // keeps the bar tutorial on in the usual rhythm but turns it off with {1, 1}, where the
        // days are shorter. An empty list gives no day to work out, and the tutorial flag then
        // stays as it was.
        std::vector<int> rhythm;
        int overallLevel, tutorialLevel;
        bool allTutorialsFinished, barTutorial, barFirstUpgradeMade;
    };
    const std::vector<int> usual{1, 2, 3, 4, 3, 4};
    for (const Case& c : {
             // 17 customers per cycle; level 7 is on day 3, past the bar's first days.
             Case{"0.3 on day 3", R"({"saveVersion": "0.3", "levelPack": {"overallLevel": 7, "tutorialLevel": 3,
                  "allTutorialsFinished": true}})", 2, usual, 7, 3, true, false, true},
             Case{"0.3 on day 1", R"({"saveVersion": "0.3", "levelPack": {"overallLevel": 2}})", 2, usual, 2, 0, false,
                  true, true},
             Case{"0.3 on day 0", R"({"saveVersion": "0.3", "levelPack": {"overallLevel": 1}})", 2, usual, 1, 0, false,
                  true, false},
             Case{"0.3 with the first upgrade made", R"({"saveVersion": "0.3", "barFirstUpgradeMade": true})", 2, usual,
                  0, 0, false, true, true},
             Case{"a shorter rhythm moves the day", R"({"saveVersion": "0.3", "levelPack": {"overallLevel": 2}})", 2,
                  {1, 1}, 2, 0, false, false, true},
             // Version 0 is older than 0.1: the counters start again.
             Case{"no version", R"({"levelPack": {"overallLevel": 9, "tutorialLevel": 4, "basicLevel": 5}})", 2, usual,
                  0, 0, false, true, false},
             Case{"no version, no tutorials", R"({"levelPack": {"overallLevel": 9}})", 0, usual, 0, -1, true, true,
                  false},
             Case{"an empty rhythm keeps the tutorial flag", R"({"saveVersion": "0.3", "levelPack": {"overallLevel": 7}})",
                  2, {}, 7, 0, false, true, true},
             Case{"newer than current", R"({"saveVersion": "0.4.1", "barTutorial": false, "levelPack":
                  {"overallLevel": 1}})", 2, usual, 1, 0, false, false, false},
         }) {
        SCOPED_TRACE(c.name);
        // The record and the game's other shared state outlive a loop pass, so they are reset
        // first. Catalogue, rhythm and file come after the resets and before Load, since the
        // migration depends on them.
        Var::ResetForTests();
        The::ResetForTests();
        MakeCatalogue(c.tutorials);
        ZarnokInitializer::dayCustomerRhythm = c.rhythm;
        Write(SavePath(), c.file);

        Var::gameSaveData.Load();

        const Var::LevelPack& pack = Var::gameSaveData.levelPack;
        EXPECT_EQ(pack.overallLevel, c.overallLevel);
        EXPECT_EQ(pack.tutorialLevel, c.tutorialLevel);
        EXPECT_EQ(pack.allTutorialsFinished, c.allTutorialsFinished);
        EXPECT_EQ(Var::gameSaveData.barTutorial, c.barTutorial);
        EXPECT_EQ(Var::gameSaveData.barFirstUpgradeMade, c.barFirstUpgradeMade);
        // The version on disk ends at "0.4" whichever way the file came in, so a file from 0.4.1
        // is written back with the lower number.
        EXPECT_EQ(ReadJson(SavePath())["saveVersion"], "0.4");
        // Only a later version loses fields in the rewrite; its bytes are kept first.
        const bool newer = std::string(c.name) == "newer than current";
        // A missing file reads as nullopt, so one comparison covers both outcomes: the exact old
        // bytes for the newer file, and no copy for an ordinary migration.
        EXPECT_EQ(engine::File::ReadAllText(SavePath() + ".bad"), newer ? std::optional(c.file) : std::nullopt);
        // A copy left here would be found by the next pass and taken for its own.
        engine::File::Delete(SavePath() + ".bad");
    }
}

// The input is compact JSON while Save pretty-prints, so even a rewrite with the same values would
// change the bytes and be caught by the text comparison.
TEST_F(SaveData, CurrentVersionIsNotRewritten) {
    MakeCatalogue(2);
    const std::string text = R"({"saveVersion": "0.4", "levelPack": {"overallLevel": 1}, "barTutorial": true})";
    Write(SavePath(), text);
    Var::gameSaveData.Load();
    EXPECT_EQ(Read(SavePath()), text);
    EXPECT_TRUE(Var::gameSaveData.barTutorial);
}

// ------------------------------------------------------------------------------- file layout

TEST_F(SaveData, WritesTheLayoutAndReadsItBackEqual) {
    MakeCatalogue(2);
    GameSaveData& s = Var::gameSaveData;
    // A field that still had its default would compare equal even if it were never written. Values
    // away from the defaults make a lost field show: keyCount becomes 4 where a new record has 0,
    // and speedUpgradeLevel 2 where it has 1.
    s.levelPack = {12, 14, 3, true, 9, 2, {"a", "b"}, 4, 5};
    s.currentSkinName = "Other";
    s.showedRateUs = true;
    s.barTutorial = false;
    s.barFirstUpgradeMade = true;
    s.currency = {Var::Currency(Var::CurrencyType::Dollars, 1234.5)};
    s.unlockedJuiceGlasses = {{"Tall", UnlockableType::Glass, false, true}};
    s.unlockedSkinsAll = {{"Chrome", UnlockableType::Blender, false, false}, {"Lemon", UnlockableType::Blendable, true, false}};
    s.unlockedSkinsForInventory = {{"Straw1", UnlockableType::DecorStraw, false, true}};
    s.unlockedBlendables = {"Apple"};
    s.skippedProgressionRewards = {{"Claw", UnlockableType::Hand, true, false}};
    s.blendableOffsets = {{"Apple", 40}};
    s.savedUpgradableDictionary["Stool"] = {3, 638'000'000'000'000'123};
    // 9007199254740993 is 2^53 + 1, the first positive whole number a double cannot hold. Passing
    // through a double anywhere on the way would turn it into ...992. "Stool" is added before
    // "Lamp", so an alphabetical container would show up in the key order checked below.
    s.savedUpgradableDictionary["Lamp"] = {1, 9'007'199'254'740'993};
    s.unlockingSkinProgress = 60;
    s.unlockingSkinName = "Chrome";
    s.unlockingSkinType = UnlockableType::Blender;
    s.blenderSkinName = "Chrome";
    s.handSkinName = "";
    s.speedUpgradeLevel = 2;
    s.flipRewardUpgradeLevel = 3;
    s.keyCount = 4;
    s.previousRandomOfferLevel = 7;
    s.lastUpgradeAdWatched = 638'123'456'789'012'345;
    s.lastLevelBlendableUnlocked = 5;
    s.lastUnlockedBlendableName = "Kiwi";
    s.Save();
    // The snapshot has to be taken before the record is reset, as it is the reference for the
    // reloaded one.
    const Json written = engine::ToJson(Var::gameSaveData);

    const std::string text = Read(SavePath()).value();
    EXPECT_NE(text.find("\n    \"levelPack\": {"), std::string::npos) << "pretty-printed with 4 spaces";
    EXPECT_NE(text.find("638123456789012345"), std::string::npos) << "ticks written exactly";
    Json file = Json::parse(text);
    std::vector<std::string> keys;
    for (auto it = file.begin(); it != file.end(); ++it) keys.push_back(it.key());
    // Compares order as well as names, so a renamed, missing, extra or moved top-level key fails
    // here. A new field of the record has to be added at its place in this list.
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "saveVersion", "levelPack", "currentSkinName", "showedRateUs", "barTutorial",
                        "barFirstUpgradeMade", "currency", "unlockedJuiceGlasses", "unlockedSkinsAll",
                        "unlockedSkinsForInventory", "unlockedBlendables", "skippedProgressionRewards",
                        "blendableOffsets", "savedUpgradableDictionary", "unlockingSkinProgress", "unlockingSkinName",
                        "unlockingSkinType", "blenderSkinName", "handSkinName", "speedUpgradeLevel",
                        "flipRewardUpgradeLevel", "keyCount", "previousRandomOfferLevel", "lastUpgradeAdWatched",
                        "lastLevelBlendableUnlocked", "lastUnlockedBlendableName"}));
    // The dictionary is stored as two parallel arrays: m_values[i] belongs to m_keys[i], in
    // insertion order. Lamp is second in both.
    EXPECT_EQ(file["savedUpgradableDictionary"], Json::parse(R"({"m_keys": ["Stool", "Lamp"], "m_values": [
        {"level": 3, "lastCollected": 638000000000000123}, {"level": 1, "lastCollected": 9007199254740993}]})"));
    // Enum values are stored as their numbers, here Blender as 2 and below Blendable as 3.
    // Reordering the enum would change the meaning of existing save files.
    EXPECT_EQ(file["unlockingSkinType"], 2);
    EXPECT_EQ(file["handSkinName"], "");
    EXPECT_EQ(file["unlockedSkinsAll"][1], Json::parse(R"({"name": "Lemon", "skinType": 3, "isSkipped": true,
        "isCollected": false})"));

    // Without this reset the old values would still be in memory and the comparison would pass
    // even if Load read nothing.
    Var::ResetForTests();
    Var::gameSaveData.Load();
    EXPECT_EQ(engine::ToJson(Var::gameSaveData), written);
    EXPECT_EQ(Var::gameSaveData.savedUpgradableDictionary.Keys(), (std::vector<std::string>{"Stool", "Lamp"}));
    EXPECT_EQ(Var::gameSaveData.savedUpgradableDictionary.Find("Lamp")->lastCollected, 9'007'199'254'740'993);
}

TEST_F(SaveData, DefaultsFirstPresentKeysOverwriteUnknownKeysIgnored) {
    MakeCatalogue(2);
    // The nested object is partial too: it names basicLevel alone. The unknown key must not count
    // as damage, so no error is logged for it.
    Write(SavePath(), R"({"saveVersion": "0.4", "keyCount": 3, "somethingNew": [1, 2], "levelPack": {"basicLevel": 2}})");
    Var::gameSaveData.Load();
    EXPECT_EQ(Var::gameSaveData.keyCount, 3);
    EXPECT_EQ(Var::gameSaveData.levelPack.basicLevel, 2);
    EXPECT_EQ(Var::gameSaveData.currentSkinName, "DefaultSkin");
    EXPECT_EQ(Var::gameSaveData.speedUpgradeLevel, 1);
    ASSERT_EQ(Var::gameSaveData.currency.size(), 1u);
    EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
}

TEST_F(SaveData, AWrongTypedValueKeepsItsDefaultAndTheRestOfTheProgress) {
    MakeCatalogue(2);
    // One unusable value costs that field alone: "many" is no number, so keyCount stays 0, while
    // overallLevel 30 from the same file is kept. The event is logged as a single warning that
    // names the key.
    const std::string text = R"({"saveVersion": "0.4", "keyCount": "many", "levelPack": {"overallLevel": 30}})";
    Write(SavePath(), text);
    Var::gameSaveData.Load();
    EXPECT_EQ(Var::gameSaveData.keyCount, 0);
    EXPECT_EQ(Var::gameSaveData.levelPack.overallLevel, 30);
    // The next save drops the ignored value, so the file as it was is kept first.
    EXPECT_EQ(Read(SavePath() + ".bad"), text);
    ASSERT_EQ(log->Texts(LogLevel::Warning).size(), 1u);
    EXPECT_NE(log->Texts(LogLevel::Warning)[0].find("keyCount"), std::string::npos);
}

TEST_F(SaveData, BarFixturesLoadOnlyFromArraysOfEqualLength) {
    MakeCatalogue(2);
    struct Case {
        std::string dictionary;
        std::vector<std::string> keys;
    };
    // Keys and values pair up by index, so arrays of unequal length cannot be matched. With three
    // keys and two values the result is an empty dictionary, not the first two pairs, and a
    // missing array is treated the same way. The last case also shows that file order is kept, "b"
    // before "a".
    for (const Case& c : {Case{R"({"m_keys": ["a", "b", "c"], "m_values": [{"level": 1}, {"level": 2}]})", {}},
                          Case{R"({"m_keys": ["a", "b"]})", {}},
                          Case{R"({"m_values": [{"level": 1}]})", {}},
                          Case{R"({"m_keys": [], "m_values": []})", {}},
                          Case{R"({"m_keys": ["b", "a"], "m_values": [{"level": 2}, {"level": 1, "lastCollected": 7}]})",
                               {"b", "a"}}}) {
        Var::ResetForTests();
        Write(SavePath(), R"({"saveVersion": "0.4", "savedUpgradableDictionary": )" + c.dictionary + "}");
        Var::gameSaveData.Load();
        EXPECT_EQ(Var::gameSaveData.savedUpgradableDictionary.Keys(), c.keys) << c.dictionary;
    }
    // These checks read what the last pass of the loop loaded, so the valid "b", "a" case has to
    // remain the final one; Find would have no such entries to return after the others.
    EXPECT_EQ(Var::gameSaveData.savedUpgradableDictionary.Find("a")->lastCollected, 7);
    EXPECT_EQ(Var::gameSaveData.savedUpgradableDictionary.Find("b")->level, 2);
}

// ------------------------------------------------------------------------------- bad files

TEST_F(SaveData, AnInvalidFileIsKeptAsBadAndReplacedByAFreshOne) {
    MakeCatalogue(2);
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    const std::string invalid = "The save file in " + SavePath() + " was invalid!";
    // "null" and "[1, 2]" are valid JSON but not objects, so they are rejected like broken text.
    // The bad version differs: its JSON is sound, yet the whole file is given up, and its keyCount
    // 5 must not reach the fresh record.
    for (const Case& c : {Case{"not JSON", "this is not json", invalid}, Case{"empty", "", invalid},
                          Case{"null", "null", invalid}, Case{"an array", "[1, 2]", invalid},
                          Case{"truncated", R"({"saveVersion": "0.4", "levelPack": {"overallLe)", invalid},
                          Case{"bad version", R"({"saveVersion": "0.x", "keyCount": 5})",
                               "Invalid Save Version, cannot parse"}}) {
        SCOPED_TRACE(c.name);
        Var::ResetForTests();
        // The log adds up over the passes, and the count of one error below is meant per file.
        log->Clear();
        // An existing copy must be replaced by the newest bad file; a rename or copy that refuses
        // to overwrite would leave this text behind.
        Write(SavePath() + ".bad", "an older bad copy");
        Write(SavePath(), c.text);

        Var::gameSaveData.Load();

        // One line: the file, the reason and where its bytes went.
        const auto errors = log->Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 can match at the start alone, so this is a prefix test.
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(SavePath()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("kept as " + SavePath() + ".bad"), std::string::npos) << errors[0];
        EXPECT_EQ(Read(SavePath() + ".bad"), c.text);
        EXPECT_EQ(ReadJson(SavePath()), FreshDefaults());
        EXPECT_EQ(engine::ToJson(Var::gameSaveData), FreshDefaults());
    }
}

TEST_F(SaveData, AFailedWriteIsLoggedAndTheRecordStaysInMemory) {
    MakeCatalogue(2);
    std::filesystem::create_directory(SavePath());  // a folder where the file should be
    // The failure must neither throw out of Save nor roll back the record: 9 stays in memory, so a
    // later save can still write it.
    Var::gameSaveData.keyCount = 9;
    Var::gameSaveData.Save();
    ASSERT_EQ(log->Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log->Texts(LogLevel::Error)[0].find(SavePath()), std::string::npos);
    EXPECT_EQ(Var::gameSaveData.keyCount, 9);
}

namespace {
// Saves the progress record with each of `keyCounts` in one Update, noting what the file held
// after each save.
class SavesInOneFrame : public engine::Component {
public:
    // Used up by one Update, so further frames save nothing until it is filled again.
    std::vector<int> keyCounts;
    // Optional. Left empty, nothing looks at the file during the frame, and a held write stays
    // held.
    std::function<std::optional<std::string>()> readFile;
    std::vector<std::optional<std::string>> seen;
    std::optional<int> unsavedAfter;  // set after the saves, without saving
    void Update() override {
        for (int count : keyCounts) {
            Var::gameSaveData.keyCount = count;
            Var::gameSaveData.Save();
            if (readFile) seen.push_back(readFile());
        }
        keyCounts.clear();
        // Changes the live record after the last Save, which separates what was saved from what
        // the frame ends with.
        if (unsavedAfter) Var::gameSaveData.keyCount = *unsavedAfter;
        unsavedAfter.reset();
    }
};
}  // namespace

TEST_F(SaveData, SavesOfOneFrameAreWrittenOnceAtItsEndOrBeforeTheFileIsRead) {
    MakeCatalogue(2);
    auto* saver = Make("Saver")->AddComponent<SavesInOneFrame>();
    // Reads through the fixture, which goes by way of the engine's file calls; the second half
    // swaps in a plain std::ifstream that the engine does not notice.
    saver->readFile = [&] { return Read(SavePath()); };
    saver->keyCounts = {4, 5};
    Tick();
    // Each read in the frame found the save it followed: a read runs the held write first.
    ASSERT_EQ(saver->seen.size(), 2u);
    ASSERT_TRUE(saver->seen[0] && saver->seen[1]);
    EXPECT_EQ(ReadJson(SavePath())["keyCount"], 5);
    // The texts differ because the first read saw keyCount 4 and the second saw 5. Had the write
    // waited for the frame's end, both would show the same older content.
    EXPECT_NE(saver->seen[0], saver->seen[1]);

    // Without a file call between them, two saves are one write of the last record at the frame's
    // end: looked at from outside the program, the file still held the frame's first record.
    saver->readFile = [&]() -> std::optional<std::string> {
        std::ifstream in(SavePath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The results of the first frame are still in the list and would break the count of two below.
    saver->seen.clear();
    saver->keyCounts = {6, 7};
    Tick();
    ASSERT_EQ(saver->seen.size(), 2u);
    EXPECT_EQ(saver->seen[0], saver->seen[1]);
    // While 6 and 7 were being saved, the disk still held 5 from the frame before. The 7 appears
    // once the tick is over, and 6 is never seen on disk.
    EXPECT_EQ(engine::TryParseOrdered(saver->seen[1].value_or("")).value_or(nullptr)["keyCount"], 5);
    EXPECT_EQ(ReadJson(SavePath())["keyCount"], 7);
    // Outside a frame a save is written at once.
    Var::gameSaveData.keyCount = 8;
    Var::gameSaveData.Save();
    EXPECT_EQ(ReadJson(SavePath())["keyCount"], 8);
}

// Save takes the content at the time of the call, even though the write comes later. The record is
// saved at 4 and then set to 6: the file gets 4, memory keeps 6. No readFile is set, so no read
// forces the write out before the change.
TEST_F(SaveData, AHeldSaveWritesTheRecordAsItWasSavedNotAsTheFrameLeftIt) {
    MakeCatalogue(2);
    auto* saver = Make("Saver")->AddComponent<SavesInOneFrame>();
    saver->keyCounts = {4};
    saver->unsavedAfter = 6;
    Tick();
    EXPECT_EQ(ReadJson(SavePath())["keyCount"], 4);
    EXPECT_EQ(Var::gameSaveData.keyCount, 6);
}

// ------------------------------------------------------------------------------- level advance, rate-us

TEST_F(SaveData, LevelAdvanceCountsTutorialsThenBasicLevels) {
    MakeCatalogue(2);
    Var::gameSaveData.levelPack.lostInARow = 3;
    // With two tutorials, the first two calls raise tutorialLevel to 1 and then 2, and reaching 2
    // sets the finished flag. The third call leaves it at 2 and raises basicLevel to 1 instead,
    // while overallLevel counts all three. Advancing also clears the losing streak set above.
    Var::AdvanceLevel(1);
    EXPECT_EQ(Var::gameSaveData.levelPack.tutorialLevel, 1);
    EXPECT_FALSE(Var::gameSaveData.levelPack.allTutorialsFinished);
    EXPECT_EQ(Var::gameSaveData.levelPack.lostInARow, 0);
    Var::AdvanceLevel(2);
    EXPECT_TRUE(Var::gameSaveData.levelPack.allTutorialsFinished);
    Var::AdvanceLevel();
    const Var::LevelPack& pack = Var::gameSaveData.levelPack;
    EXPECT_EQ(pack.overallLevel, 3);
    EXPECT_EQ(pack.overallStage, 3);
    EXPECT_EQ(pack.tutorialLevel, 2);
    EXPECT_EQ(pack.basicLevel, 1);
    // Nothing here calls Save, so finding 3 in the file shows that advancing a level stores the
    // record itself.
    EXPECT_EQ(ReadJson(SavePath())["levelPack"]["overallLevel"], 3);
}

TEST_F(SaveData, WithoutTutorialLevelsEveryAdvanceIsABasicLevel) {
    MakeCatalogue(0);
    Var::gameSaveData.Load();  // first start: the migration marks the tutorials done
    EXPECT_EQ(Var::gameSaveData.levelPack.tutorialLevel, -1);
    Var::AdvanceLevel();
    Var::AdvanceLevel();
    EXPECT_EQ(Var::gameSaveData.levelPack.basicLevel, 2);
    // The -1 marks a game without tutorials and must not be counted up by the advances.
    EXPECT_EQ(Var::gameSaveData.levelPack.tutorialLevel, -1);
}

// Adding to an int at its maximum is undefined behaviour in C++, so the counters have to stop
// there. The stage starts one below the top to show that it can still reach the limit but not pass
// it.
TEST_F(SaveData, LevelAdvanceHoldsCountersAtTheTopOfTheRange) {
    MakeCatalogue(0);
    Var::LevelPack& pack = Var::gameSaveData.levelPack;
    // Load is not called here, so its migration has not set the flag. Setting it by hand sends the
    // advance to basicLevel.
    pack.allTutorialsFinished = true;
    pack.overallLevel = std::numeric_limits<int>::max();
    pack.overallStage = std::numeric_limits<int>::max() - 1;
    pack.basicLevel = std::numeric_limits<int>::max();
    Var::AdvanceLevel(5);
    EXPECT_EQ(pack.overallLevel, std::numeric_limits<int>::max());
    EXPECT_EQ(pack.overallStage, std::numeric_limits<int>::max());
    EXPECT_EQ(pack.basicLevel, std::numeric_limits<int>::max());
    EXPECT_EQ(ReadJson(SavePath())["levelPack"]["overallStage"], std::numeric_limits<int>::max());
}

// The level condition is a lower bound: 0 is too early, while 1 and 20 both qualify. Having shown
// the prompt once outranks the level.
TEST_F(SaveData, RateUsIsDueFromTheTunedLevelUntilShown) {
    EXPECT_FALSE(Var::ShouldShowRateUs());
    Var::gameSaveData.levelPack.overallLevel = 1;
    EXPECT_TRUE(Var::ShouldShowRateUs());
    Var::gameSaveData.levelPack.overallLevel = 20;
    EXPECT_TRUE(Var::ShouldShowRateUs());
    Var::gameSaveData.showedRateUs = true;
    EXPECT_FALSE(Var::ShouldShowRateUs());
}

// ------------------------------------------------------------------------------- money and offsets

TEST(SaveMoney, ReadsInFloatPrecisionRoundedDown) {
    struct Case {
        double stored, read;
    };
    // Reading converts to float and then rounds toward minus infinity. 16777217 is 2^24 + 1, which
    // a float cannot hold, so it reads as 16777216. -0.5 gives -1, where cutting off the fraction
    // would give 0.
    for (const Case& c : {Case{2.9, 2}, Case{16'777'217, 16'777'216}, Case{0.999, 0}, Case{-0.5, -1}, Case{350, 350},
                          // Amounts from a save file beyond the float range read as infinities.
                          Case{1e300, std::numeric_limits<double>::infinity()},
                          Case{-1e300, -std::numeric_limits<double>::infinity()}}) {
        GameSaveData s;
        s.currency = {Var::Currency(Var::CurrencyType::Dollars, c.stored)};
        EXPECT_EQ(s.GetCurrency(Var::CurrencyType::Dollars), c.read) << c.stored;
        // The rounding applies to the returned value; the stored amount keeps its full precision,
        // so repeated reads lose no money.
        EXPECT_EQ(s.currency[0].amount, c.stored);
    }
}

TEST(SaveMoney, AddsAndSpendsUnroundedAndCreatesMissingEntries) {
    GameSaveData s;
    s.currency.clear();
    // Asking for a currency with no entry returns 0 and also adds the entry, so this getter
    // changes the record.
    EXPECT_EQ(s.GetCurrency(Var::CurrencyType::Dollars), 0);
    ASSERT_EQ(s.currency.size(), 1u);
    // AddCurrency returns the exact stored double, unlike GetCurrency, which would show 16777216
    // here. Spending is adding a negative amount: 16777217.25 - 0.25 leaves 16777217.
    EXPECT_EQ(s.AddCurrency(Var::CurrencyType::Dollars, 16'777'217.25), 16'777'217.25);
    EXPECT_EQ(s.AddCurrency(Var::CurrencyType::Dollars, -0.25), 16'777'217.0);
    // Emptied again so that AddCurrency has to create the missing entry itself, without a read
    // before it.
    s.currency.clear();
    EXPECT_EQ(s.AddCurrency(Var::CurrencyType::Dollars, 99.9), 99.9);
    EXPECT_EQ(s.currency.size(), 1u);
}

TEST(SaveOffsets, MoveWithinZeroToHundred) {
    Vegetable apple, kiwi, plum;
    apple.name = "Apple";
    kiwi.name = "Kiwi";
    plum.name = "Plum";
    GameSaveData s;
    s.blendableOffsets = {{"Apple", 90}, {"Plum", 150}};
    // 90 + 20 is 110, which is cut to 100.
    s.UpdateBlendableOffset(apple, 20);
    EXPECT_EQ(s.GetBlendableOffset(apple), 100);
    // An unknown name starts from 0, so -20 is cut to 0. The entry is still appended, at index 2
    // behind the two existing ones, and the next update finds it by name and adds no duplicate.
    s.UpdateBlendableOffset(kiwi, -20);
    ASSERT_EQ(s.blendableOffsets.size(), 3u);
    EXPECT_EQ(s.blendableOffsets[2].name, "Kiwi");
    EXPECT_EQ(s.blendableOffsets[2].offsetPerc, 0);
    s.UpdateBlendableOffset(kiwi, 35);
    EXPECT_EQ(s.GetBlendableOffset(kiwi), 35);
    EXPECT_EQ(s.blendableOffsets.size(), 3u);
    EXPECT_EQ(s.GetBlendableOffset(plum), 100);  // a hand-edited value is read within range
    s.UpdateBlendableOffset(plum, -10);  // moves from the stored 150, then clamps
    // 150 - 10 is 140, which clamps to 100. Clamping before the move would have given 90.
    EXPECT_EQ(s.GetBlendableOffset(plum), 100);
    Vegetable none;
    none.name = "Fig";
    EXPECT_EQ(s.GetBlendableOffset(none), 0);
}

TEST(SavedUnlockable, EqualByNameAndTypeOnly) {
    using Saved = GameSaveData::SavedUnlockable;
    Saved a("Chrome", UnlockableType::Blender, false, false);
    EXPECT_EQ(a, Saved("Chrome", UnlockableType::Blender, true, true));
    // Hash containers need equal objects to have equal hashes, so the hash has to leave out the
    // skipped and collected flags just as equality does.
    EXPECT_EQ(std::hash<Saved>{}(a), std::hash<Saved>{}(Saved("Chrome", UnlockableType::Blender, true, false)));
    EXPECT_FALSE(a == Saved("chrome", UnlockableType::Blender, false, false));
    EXPECT_FALSE(a == Saved("Chrome", UnlockableType::Glass, false, false));
    FreeSpinUnlockable spin;
    // A saved entry built from an unlockable matches that unlockable again whatever its flags are,
    // so the two forms can be compared directly.
    EXPECT_TRUE(Saved(spin, true, false).Equals(spin));
    EXPECT_FALSE(a.Equals(spin));
}

// ------------------------------------------------------------------------------- settings

class SettingsData : public SaveFixture {};

// Audio off and vibrations on are both the opposite of the defaults, so the reload after the reset
// proves that they were read. musicEnabled is not touched and must still be written, and the exact
// dump fixes the order of the three keys.
TEST_F(SettingsData, RoundTripsThreeBooleansInOrder) {
    Var::settingsSaveData.audioEnabled = false;
    Var::settingsSaveData.vibrationsEnabled = true;
    Var::settingsSaveData.Save();
    const std::string text = Read(SettingsPath()).value();
    EXPECT_EQ(Json::parse(text).dump(), R"({"audioEnabled":false,"vibrationsEnabled":true,"musicEnabled":true})");
    Var::ResetForTests();
    Var::settingsSaveData.Load();
    EXPECT_FALSE(Var::settingsSaveData.audioEnabled);
    EXPECT_TRUE(Var::settingsSaveData.vibrationsEnabled);
    EXPECT_TRUE(Var::settingsSaveData.musicEnabled);
}

// Save passes the switches on to Audio and Vibration, with no separate call to apply them. Reset
// does the same with the defaults, audio on and vibrations off.
TEST_F(SettingsData, SavingAndLoadingApplyTheSwitches) {
    Var::settingsSaveData.audioEnabled = false;
    Var::settingsSaveData.vibrationsEnabled = true;
    Var::settingsSaveData.Save();
    EXPECT_FALSE(Audio::Enabled());
    EXPECT_TRUE(Vibration::enabled);
    Var::settingsSaveData.Reset();
    EXPECT_TRUE(Audio::Enabled());
    EXPECT_FALSE(Vibration::enabled);
}

// Unlike the progress record, missing settings are no reason to write a new file, and the values
// in memory are not set back to defaults.
TEST_F(SettingsData, AMissingFileKeepsTheCurrentRecord) {
    Var::settingsSaveData.musicEnabled = false;
    Var::settingsSaveData.Load();
    EXPECT_FALSE(Var::settingsSaveData.musicEnabled);
    EXPECT_FALSE(engine::File::Exists(SettingsPath()));
}

TEST_F(SettingsData, AnInvalidFileIsKeptAsBadAndTheSettingsAndPreferencesReset) {
    for (const std::string& text : {std::string("{\"audioEnabled\": fal"), std::string(""), std::string("null")}) {
        // Planted so that the wipe can be seen: an invalid settings file clears the stored
        // preferences as well. Both this and audioEnabled are set in each pass, because the pass
        // before has already reset them.
        engine::PlayerPrefs::SetInt("ShotsTaken", 4);
        Var::settingsSaveData.audioEnabled = false;
        log->Clear();
        Write(SettingsPath(), text);
        Var::settingsSaveData.Load();
        const auto errors = log->Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // The open bracket belongs to the expected start: the reason for the failure follows it,
        // and its wording is left unchecked.
        EXPECT_EQ(errors[0].rfind("The save file in " + SettingsPath() + " was invalid! (", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find("kept as " + SettingsPath() + ".bad"), std::string::npos) << errors[0];
        EXPECT_EQ(Read(SettingsPath() + ".bad"), text);
        EXPECT_EQ(ReadJson(SettingsPath()).dump(), R"({"audioEnabled":true,"vibrationsEnabled":false,"musicEnabled":true})");
        EXPECT_TRUE(Var::settingsSaveData.audioEnabled);
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("ShotsTaken"));
    }
}
