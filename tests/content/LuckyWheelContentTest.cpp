// The authored lucky wheels: one per customer type on the shipped content, and the faults the
// loader refuses with the file and the field named.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/ContentJson.h"
#include "content/ContentLoader.h"
#include "content/ContentSet.h"
#include "content/LuckyWheelContent.h"

namespace {

// Checks lucky wheel definitions in two ways: the shipped set is loaded whole and must be
// complete, and small JSON texts are parsed against a hand-made prize set to see which are
// refused. The second test hands the parser its own prizes, so prize names in the text have to
// match those and not the shipped ones. A refusal arrives as a ContentError, whose text is matched
// by substring.
TEST(LuckyWheelContent, TheShippedWheelsServeEveryCustomerType) {
    const auto content = content::LoadShippedContent();
    std::set<int> types;
    for (const content::LuckyWheelDef& wheel : content->luckyWheels) {
        types.insert(wheel.customerType);
        EXPECT_EQ(wheel.pieces.size(), 6u) << wheel.name;
        EXPECT_FALSE(wheel.normalMoney.empty()) << wheel.name;
        EXPECT_FALSE(wheel.megaMoney.empty()) << wheel.name;
        EXPECT_FALSE(wheel.megaDecorations.empty()) << wheel.name;
    }
    // The set drops repeats, so this checks which types occur, not how many wheels there are. A
    // missing type and a value outside 0 to 5 both fail.
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST(LuckyWheelContent, AFaultyWheelIsRefusedNamingTheFileAndField) {
    content::ContentSet prizes;
    prizes.money.push_back({"Small", 100, 1, "", "", "", false, false});
    prizes.freeSpins.push_back({"Three", 3, "", ""});
    // The prize names used here are all in prizes above, so each case below differs from an
    // accepted wheel by one edit.
    const std::string good = R"("name": "W", "wheelCustomerType": "Yeti", "normalMoney": ["Small"], "megaMoney": ["Small"],
        "freeSpinX3": "Three", "pieces": ["a", "b", "c", "d", "e", "f"])";
    struct Case {
        std::string from, to, expected;
    };
    // Where a field is removed, its trailing comma goes with it, so the text stays valid JSON and
    // the parser reports the missing field, not a syntax error.
    const Case cases[] = {
        {R"("pieces": ["a", "b", "c", "d", "e", "f"])", R"("pieces": ["a", "b", "c", "d", "e"])",
         "lucky_wheels.json: luckyWheels[0].pieces: a wheel needs exactly 6 pieces, not 5"},
        {R"("freeSpinX3": "Three",)", "", "lucky_wheels.json: luckyWheels[0].freeSpinX3: missing"},
        {R"("freeSpinX3": "Three")", R"("freeSpinX3": "Four")", "luckyWheels[0].freeSpinX3: names an unknown free-spin prize \"Four\""},
        {R"("normalMoney": ["Small"])", R"("normalMoney": [])",
         "lucky_wheels.json: luckyWheels[0].normalMoney: a wheel needs at least one money prize"},
        {R"("megaMoney": ["Small"],)", "", "lucky_wheels.json: luckyWheels[0].megaMoney: a wheel needs at least one money prize"},
        {R"("megaMoney": ["Small"])", R"("megaMoney": ["Big"])", "luckyWheels[0].megaMoney[0]: names an unknown money prize \"Big\""},
        {R"("Yeti")", R"("Ghost")", "luckyWheels[0].wheelCustomerType: unknown value \"Ghost\""},
    };
    for (const Case& c : cases) {
        std::string wheel = good;
        const auto at = wheel.find(c.from);
        // A from text that is not in the base would make replace throw out_of_range, so the test
        // stops here and prints it.
        ASSERT_NE(at, std::string::npos) << c.from;
        wheel.replace(at, c.from.size(), c.to);
        const auto file = content::ContentFile::FromText("lucky_wheels.json", "{\"luckyWheels\": [{" + wheel + "}]}");
        std::string error = "(no error)";
        try {
            content::ParseLuckyWheels(file.Root(), prizes, [](const content::Field&, const std::string&) {});
        } catch (const content::ContentError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // The unchanged base must give one wheel; otherwise the cases above could fail for a reason
    // other than their edit.
    const auto file = content::ContentFile::FromText("lucky_wheels.json", "{\"luckyWheels\": [{" + good + "}]}");
    EXPECT_EQ(content::ParseLuckyWheels(file.Root(), prizes, [](const content::Field&, const std::string&) {}).size(), 1u);
}

}  // namespace
