/*
 * Runs one remote configuration through the program's own readers and then inspects the state they
 * leave in ZarnokInitializer and in the shared catalogue; a broken promise ends the process
 * through Fail. The other half makes input texts: CarriedListText gives the text for one key,
 * RemoteConfigWith wraps a single key, and DefaultRemoteConfig combines the defaults with the
 * carried lists. Loading does not reset anything itself, so state from an earlier input stays
 * unless ResetBetweenInputs runs first.
 */
#include "RemoteRecord.h"

#include <algorithm>
#include <cstdint>

#include "FuzzSupport.h"
#include "data/DayRhythm.h"
#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/ZarnokInitializer.h"
#include "gameplay/GameLevel.h"
#include "platform/Json.h"
#include "platform/PelmoraSdk.h"
#include "progression/LuckyBoxDraws.h"
#include "progression/LuckyWheelUnlockPath.h"

namespace fuzz {

namespace {

// Looks at the rhythms in force, whether they came from the file or were there before it, so
// refused input must still leave usable lists.
void CheckRhythms() {
    const auto& day = ZarnokInitializer::dayCustomerRhythm;
    if (!DayRhythm::IsUsable(day)) Fail("the day rhythm in force has no customers");
    if (std::any_of(day.begin(), day.end(), [](int n) { return n > DayRhythm::MAX_CUSTOMERS_PER_DAY; }))
        Fail("the day rhythm in force has a day of more than 100 customers");
    if (ZarnokInitializer::randomOfferRhythm.empty()) Fail("the random offer rhythm in force is empty");
    const auto within = [](const std::vector<int>& list, int min, int max) {
        // The test for an empty list is needed because all_of is true for one. Both bounds are
        // inclusive: with 1 to 11, an 11 passes and a 12 fails.
        return !list.empty() && std::all_of(list.begin(), list.end(), [&](int v) { return v >= min && v <= max; });
    };
    if (!within(ZarnokInitializer::generatorCustomerRhytm, 0, 1)) Fail("the generator rhythm in force is not a list of 0 and 1");
    if (!within(ZarnokInitializer::luckyWheelRhytm, 1, 11)) Fail("the lucky-wheel rhythm in force is not a list of 1 to 11");
}

void CheckLevels() {
    // No remote levels at all is a valid result, and the loop then checks nothing.
    for (const auto& level : ZarnokInitializer::remoteGameLevels) {
        if (!level || !level->environment || level->stages.empty()) Fail("a remote level without environment or stages");
        for (const auto& stage : level->stages) {
            if (!stage || !stage->glass || stage->tasks.empty()) Fail("a remote stage without glass or blendables");
            // The sum is 64 bits wide because two counts of 2147483647 would overflow an int; here
            // they add up to 4294967294 and fail the limit.
            std::int64_t count = 0;
            for (const auto& task : stage->tasks) {
                // Refusing counts below 1 first also keeps the sum honest: 150 and -60 would
                // otherwise pass as 90.
                if (!task.vegetable || task.count < 1) Fail("a remote stage task without blendable or count");
                count += task.count;
            }
            if (count > GameLevel::MAX_REMOTE_STAGE_TASKS) Fail("a remote stage of more than 100 blendables");
        }
    }
}

// The flags tell what the catalogue had before the file was read, so a path that was absent from
// the start is not reported as lost.
void CheckPathsAndDraws(const ResourceManager& catalogue, bool hadWheelPath, bool hadProgressionPath) {
    if (hadWheelPath && !catalogue.luckyWheelUnlockPath) Fail("the lucky-wheel unlock path was lost");
    if (hadProgressionPath && (!catalogue.levelProgressionUnlockPath || catalogue.levelProgressionUnlockPath->unlockPath.empty()))
        Fail("the level-progression unlock path was lost or emptied");

    const LuckyBoxTables tables = LuckyBoxTables::Current();
    std::vector<int> levels{0};
    for (const auto& entry : tables.chestPrizeOverrides) levels.push_back(entry.level);
    // Bounds the work per input to level 0 and the first three override levels. Ten overrides give
    // 11 entries, cut to 4; one override gives 2, which min leaves as they are.
    levels.resize(std::min<size_t>(levels.size(), 4));
    for (int level : levels) {
        LuckyBoxDraw draw(tables, level, &catalogue);
        if (!draw.BestPrize()) Fail("the lucky box shows no best prize");
        // The six picks come from the same draw, so later picks are tested with the earlier ones
        // already taken.
        for (int i = 0; i < 6; ++i)
            if (!draw.Pick()) Fail("a lucky-box chest holds no prize");
    }
}

}  // namespace

void LoadRemoteConfigFile(std::string_view fileText) {
    ResourceManager& catalogue = ShippedCatalogue();
    // Both flags must be read before the lists are gathered, because gathering may replace the
    // paths in this same catalogue.
    const bool hadWheelPath = catalogue.luckyWheelUnlockPath != nullptr;
    const bool hadProgressionPath = catalogue.levelProgressionUnlockPath && !catalogue.levelProgressionUnlockPath->unlockPath.empty();
    const std::string path = ScratchFolder() + "/remote_config.json";
    WriteFile(path, fileText);
    engine::Pelmora::SetRemoteConfigPath(path);
    engine::Pelmora::LoadRemoteConfig();
    ZarnokInitializer::GatherRemoteLists(PelmoraGameConfig::Current());
    CheckRhythms();
    CheckLevels();
    CheckPathsAndDraws(catalogue, hadWheelPath, hadProgressionPath);
}

std::string RemoteConfigWith(const std::string& key, const std::string& text) {
    engine::Json file = engine::Json::object();
    file["game_settings"][key] = text;
    // The text may hold bytes that are not UTF-8, on which a default dump throws; the replace
    // handler writes the replacement character instead.
    return file.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

// Keys are tried in turn, and a path key whose path is missing from the catalogue falls through to
// the tuning record's default at the end.
std::string CarriedListText(const std::string& key) {
    ResourceManager& catalogue = ShippedCatalogue();
    if (key == "jsonLevelSet") {
        engine::Json items = engine::Json::array();
        for (const auto& level : catalogue.levels)
            if (level) items.push_back(engine::TryParseOrdered(level->GenerateJSON()).value_or(nullptr));
        engine::Json set = engine::Json::object();
        set["Items"] = items;
        return set.dump();
    }
    if (key == "jsonLuckyWheelUnlockPath" && catalogue.luckyWheelUnlockPath) return catalogue.luckyWheelUnlockPath->GenerateJSON();
    if (key == "jsonLevelProgressionUnlockPath" && catalogue.levelProgressionUnlockPath)
        return catalogue.levelProgressionUnlockPath->GenerateJSON();
    const LuckyBoxTables builtIn = LuckyBoxTables::BuiltIn();
    if (key == "jsonLuckyBoxChestSmallPrizes") return engine::ToJson(ChestPrizes{builtIn.smallChestPrizes}).dump();
    if (key == "jsonLuckyBoxChestBigPrizes") return engine::ToJson(ChestPrizes{builtIn.bigChestPrizes}).dump();
    if (key == "jsonLuckyBoxChestPrizePicks") return engine::ToJson(ChestPrizePicks{builtIn.chestPrizePicks}).dump();
    if (key == "jsonLuckyBoxChestPrizeOverrides") {
        // This sample is written out here and not taken from the built-in tables: level 3 with one
        // money prize of 150 and one blender, so the seed shows both kinds of entry.
        ChestPickOverride override;
        override.level = 3;
        override.chests = {{UnlockableType::Money, "", 150, false}, {UnlockableType::Blender, "", 0, true}};
        return engine::ToJson(ChestPrizeOverrides{{override}}).dump();
    }
    engine::Json defaults = engine::ToJson(PelmoraGameConfig{});
    const auto found = defaults.find(key);
    // A key the record lacks, or one whose default is not a string, gives an empty text.
    return found != defaults.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string DefaultRemoteConfig() {
    engine::Json file = engine::Json::object();
    // The defaults go in first, so the loop below overwrites the list keys with their carried
    // texts. Each list is stored as a string holding JSON, not as nested JSON.
    file["game_settings"] = engine::ToJson(PelmoraGameConfig{});
    for (const char* key : {"jsonLevelSet", "jsonLuckyWheelUnlockPath", "jsonLevelProgressionUnlockPath",
                            "jsonLuckyBoxChestSmallPrizes", "jsonLuckyBoxChestBigPrizes", "jsonLuckyBoxChestPrizePicks",
                            "jsonLuckyBoxChestPrizeOverrides"})
        file["game_settings"][key] = CarriedListText(key);
    return engine::Dump(file);
}

}  // namespace fuzz
