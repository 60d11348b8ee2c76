/*
 * Turns a seed into the text of a remote tuning file and of an advert file, and lists which form
 * (missing, valid, edge or broken) was chosen for the values. One random stream feeds both, tuning
 * first, so the same seed and name pools repeat the same texts, and a draw that is added, removed
 * or moved changes what follows it. Tuning keys are read from the config record, and templates
 * walk the record types to build the JSON nested inside text values. Content names are loaded
 * beforehand, so that right values can refer to things the game has.
 */
#include "soak/SoakInputs.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <type_traits>

#include "data/IUnlockable.h"
#include "data/JsonCollectionHelper.h"
#include "data/PelmoraApp.h"
#include "data/PelmoraGameConfig.h"
#include "gameplay/GameLevel.h"
#include "platform/Json.h"
#include "progression/LuckyBoxRecords.h"
#include "progression/UnlockPathRecords.h"

namespace soak {

using engine::Json;

// The SplitMix64 generator. The state moves on by an odd constant, so it runs through all 2^64
// values before it repeats, and any seed works, 0 included. The mixing is done on a copy and never
// fed back into the state.
uint64_t SoakRandom::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Gives 0 to n - 1. For n = 0 it returns 0 without a draw, which avoids a division by zero, but
// that 0 is no valid index into an empty list, so callers must check for one first.
size_t SoakRandom::Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }

// The switch has no default, so compilers can warn when a form is added without a name. The "?"
// covers a value outside the enumeration.
const char* FormName(Form form) {
    switch (form) {
        case Form::Missing: return "missing";
        case Form::Valid: return "valid";
        case Form::Edge: return "edge";
        case Form::Broken: return "broken";
    }
    return "?";
}

// ------------------------------------------------------------------------------- content names

namespace {

// Appends in file order and keeps duplicates. Entries without a text "name" are skipped, and a
// value that is no array adds nothing.
void AddNames(const engine::JsonTree& list, std::vector<std::string>& out) {
    if (!list.is_array()) return;
    for (const auto& item : list)
        if (item.is_object() && item.contains("name") && item["name"].is_string()) out.push_back(item["name"].get<std::string>());
}

// A file that cannot be opened, does not parse or holds no object at its top gives nullopt alike,
// so the caller treats all three as a source without names.
std::optional<engine::JsonTree> ReadContent(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    auto json = engine::TryParse(text.str());
    if (!json || !json->is_object()) return std::nullopt;
    return json;
}

}  // namespace

// Never fails: a source that cannot be read leaves its pool empty, and PoolName later substitutes
// a made-up name.
NamePools LoadNamePools(const std::string& assetsDir) {
    // Which content list each kind of name comes from: (file, list key, pool).
    static const struct {
        const char* file;
        const char* list;
        // Sources may share a pool: straws, umbrellas and slices all end up in "decorations".
        const char* pool;
    } SOURCES[] = {
        {"blendables.json", "vegetables", "vegetables"},  {"skins.json", "glasses", "glasses"},
        {"skins.json", "hands", "hands"},                 {"skins.json", "blenders", "blenders"},
        {"skins.json", "tables", "tables"},               {"cocktail_effects.json", "cocktailEffects", "cocktailEffects"},
        {"customers.json", "customers", "customers"},     {"environments.json", "environments", "environments"},
        {"decorations.json", "straws", "decorations"},    {"decorations.json", "umbrellas", "decorations"},
        {"decorations.json", "slices", "decorations"},
    };
    NamePools pools;
    for (const auto& source : SOURCES) {
        // The lookup creates the pool before the file is read, so its key exists even when the
        // file is missing.
        std::vector<std::string>& pool = pools[source.pool];
        if (auto json = ReadContent(assetsDir + "/" + source.file); json && json->contains(source.list))
            AddNames((*json)[source.list], pool);
    }
    // A union for fields that name an unlockable of unstated kind. The five kinds were created by
    // the loop above, so reading pools[kind] adds no entry while this reference is held.
    std::vector<std::string>& unlockables = pools["unlockables"];
    for (const char* kind : {"vegetables", "glasses", "hands", "blenders", "decorations"})
        unlockables.insert(unlockables.end(), pools[kind].begin(), pools[kind].end());
    return pools;
}

// Built once, on the first call. Ads makes a draw for each place in this order, so reordering or
// extending the list changes the advert file that a seed gives.
const std::vector<std::string>& AdPlaces() {
    static const std::vector<std::string> places{
        PelmoraApp::AD_INTERSTITIAL_CURTAINS_TRANSITION,   PelmoraApp::AD_INTERSTITIAL_DELETE_COCKTAIL,
        PelmoraApp::AD_INTERSTITIAL_LEVEL_COMPLETED,       PelmoraApp::AD_INTERSTITIAL_LEVEL_COMPLETE_CONTINUE,
        PelmoraApp::AD_INTERSTITIAL_GAMEOVER_RESTART,      PelmoraApp::AD_INTERSTITIAL_REWARD_CONTINUE,
        PelmoraApp::AD_INTERSTITIAL_REWARD_NOTHANKS,       PelmoraApp::AD_INTERSTITIAL_LUCKY_BOX_CONTINUE,
        PelmoraApp::AD_INTERSTITIAL_LUCKY_BOX_NOTHANKS,    PelmoraApp::AD_INTERSTITIAL_SETTINGS_CLOSED,
        PelmoraApp::AD_REWARDED_BAR_UPGRADE,               PelmoraApp::AD_REWARDED_BAR_CLAIM_X5,
        PelmoraApp::AD_REWARDED_CLAIM_LEVEL_REWARD,        PelmoraApp::AD_REWARDED_CLAIM_PROGRESSION_REWARD,
        PelmoraApp::AD_REWARDED_CLAIM_RANDOM_OFFER_REWARD, PelmoraApp::AD_REWARDED_OPEN_CUSTOMER_LUCKY_BOX,
        PelmoraApp::AD_REWARDED_SPIN_REWARD_LUCKY_WHEEL,
    };
    return places;
}

// ------------------------------------------------------------------------------ tuning keys

namespace {

// Decides which of TopInt, TopFloat and TopText draws the value of a key.
enum class Kind { Int, Float, Text };

// A tunable with its built-in default. Right values are derived from the default, and for a text
// it may also reveal a rhythm's range.
struct TuningKey {
    std::string key;
    Kind kind;
    Json defaultValue;
};

// Walks the record's own field list, so a tunable added to the record is soaked without a change here.
struct TuningKeyCollector {
    std::vector<TuningKey> keys;

    template <class V>
    void operator()(const char* key, V& field) {
        // The kind is settled at compile time from the field's type. Text is the starting value,
        // and the static_assert stops the build for a type that is no integer, float or
        // NullableString, so that it cannot pass as text.
        Kind kind = Kind::Text;
        if constexpr (std::is_integral_v<V>) kind = Kind::Int;
        else if constexpr (std::is_floating_point_v<V>) kind = Kind::Float;
        else static_assert(std::is_same_v<V, PelmoraGameConfig::NullableString>, "a tuning field of a new kind");
        keys.push_back({key, kind, engine::ToJson(field)});
    }
};

// Reads a default-constructed record, so the values are the built-in defaults. The keys keep the
// order in which Fields visits them, and RemoteConfig draws in that order.
std::vector<TuningKey> CollectTuningKeys() {
    PelmoraGameConfig defaults;
    TuningKeyCollector collector;
    PelmoraGameConfig::Fields(defaults, collector);
    return collector.keys;
}

// The number of values of an enumeration that remote records carry as integers. A new
// enumeration in a record stops the build here until it is named.
template <class E> struct EnumCount;
// Right only while FreeSpin is the last enumerator and the numbering runs from 0 without gaps.
// Drawing below this count then gives a real value, and the count itself is the first number past
// the end.
template <> struct EnumCount<UnlockableType> {
    static constexpr int value = static_cast<int>(UnlockableType::FreeSpin) + 1;
};
// Written as a plain number, unlike the one above, so it has to be changed by hand together with
// the enumeration.
template <> struct EnumCount<ChestPrizePick::ChestPrizeType> {
    static constexpr int value = 2;
};

// These two traits let Value recognise containers at compile time and go on with their value_type.
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

std::string Lower(std::string text) {
    // Takes an unsigned char because tolower is undefined for negative values, which bytes above
    // 127 can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An indent of -1 writes everything on one line. The replace handler swaps invalid UTF-8 for a
// substitute character, where the default handler would throw.
std::string Compact(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Text nested far deeper than any reader accepts.
std::string DeepText(const std::string& open, const std::string& close, int depth) {
    // With "[" and "]" and a depth of 3 this gives [[[]]], which is well-formed. With an object
    // opening such as {"a": the innermost value is absent, so that text is malformed as well as
    // deep.
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// Holds the random stream and draws all values through it. Public templates map C++ types to JSON
// values, and private methods handle the tuning record and the advert file. It refers to the
// stream and the pools without owning them, so both must outlive it.
class Generator {
public:
    Generator(SoakRandom& rng, const NamePools& names) : rng_(rng), names_(names) {}

    /// True for a key whose text holds a JSON record.
    bool IsList(const TuningKey& key) { return ListOf(key) != nullptr; }

    SoakInputs Generate() {
        SoakInputs inputs;
        // The tuning file must be drawn before the advert file: both use up the same stream and
        // append to the same list of choices.
        inputs.remoteConfigText = RemoteConfig(inputs.choices);
        inputs.adsText = Ads(inputs.choices);
        return inputs;
    }

    // One value of a nested record field: mostly right, now and then missing, edge or broken.
    Form NestedForm() {
        // Out of 100 rolls, 0 to 7 are missing, 8 to 83 valid, 84 to 91 edge and 92 to 99 broken.
        // Right values dominate because a record has many fields, and it would otherwise seldom be
        // usable.
        const size_t roll = rng_.Below(100);
        return roll < 8 ? Form::Missing : roll < 84 ? Form::Valid : roll < 92 ? Form::Edge : Form::Broken;
    }

    template <class T>
    Json Value(const std::string& key, Form form) {
        // The branch is picked by type at compile time. bool has to be tested before the integers,
        // because is_integral is true for bool too and would draw numbers for it.
        if constexpr (std::is_same_v<T, bool>) {
            return Bool(form);
        } else if constexpr (std::is_enum_v<T>) {
            return Enum(form, EnumCount<T>::value);
        } else if constexpr (std::is_integral_v<T>) {
            return NestedInt(key, form);
        } else if constexpr (std::is_floating_point_v<T>) {
            return NestedFloat(form);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return Name(key, form);
        } else if constexpr (IsOptional<T>::value) {
            // An empty optional counts as an edge, not as broken. In the other cases the form
            // passes on to the contained type.
            if (form == Form::Edge && rng_.Chance(30)) return nullptr;
            return Value<typename T::value_type>(key, form);
        } else if constexpr (IsVector<T>::value) {
            return Array<typename T::value_type>(key, form);
        } else {
            // The edge form is not passed down, so a nested record in that form is drawn as a
            // right one.
            if (form == Form::Broken) return WrongType();
            return Record<T>();
        }
    }

    // A record of T; with a skew, that share of its fields is drawn in the skewed form.
    template <class T>
    Json Record(Form skew = Form::Valid, int skewPercent = 0) {
        Json object = Json::object();
        // The probe's values are never used; Visit needs an object so that the writer can learn
        // each field's type.
        T probe{};
        RecordWriter writer{this, &object, skew, skewPercent};
        engine::JsonFields<T>::Visit(probe, writer);
        // The typed null pointer is never read and serves to choose the Tidy overload; types
        // without one fall back to const void*, which does nothing. Skewed records are left alone,
        // since tidying would overwrite the odd values drawn for them.
        if (skewPercent == 0) Tidy(object, static_cast<const T*>(nullptr));
        return object;
    }

private:
    // The visitor handed to JsonFields: it draws a form for each field and leaves the key out when
    // that form is missing.
    struct RecordWriter {
        Generator* generator;
        Json* object;
        Form skew;
        int skewPercent;
        template <class V>
        void operator()(const char* key, V&) {
            // A right record holds only right values; some of its keys are left out.
            Form form = generator->rng_.Chance(8) ? Form::Missing : Form::Valid;
            // Replaces the form drawn just above. With an edge skew of 60, about 63 in 100 fields
            // are edge: 60 directly and 8% of the other 40 through NestedForm.
            if (skewPercent > 0) form = generator->rng_.Chance(skewPercent) ? skew : generator->NestedForm();
            if (form != Form::Missing) (*object)[key] = generator->template Value<V>(key, form);
        }
    };

    template <class T>
    Json Array(const std::string& key, Form form) {
        if (form == Form::Broken) return WrongType();
        Json array = Json::array();
        size_t count = 1 + rng_.Below(4);
        // An edge list is either empty or far longer than usual, at 40 to 79 entries; a right one
        // has 1 to 4.
        if (form == Form::Edge) count = rng_.Chance(50) ? 0 : 40 + rng_.Below(40);
        for (size_t i = 0; i < count; ++i) {
            const Form itemForm = form == Form::Valid ? Form::Valid : NestedForm();
            // An array entry has no key to leave out, so a missing form becomes a valid one.
            array.push_back(Value<T>(key, itemForm == Form::Missing ? Form::Valid : itemForm));
        }
        return array;
    }

    // Right pairs of type and name, which a random draw of each would seldom give.
    void Tidy(Json&, const void*) {}
    // Writes both fields together, even where the writer left one out. Money and FreeSpin name no
    // item, so they get an empty name.
    void Tidy(Json& item, const JsonUnlockPathItem*) {
        if (!rng_.Chance(70)) return;
        static const std::vector<std::pair<std::string, std::string>> KINDS{
            {"Hand", "hands"}, {"Blender", "blenders"}, {"Blendable", "vegetables"},
            {"Glass", "glasses"}, {"Money", ""},        {"FreeSpin", ""}};
        const auto& [type, pool] = rng_.Pick(KINDS);
        item["typeName"] = type;
        item["itemName"] = pool.empty() ? std::string() : PoolName(pool);
    }
    // The type is stored as a number here, since these records carry the enumeration as an
    // integer, whereas typeName in an unlock path is text.
    void Tidy(Json& content, const ChestPickOverride::ChestPickOverrideContent*) {
        if (!rng_.Chance(70)) return;
        static const std::vector<std::pair<UnlockableType, std::string>> KINDS{
            {UnlockableType::Money, ""},           {UnlockableType::Hand, "hands"},
            {UnlockableType::Blender, "blenders"}, {UnlockableType::Glass, "glasses"},
            {UnlockableType::DecorStraw, "decorations"}};
        const auto& [type, pool] = rng_.Pick(KINDS);
        content["type"] = static_cast<int>(type);
        content["name"] = pool.empty() ? std::string() : PoolName(pool);
    }
    void Tidy(Json& override, const ChestPickOverride*) {
        // Overrides for the first levels, so that a run of a few hundred visits meets them.
        if (rng_.Chance(70)) override["level"] = 1 + static_cast<int>(rng_.Below(30));
    }

    // The made-up name lets the generator work without assets. No draw is made in that case, so
    // the same seed gives other values after this point when the pools differ.
    std::string PoolName(const std::string& pool) {
        auto found = names_.find(pool);
        if (found == names_.end() || found->second.empty()) return "NoSuchName";
        return rng_.Pick(found->second);
    }

    // The content kind whose names a record field holds.
    static std::string PoolOf(const std::string& key) {
        // Keys are field names of the records and must match them exactly in case. An empty result
        // tells Name that the field refers to no content. The fields "itemName" and "name" may
        // hold any kind, hence the union pool.
        static const std::map<std::string, std::string> POOLS{
            {"VegName", "vegetables"},    {"GlassName", "glasses"},  {"EffectName", "cocktailEffects"},
            {"EnvName", "environments"},  {"CustomerNames", "customers"}, {"DecorNames", "decorations"},
            {"itemName", "unlockables"},  {"name", "unlockables"}};
        auto found = POOLS.find(key);
        return found == POOLS.end() ? std::string() : found->second;
    }

    Json Name(const std::string& key, Form form) {
        std::string right;
        // The right name is drawn before the form is looked at, because the edge forms are
        // variations of it.
        if (key == "typeName") {
            right = UnlockableTypeName(static_cast<UnlockableType>(rng_.Below(EnumCount<UnlockableType>::value)));
        } else if (const std::string pool = PoolOf(key); !pool.empty()) {
            right = PoolName(pool);
        } else {
            right = rng_.Pick(std::vector<std::string>{"Sunrise", "Green Machine", "Stage", ""});
        }
        switch (form) {
            // Missing shares the valid case because callers deal with it earlier: RecordWriter
            // skips the key and Array turns the form into a valid one.
            case Form::Missing:
            case Form::Valid: return right;
            case Form::Edge: {
                // Near misses of a right name (lower case, a trailing space), a name of 5000
                // characters, non-ASCII text and blanks. They are still texts, so the type is
                // right and only the content is odd.
                const std::vector<std::string> edges{"", Lower(right), right + " ", "NoSuchName",
                                                     std::string(5000, 'x'), "\xC3\x84pfel \xF0\x9F\x8D\xB9", "\t"};
                return rng_.Pick(edges);
            }
            case Form::Broken: return WrongType();
        }
        return right;
    }

    // A bool has no edge values, so the edge form gives an ordinary true or false.
    Json Bool(Form form) {
        if (form == Form::Broken) return rng_.Pick(std::vector<Json>{1, 0, "true", Json::array()});
        return rng_.Chance(50);
    }

    Json Enum(Form form, int count) {
        // Numbers of the right type outside the range. For a count of 2 the right values are 0 and
        // 1, and the edges are -1, 2, 999 and INT_MAX.
        if (form == Form::Edge) return rng_.Pick(std::vector<Json>{-1, count, 999, INT_MAX});
        if (form == Form::Broken) return rng_.Pick(std::vector<Json>{"Hand", 2.5, 1e20, Json::object()});
        return static_cast<int>(rng_.Below(static_cast<size_t>(count)));
    }

    // These all fit a 32-bit int, including both of its limits.
    Json EdgeInt() { return rng_.Pick(std::vector<Json>{0, -1, -100, 1, INT_MAX, INT_MIN, 1000000}); }
    Json BrokenInt() {
        // The first two are one past INT_MAX and one below INT_MIN, the nearest values that a
        // 32-bit int cannot hold.
        return rng_.Pick(std::vector<Json>{2147483648ll, -2147483649ll, 1e300, 2.5, "3", "NaN", true, nullptr,
                                           Json::array(), Json::object()});
    }
    // Still within a float: 1e-40 is below its smallest normal number and 3.4e38 is just under its
    // largest.
    Json EdgeFloat() { return rng_.Pick(std::vector<Json>{0.0, -0.0, -1.0, 1e-40, 3.4e38, 1e9, -1e9}); }
    Json BrokenFloat() {
        // 1e39 is an ordinary double but too large for a float, so it shows whether narrowing is
        // checked. Not-a-number and infinity appear as texts because JSON has no number for them.
        return rng_.Pick(std::vector<Json>{1e39, -1e300, "NaN", "Infinity", "-inf", nullptr, "0.5", false,
                                           Json::array({1})});
    }

    Json NestedInt(const std::string& key, Form form) {
        // The key matters for right values alone; edge and broken ones are the same for all nested
        // integers.
        if (form == Form::Edge) return EdgeInt();
        if (form == Form::Broken) return BrokenInt();
        if (key == "level") return 1 + static_cast<int>(rng_.Below(30));
        // A few blendables a task, so that a remote level set is playable and gets played.
        if (key == "Count") return 1 + static_cast<int>(rng_.Below(4));
        return rng_.Pick(std::vector<Json>{0, 1, 2, 3, 5, 10, 20, 50, 150, 500, 1000});
    }

    Json NestedFloat(Form form) {
        if (form == Form::Edge) return EdgeFloat();
        if (form == Form::Broken) return BrokenFloat();
        return rng_.Pick(std::vector<Json>{0.5, 1.0, 2.0, 8.0, 10.0, 50.0, 90.0});
    }

    Json WrongType() {
        return rng_.Pick(std::vector<Json>{"x", 5, -1, 1e300, true, Json::object(), Json::array(), "NaN"});
    }

    // ----------------------------------------------------------------------- the tuning record

    Form TopForm() {
        // Out of 100 rolls, 15 are missing, 40 valid, 17 edge and 28 broken. That is far rougher
        // than NestedForm, since a bad tunable stands on its own and does not spoil a record
        // around it.
        const size_t roll = rng_.Below(100);
        return roll < 15 ? Form::Missing : roll < 55 ? Form::Valid : roll < 72 ? Form::Edge : Form::Broken;
    }

    Json TopInt(Form form, int64_t def) {
        if (form == Form::Edge) return EdgeInt();
        if (form == Form::Broken) return BrokenInt();
        // A default of 3 gives 3, 4, 2, 6 or 1. For a default of 0 the maximum keeps the lowered
        // value at 0, so a right draw does not turn negative.
        return rng_.Pick(std::vector<Json>{def, def + 1, std::max<int64_t>(def - 1, 0), def * 2, def / 2});
    }

    Json TopFloat(const std::string& key, Form form, double def) {
        // The game takes these as they come (no bound is set for them), and far from their
        // defaults a blend or the cut never ends, or a way out never appears: the run would only
        // find the tuning unplayable. Their right and edge values stay within half to twice the
        // default; their broken forms (wrong types, text) are drawn as for any key.
        static const std::set<std::string> PLAYABLE_ONLY_NEAR_DEFAULT{
            "blendTime",          "currencyGatherTime",    "handBlendableOffset",      "handBlendableOffsetMin",
            "handSpeedAfCut",     "handSpeedBfCut",        "handSpeedCutMin",
            "handSpeedCutMax",    "handSpeedGore",         "handSpeedUp",              "handSpeedBlendableChange",
            "handSpeedNormal",    "luckyBoxChestNoThanksDelay", "randomOfferNoThanksDelay"};
        // The broken form is excluded here so that it falls through to BrokenFloat below. A
        // default of 2 gives 2, 1, 1.5, 3 or 4.
        if (form != Form::Broken && PLAYABLE_ONLY_NEAR_DEFAULT.count(key))
            return rng_.Pick(std::vector<Json>{def, def * 0.5, def * 0.75, def * 1.5, def * 2});
        if (form == Form::Edge) return EdgeFloat();
        if (form == Form::Broken) return BrokenFloat();
        // A share (a band, a chance, a percentage) stays a share.
        if (def > 0 && def <= 1) return rng_.Pick(std::vector<Json>{def, def * 0.5, std::min(def + 0.04, 1.0)});
        // Adding 0.05 gives a default of 0 one value that differs, since multiples of 0 stay 0.
        // The share rule above caps instead: 0.98 + 0.04 becomes 1.
        return rng_.Pick(std::vector<Json>{def, def * 0.5, def * 1.5, def + 0.05});
    }

    // A text whose value is a JSON record: right text, edge texts, and text the reader must refuse.
    Json RecordText(Form form, const std::function<Json(Form)>& make, const std::string& emptyRecord) {
        switch (form) {
            case Form::Missing:
            case Form::Valid: {
                // Some records are written with line breaks and indentation, so the reader meets
                // both layouts.
                const Json record = make(Form::Valid);
                return rng_.Chance(30) ? record.dump(2) : Compact(record);
            }
            case Form::Edge: {
                // The whole list is built before the pick, so the draws for the edge record are
                // used up whichever entry is taken.
                const std::vector<Json> edges{"", "  \n\t ", "{}", emptyRecord, nullptr, Compact(make(Form::Edge))};
                return rng_.Pick(edges);
            }
            case Form::Broken: {
                const std::string valid = Compact(make(Form::Valid));
                switch (rng_.Below(7)) {
                    // Keeps between 0 and size - 1 characters, so at least the closing brace is
                    // lost.
                    case 0: return valid.substr(0, rng_.Below(valid.size()));
                    case 1: return rng_.Pick(std::vector<Json>{"NaN", "not json", "null", "[1,2,3]", "\"text\""});
                    // This text is well-formed JSON, so its depth is what the reader has to object
                    // to.
                    case 2: return "{\"Items\": " + DeepText("[", "]", 200) + "}";
                    case 3: return make(Form::Valid);  // the record itself where a text belongs
                    case 4: return rng_.Pick(std::vector<Json>{7, true, Json::array()});
                    case 5: return valid + " trailing";
                    default: return Compact(make(Form::Broken));
                }
            }
        }
        return "";
    }

    // Right records, or (for the edge and broken forms) records whose fields are mostly drawn in
    // that form.
    template <class T>
    std::function<Json(Form)> RecordMaker() {
        // The function captures this generator and must not be called after it is gone. Valid
        // records carry no skew and are therefore tidied, while the others get a skew of 60.
        return [this](Form form) { return form == Form::Valid ? Record<T>() : Record<T>(form, 60); };
    }

    // A rhythm {"Items": [...]} whose right entries span the values of its default list.
    std::function<Json(Form)> RhythmMaker(int low, int high) {
        return [this, low, high](Form form) {
            Json items = Json::array();
            if (form == Form::Valid) {
                // Both ends are included: for 2 and 5 the draw is 2 plus a number from 0 to 3.
                // There is at least one entry, so a right rhythm is never empty.
                for (size_t i = 0, n = 1 + rng_.Below(8); i < n; ++i)
                    items.push_back(low + static_cast<int>(rng_.Below(static_cast<size_t>(high - low + 1))));
            } else if (form == Form::Edge) {
                const std::vector<Json> edges{0, -1, high + 1, 100, 101, INT_MAX, INT_MIN};
                // Either a very long list or 1 to 6 entries. About half of them are the plain low
                // value, so the odd ones sit among usable ones.
                size_t n = rng_.Chance(20) ? 500 : 1 + rng_.Below(6);
                for (size_t i = 0; i < n; ++i) items.push_back(rng_.Chance(50) ? rng_.Pick(edges) : Json(low));
            } else {
                const std::vector<Json> wrong{1.5, "2", nullptr, 1e20, Json::array(), true, 2147483648ll};
                for (size_t i = 0, n = 1 + rng_.Below(4); i < n; ++i) items.push_back(rng_.Pick(wrong));
            }
            // The nested braces make an object with one member, because the JSON library reads a
            // list of pairs that start with a text as an object.
            return Json{{"Items", items}};
        };
    }

    // The JSON record that a list-valued tuning text holds, by key; the rhythms are found from
    // their default lists instead.
    std::function<Json(Form)> ListMaker(const std::string& key) {
        using Wrapped = std::function<std::function<Json(Form)>(Generator*)>;
        // The map is static and outlives the generator that first fills it, so the lambdas take
        // the generator as an argument. One that captured this would keep pointing at the first
        // generator.
        static const std::map<std::string, Wrapped> RECORDS{
            {"jsonLevelSet", [](Generator* g) { return g->RecordMaker<JsonCollectionHelper::Wrapper<LevelItemJson>>(); }},
            {"jsonLevelProgressionUnlockPath",
             [](Generator* g) { return g->RecordMaker<JsonCollectionHelper::Wrapper<JsonUnlockPathItem>>(); }},
            {"jsonLuckyWheelUnlockPath", [](Generator* g) { return g->RecordMaker<JsonLuckyWheelUnlockPath>(); }},
            {"jsonLuckyBoxChestPrizePicks", [](Generator* g) { return g->RecordMaker<ChestPrizePicks>(); }},
            {"jsonLuckyBoxChestSmallPrizes", [](Generator* g) { return g->RecordMaker<ChestPrizes>(); }},
            {"jsonLuckyBoxChestBigPrizes", [](Generator* g) { return g->RecordMaker<ChestPrizes>(); }},
            {"jsonLuckyBoxChestPrizeOverrides", [](Generator* g) { return g->RecordMaker<ChestPrizeOverrides>(); }},
        };
        if (auto found = RECORDS.find(key); found != RECORDS.end()) return found->second(this);
        return nullptr;
    }

    // Gives the smallest and largest entry of a default such as {"Items": [3, 1, 2]}, here 1 and
    // 3. A default that is no text, or a list without entries, gives nullopt.
    static std::optional<std::pair<int, int>> RhythmRange(const Json& defaultText) {
        if (!defaultText.is_string()) return std::nullopt;
        try {
            const std::vector<int> list = JsonCollectionHelper::FromJson<int>(defaultText.get<std::string>());
            if (list.empty()) return std::nullopt;
            const auto [low, high] = std::minmax_element(list.begin(), list.end());
            return std::make_pair(*low, *high);
        } catch (const std::exception&) {
            // An exception is an ordinary answer here: the default is not a list of integers, so
            // the key is no rhythm.
            return std::nullopt;
        }
    }

    // How a list-valued text is drawn; null for a plain text.
    std::function<Json(Form)> ListOf(const TuningKey& key) {
        // Known records come first, so their default text is not examined. Building a maker draws
        // nothing, which is why IsList can ask without disturbing the stream.
        if (auto maker = ListMaker(key.key)) return maker;
        if (auto range = RhythmRange(key.defaultValue)) return RhythmMaker(range->first, range->second);
        return nullptr;
    }

    Json TopText(const TuningKey& key, Form form) {
        if (auto maker = ListOf(key)) return RecordText(form, maker, "{\"Items\": []}");
        // A plain text (no reader, or read as a name).
        if (form == Form::Edge) return rng_.Pick(std::vector<Json>{"   ", std::string(20000, 'c'), nullptr});
        if (form == Form::Broken) return WrongType();
        return rng_.Pick(std::vector<Json>{"", "curtain", "Sunrise"});
    }

    std::string RemoteConfig(std::vector<Choice>& choices) {
        Json settings = Json::object();
        for (const TuningKey& key : CollectTuningKeys()) {
            const Form form = TopForm();
            // Recorded before the skip below, so that missing keys appear in the list of choices
            // too.
            choices.push_back({key.key, form});
            if (form == Form::Missing) continue;
            switch (key.kind) {
                case Kind::Int: settings[key.key] = TopInt(form, key.defaultValue.get<int64_t>()); break;
                case Kind::Float: settings[key.key] = TopFloat(key.key, form, key.defaultValue.get<double>()); break;
                case Kind::Text: settings[key.key] = TopText(key, form); break;
            }
        }
        // A key the record lacks, and below it an extra member beside the settings. Neither is
        // listed in the choices.
        if (rng_.Chance(10)) settings["unknownTunable"] = 1;
        Json file = Json{{"game_settings", settings}};
        if (rng_.Chance(20)) file["otherMember"] = Json::array({1, 2});
        // Needs the replace handler because RecordText can cut a record in the middle of a
        // multi-byte character, and a strict dump would throw on that.
        const std::string text = file.dump(2, ' ', false, Json::error_handler_t::replace);
        // Now and then the whole file is unusable, so the game must run on its defaults.
        if (rng_.Chance(6)) {
            // The choices of the single keys stay in the list although their values no longer
            // reach the game intact, so this entry has to be read as overriding them.
            choices.push_back({"remote-config file", Form::Broken});
            switch (rng_.Below(5)) {
                case 0: return "";
                case 1: return text.substr(0, rng_.Below(text.size()));
                case 2: return "[]";
                case 3: return "{\"game_settings\": 5}";
                default: return DeepText("{\"a\":", "}", 100);
            }
        }
        return text;
    }

    // ------------------------------------------------------------------------ the advert file

    // Every value of the advert file is a right one unless the file is drawn broken; then exactly
    // one value (or the file as a whole) is wrong, and the reader must refuse the file.
    std::string Ads(std::vector<Choice>& choices) {
        const bool broken = rng_.Chance(20);
        // Collected in a list first, so that the one to spoil can be picked by index from those
        // that are present.
        std::vector<std::pair<std::string, Json>> outcomes;  // where, outcome
        if (rng_.Chance(70)) outcomes.push_back({"default", Outcome()});
        for (const std::string& place : AdPlaces())
            if (rng_.Chance(40)) outcomes.push_back({"places." + place, Outcome()});
        if (rng_.Chance(10)) outcomes.push_back({"places.ad_unknown_place", Outcome()});
        // A broken draw without any outcome has nothing to spoil, so the whole file must be the
        // wrong part. This also keeps the pick below from indexing an empty list.
        if (broken && (outcomes.empty() || rng_.Chance(20))) {
            choices.push_back({"ads file", Form::Broken});
            return rng_.Pick(std::vector<std::string>{"", "not json", "[]", "{\"places\": 5}", "{\"default\": true}"});
        }
        // An index equal to the size means that no outcome is wrong; the test below and the
        // choices rely on it.
        const size_t wrong = broken ? rng_.Below(outcomes.size()) : outcomes.size();
        if (wrong < outcomes.size()) {
            static const std::vector<std::pair<std::string, Json>> WRONG{
                {"ready", 1},          {"shown", "true"},      {"earned", nullptr},
                {"closeAfter", -1.0},  {"closeAfter", 3601.0}, {"closeAfter", "1"},
                {"closeAfter", 1e300}, {"closeAfter", nullptr}};
            const auto& [field, value] = rng_.Pick(WRONG);
            // Refers to the entry inside the list, so the change shows up in the file built below.
            // Assigning a field overwrites it or adds it when Outcome left it out, so the wrong
            // value is present either way.
            Json& outcome = outcomes[wrong].second;
            if (rng_.Chance(15)) outcome = "ready";
            else outcome[field] = value;
        }
        Json file = Json::object();
        for (size_t i = 0; i < outcomes.size(); ++i) {
            // "default" goes to the top level and the others under "places" without their prefix,
            // so "places.x" becomes the member x. The "places" object appears with its first
            // entry, and with no outcomes the file is {}.
            const auto& [where, outcome] = outcomes[i];
            if (where == "default") file["default"] = outcome;
            else file["places"][where.substr(std::string("places.").size())] = outcome;
            choices.push_back({"ads." + where, i == wrong ? Form::Broken : Form::Valid});
        }
        return file.dump(2);
    }

    // Fields are left out at random, so an outcome may be an empty object and still be a right
    // one.
    Json Outcome() {
        Json outcome = Json::object();
        if (rng_.Chance(70)) outcome["ready"] = rng_.Chance(85);
        if (rng_.Chance(60)) outcome["shown"] = rng_.Chance(85);
        if (rng_.Chance(60)) outcome["earned"] = rng_.Chance(75);
        // Short adverts: a right value of an hour would hold a visit for an hour of game time.
        if (rng_.Chance(60)) outcome["closeAfter"] = rng_.Pick(std::vector<Json>{0, 0.05, 0.5, 1.0, 2.5, 4.0});
        return outcome;
    }

    // Shared with the caller and advanced by each draw.
    SoakRandom& rng_;
    const NamePools& names_;
};

}  // namespace

// Rebuilt from the config record on each call, in the order RemoteConfig uses.
std::vector<std::string> TuningKeys() {
    std::vector<std::string> keys;
    for (const TuningKey& key : CollectTuningKeys()) keys.push_back(key.key);
    return keys;
}

// The seed and the empty pools do not affect the result, because IsList checks whether a maker
// exists and never runs it.
std::vector<std::string> ListKeys() {
    SoakRandom rng(0);
    const NamePools none;
    Generator generator(rng, none);
    std::vector<std::string> keys;
    for (const TuningKey& key : CollectTuningKeys())
        if (generator.IsList(key)) keys.push_back(key.key);
    return keys;
}

SoakInputs GenerateInputs(uint64_t seed, const NamePools& names) {
    // A new stream for each call, so earlier calls have no influence and a failing run can be
    // repeated from its seed and the same name pools.
    SoakRandom rng(seed);
    Generator generator(rng, names);
    return generator.Generate();
}

}  // namespace soak
