/*
 * Checks float and int ranges: putting ends in order, clamping, random picks, and conversion from
 * arrays and to text. The random tests save and restore the shared generator state, which lets
 * them replay a pick and count how many draws it used. Int picks include the top end, which needs
 * care where the top is the largest int.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "foundation/Errors.h"
#include "foundation/Ranges.h"
#include "platform/Random.h"

using engine::Random;

TEST(Ranges, ValidateAndClamp) {
    struct FCase {
        RangeF in;
        RangeF validated;
        RangeF clamped;  // into [0, 2]
    };
    // Floats put reversed ends in order by swapping them. Clamp treats each end by itself, so {3,
    // 1} becomes {2, 1} and stays reversed.
    for (const FCase& c : {FCase{{3, 1}, {1, 3}, {2, 1}}, FCase{{-1, 5}, {-1, 5}, {0, 2}}, FCase{{1, 1}, {1, 1}, {1, 1}}}) {
        EXPECT_EQ(c.in.ValidateNormal(), c.validated) << c.in.ToString();
        EXPECT_EQ(c.in.Clamp(0, 2), c.clamped) << c.in.ToString();
    }
    struct ICase {
        RangeI in;
        RangeI validated;
        RangeI clamped;  // into [0, 2]
    };
    // Ints differ from floats on reversed ends: validating lifts the maximum to the minimum,
    // giving {3, 3}, and Clamp leaves {3, 1} as it is. The minimum is not pulled down to 2.
    for (const ICase& c : {ICase{{3, 1}, {3, 3}, {3, 1}}, ICase{{-1, 5}, {-1, 5}, {0, 2}}, ICase{{1, 1}, {1, 1}, {1, 1}}}) {
        EXPECT_EQ(c.in.ValidateNormal(), c.validated) << c.in.ToString();
        EXPECT_EQ(c.in.Clamp(0, 2), c.clamped) << c.in.ToString();
    }
    EXPECT_EQ(RangeF(4, 1.5f).GetDistance(), 2.5f);
}

TEST(Ranges, RandomPicksIncludeBothEndsAndSkipTheDrawWhenEqual) {
    Random::InitState(5);
    Random::State before = Random::GetState();
    EXPECT_EQ(RangeI(2, 2).GetRandom(), 2);
    EXPECT_EQ(RangeF(0.5f, 0.5f).GetRandom(), 0.5f);
    // Equal ends must return without drawing, or later picks from the same seed would shift.
    EXPECT_EQ(Random::GetState(), before);

    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        before = Random::GetState();
        const int v = RangeI(1, 3).GetRandom();
        // Rewinds so that the next call repeats the same draw. The int Range leaves its top out,
        // hence 4 for a pick from 1 to 3.
        Random::SetState(before);
        EXPECT_EQ(v, Random::Range(1, 4));  // one int draw with the top included
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    for (int i = 0; i < 50; ++i) {
        const float v = RangeF(-1, 1).GetRandom();
        EXPECT_GE(v, -1);
        EXPECT_LE(v, 1);
    }
}

// Ranges reaching the ends of the int range must stay inside themselves on every draw.
TEST(Ranges, IntPicksAtTheEdgesOfTheIntRangeStayInside) {
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Adding 1 to the maximum to include it would overflow where the range ends at hi, and the
    // full range has 2^32 values, more than a 32-bit count can hold.
    const RangeI cases[] = {{0, hi}, {5, hi}, {hi - 1, hi}, {lo, hi}, {lo, lo + 1}, {-1, hi}};
    Random::InitState(11);
    for (const RangeI& range : cases) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            const Random::State before = Random::GetState();
            const int v = range.GetRandom();
            EXPECT_GE(v, range.min) << range.ToString();
            EXPECT_LE(v, range.max) << range.ToString();
            const Random::State after = Random::GetState();
            // Replays one raw draw from the saved state. Ending in the same state shows that the
            // pick used exactly one draw, with no retries.
            Random::SetState(before);
            (void)Random::NextUInt();
            EXPECT_EQ(Random::GetState(), after) << "one draw per pick";
            seen.insert(v);
        }
        // Catches a pick that is stuck on one end and so would pass the bounds checks. Two values
        // is all that the narrowest ranges have.
        EXPECT_GT(seen.size(), 1u) << range.ToString();
    }
}

TEST(Ranges, ArraysAndText) {
    const std::vector<float> pair = {1.5f, 4};
    EXPECT_EQ(RangeF(pair), RangeF(1.5f, 4));
    EXPECT_EQ(RangeF(pair).ToArray()[1], 4);
    const std::vector<int> three = {1, 2, 3};
    // A try block is used so the message can be compared as well as the type.
    try {
        RangeI bad(three);
        FAIL() << "expected an error";
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Length of array is not 2");
    }
    EXPECT_THROW(RangeF(std::vector<float>{}), ArgumentOutOfRangeError);
    EXPECT_EQ(RangeF(0.25f, 3).ToString(), "(0.25, 3)");
    EXPECT_EQ(RangeI(-2, 7).ToString(), "(-2, 7)");
}
