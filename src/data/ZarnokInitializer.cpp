#include "data/ZarnokInitializer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <exception>
#include <iterator>
#include <span>
#include <string>

#include "data/DayRhythm.h"
#include "data/JsonCollectionHelper.h"
#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "gameplay/GameLevel.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "progression/LuckyWheelUnlockPath.h"

namespace {

using NullableString = PelmoraGameConfig::NullableString;

// Absent, empty and whitespace-only texts all count as blank. The character is taken as unsigned
// because isspace is undefined for negative values, which bytes of non-ASCII text could otherwise
// give.
bool IsBlank(const NullableString& text) {
    return !text || std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Reads the same field from a freshly built record, whose initial values are the tuning defaults.
std::vector<int> DefaultList(NullableString PelmoraGameConfig::*field) {
    const PelmoraGameConfig defaults;
    return JsonCollectionHelper::FromJson<int>((defaults.*field).value_or(""));
}

// A rhythm that names its failures: a blank or unreadable text logs and keeps the previous value.
// A list that is then unusable (none yet, empty, or for the day rhythm without customers) is
// replaced by the tuning default, so no reader ever gets a rhythm it cannot divide by.
struct LoggedRhythm {
    NullableString PelmoraGameConfig::*field;
    const char* key;  // the field's name in the tuning record, for messages
    const char* blankError;
    const char* parseError;
    // Judges the list that is finally held, whether it is new or carried over.
    bool (*usable)(std::span<const int>);
    const char* fallbackWarning;
    int maxEntry = INT_MAX;                 // a list with a larger entry is refused like an unreadable one
    const char* tooLargeError = "";

    void Gather(const PelmoraGameConfig& config, std::vector<int>& target) const {
        const NullableString& text = config.*field;
        std::string problem;  // why the remote list was not taken; one line says it and what is used
        if (IsBlank(text)) {
            problem = blankError;
        } else {
            try {
                std::vector<int> list = JsonCollectionHelper::FromJson<int>(*text);
                if (std::any_of(list.begin(), list.end(), [this](int entry) { return entry > maxEntry; }))
                    problem = tooLargeError;
                else
                    target = std::move(list);
            } catch (const std::exception& e) {
                problem = std::string(parseError) + " (\"" + key + "\": " + e.what() + ")";
            }
        }
        const bool fallBack = !usable(target);
        if (fallBack) target = DefaultList(field);
        if (!problem.empty())
            engine::Debug::LogError(problem + (fallBack ? "; using the default list" : "; keeping the previous list"));
        else if (fallBack)
            engine::Debug::LogWarning(fallbackWarning);
    }
};

bool NotEmpty(std::span<const int> list) { return !list.empty(); }

// A rhythm that keeps only values in [min, max]: the remote list, else the tuning default, else
// the built-in list; silent on every path.
struct FilteredRhythm {
    NullableString PelmoraGameConfig::*field;
    // Both bounds are inclusive.
    int min;
    int max;
    std::vector<int> builtIn;

    // Keeps order and duplicates: with bounds 1 and 11, {0, 3, 12, 9, 3} becomes {3, 9, 3}.
    std::vector<int> Filter(const std::vector<int>& list) const {
        std::vector<int> kept;
        std::copy_if(list.begin(), list.end(), std::back_inserter(kept), [&](int v) { return v >= min && v <= max; });
        return kept;
    }

    void Gather(const PelmoraGameConfig& config, std::vector<int>& target) const {
        bool remoteOk = false;
        try {
            const NullableString& text = config.*field;
            // A blank text leaves the earlier list in place, and if that still has values after
            // filtering it counts as good. An unreadable text throws before the assignment and
            // leads to the default instead.
            if (!IsBlank(text)) target = JsonCollectionHelper::FromJson<int>(*text);
            target = Filter(target);
            remoteOk = !target.empty();
        } catch (const std::exception&) {
        }
        if (!remoteOk) {
            try {
                // The right side is finished before the assignment, so if the default cannot be
                // read the target keeps what it had.
                target = Filter(DefaultList(field));
            } catch (const std::exception&) {
            }
        }
        // The built-in list is the last resort and is not filtered, so its values must lie within
        // the bounds already.
        if (target.empty()) target = builtIn;
    }
};

// A lucky-box table: a blank text leaves the field as it is; a text that does not read as the
// record is logged and the previous table kept.
template <class Record>
void GatherLuckyBoxRecord(const NullableString& text, std::optional<Record>& target, const char* key, const char* error) {
    if (IsBlank(text)) return;
    try {
        Record record;
        engine::FromJson(engine::Parse(*text), record);
        target = std::move(record);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(error) + " (\"" + key + "\": " + e.what() + "); keeping the previous table");
    }
}

// Why a remote unlock path text that is not blank gave no path: its JSON, else its shape.
std::string UnreadablePathReason(const std::string& text) {
    std::string error;
    if (!engine::TryParse(text, &error)) return error;
    return "it does not hold an unlock path record";
}

// A wrapper list with no items, which reads as no path without being unreadable.
bool IsEmptyList(const std::string& text) {
    const auto json = engine::TryParse(text);
    if (!json || !json->is_object()) return false;
    const auto items = json->find("Items");
    return items == json->end() || (items->is_array() && items->empty());
}

void ReportUnreadablePath(const char* key, const NullableString& text) {
    engine::Debug::LogError(std::string("The remote \"") + key + "\" cannot be read (" + UnreadablePathReason(*text) +
                            "); the authored path is kept");
}

}  // namespace

void ZarnokInitializer::InitializeGameBeforeLoading() { GatherRemoteLists(PelmoraGameConfig::Current()); }

void ZarnokInitializer::GatherRemoteLists(const PelmoraGameConfig& config) {
    GatherJsonLevelSet(config);
    GatherDayCustomerRhythm(config);
    GatherLuckyWheelUnlockPath(config);
    GatherLevelProgressionUnlockPath(config);
    GatherGeneratorCustomerRhytm(config);
    GatherLuckyWheelRhytm(config);
    GatherLuckyBoxData(config);
    GatherRandomOfferRhythm(config);
}

void ZarnokInitializer::GatherJsonLevelSet(const PelmoraGameConfig& config) {
    // Cleared first, so levels from an earlier run do not outlive a record that brings none.
    remoteGameLevels.clear();
    try {
        remoteGameLevels = GameLevel::FromJsonRemotesToLocals(config.jsonLevelSet.value_or(""));
    } catch (const std::exception&) {
        remoteGameLevels.clear();
    }
}

void ZarnokInitializer::GatherDayCustomerRhythm(const PelmoraGameConfig& config) {
    static const LoggedRhythm reader{&PelmoraGameConfig::dayCustomerRhythmList, "dayCustomerRhythmList",
                                     "ERROR PARSING DAY CUSTOMER RHYTHM LIST FROM REMOTE OR LIST IS EMPTY",
                                     "ERROR PARSING DAY CUSTOMER RHYTHM LIST FROM REMOTE", &DayRhythm::IsUsable,
                                     "The day customer rhythm has no customers; using the default rhythm",
                                     DayRhythm::MAX_CUSTOMERS_PER_DAY,
                                     "The remote \"dayCustomerRhythmList\" was not used: a day has more than 100 customers"};
    reader.Gather(config, dayCustomerRhythm);
}

void ZarnokInitializer::GatherRandomOfferRhythm(const PelmoraGameConfig& config) {
    static const LoggedRhythm reader{&PelmoraGameConfig::randomOfferRhytmList, "randomOfferRhytmList",
                                     "ERROR PARSING RANDOM OFFER RHYTHM LIST FROM REMOTE OR LIST IS EMPTY",
                                     "ERROR PARSING RANDOM OFFER RHYTHM LIST FROM REMOTE", &NotEmpty,
                                     "The random offer rhythm is empty; using the default rhythm"};
    reader.Gather(config, randomOfferRhythm);
}

void ZarnokInitializer::GatherGeneratorCustomerRhytm(const PelmoraGameConfig& config) {
    // Entries other than 0 and 1 are dropped, which moves later ones forward: {0, 2, 1} becomes
    // {0, 1}, with the special customer now second instead of third.
    static const FilteredRhythm reader{&PelmoraGameConfig::generatorCustomerRhytm, 0, 1, {0, 0, 0, 1, 0, 0, 0, 0, 1}};
    reader.Gather(config, generatorCustomerRhytm);
}

void ZarnokInitializer::GatherLuckyWheelRhytm(const PelmoraGameConfig& config) {
    static const FilteredRhythm reader{&PelmoraGameConfig::luckyWheelRhytm, 1, 11, {3, 9}};
    reader.Gather(config, luckyWheelRhytm);
}

void ZarnokInitializer::GatherLuckyBoxData(const PelmoraGameConfig& config) {
    GatherLuckyBoxRecord(config.jsonLuckyBoxChestSmallPrizes, smallLuckyBoxChestPrizes, "jsonLuckyBoxChestSmallPrizes",
                         "ERROR PARSING LUCKY BOX CHEST SMALL PRIZES FROM REMOTE");
    GatherLuckyBoxRecord(config.jsonLuckyBoxChestBigPrizes, bigLuckyBoxChestPrizes, "jsonLuckyBoxChestBigPrizes",
                         "ERROR PARSING LUCKY BOX CHEST BIG PRIZES FROM REMOTE");
    GatherLuckyBoxRecord(config.jsonLuckyBoxChestPrizePicks, luckyBoxChestPrizePicks, "jsonLuckyBoxChestPrizePicks",
                         "ERROR PARSING LUCKY BOX CHEST PRIZE PICKS FROM REMOTE");
    GatherLuckyBoxRecord(config.jsonLuckyBoxChestPrizeOverrides, luckyBoxChestPrizeOverrides,
                         "jsonLuckyBoxChestPrizeOverrides",
                         "ERROR PARSING LUCKY BOX CHEST PRIZE OVERRIDES FROM REMOTE");
}

// The remote paths replace the catalogue's authored ones; anything that fails leaves those, and so
// does a wheel path none of whose sequences names an item that exists here (the wheel would give
// money only).
void ZarnokInitializer::GatherLuckyWheelUnlockPath(const PelmoraGameConfig& config) {
    ResourceManager* resources = The::resources.Get();
    if (!resources) return;
    const NullableString& text = config.jsonLuckyWheelUnlockPath;
    try {
        auto path = LuckyWheelUnlockPath::FromJsonRemotesToLocals(text.value_or(""));
        if (!path) {
            if (!IsBlank(text)) ReportUnreadablePath("jsonLuckyWheelUnlockPath", text);
            return;
        }
        path->CacheData();
        const auto& sequences = path->GetMainWheelUnlockables();
        if (std::all_of(sequences.begin(), sequences.end(), [](const auto& sequence) { return sequence.empty(); }))
            return;
        resources->luckyWheelUnlockPath = std::move(path);
    } catch (const std::exception&) {
    }
}

void ZarnokInitializer::GatherLevelProgressionUnlockPath(const PelmoraGameConfig& config) {
    ResourceManager* resources = The::resources.Get();
    if (!resources) return;
    const NullableString& text = config.jsonLevelProgressionUnlockPath;
    try {
        auto path = LevelProgressionUnlockPath::FromJsonRemotesToLocals(text.value_or(""));
        if (!path && !IsBlank(text) && !IsEmptyList(*text)) ReportUnreadablePath("jsonLevelProgressionUnlockPath", text);
        if (path && !path->unlockPath.empty()) resources->levelProgressionUnlockPath = std::move(path);
    } catch (const std::exception&) {
    }
}

// Resets only this class's own fields; unlock paths already written into the catalogue stay there.
void ZarnokInitializer::ResetForTests() {
    remoteGameLevels.clear();
    dayCustomerRhythm.clear();
    randomOfferRhythm.clear();
    generatorCustomerRhytm.clear();
    luckyWheelRhytm.clear();
    smallLuckyBoxChestPrizes.reset();
    bigLuckyBoxChestPrizes.reset();
    luckyBoxChestPrizePicks.reset();
    luckyBoxChestPrizeOverrides.reset();
}

namespace {
// The variable exists for its initializer, which registers the reset during static initialization.
[[maybe_unused]] const bool STATE_REGISTERED = engine::ProcessState::Register(&ZarnokInitializer::ResetForTests);
}  // namespace
