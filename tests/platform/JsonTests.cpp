/*
 * Checks the conversions between C++ structs, JSON trees and JSON text, mostly by comparing
 * results with the library's own parser. A struct names its members once in a static Fields
 * template; ToJson writes them in that order and FromJson fills an existing object from them. Two
 * tree types are in play: Parse and TryParse give a JsonTree with sorted keys, while ToJson and
 * TryParseOrdered give a Json that keeps the order of its keys. Reading is either strict, where a
 * wrong value throws JsonError, or lenient, where it is reported to a callback and reading goes
 * on. SameTree and ExpectOrderedParseLikeTheLibrary carry the comparisons of the ordered parser.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/Files.h"
#include "platform/Json.h"
#include "support/CraftedInput.h"

using namespace engine;

namespace {
// Stored as its number: Grumpy is written as 2, and the text "Happy" is refused on reading.
enum class Mood { Calm = 0, Happy = 1, Grumpy = 2 };

// Used both as a member and as a list element of Record, so error paths through nested values,
// such as fixtures[1].level, can be checked.
struct Fixture {
    int level = 1;
    int64_t lastCollected = 0;
    // Self may be deduced as const or non-const, so one list can serve both writing from an object
    // and reading into one.
    template <class Self, class Io> static void Fields(Self& s, Io& io) {
        io("level", s.level);
        io("lastCollected", s.lastCollected);
    }
    bool operator==(const Fixture&) const = default;
};

// Field order deliberately not alphabetical.
struct Record {
    // The tests rely on these defaults: money 50, levels {1, 2} and a white tint are what must
    // remain when a key is absent or its value is refused.
    std::string name = "bar";
    int money = 50;
    bool tutorial = true;
    float speed = 1.5f;
    double ratio = 0.25;
    uint64_t big = 0;
    Mood mood = Mood::Happy;
    std::vector<int> levels{1, 2};
    std::vector<Fixture> fixtures;
    Fixture main;
    // Null empties this member, whereas null read into a string gives "".
    std::optional<int> bonus;
    Color tint = Color::white();
    Vector3 offset{1, 2, 3};
    // The order of these calls is the order of the keys in the written text, so moving a line
    // changes the output and the list of names expected in the first test.
    template <class Self, class Io> static void Fields(Self& s, Io& io) {
        io("name", s.name);
        io("money", s.money);
        io("tutorial", s.tutorial);
        io("speed", s.speed);
        io("ratio", s.ratio);
        io("big", s.big);
        io("mood", s.mood);
        io("levels", s.levels);
        io("fixtures", s.fixtures);
        io("main", s.main);
        io("bonus", s.bonus);
        io("tint", s.tint);
        io("offset", s.offset);
    }
    bool operator==(const Record&) const = default;
};

// Equal as trees down to each value's type (unsigned, signed or double), the bits of each double
// (-0.0 is not 0) and the order of each object's keys, which the library's == does not look at.
testing::AssertionResult SameTree(const Json& a, const Json& b, const std::string& path = "") {
    // Types are compared first because the library's == converts between number types, so 1 and
    // 1.0 would pass as equal.
    if (a.type() != b.type()) return testing::AssertionFailure() << path << ": type " << static_cast<int>(a.type()) << " against " << static_cast<int>(b.type());
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        // Comparing bytes tells -0.0 from 0.0, which == on doubles treats as the same.
        if (std::memcmp(&x, &y, sizeof x) != 0) return testing::AssertionFailure() << path << ": " << x << " against " << y;
    } else if (a.is_object()) {
        if (a.size() != b.size()) return testing::AssertionFailure() << path << ": object sizes differ";
        // The loop tests the end of a alone; the size check above is what keeps j from running
        // past the end of b.
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key()) return testing::AssertionFailure() << path << ": key " << i.key() << " against " << j.key();
            // The first difference is passed up unchanged with the path gathered so far: the
            // second element of a list under key "a" is reported as ".a[1]".
            if (auto same = SameTree(i.value(), j.value(), path + "." + i.key()); !same) return same;
        }
    } else if (a.is_array()) {
        if (a.size() != b.size()) return testing::AssertionFailure() << path << ": array sizes differ";
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto same = SameTree(a[i], b[i], path + "[" + std::to_string(i) + "]"); !same) return same;
    } else if (a != b) {
        // Reached by strings, whole numbers and booleans, whose types are already known to match.
        return testing::AssertionFailure() << path << ": " << a.dump() << " against " << b.dump();
    }
    return testing::AssertionSuccess();
}

// TryParseOrdered gives the library's own tree for a text it takes and the library's own
// message for one it refuses.
void ExpectOrderedParseLikeTheLibrary(const std::string& text) {
    std::string error;
    const auto ordered = TryParseOrdered(text, &error);
    try {
        const Json library = Json::parse(text);
        // ASSERT_TRUE returns from this helper, not from the calling test, so the dereference
        // below is skipped and the remaining texts are still tried.
        ASSERT_TRUE(ordered) << text.substr(0, 80) << ": " << error;
        EXPECT_TRUE(SameTree(*ordered, library)) << text.substr(0, 80);
    } catch (const Json::exception& e) {
        // Entered when the library refuses the text; the message must then match to the letter,
        // including the position the library reports in it.
        EXPECT_FALSE(ordered) << text.substr(0, 80);
        EXPECT_EQ(error, e.what()) << text.substr(0, 80);
    }
}

// Lists the keys in iteration order, so comparing the result with a vector checks the order as
// well as the names.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}
}  // namespace

TEST(Json, WritesFieldsInDeclarationOrderAndReadsBack) {
    Record r;
    r.fixtures = {{3, 638400000000000123}, {4, -5}};
    r.mood = Mood::Grumpy;
    r.bonus = 7;
    // The largest unsigned 64-bit value; it fits neither a signed 64-bit integer nor, exactly, a
    // double.
    r.big = 18446744073709551615ull;
    Json json = ToJson(r);
    EXPECT_EQ(Keys(json), (std::vector<std::string>{"name", "money", "tutorial", "speed", "ratio", "big", "mood",
                                                    "levels", "fixtures", "main", "bonus", "tint", "offset"}));
    EXPECT_EQ(json["mood"], 2);
    EXPECT_EQ(Keys(json["tint"]), (std::vector<std::string>{"r", "g", "b", "a"}));
    std::string text = Dump(json);
    EXPECT_NE(text.find("\n    \"name\": \"bar\""), std::string::npos);
    EXPECT_NE(text.find("\"speed\": 1.5,"), std::string::npos);
    // Starts from the defaults, so the values changed above (fixtures, mood, bonus and big) can
    // match only if they were really read from the text.
    Record back;
    FromJson(Parse(text), back);
    EXPECT_EQ(back, r);
}

TEST(Json, SixtyFourBitIntegersStayExact) {
    Fixture f;
    // Doubles of this size lie 128 apart, so an odd number like this one would be altered by any
    // pass through a double.
    FromJson(Parse(R"({"lastCollected": 638400000000000123})"), f);
    EXPECT_EQ(f.lastCollected, 638400000000000123);
    EXPECT_NE(Dump(ToJson(f)).find("638400000000000123"), std::string::npos);
    // The lowest signed value has no positive counterpart in int64_t, so reading the digits as a
    // positive signed number and negating it would overflow.
    FromJson(Parse(R"({"lastCollected": -9223372036854775808})"), f);
    EXPECT_EQ(f.lastCollected, std::numeric_limits<int64_t>::min());
}

TEST(Json, AbsentKeysKeepConstructorValuesAndUnknownKeysAreIgnored) {
    Record r;
    // Reading merges into r: main gets level 9 and keeps its lastCollected of 0, while an explicit
    // null is not treated as absent and turns name from "bar" into "".
    FromJson(Parse(R"({"money": 7, "somethingNew": [1, 2], "main": {"level": 9}, "name": null})"), r);
    EXPECT_EQ(r.money, 7);
    EXPECT_EQ(r.name, "");
    EXPECT_EQ(r.main, (Fixture{9, 0}));
    EXPECT_EQ(r.levels, (std::vector<int>{1, 2}));
    EXPECT_TRUE(r.tutorial);
    // Reads into the same r again, so the channels of tint not named here keep the 1 they had from
    // white.
    FromJson(Parse(R"({"bonus": 3, "tint": {"g": 0.5}})"), r);
    EXPECT_EQ(r.bonus, 3);
    EXPECT_EQ(r.tint, Color(1, 0.5f, 1, 1));
    FromJson(Parse(R"({"bonus": null})"), r);
    EXPECT_EQ(r.bonus, std::nullopt);
}

TEST(Json, WrongTypes) {
    struct Case {
        const char* json;
        const char* path;
    };
    // Several cases have the right kind of value but the wrong range: 3000000000 is above the int
    // limit of 2147483647, 1e300 is beyond a float, and -1 cannot go into an unsigned member.
    for (const Case& c : {Case{R"({"money": "lots"})", "money"}, Case{R"({"money": 2.5})", "money"},
                          Case{R"({"money": 3000000000})", "money"}, Case{R"({"tutorial": 1})", "tutorial"},
                          Case{R"({"speed": "fast"})", "speed"}, Case{R"({"speed": 1e300})", "speed"},
                          Case{R"({"big": -1})", "big"}, Case{R"({"mood": "Happy"})", "mood"},
                          Case{R"({"levels": {"a": 1}})", "levels"}, Case{R"({"levels": [1, "x", 3]})", "levels[1]"},
                          Case{R"({"fixtures": [{}, {"level": true}]})", "fixtures[1].level"},
                          Case{R"({"main": 4})", "main"}, Case{R"({"name": 4})", "name"},
                          Case{R"([1, 2])", "(top level)"}}) {
        Record strict;
        try {
            FromJson(Parse(c.json), strict);
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const JsonError& e) {
            // rfind with start position 0 can match only at the beginning, so this tests that the
            // message starts with the path followed by ": expected".
            EXPECT_EQ(std::string(e.what()).rfind(std::string(c.path) + ": expected", 0), 0u) << e.what();
        }

        Record lenient;
        std::vector<std::string> reported;
        FromJsonLenient(Parse(c.json), lenient,
                        [&](const std::string& path, const std::string&) { reported.push_back(path); });
        // Comparing the whole list also proves that one wrong value gives exactly one report, not
        // a second one for the list or object around it.
        EXPECT_EQ(reported, std::vector<std::string>{c.path}) << c.json;
    }
}

TEST(Json, LenientKeepsDefaultsAndReadsTheRest) {
    Record r;
    FromJsonLenient(Parse(R"({"money": "x", "speed": 3, "levels": [4, "bad", 6]})"), r,
                    [](const std::string&, const std::string&) {});
    EXPECT_EQ(r.money, 50);
    EXPECT_EQ(r.speed, 3.0f);
    // A refused element leaves a 0 in its place instead of being dropped, so the 6 stays at index
    // 2.
    EXPECT_EQ(r.levels, (std::vector<int>{4, 0, 6}));
    Fixture f;
    FromJson(Parse(R"({"level": 4.0})"), f);  // a whole float is still a whole number
    EXPECT_EQ(f.level, 4);
}

// A number past the double range is valid grammar; read leniently it costs only its own field.
TEST(Json, NumbersTooLargeForADoubleAreIgnoredFieldsNotABrokenText) {
    // The name holds 1e400 on both sides of an escaped quote: a scan that took \" for the end of
    // the string would treat the second one as a number.
    const std::string text = R"({"money": 1e400, "speed": -1E+999, "levels": [4, 1e400, 6], "name": "1e400 \" 1e400"})";
    EXPECT_EQ(TryParse(text), std::nullopt);  // the strict reader still refuses it
    const auto json = TryParseKeepingHugeNumbers(text);
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["name"], "1e400 \" 1e400");  // texts are left as they are
    Record r;
    std::vector<std::string> ignored;
    FromJsonLenient(*json, r, [&](const std::string& path, const std::string& problem) { ignored.push_back(path + ": " + problem); });
    EXPECT_EQ(r.money, 50);
    EXPECT_EQ(r.speed, Record{}.speed);
    EXPECT_EQ(r.levels, (std::vector<int>{4, 0, 6}));
    // One report each for money, speed and the middle element of levels.
    ASSERT_EQ(ignored.size(), 3u);
    EXPECT_NE(ignored[0].find("found a number too large"), std::string::npos) << ignored[0];
    // Other faults are still faults, and a plain text parses as before.
    EXPECT_EQ(TryParseKeepingHugeNumbers(R"({"a": 1e400, "b": })"), std::nullopt);
    // 1e300 still fits a double, so both readers must give the same tree.
    EXPECT_EQ(TryParseKeepingHugeNumbers(R"({"a": 1e300})"), TryParse(R"({"a": 1e300})"));
}

TEST(Json, ParseAndDump) {
    std::string error;
    EXPECT_EQ(TryParse("{\"a\": ", &error), std::nullopt);
    EXPECT_FALSE(error.empty());
    EXPECT_THROW(Parse("nope"), JsonError);
    // The ordered reader keeps z ahead of a; the same text through Parse below comes out with a
    // first.
    EXPECT_EQ(Dump(*TryParseOrdered(R"({"z": 1, "a": [true]})")), "{\n    \"z\": 1,\n    \"a\": [\n        true\n    ]\n}");
    EXPECT_EQ(Dump(Parse(R"({"z": 1, "a": [true]})")), "{\n    \"a\": [\n        true\n    ],\n    \"z\": 1\n}");
    // The byte 0xff cannot occur in UTF-8, and the library's dump throws on it by default, so Dump
    // has to handle such text differently.
    EXPECT_NO_THROW(Dump(Json(std::string("bad \xff utf8"))));
    // Widened to a double, 0.1f is 0.10000000149011612; the float's own shortest form has to be
    // written instead.
    EXPECT_EQ(Dump(ToJson(0.1f)), "0.1");
}

TEST(Json, ParsedDocumentsAndErrorsMatchTheLibrarysOwnParse) {
    // Repeated keys keep their first place and their last value; errors carry the parser's message.
    for (const std::string text : {R"({"b": 1, "a": {"x": [1, 2.5, "s", null, true]}, "b": 3})", R"([{}, [], ""])",
                                   R"("alone")", "-0", R"({"a": 18446744073709551615, "b": -9223372036854775808})",
                                   R"({"a": })", "[1, 2", "", R"({"a": 1} x)", "1e400"}) {
        std::string error, orderedError;
        const auto tree = TryParse(text, &error);
        const auto ordered = TryParseOrdered(text, &orderedError);
        try {
            // For a text the library refuses, its parse throws while this line is evaluated, and
            // control goes to the catch block, where both readers must have failed with that
            // message.
            EXPECT_EQ(tree, JsonTree::parse(text)) << text;
            EXPECT_EQ(ordered, Json::parse(text)) << text;
            // The dumped texts are compared too because equality of the trees does not cover the
            // order of the keys.
            EXPECT_EQ(Dump(*ordered), Dump(Json::parse(text))) << text;
        } catch (const JsonTree::exception& e) {
            EXPECT_FALSE(tree) << text;
            EXPECT_FALSE(ordered) << text;
            EXPECT_EQ(error, e.what());
            EXPECT_EQ(orderedError, e.what());
        }
    }
}

TEST(Json, OrderedParseBuildsTheLibrarysTreeWithItsTypesAndRefusesWithItsMessages) {
    // Limits are paired with their neighbours: 18446744073709551615 is still an unsigned integer,
    // while 18446744073709551616 becomes a double, and -9223372036854775809 does so just below the
    // signed minimum.
    const std::string texts[] = {
        // numbers at each edge of their types
        "[0, -0, 1, -1, 18446744073709551615, 18446744073709551616, 9223372036854775807, 9223372036854775808]",
        "[-9223372036854775808, -9223372036854775809, 1.0, -0.0, 0.1, 1e2, 1E+2, 1e-2, 2.5e-308, 5e-324, 1e-400]",
        "[1.7976931348623157e308, 1.7976931348623159e308, 123456789012345678901234567890, 0.30000000000000004]",
        "[1e400, -1e400]", "[01]", "[1.]", "[.5]", "[-]", "[1e]", "[+1]", "[0x10]", "[1.5e+]", "-", "--1", "7",
        // strings: escapes, UTF-8 and what is refused
        R"(["a\"b\\c\/d\b\f\n\r\t", "\u00e9\u20ac\ud83d\ude00", "\ud800", "\x"])",
        "[\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"]", "[\"\xc3\"]", "[\"\xc0\xaf\"]", "[\"\xed\xa0\x80\"]",
        "[\"\xf4\x90\x80\x80\"]", "[\"\xe0\x80\x80\"]", "[\"\xff\"]", "[\"\x7f\"]", "[\"tab\there\"]", "[\"open",
        "\xef\xbb\xbf{\"bom\": 1}", "\xef{}",
        // objects: order, repeated keys (first place, last value) at both sizes, nesting
        R"({"z": 1, "a": 2, "m": {"y": [], "b": {}}})", R"({"k": 1, "k": {"x": 2}})",
        R"({"a":0,"b":0,"c":0,"d":0,"e":0,"f":0,"g":0,"h":0,"i":0,"j":0,"e":[1]})",
        R"({"a":0,"b":0,"c":0,"d":0,"e":0,"f":0,"g":0,"h":0,"i":0,"j":0,"k":0})",
        // literals, blanks and broken shapes
        " \t\r\n [true, false, null] \n", "tru", "nul", "[true false]", "[1,]", "{\"a\" 1}", "{\"a\": 1,}", "{1: 2}",
        "{\"a\": 1", "[", "]", "", "   ", "{} {}", "[1] x", "{\"a\":[{\"b\":[{\"c\":null}]}]}", "/* c */ 1", "\f1"};
    for (const std::string& text : texts) ExpectOrderedParseLikeTheLibrary(text);
    // The length must be given, since a plain C string would end at the embedded zero byte; the
    // ten bytes include the brackets and quotes.
    ExpectOrderedParseLikeTheLibrary(std::string("[\"nul\0in\"]", 10));
    // A written record, as a save file holds it.
    ExpectOrderedParseLikeTheLibrary(Dump(ToJson(Record{})));
    // Every shipped content file.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Application::dataPath())) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        ExpectOrderedParseLikeTheLibrary(File::ReadAllText(entry.path().string()).value_or(""));
    }
    // Without this check, a folder with no .json files would let the loop above pass having
    // compared nothing.
    EXPECT_GT(files, 0);
}

TEST(Json, DocumentsNestedBeyondTheBoundAreRefusedBeforeTheyAreBuilt) {
    struct Case {
        std::string text;
        bool parses;
    };
    const std::string deepObjects = testsupport::NestedObjects(100000);
    // The bound is inclusive: exactly MAX_JSON_DEPTH levels parse and one more is refused. The
    // later cases hide the deep part under ordinary keys, so depth has to be counted throughout
    // the document and not just from its start.
    for (const Case& c : {Case{testsupport::NestedArrays(MAX_JSON_DEPTH), true},
                          Case{testsupport::NestedArrays(MAX_JSON_DEPTH + 1), false},
                          Case{R"({"a": )" + testsupport::NestedArrays(200000) + R"(, "b": 1})", false},
                          Case{R"({"game_settings": {"x": )" + deepObjects + "}}", false}}) {
        std::string error;
        EXPECT_EQ(TryParse(c.text, &error).has_value(), c.parses) << c.text.substr(0, 40);
        EXPECT_EQ(TryParseOrdered(c.text).has_value(), c.parses) << c.text.substr(0, 40);
        if (!c.parses) {
            // The number is spelled out here while the cases use MAX_JSON_DEPTH, so a change to
            // that constant affects this text too.
            EXPECT_EQ(error, "nested deeper than 64 levels");
        }
    }
}

TEST(Json, ParsedObjectsWithManyKeysReadQuickly) {
    // An insertion-ordered object scans its keys on every insert; 200,000 of them took most of a minute.
    std::string text = "{";
    for (int i = 0; i < 200000; ++i) text += "\"k" + std::to_string(i) + "\": 0, ";
    // The one key Record knows comes after 200,000 unknown ones, so finding 7 shows that the
    // object was read to its end.
    text += "\"money\": 7}";
    Record r;
    FromJsonLenient(Parse(text), r, [](const std::string&, const std::string&) {});
    EXPECT_EQ(r.money, 7);
}

TEST(Json, DismantlingEmptiesEveryContainerOfADocumentDownToTheDepthBound) {
    auto deep = TryParseOrdered(testsupport::NestedArrays(MAX_JSON_DEPTH));
    ASSERT_TRUE(deep);
    Dismantle(*deep);
    // The outermost value keeps its type and loses its contents: an array ends as [], an object as
    // {}, and a plain value such as 7 is left alone.
    EXPECT_EQ(*deep, Json::array());
    auto document = TryParseOrdered(R"({"a": [1, {"b": "text"}], "c": {}})");
    ASSERT_TRUE(document);
    Dismantle(*document);
    EXPECT_EQ(*document, Json::object());
    Json plain = 7;
    Dismantle(plain);
    EXPECT_EQ(plain, 7);
}
