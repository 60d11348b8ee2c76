/*
 * Pins the exact text made from numbers and the shape of the easing curves. Most tests walk a
 * table of inputs and expected strings. The suffix text comes from dividing by thousands, picking
 * the matching suffix and then rounding what is left, with decimals dropped once that value
 * reaches 100.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/QuorvelMath.h"

using Quorvel::Math::Curves;
using Quorvel::Math::Math;
using Quorvel::Math::RoundingType;

// The suffix is chosen before rounding, so 999999 becomes 1000K and not 1.0M. Decimals show only
// next to a suffix and below 100: 15000 gives 15.0K, 150000 gives 150K, 99.5 gives 100. Zero,
// negative numbers and NaN all give 0. Case matters in the suffixes: q is 1e15, Q is 1e18.
TEST(NumberText, SuffixTextForTheGameDefaults) {
    struct Case {
        double num;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},          {-5, "0"},          {-1e9, "0"},       {55, "55"},         {99.5, "100"},
        {100, "100"},      {100.4, "100"},     {999, "999"},      {1000, "1.0K"},     {1500, "1.5K"},
        {15000, "15.0K"},  {150000, "150K"},   {999999, "1000K"}, {1234567, "1.2M"},  {2.5e9, "2.5B"},
        {2.5e12, "2.5t"},  {1e15, "1.0q"},     {1e18, "1.0Q"},    {1e21, "1.0s"},     {1e30, "1.0n"},
        {1e33, "1.0D"},    {1e36, "1.0uD"},    {1e63, "1.0V"},    {1e300, "1.0C"},    {1e303, "1.0uC"},
        {1e306, "1.0dC"},  {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Math::GetNumberWithSuffix(c.num), c.text) << c.num;
    EXPECT_EQ(Math::GetNumberWithSuffix(1500.0f), "1.5K");
}

// Rounding acts on the divided value, so 12250 is treated as 12.25. A higher precision adds
// decimals but does not change the suffix.
TEST(NumberText, MidpointsRoundHalfAwayFromZero) {
    struct Case {
        double num;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {1250, 1, "1.3K"},     // 1.25 -> 1.3
        {1350, 1, "1.4K"},
        {1450, 1, "1.5K"},     // not thrown off by 1.45 having no exact binary form
        {12250, 1, "12.3K"},
        {100500, 1, "101K"},   // 100.5 -> 101
        {1234500, 3, "1.234M"},// 1.2345 first rounds to three decimals, halves to even
        {1000, 3, "1.000K"},
        {1234, 0, "1K"},
        {1234, 5, "1.23400K"},
    };
    for (const Case& c : cases) EXPECT_EQ(Math::GetNumberWithSuffix(c.num, c.precision), c.text) << c.num;
}

// The direction applies to the last digit shown: 1210 is 1.21 and goes up to 1.3, while 150100 is
// 150.1 with no decimals shown and goes up to 151. An exact value such as 2000 is not pushed
// further.
TEST(NumberText, UpAndDownRounding) {
    struct Case {
        double num;
        RoundingType rounding;
        const char* text;
    };
    const Case cases[] = {
        {1210, RoundingType::Up, "1.3K"},      {1290, RoundingType::Down, "1.2K"},
        {15010, RoundingType::Up, "15.1K"},    {15090, RoundingType::Down, "15.0K"},
        {150100, RoundingType::Up, "151K"},    {150900, RoundingType::Down, "150K"},
        {55.2, RoundingType::Up, "56"},        {55.8, RoundingType::Down, "55"},
        {2000, RoundingType::Up, "2.0K"},
    };
    // A suffix size of -1 leaves the size tag out.
    for (const Case& c : cases) EXPECT_EQ(Math::GetNumberWithSuffix(c.num, 1, false, -1, false, c.rounding), c.text) << c.num;
}

// The tag wraps the suffix alone, and the optional space stands before the tag.
TEST(NumberText, SuffixSizeTagAndSpace) {
    EXPECT_EQ(Math::GetNumberWithSuffix(2000.0, 1, true, 20), "2.0 <size=20>K</size>");
    EXPECT_EQ(Math::GetNumberWithSuffix(2000.0, 1, false, 12.5f), "2.0<size=12.5>K</size>");
    EXPECT_EQ(Math::GetNumberWithSuffix(2000.0, 1, true), "2.0 K");
    EXPECT_EQ(Math::GetNumberWithSuffix(50.0, 1, true, 20), "50");  // no suffix, nothing added
    EXPECT_EQ(Math::GetNumberWithSuffix(std::numeric_limits<double>::infinity()), "Infinity");
}

TEST(NumberText, SpaceGroupedThousands) {
    struct Case {
        int number;
        const char* text;
    };
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    // It is also the one value whose negation overflows, so the sign cannot be handled by negating
    // the int.
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1 000"}, Case{1234567, "1 234 567"},
                          Case{-1234, "-1 234"}, Case{-2147483647 - 1, "-2 147 483 648"}})
        EXPECT_EQ(StringExt::ToStringSpaceThousands(c.number), c.text);
}

// Ease-in runs below the diagonal at the middle and ease-out above it. The argument of the two
// Create functions is the height at time 1, so a linear curve of height 2 gives 1 at 0.5.
TEST(EasingCurves, ShapesAtHeight) {
    EXPECT_FLOAT_EQ(Curves::straight.Evaluate(0.3f), 1);
    EXPECT_FLOAT_EQ(Curves::linear.Evaluate(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Curves::smooth.Evaluate(0.5f), 0.5f);
    EXPECT_LT(Curves::smooth.Evaluate(0.1f), 0.1f);
    EXPECT_LT(Curves::easeIn.Evaluate(0.5f), 0.5f);
    EXPECT_GT(Curves::easeOut.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Curves::easeOut.Evaluate(2), 1);  // holds the last key
    EXPECT_FLOAT_EQ(Curves::easeIn.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(Curves::CreateSmoothCurve(3).Evaluate(1), 3);
    EXPECT_FLOAT_EQ(Curves::CreateLinearCurve(2).Evaluate(0.5f), 1);
}
