/*
 * Checks the paths that Field handles build as code steps through parsed JSON, and the error
 * messages those paths end up in. A document is parsed from text, a handle is reached by key and
 * index steps, and its path is compared both directly and through the text of a thrown
 * ContentError. Steps that lead to a null or missing value must still give a handle with its full
 * path, while a key lookup on a number must throw.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/ContentJson.h"

using content::ContentError;
using content::ContentFile;
using content::Field;

namespace {

// Turns the thrown message into a plain value to compare; if Fail returned normally, the marker
// text would make the comparison fail.
std::string FailureOf(const Field& field) {
    try {
        field.Fail("bad");
    } catch (const ContentError& error) {
        return error.what();
    }
    return "(no error)";
}

}  // namespace

TEST(ContentField, PathsNameNestedIndexedAndMissingFieldsAsTheMessagesWriteThem) {
    const ContentFile file = ContentFile::FromText("test.json", R"({
        "levels": [{"stages": [{"glass": "Tall"}, {"glass": null}]}],
        "": {"inner": 1},
        "gone": null,
        "dotted.key": {"x": [[7]]}
    })");
    const Field root = file.Root();
    const Field stage = root["levels"].Items()[0]["stages"].Items()[1];
    const std::string longKey(300, 'k');
    struct Case {
        Field field;
        bool present;
        const char* path;
    };
    const Case cases[] = {
        {root, true, ""},
        {root["levels"], true, "levels"},
        {root["levels"].Items()[0]["stages"].Items()[0]["glass"], true, "levels[0].stages[0].glass"},
        {stage["glass"], false, "levels[0].stages[1].glass"},                 // null
        {stage["glass"]["size"]["w"], false, "levels[0].stages[1].glass.size.w"},  // below a null
        {stage["cup"], false, "levels[0].stages[1].cup"},                    // missing
        {stage["cup"]["lid"], false, "levels[0].stages[1].cup.lid"},          // below a missing key
        {root["missing"], false, "missing"},
        {root["missing"]["deeper"], false, "missing.deeper"},
        {root["gone"]["x"], false, "gone.x"},
        {root[""]["inner"], true, "inner"},  // an empty key at the top adds nothing to the path
        {root[""]["absent"], false, "absent"},
        {root["dotted.key"]["x"].Items()[0].Items()[0], true, "dotted.key.x[0][0]"},
        {root["levels"].Items()[0][longKey][""]["z"], false, nullptr},
    };
    for (const Case& c : cases) {
        // A null path marks the one case whose text is put together at run time. Its empty key
        // lies below the top, so it does leave a trace: two dots in a row before z.
        const std::string expected = c.path ? c.path : "levels[0]." + longKey + "..z";
        EXPECT_EQ(c.field.present(), c.present) << expected;
        EXPECT_EQ(c.field.path(), expected);
        // The root has an empty path, and its message says "(root)" in that place.
        EXPECT_EQ(FailureOf(c.field), "test.json: " + (expected.empty() ? std::string("(root)") : expected) + ": bad");
    }
    const auto members = root["dotted.key"].Members();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].second.path(), "dotted.key.x");
}

// The number 1 sits at list[0], so asking it for "a" throws at once, and the message names list[0]
// and not list[0].a.
TEST(ContentField, LookingIntoAValueThatIsNotAnObjectNamesThatValue) {
    const ContentFile file = ContentFile::FromText("test.json", R"({"list": [1, {"a": 2}]})");
    try {
        (void)file.Root()["list"].Items()[0]["a"];
        FAIL() << "no error";
    } catch (const ContentError& error) {
        EXPECT_STREQ(error.what(), "test.json: list[0]: expected an object");
    }
    EXPECT_EQ(file.Root()["list"].Items()[1]["a"].Int(0), 2);
}
