/*
 * Checks how tuning values get from built-in defaults and remote JSON into the game, and how
 * customer rhythms turn a level number into a place in a day. The config starts from its defaults,
 * takes each usable remote value and logs a warning for one of the wrong type or range. Its rhythm
 * fields hold JSON text in a wrapper with an Items array, the form that the collection helper
 * reads and writes. The day lookup takes such a list as plain integers and gives no result when
 * the list or the level cannot be used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DayRhythm.h"
#include "data/JsonCollectionHelper.h"
#include "data/PelmoraGameConfig.h"
#include "support/EngineFixture.h"

using engine::Json;
using engine::LogLevel;

TEST(PelmoraGameConfig, DefaultsMatchTheTuningTable) {
    PelmoraGameConfig c;
    // This is the one text checked here that starts without a value; the texts in the loop below
    // start with one. The difference shows up in the written JSON, where this key becomes null.
    EXPECT_FALSE(c.jsonLevelList.has_value());
    for (const auto* text : {&c.curtainsEnd, &c.curtainsLuckyWheel, &c.curtainsMegaLuckyWheel, &c.curtainsSpecialStage,
                             &c.curtainsStart, &c.jsonLevelProgressionUnlockPath, &c.jsonLevelSet,
                             &c.jsonLuckyWheelUnlockPath, &c.jsonLuckyBoxChestPrizePicks,
                             &c.jsonLuckyBoxChestSmallPrizes, &c.jsonLuckyBoxChestBigPrizes,
                             &c.jsonLuckyBoxChestPrizeOverrides}) {
        // The check has to be fatal, because the next line dereferences twice: first the pointer
        // into the config, then the optional text.
        ASSERT_TRUE(text->has_value());
        EXPECT_EQ(**text, "");
    }
    // The lists are kept as text, not as vectors, and have to be in the wrapper form to be
    // readable later.
    EXPECT_EQ(c.dayCustomerRhythmList, "{\"Items\": [1,2,3,4,3,4]}");
    EXPECT_EQ(c.generatorCustomerRhytm, "{\"Items\": [0,0,0,1,0,0,0,0,1]}");
    EXPECT_EQ(c.luckyWheelRhytm, "{\"Items\": [3,9]}");
    EXPECT_EQ(c.randomOfferRhytmList, "{\"Items\": [7,15,20,27,31]}");
    for (int zero : {c.curveIndex, c.enableDebugMenu, c.luckyBoxChestStarMinAmount, c.rate_us_stars,
                     c.useHandBlendableOffsetRemotes})
        EXPECT_EQ(zero, 0);
    EXPECT_EQ(c.handBlendableOffsetMin, 0.0f);
    EXPECT_EQ(c.blendPerfect, 0.95f);
    EXPECT_EQ(c.blendGreat, 0.95f);
    EXPECT_EQ(c.blendGood, 0.95f);
    EXPECT_EQ(c.barUpgradeForAdCooldown, 3600);
    EXPECT_EQ(c.rate_us_after_level, 1);
    EXPECT_EQ(c.useHandBlendableOffsetRemotes, 0);
}

TEST(PelmoraGameConfig, WritesEverySixtySixKeyInOrder) {
    Json json = engine::ToJson(PelmoraGameConfig{});
    ASSERT_EQ(json.size(), 66u);
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys.front(), "barUpgradeForAdCooldown");
    // Positions count from 0, so the last of the 66 keys is at 65. A key inserted early in the
    // order moves all the later positions, and these numbers have to be adjusted with it.
    EXPECT_EQ(keys[15], "dayCustomerRhythmList");
    EXPECT_EQ(keys[44], "luckyWheelRhytm");
    EXPECT_EQ(keys[59], "rate_us_after_level");
    EXPECT_EQ(keys[60], "rate_us_stars");
    EXPECT_EQ(keys.back(), "useHandBlendableOffsetRemotes");
    // A field without a value is still written, as null, and so counts towards the 66.
    EXPECT_TRUE(json["jsonLevelList"].is_null());
}

// These tests need the engine fixture for its log, since they count the warnings that a conversion
// leaves behind.
class RemoteTuning : public testsupport::EngineFixture {};

TEST_F(RemoteTuning, PresentKeysOverrideAbsentKeysKeepDefaults) {
    // The whole number 2 is accepted for a fractional field, and an unknown key is ignored without
    // a warning.
    Json remote = {{"blendGood", 0.7},      {"handSpeedAfCut", 2},  {"rottenVegieChance", 0.25},
                   {"rate_us_after_level", 5}, {"jsonLevelList", "x"}, {"ratingMissMatchPercent", 0.3},
                   {"unknownKey", true},    {"curtainsStart", nullptr}};
    PelmoraGameConfig c = PelmoraGameConfig::FromGameSettings(remote);
    EXPECT_FLOAT_EQ(c.blendGood, 0.7f);
    EXPECT_FLOAT_EQ(c.handSpeedAfCut, 2.0f);
    EXPECT_FLOAT_EQ(c.rottenVegieChance, 0.25f);
    EXPECT_EQ(c.rate_us_after_level, 5);
    EXPECT_EQ(c.jsonLevelList, "x");
    EXPECT_FLOAT_EQ(c.ratingMissMatchPercent, 0.3f);
    // A null counts as a present value for an optional text: it clears the default instead of
    // keeping it, and no warning is logged.
    EXPECT_FALSE(c.curtainsStart.has_value());
    EXPECT_FLOAT_EQ(c.blendPerfect, 0.95f);
    EXPECT_EQ(c.barFirstEntranceCoins, 100);
    EXPECT_TRUE(log->Texts(LogLevel::Warning).empty());
}

TEST_F(RemoteTuning, EveryKeyWithAWrongTypedValueKeepsItsDefaultAndWarns) {
    // The defaults written as JSON drive the loop, so a new field is covered as soon as it is
    // written. The key that is null by default is not a number, so it is given one, like the text
    // fields.
    const Json defaults = engine::ToJson(PelmoraGameConfig{});
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        const std::string key = it.key();
        // A text field gets a number, a number field gets a text.
        Json wrong = it.value().is_number() ? Json("12") : Json(12);
        // Clearing per key ties the single expected warning to the key under test.
        log->Clear();
        PelmoraGameConfig c = PelmoraGameConfig::FromGameSettings(Json{{key, wrong}});
        // The whole config is compared, so a refused value may not disturb any other field either.
        EXPECT_EQ(engine::ToJson(c), defaults) << key;
        auto warnings = log->Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << key;
        EXPECT_NE(warnings[0].find("\"" + key + "\""), std::string::npos) << warnings[0];
    }
}

TEST_F(RemoteTuning, FractionForAnIntegerAndOutOfRangeNumbersKeepTheDefault) {
    // Three of the four values are refused: 2.5 is not whole, 5000000000 is above the 32-bit limit
    // of 2147483647, and 1e300 is beyond what a float can hold. 2.0 is whole and is accepted for
    // an integer, which leaves three warnings.
    PelmoraGameConfig c = PelmoraGameConfig::FromGameSettings(
        Json{{"minRottenLevel", 2.5}, {"currencyGatherTime", 5000000000LL}, {"blendTime", 1e300}, {"curveIndex", 2.0}});
    EXPECT_EQ(c.minRottenLevel, 4);
    EXPECT_EQ(c.currencyGatherTime, 3600);
    EXPECT_FLOAT_EQ(c.blendTime, 5.0f);
    EXPECT_EQ(c.curveIndex, 2);
    EXPECT_EQ(log->Texts(LogLevel::Warning).size(), 3u);
}

TEST_F(RemoteTuning, NonObjectSettingsGiveTheDefaults) {
    for (const Json& settings : {Json(nullptr), Json::array({1, 2}), Json("text")})
        EXPECT_EQ(engine::ToJson(PelmoraGameConfig::FromGameSettings(settings)), engine::ToJson(PelmoraGameConfig{}));
}

TEST(JsonCollectionHelper, ReadsTheWrapperForm) {
    EXPECT_EQ(JsonCollectionHelper::FromJson<int>("{\"Items\": [3,9]}"), (std::vector<int>{3, 9}));
    EXPECT_TRUE(JsonCollectionHelper::FromJson<int>("{\"Items\": []}").empty());
    // A missing Items key reads as an empty list, while a bare array or text that is not JSON
    // throws. One element of the wrong type also throws, so a caller gets no partial list.
    EXPECT_TRUE(JsonCollectionHelper::FromJson<int>("{}").empty());
    EXPECT_EQ(JsonCollectionHelper::FromJson<int>(" { \"Items\" :\n[ 1 , 2 ] , \"x\": 0 } "), (std::vector<int>{1, 2}));
    EXPECT_THROW(JsonCollectionHelper::FromJson<int>("not json"), engine::JsonError);
    EXPECT_THROW(JsonCollectionHelper::FromJson<int>("{\"Items\": [1, \"a\"]}"), engine::JsonError);
    EXPECT_THROW(JsonCollectionHelper::FromJson<int>("[1,2]"), engine::JsonError);
}

TEST(JsonCollectionHelper, WritesWhatItReadsBack) {
    std::vector<int> list{7, 15, 20};
    std::string compact = JsonCollectionHelper::ToJson(list);
    EXPECT_EQ(compact, "{\"Items\":[7,15,20]}");
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    // Both layouts must read back to the same list; the pretty form differs only in its line
    // breaks and spacing.
    EXPECT_EQ(JsonCollectionHelper::FromJson<int>(compact), list);
    std::string pretty = JsonCollectionHelper::ToJson(list, true);
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    EXPECT_EQ(JsonCollectionHelper::FromJson<int>(pretty), list);
    EXPECT_EQ(JsonCollectionHelper::ToJson(std::vector<int>{}), "{\"Items\":[]}");
}

TEST(DayRhythm, PlacesLevelsInTheDefaultRhythm) {
    const std::vector<int> rhythm{1, 2, 3, 4, 3, 4};
    // The day goes on counting when the rhythm repeats, while dayIndex is the position within the
    // list. The number left includes the current customer, so the last customer of a day has 1
    // left.
    struct Case {
        int level, day, dayIndex;
        bool first, last;
        int left;
    };
    // One round of the rhythm holds 1+2+3+4+3+4 = 17 customers over six days. Level 16 therefore
    // ends day 5 and level 17 opens day 6 at index 0. Level 35 is two rounds (34) plus 1, which
    // makes it the first customer of day 12+1 = 13, at index 1 with 2 left.
    for (const Case& c : {Case{0, 0, 0, true, true, 1}, Case{1, 1, 1, true, false, 2}, Case{2, 1, 1, false, true, 1},
                          Case{3, 2, 2, true, false, 3}, Case{6, 3, 3, true, false, 4}, Case{7, 3, 3, false, false, 3},
                          Case{16, 5, 5, false, true, 1}, Case{17, 6, 0, true, true, 1}, Case{35, 13, 1, true, false, 2}, Case{36, 13, 1, false, true, 1}}) {
        auto place = DayRhythm::Locate(c.level, rhythm);
        ASSERT_TRUE(place) << c.level;
        EXPECT_EQ(place->day, c.day) << c.level;
        EXPECT_EQ(place->dayIndex, c.dayIndex) << c.level;
        EXPECT_EQ(place->firstCustomer, c.first) << c.level;
        EXPECT_EQ(place->lastCustomer, c.last) << c.level;
        EXPECT_EQ(place->customersLeft, c.left) << c.level;
    }
}

TEST(DayRhythm, ZeroEntriesAreSkippedDays) {
    // Level 0 uses up the single customer of entry 0. Entry 1 has none, so level 1 becomes the
    // first customer of entry 2.
    auto place = DayRhythm::Locate(1, std::vector<int>{1, 0, 2});
    ASSERT_TRUE(place);
    EXPECT_EQ(place->dayIndex, 2);
    EXPECT_TRUE(place->firstCustomer);
}

TEST(DayRhythm, UnusableRhythmsAreRefusedInsteadOfDivided) {
    // The customers in these lists add up to 0, 0, -3 and -3, so there is no positive round length
    // by which a level could be divided.
    for (const std::vector<int>& rhythm : {std::vector<int>{}, std::vector<int>{0, 0}, std::vector<int>{-3},
                                           std::vector<int>{2, -5}}) {
        EXPECT_FALSE(DayRhythm::IsUsable(rhythm));
        EXPECT_FALSE(DayRhythm::Locate(7, rhythm));
    }
    // The rhythm is usable here; it is the negative level that has no place.
    EXPECT_FALSE(DayRhythm::Locate(-1, std::vector<int>{1, 2}));
}
