/*
 * Checks how the texts of a remote tuning record become the lists, prize tables and unlock paths
 * the game runs on, and what stays in force when a text is blank, unreadable or useless. Most
 * tests build a record, pass it to GatherRemoteLists, then read the static members of
 * ZarnokInitializer or the catalogue, along with the log. As those members outlive a call, tests
 * that depend on earlier contents fill or clear them first. The rest cover the two start-up steps,
 * objects across scene loads, live tuning and the start of the SDK.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/PelmoraApp.h"
#include "data/PelmoraGameConfig.h"
#include "data/SaveFixture.h"
#include "data/Unlockables.h"
#include "gameplay/BlendableSkin.h"
#include "gameplay/BlenderSkin.h"
#include "gameplay/HandSkin.h"
#include "gameplay/JuiceGlass.h"
#include "platform/PelmoraSdk.h"
#include "platform/Scene.h"
#include "progression/LuckyWheelUnlockPath.h"

using engine::Json;
using engine::LogLevel;

namespace {

/// A tuning record with the defaults and one text field changed.
PelmoraGameConfig With(PelmoraGameConfig::NullableString PelmoraGameConfig::*field,
                       PelmoraGameConfig::NullableString text) {
    PelmoraGameConfig config;
    // The pointer to member picks the text to set, so one helper serves all the text fields tested
    // here. std::nullopt gives a field with no text, which is a separate case from an empty
    // string.
    config.*field = std::move(text);
    return config;
}

}  // namespace

class Initializer : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        // The list is static and outlives the fixture, so values left by an earlier test would
        // otherwise count as the previous list.
        ZarnokInitializer::dayCustomerRhythm.clear();
    }
};

// ------------------------------------------------------------------------------- logged rhythms

TEST_F(Initializer, DayAndRandomOfferRhythmsLogTheirFailuresAndKeepThePreviousList) {
    // Both rhythms follow the same rules, so each row holds the record field, the list it fills
    // and the log texts to expect. blankError goes with null, empty and whitespace-only text,
    // parseError with text that is there but does not give a list of whole numbers.
    struct Rhythm {
        PelmoraGameConfig::NullableString PelmoraGameConfig::*field;
        std::vector<int>* target;
        std::string blankError, parseError, key;
    };
    for (const Rhythm& r :
         {Rhythm{&PelmoraGameConfig::dayCustomerRhythmList, &ZarnokInitializer::dayCustomerRhythm,
                 "ERROR PARSING DAY CUSTOMER RHYTHM LIST FROM REMOTE OR LIST IS EMPTY",
                 "ERROR PARSING DAY CUSTOMER RHYTHM LIST FROM REMOTE", "dayCustomerRhythmList"},
          Rhythm{&PelmoraGameConfig::randomOfferRhytmList, &ZarnokInitializer::randomOfferRhythm,
                 "ERROR PARSING RANDOM OFFER RHYTHM LIST FROM REMOTE OR LIST IS EMPTY",
                 "ERROR PARSING RANDOM OFFER RHYTHM LIST FROM REMOTE", "randomOfferRhytmList"}}) {
        struct Case {
            PelmoraGameConfig::NullableString text;
            std::string error;
        };
        for (const Case& c : {Case{std::nullopt, r.blankError}, Case{"", r.blankError}, Case{"  \n", r.blankError},
                              Case{"not json", r.parseError}, Case{"{\"Items\": [1, \"x\"]}", r.parseError}}) {
            *r.target = {5, 2};
            log->Clear();
            ZarnokInitializer::GatherRemoteLists(With(r.field, c.text));
            // A list that is only partly good changes nothing: from [1, "x"] not even the 1 is
            // taken, and 5, 2 stays.
            EXPECT_EQ(*r.target, (std::vector<int>{5, 2})) << c.text.value_or("null");
            // One line: the Part's text first, then (for a text that is there) the key and the reason.
            const auto errors = log->Texts(LogLevel::Error);
            ASSERT_EQ(errors.size(), 1u) << c.text.value_or("null");
            // rfind from position 0 can match only at the very start, so this tests for a prefix.
            EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
            EXPECT_NE(errors[0].find("keeping the previous list"), std::string::npos) << errors[0];
            // The parse text is also how the blank text begins, so the prefix alone does not tell
            // the two apart. For unreadable text the quoted key has to appear as well.
            if (c.error == r.parseError) {
                EXPECT_NE(errors[0].find("\"" + r.key + "\": "), std::string::npos) << errors[0];
            }
        }
        log->Clear();
        // A zero among other values is no fault: 4, 0, 9 is taken over as it stands, without an
        // error, for both rhythms.
        ZarnokInitializer::GatherRemoteLists(With(r.field, "{\"Items\": [4,0,9]}"));
        EXPECT_EQ(*r.target, (std::vector<int>{4, 0, 9}));
        EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
    }
}

// One entry above 100 rejects the whole list, and 100 itself still passes. So [1, 101, 2] leaves
// 5, 2 in place without keeping the 1, while [100, 1] replaces it.
TEST_F(Initializer, ADayRhythmWithMoreThanAHundredCustomersADayIsRefused) {
    struct Case {
        const char* text;
        std::vector<int> kept;
    };
    for (const Case& c : {Case{"{\"Items\": [2147483647]}", {5, 2}}, Case{"{\"Items\": [1, 101, 2]}", {5, 2}},
                          Case{"{\"Items\": [100, 1]}", {100, 1}}}) {
        ZarnokInitializer::dayCustomerRhythm = {5, 2};
        log->Clear();
        ZarnokInitializer::GatherRemoteLists(With(&PelmoraGameConfig::dayCustomerRhythmList, c.text));
        EXPECT_EQ(ZarnokInitializer::dayCustomerRhythm, c.kept) << c.text;
        const auto errors = log->Texts(LogLevel::Error);
        // The expected list doubles as the sign of refusal: where the old 5, 2 must stay, one
        // error naming the key must be logged, and otherwise none.
        if (c.kept == std::vector<int>{5, 2}) {
            ASSERT_EQ(errors.size(), 1u) << c.text;
            EXPECT_NE(errors[0].find("\"dayCustomerRhythmList\""), std::string::npos) << errors[0];
        } else {
            EXPECT_TRUE(errors.empty()) << c.text;
        }
    }
}

TEST_F(Initializer, UnusableDayAndRandomOfferRhythmsFallBackToTheTuningDefault) {
    // A day rhythm must bring at least one customer, so [0, 0] and [-4] can be read but still end
    // in the default, just like blank or broken text.
    for (const char* text : {"", "not json", "{\"Items\": []}", "{}", "{\"Items\": [0, 0]}", "{\"Items\": [-4]}"}) {
        // Cleared for each text, because the default set in the round before would count as a
        // previous list and hide whether the fallback works.
        ZarnokInitializer::dayCustomerRhythm.clear();
        log->Clear();
        ZarnokInitializer::GatherRemoteLists(With(&PelmoraGameConfig::dayCustomerRhythmList, text));
        EXPECT_EQ(ZarnokInitializer::dayCustomerRhythm, (std::vector<int>{1, 2, 3, 4, 3, 4})) << text;
        // One line per cause: an unreadable text is not also called a rhythm without customers.
        EXPECT_EQ(log->Texts(LogLevel::Error).size() + log->Texts(LogLevel::Warning).size(), 1u) << text;
    }
    for (const char* text : {"", "not json", "{\"Items\": []}", "{}"}) {
        ZarnokInitializer::randomOfferRhythm.clear();
        ZarnokInitializer::GatherRemoteLists(With(&PelmoraGameConfig::randomOfferRhytmList, text));
        EXPECT_EQ(ZarnokInitializer::randomOfferRhythm, (std::vector<int>{7, 15, 20, 27, 31})) << text;
    }
}

// ------------------------------------------------------------------------------- filtered rhythms

TEST_F(Initializer, GeneratorAndWheelRhythmsKeepTheirValuesOrFallBackSilently) {
    const std::vector<int> generatorDefault{0, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::vector<int> wheelDefault{3, 9};
    struct Case {
        PelmoraGameConfig::NullableString PelmoraGameConfig::*field;
        std::vector<int>* target;
        PelmoraGameConfig::NullableString text;
        std::vector<int> expected;
    };
    auto generator = &PelmoraGameConfig::generatorCustomerRhytm;
    auto wheel = &PelmoraGameConfig::luckyWheelRhytm;
    // Values are filtered one by one, and the rest keep their order. The generator cases keep 0
    // and 1, so [2,1,0,5] becomes 1, 0; the wheel cases keep 1 to 11 and drop 0 and 12. If nothing
    // is left, as with [2,3], the default takes over.
    for (const Case& c : {
             Case{generator, &ZarnokInitializer::generatorCustomerRhytm, "{\"Items\": [2,1,0,5]}", {1, 0}},
             Case{generator, &ZarnokInitializer::generatorCustomerRhytm, "{\"Items\": [2,3]}", generatorDefault},
             Case{generator, &ZarnokInitializer::generatorCustomerRhytm, "", generatorDefault},
             Case{generator, &ZarnokInitializer::generatorCustomerRhytm, std::nullopt, generatorDefault},
             Case{generator, &ZarnokInitializer::generatorCustomerRhytm, "[oops", generatorDefault},
             Case{wheel, &ZarnokInitializer::luckyWheelRhytm, "{\"Items\": [0,12,5]}", {5}},
             Case{wheel, &ZarnokInitializer::luckyWheelRhytm, "{\"Items\": [1,11,6]}", {1, 11, 6}},
             Case{wheel, &ZarnokInitializer::luckyWheelRhytm, " ", wheelDefault},
             Case{wheel, &ZarnokInitializer::luckyWheelRhytm, "{}", wheelDefault},
         }) {
        // The target has to start empty: a blank text falls back to the default only when the list
        // already there has no usable value.
        c.target->clear();
        log->Clear();
        ZarnokInitializer::GatherRemoteLists(With(c.field, c.text));
        EXPECT_EQ(*c.target, c.expected) << c.text.value_or("null");
        // No entry of any level is allowed, even for the broken "[oops", whereas the day and
        // random offer rhythms log an error for such text.
        EXPECT_TRUE(log->entries.empty()) << c.text.value_or("null");
    }
}

TEST_F(Initializer, ABlankFilteredRhythmFiltersThePreviousList) {
    // The blank text brings no values, yet the filter still runs over the old list: 20 is dropped,
    // 4 stays, and so the default is not used.
    ZarnokInitializer::luckyWheelRhytm = {4, 20};
    ZarnokInitializer::GatherRemoteLists(With(&PelmoraGameConfig::luckyWheelRhytm, ""));
    EXPECT_EQ(ZarnokInitializer::luckyWheelRhytm, (std::vector<int>{4}));
}

// ------------------------------------------------------------------------------- lucky box

TEST_F(Initializer, LuckyBoxRecordsAreReadAndBadTextKeepsThePreviousTable) {
    // Types are written as numbers whose meaning depends on the table: in a prize, 6 reads as
    // UnlockableType::Money, while in a pick, 1 reads as ChestPrizeType::Big.
    PelmoraGameConfig config;
    config.jsonLuckyBoxChestSmallPrizes = R"({"prizes": [{"type": 6, "weight": 8.5, "currencyAmount": 150}]})";
    // Two departures are accepted here: the unknown key "extra" is passed over, and the missing
    // currencyAmount reads as 0.
    config.jsonLuckyBoxChestBigPrizes = R"({"prizes": [{"type": 1, "weight": 10}], "extra": 1})";
    config.jsonLuckyBoxChestPrizePicks = R"({"picks": [{"type": 0, "weight": 90}, {"type": 1, "weight": 2}]})";
    config.jsonLuckyBoxChestPrizeOverrides = R"({"overrides": [{"level": 4, "chests": [
        {"type": 6, "currencyAmount": 300}, {"type": 1, "name": "Claw", "isBest": true}]}]})";
    ZarnokInitializer::GatherRemoteLists(config);

    // ASSERT ends the test when the table is missing, as the next lines go through the pointer.
    ASSERT_TRUE(ZarnokInitializer::smallLuckyBoxChestPrizes);
    ASSERT_EQ(ZarnokInitializer::smallLuckyBoxChestPrizes->prizes.size(), 1u);
    EXPECT_EQ(ZarnokInitializer::smallLuckyBoxChestPrizes->prizes[0].type, UnlockableType::Money);
    EXPECT_FLOAT_EQ(ZarnokInitializer::smallLuckyBoxChestPrizes->prizes[0].weight, 8.5f);
    EXPECT_EQ(ZarnokInitializer::smallLuckyBoxChestPrizes->prizes[0].currencyAmount, 150);
    EXPECT_EQ(ZarnokInitializer::bigLuckyBoxChestPrizes->prizes[0].currencyAmount, 0);
    ASSERT_EQ(ZarnokInitializer::luckyBoxChestPrizePicks->picks.size(), 2u);
    EXPECT_EQ(ZarnokInitializer::luckyBoxChestPrizePicks->picks[1].type, ChestPrizePick::ChestPrizeType::Big);
    const ChestPickOverride& override = ZarnokInitializer::luckyBoxChestPrizeOverrides->overrides.at(0);
    EXPECT_EQ(override.level, 4);
    ASSERT_EQ(override.chests.size(), 2u);
    EXPECT_EQ(override.chests[1].name, "Claw");
    EXPECT_TRUE(override.chests[1].isBest);

    // Three texts are unreadable in different ways: one is cut off, one is an array where an
    // object belongs, and one has a word where the type's number belongs. The fourth is only
    // blanks, which keeps the old table without a message, hence three errors for four fields.
    PelmoraGameConfig bad;
    bad.jsonLuckyBoxChestSmallPrizes = R"({"prizes": [{"type": 6, "weight": )";
    bad.jsonLuckyBoxChestBigPrizes = "[]";
    bad.jsonLuckyBoxChestPrizePicks = R"({"picks": [{"type": "big"}]})";
    bad.jsonLuckyBoxChestPrizeOverrides = "   ";
    log->Clear();
    ZarnokInitializer::GatherRemoteLists(bad);
    // The values read here are those of the first record, so a failed read must not have emptied
    // or half filled a table.
    EXPECT_EQ(ZarnokInitializer::smallLuckyBoxChestPrizes->prizes[0].currencyAmount, 150);
    EXPECT_EQ(ZarnokInitializer::bigLuckyBoxChestPrizes->prizes.size(), 1u);
    EXPECT_EQ(ZarnokInitializer::luckyBoxChestPrizePicks->picks.size(), 2u);
    EXPECT_EQ(ZarnokInitializer::luckyBoxChestPrizeOverrides->overrides.size(), 1u);
    // One line each: the Part's text, then the key and the reason.
    const auto errors = log->Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    const std::pair<const char*, const char*> expected[] = {
        {"ERROR PARSING LUCKY BOX CHEST SMALL PRIZES FROM REMOTE", "jsonLuckyBoxChestSmallPrizes"},
        {"ERROR PARSING LUCKY BOX CHEST BIG PRIZES FROM REMOTE", "jsonLuckyBoxChestBigPrizes"},
        {"ERROR PARSING LUCKY BOX CHEST PRIZE PICKS FROM REMOTE", "jsonLuckyBoxChestPrizePicks"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(errors[i].rfind(std::string(expected[i].first) + " (\"" + expected[i].second + "\": ", 0), 0u) << errors[i];
        // Six characters of punctuation join the text and the key, so more than 34 characters must
        // follow them; a bare prefix would not pass.
        EXPECT_GT(errors[i].size(), std::string(expected[i].first).size() + std::string(expected[i].second).size() + 40)
            << "a reason follows: " << errors[i];
    }
}

// With no earlier table to keep, blank texts leave the pointers null, so code that reads these
// tables has to allow for null.
TEST_F(Initializer, BlankLuckyBoxTextsLeaveNoRemoteTables) {
    ZarnokInitializer::GatherRemoteLists(PelmoraGameConfig{});
    EXPECT_FALSE(ZarnokInitializer::smallLuckyBoxChestPrizes);
    EXPECT_FALSE(ZarnokInitializer::bigLuckyBoxChestPrizes);
    EXPECT_FALSE(ZarnokInitializer::luckyBoxChestPrizePicks);
    EXPECT_FALSE(ZarnokInitializer::luckyBoxChestPrizeOverrides);
}

// ------------------------------------------------------------------------------- unlock paths

class UnlockPaths : public Initializer {
protected:
    // Fills the catalogue with a few named items for remote entries to refer to, and gives it two
    // authored paths. The fixture keeps its own pointers to those paths, so comparing pointers
    // tells whether a path was replaced.
    void SetUp() override {
        Initializer::SetUp();
        catalogue = MakeCatalogue(0);
        catalogue->handSkins = {Make("Claw")->AddComponent<HandSkin>(), Make("Robo")->AddComponent<HandSkin>()};
        catalogue->blenderSkins = {Make("Chrome")->AddComponent<BlenderSkin>()};
        catalogue->juiceGlasses = {Make("Tall")->AddComponent<JuiceGlass>()};
        auto kiwi = std::make_shared<Vegetable>();
        kiwi->name = "KiwiDefinition";
        kiwi->skin = Make("Kiwi")->AddComponent<BlendableSkin>();  // a blendable is named by its skin
        catalogue->vegetables = {kiwi};
        authoredWheel = std::make_shared<LuckyWheelUnlockPath>();
        authoredProgression = std::make_shared<LevelProgressionUnlockPath>();
        catalogue->luckyWheelUnlockPath = authoredWheel;
        catalogue->levelProgressionUnlockPath = authoredProgression;
    }
    // Writes each entry as type and name, such as "Hand:Robo", in list order, so that a whole
    // sequence is compared at once and a failure prints readable text.
    std::vector<std::string> Names(const LuckyWheelUnlockPath::ObjectList& sequence) {
        std::vector<std::string> names;
        for (IUnlockable* u : sequence.list) names.push_back(UnlockableTypeName(u->GetTypeOfUnlockable()) + ":" + u->GetNameOfUnlockable());
        return names;
    }
    ResourceManager* catalogue = nullptr;
    std::shared_ptr<LuckyWheelUnlockPath> authoredWheel;
    std::shared_ptr<LevelProgressionUnlockPath> authoredProgression;
};

TEST_F(UnlockPaths, ARemoteWheelPathReplacesTheAuthoredOne) {
    // Six of the ten items in the first list survive. Type names are matched by exact case, so
    // "hand" is dropped, as are the unknown "Nobody", the table and the glass with a null name.
    // Money and FreeSpin need no matching name, and Robo may appear twice.
    ZarnokInitializer::GatherRemoteLists(With(&PelmoraGameConfig::jsonLuckyWheelUnlockPath, R"({"mainUnlockables": [
        {"items": [{"typeName": "Hand", "itemName": "Robo"}, {"typeName": "hand", "itemName": "Claw"},
                   {"typeName": "Hand", "itemName": "Nobody"}, {"typeName": "Money", "itemName": ""},
                   {"typeName": "Blendable", "itemName": "Kiwi"}, {"typeName": "Table", "itemName": "Oak"},
                   {"typeName": "FreeSpin", "itemName": "x"}, {"typeName": "Glass", "itemName": null},
                   {"typeName": "Glass", "itemName": "Tall"}, {"typeName": "Hand", "itemName": "Robo"}]},
        {"items": []},
        {"items": [{"typeName": "Blender"}]},
        {"items": [{"typeName": "Blender", "itemName": "Chrome"}]}]})"));
    const auto& path = catalogue->luckyWheelUnlockPath;
    ASSERT_NE(path, authoredWheel);
    // Four lists go in and three come out: the one with an empty items array is left out, while
    // the one whose only item was skipped stays as an empty list.
    ASSERT_EQ(path->mainWheelUnlockables.size(), 3u);
    EXPECT_EQ(Names(path->mainWheelUnlockables[0]),
              (std::vector<std::string>{"Hand:Robo", "Money:MoneyUnlockable", "Blendable:Kiwi",
                                        "FreeSpin:FreeSpinUnlockable", "Glass:Tall", "Hand:Robo"}));
    EXPECT_TRUE(path->mainWheelUnlockables[1].list.empty()) << "no name given: the item is skipped";
    EXPECT_EQ(Names(path->mainWheelUnlockables[2]), std::vector<std::string>{"Blender:Chrome"});
    // Entries point at the catalogue's own objects and are not copies. For a blendable that object
    // is the vegetable itself, although its name comes from the skin.
    EXPECT_EQ(path->mainWheelUnlockables[0].list[0], catalogue->handSkins[1].Get());
    EXPECT_EQ(path->mainWheelUnlockables[0].list[2], catalogue->vegetables[0].get());
    EXPECT_EQ(path->mainWheelUnlockables[0].list[1]->GetUnlockablePrice(), 0);
}

// A wheel path with no item that exists here would leave the wheel giving money only: the
// authored one stays. Text that cannot be read says so once, naming the key.
TEST_F(UnlockPaths, AWheelRecordWithNoUsableItemOrBadTextKeepsTheAuthoredPath) {
    struct Case {
        const char* text;
        bool reported;
    };
    // Only text that cannot be read as a wheel record is reported. A well-formed record in which
    // no item resolves is passed over in silence: "Nobody" is no hand here, and "Sofa" is no known
    // type even though an item called Claw exists.
    for (const Case& c : {Case{"", false}, Case{"{}", false}, Case{R"({"mainUnlockables": []})", false},
                          Case{R"({"mainUnlockables": [{"items": []}]})", false},
                          Case{R"({"mainUnlockables": [{"items": [{"typeName": "Hand", "itemName": "Nobody"},
                               {"typeName": "Sofa", "itemName": "Claw"}]}, {"items": []}]})", false},
                          Case{"not json", true}, Case{R"({"mainUnlockables": 3})", true}}) {
        log->Clear();
        ZarnokInitializer::GatherRemoteLists(With(&PelmoraGameConfig::jsonLuckyWheelUnlockPath, c.text));
        EXPECT_EQ(catalogue->luckyWheelUnlockPath, authoredWheel) << c.text;
        const auto errors = log->Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), c.reported ? 1u : 0u) << c.text;
        if (c.reported) {
            EXPECT_EQ(errors[0].rfind("The remote \"jsonLuckyWheelUnlockPath\" cannot be read (", 0), 0u) << errors[0];
        }
    }
    // One item that resolves is enough.
    ZarnokInitializer::GatherRemoteLists(With(&PelmoraGameConfig::jsonLuckyWheelUnlockPath,
                                              R"({"mainUnlockables": [{"items": []}, {"items": [{"typeName": "Money", "itemName": ""}]}]})"));
    EXPECT_NE(catalogue->luckyWheelUnlockPath, authoredWheel);
}

TEST_F(UnlockPaths, ARemoteProgressionPathNeedsAtLeastOneSkin) {
    // The last text is well formed, but a blendable does not count as a skin here and the table
    // entry resolves to nothing. It therefore acts like an empty list: the authored path stays and
    // no error is logged.
    for (const char* text : {"", "{\"Items\":[]}", "broken",
                             R"({"Items": [{"typeName": "Blendable", "itemName": "Kiwi"}, {"typeName": "Table"}]})"}) {
        log->Clear();
        ZarnokInitializer::GatherRemoteLists(With(&PelmoraGameConfig::jsonLevelProgressionUnlockPath, text));
        EXPECT_EQ(catalogue->levelProgressionUnlockPath, authoredProgression) << text;
        const auto errors = log->Texts(LogLevel::Error);
        if (std::string(text) != "broken") EXPECT_TRUE(errors.empty()) << text;
        else ASSERT_EQ(errors.size(), 1u) << text;
        if (!errors.empty()) {
            EXPECT_NE(errors[0].find("\"jsonLevelProgressionUnlockPath\" cannot be read"), std::string::npos);
        }
    }
    ZarnokInitializer::GatherRemoteLists(With(&PelmoraGameConfig::jsonLevelProgressionUnlockPath, R"({"Items": [
        {"typeName": "Glass", "itemName": "Tall"}, {"typeName": "Hand", "itemName": "Claw"},
        {"typeName": "Blender", "itemName": "Chrome"}, {"typeName": "Hand", "itemName": "Claw"}]})"));
    const auto& path = catalogue->levelProgressionUnlockPath;
    ASSERT_NE(path, authoredProgression);
    // The repeated Claw is kept, so all four entries stand in the path at the positions they have
    // in the text.
    ASSERT_EQ(path->unlockPath.size(), 4u);
    // The path holds its entries as Skin, so the catalogue's pointers are converted to that base
    // before the addresses are compared.
    EXPECT_EQ(path->unlockPath[0].Get(), static_cast<Skin*>(catalogue->juiceGlasses[0].Get()));
    EXPECT_EQ(path->unlockPath[2].Get(), static_cast<Skin*>(catalogue->blenderSkins[0].Get()));
}

// ------------------------------------------------------------------------------- level set

TEST_F(Initializer, AnUnreadableLevelSetLeavesNoRemoteLevels) {
    MakeCatalogue(0);
    // A level is put in first, so that an empty list afterwards proves it was removed. Rhythms and
    // prize tables behave differently: there, unreadable text keeps the old contents.
    ZarnokInitializer::remoteGameLevels = {std::make_shared<GameLevel>()};
    ZarnokInitializer::GatherRemoteLists(With(&PelmoraGameConfig::jsonLevelSet, "{\"Items\": [nope"));
    EXPECT_TRUE(ZarnokInitializer::remoteGameLevels.empty());
}

// ------------------------------------------------------------------------------- the two steps

class TestInitializer : public ZarnokInitializer {};

TEST_F(Initializer, TheMigrationUsesTheDayRhythmReadBeforeLoading) {
    MakeCatalogue(2);
    // With the default rhythm level 2 is on day 1; with [1,1] it is on day 2, past the bar tutorial.
    Write(SavePath(), R"({"saveVersion": "0.3", "levelPack": {"overallLevel": 2}})");
    // The settings go in through the SDK, since the initializer fetches them itself; the list is
    // JSON text inside a JSON string. Counting levels and days from 0, one customer a day puts
    // level 2 on day 2, while the default 1, 2, ... puts levels 1 and 2 together on day 1.
    Pelmora::SetRemoteGameSettings(Json{{"dayCustomerRhythmList", "{\"Items\": [1,1]}"}});
    auto* initializer = Make("Initializer")->AddComponent<TestInitializer>();

    // The order of the two steps matters: the first reads the rhythm but leaves the initialized
    // flag false, and only after the second is the flag set and the save brought up to date.
    initializer->InitializeGameBeforeLoading();
    EXPECT_EQ(ZarnokInitializer::dayCustomerRhythm, (std::vector<int>{1, 1}));
    EXPECT_FALSE(GameInitializer::initialized);
    initializer->InitializeGameAfterLoading();

    EXPECT_TRUE(GameInitializer::initialized);
    EXPECT_FALSE(Var::gameSaveData.barTutorial);
    // The version is read back from the file, so the migrated save must have been written to disk
    // and not just changed in memory.
    EXPECT_EQ(ReadJson(SavePath())["saveVersion"], "0.4");
}

TEST_F(Initializer, OneInitializerSurvivesSceneLoads) {
    // Both scenes create an initializer of their own, so loading the second one brings a rival to
    // the instance that is already there.
    engine::SceneManager::RegisterScene("Loading", [] {
        engine::SceneObject::Create("Initializer")->AddComponent<TestInitializer>();
    });
    engine::SceneManager::RegisterScene("Game", [] {
        engine::SceneObject::Create("Initializer")->AddComponent<TestInitializer>();
    });
    engine::SceneManager::LoadScene("Loading");
    Tick();
    GameInitializer* first = GameInitializer::Instance();
    // Without this stop, a missing instance could pass the later comparison as null equal to null.
    ASSERT_NE(first, nullptr);

    engine::SceneManager::LoadScene("Game");
    // After the load and two ticks the first initializer must still be the instance, and the
    // newcomer must be gone from the scene.
    Tick(2);
    EXPECT_EQ(GameInitializer::Instance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<GameInitializer>().size(), 1u);
}

TEST_F(Initializer, RegistryHandlesReadAsAbsentOnceTheirSceneIsUnloaded) {
    engine::SceneManager::RegisterScene("Game", [] { engine::SceneObject::Create("Catalogue")->AddComponent<ResourceManager>(); });
    engine::SceneManager::RegisterScene("Other", [] {});
    engine::SceneManager::LoadScene("Game");
    Tick();
    ResourceManager* first = The::resources.Get();
    ASSERT_NE(first, nullptr);

    engine::SceneManager::LoadScene("Game");  // a reload registers the new catalogue
    Tick();
    // The handle must have moved on to the new catalogue; if it were still tied to the unloaded
    // one, it would read as null here.
    ASSERT_NE(The::resources.Get(), nullptr);

    engine::SceneManager::LoadScene("Other");
    Tick();
    // This scene has no catalogue to register, so nothing replaces the old entry. The handle
    // itself has to notice that its object is gone, both through Get and as a condition.
    EXPECT_EQ(The::resources.Get(), nullptr);
    EXPECT_FALSE(The::resources);
}

// ------------------------------------------------------------------------------- live tuning and SDK start-up

TEST_F(Initializer, TheTuningRecordFollowsTheSdksCurrentRemoteRecord) {
    EXPECT_FLOAT_EQ(PelmoraGameConfig::Current().blendGood, 0.95f);
    // A value of the wrong type does not spoil the record: blendGood still takes 0.5, while
    // minRottenLevel reads as 4 and a warning is logged.
    Pelmora::SetRemoteGameSettings(Json{{"blendGood", 0.5}, {"minRottenLevel", "four"}});
    EXPECT_FLOAT_EQ(PelmoraGameConfig::Current().blendGood, 0.5f);
    EXPECT_EQ(PelmoraGameConfig::Current().minRottenLevel, 4);
    EXPECT_EQ(log->Texts(LogLevel::Warning).size(), 1u) << "reported once, not on every read";
    // New settings replace the earlier ones as a whole. blendGood is not among them, so it goes
    // back to 0.95 and does not keep 0.5.
    Pelmora::SetRemoteGameSettings(Json{{"rate_us_after_level", 3}});
    EXPECT_FLOAT_EQ(PelmoraGameConfig::Current().blendGood, 0.95f);
    // Level 2 is below the 3 just set, so the rating prompt is not due.
    Var::gameSaveData.levelPack.overallLevel = 2;
    EXPECT_FALSE(Var::ShouldShowRateUs());
}

TEST_F(Initializer, AppStartUpStartsTheSdkWithTheKeyAndShowsTheBanner) {
    // The key is shared by the whole program, so it is put back right after init; the test of the
    // built-in key depends on finding it unchanged.
    const std::string previous = PelmoraApp::appKey();
    PelmoraApp::SetAppKey("qwertyu");
    PelmoraApp::init();
    PelmoraApp::SetAppKey(previous);
    EXPECT_TRUE(Pelmora::isInitialized());
    EXPECT_TRUE(Pelmora::bannerShown());
    ASSERT_FALSE(Pelmora::calls().empty());
    // init has to be the first call the SDK records, with the key as its only argument, so nothing
    // may be asked of the SDK earlier.
    EXPECT_EQ(Pelmora::calls()[0], (engine::PelmoraCall{"init", {"qwertyu"}}));
}

TEST_F(Initializer, TheShippedBuildStartsTheSdkWithItsOwnWellFormedKey) {
    EXPECT_EQ(PelmoraApp::appKey(), PELMORA_APP_KEY);
    // Runs with the key as built, without SetAppKey. A key the SDK does not accept would show up
    // as a missing initialized state or as an error in the log.
    PelmoraApp::init();
    EXPECT_TRUE(Pelmora::isInitialized()) << "the build's key \"" << PELMORA_APP_KEY << "\" was refused";
    ASSERT_FALSE(Pelmora::calls().empty());
    EXPECT_EQ(Pelmora::calls()[0], (engine::PelmoraCall{"init", {PELMORA_APP_KEY}}));
    EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
}
