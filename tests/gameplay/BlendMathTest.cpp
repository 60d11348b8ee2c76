#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gameplay/BlendMath.h"

namespace {

constexpr float GOOD = 0.95f;

struct ScoreCase {
    const char* what;
    float bottom, top, perfectPoint, area, cut;
    float expectedScore;
    bool expectedPerfect;
};

class ScoreCutTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreCutTest, MatchesTheBands) {
    const ScoreCase& c = GetParam();
    const CutScore s = BlendMath::ScoreCut(c.bottom, c.top, c.perfectPoint, c.area, std::min(c.cut, 1.0f), c.cut, GOOD);
    EXPECT_NEAR(s.perfectCutAmount, c.expectedScore, 1e-4f) << c.what;
    EXPECT_EQ(s.reachedPerfect, c.expectedPerfect) << c.what;
}

// Blendable from height 0 to 1. With a band of 0.2 centred at 0.6 the band is [0.5, 0.7].
INSTANTIATE_TEST_SUITE_P(
    Bands, ScoreCutTest,
    ::testing::Values(
        ScoreCase{"below the band grows towards 1", 0, 1, 0.6f, 0.2f, 0.25f, 0.5f, false},
        ScoreCase{"just below the band", 0, 1, 0.6f, 0.2f, 0.499f, 0.998f, false},
        ScoreCase{"at the band's lower edge", 0, 1, 0.6f, 0.2f, 0.5f, 1.0f, true},
        ScoreCase{"inside the band", 0, 1, 0.6f, 0.2f, 0.65f, 1.0f, true},
        // Above the band the score falls from 1 at 0.7 towards 0 at 0.7 + 0.5 = 1.2,
        // but never below blendGood.
        ScoreCase{"above the band, clamped to blendGood", 0, 1, 0.6f, 0.2f, 0.9f, GOOD, true},
        ScoreCase{"just above the band", 0, 1, 0.6f, 0.2f, 0.71f, 0.98f, true},
        // No band: perfect point at 0.95 of the height, so 0.9025 of the cut scores exactly 0.95.
        ScoreCase{"no band reaches blendGood at 0.9025", 0, 1, 0.95f, 0, 0.9025f, GOOD, false},
        ScoreCase{"no band, above the point", 0, 1, 0.95f, 0, 1.0f, GOOD, true},
        ScoreCase{"no band, exactly at the point", 0, 1, 0.95f, 0, 0.95f, 1.0f, true},
        // World heights: a blendable hanging from 2 to 4.
        ScoreCase{"offset heights", 2, 4, 3.0f, 0.4f, 0.4f, 0.4f / 0.4f, true},
        ScoreCase{"zero height without a band", 1, 1, 1, 0, 0, 1.0f, true},
        ScoreCase{"zero height with a band", 1, 1, 0.9f, 0.2f, 0, 1.0f, true},
        ScoreCase{"zero height, band above the blendable", 1, 1, 1.5f, 0.2f, 0.0f, 1.0f, false}));

TEST(BlendMathTest, ScoreIsFiniteForEveryCutOfAFlatBlendable) {
    for (float cut : {0.0f, 0.3f, 1.0f, 2.0f}) {
        for (float point : {0.5f, 1.0f, 1.5f}) {
            const CutScore s = BlendMath::ScoreCut(1, 1, point, 0.3f, std::min(cut, 1.0f), cut, GOOD);
            EXPECT_TRUE(std::isfinite(s.perfectCutAmount)) << cut << " " << point;
        }
    }
}

TEST(BlendMathTest, CurveTimeNeverBecomesNaNOrInfinite) {
    EXPECT_FLOAT_EQ(BlendMath::AdvanceCurveTime(0.25f, 0.5f, 2.0f), 0.5f);
    // A zero or broken blend time finishes the curve at once.
    for (float blendTime : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()}) {
        for (float delta : {0.0f, 1.0f / 120.0f}) {
            const float t = BlendMath::AdvanceCurveTime(0.2f, delta, blendTime);
            EXPECT_TRUE(std::isfinite(t));
            EXPECT_GE(t, 1.0f);
        }
    }
    EXPECT_FLOAT_EQ(BlendMath::UnclampedCutPastBlendable(3.0f, 1.0f, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(BlendMath::UnclampedCutPastBlendable(3.0f, 1.0f, 1.0f), 1.0f);
}

struct HandPointCase {
    float top, lowest, cut, height, offset, expected;
};

TEST(BlendMathTest, HandPointRestsAtTopUnlessTheBlendableIsTooLong) {
    const HandPointCase cases[] = {
        {2.0f, 0.5f, 0.0f, 1.0f, 0.2f, 2.0f},   // 0.5 + 1.2 = 1.7 clears: rest at the top
        {2.0f, 0.5f, 0.0f, 2.0f, 0.2f, 2.7f},   // 0.5 + 2.2 = 2.7 is above the top
        {2.0f, 0.5f, 0.5f, 2.0f, 0.2f, 2.0f},   // half cut: 0.5 + 1.2 = 1.7
        {2.0f, 0.5f, 1.0f, 5.0f, 0.0f, 2.0f},   // fully cut: nothing left hanging
        {2.0f, 0.5f, 0.0f, 1.5f, 0.0f, 2.0f},   // exactly at the top: the top
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(BlendMath::HandPoint(c.top, c.lowest, c.cut, c.height, c.offset), c.expected)
            << c.height << " " << c.cut;
}

TEST(BlendMathTest, PerfectPointStaysInsideTheBlendable) {
    // Without a band: 0.95 of the height.
    EXPECT_FLOAT_EQ(BlendMath::PerfectPoint(false, 1, 3, 0, 0, 0.2f, 0.95f), 2.9f);
    // Band measured down from the top: top local 0.5, centre local 0.1 -> 0.4 below the top.
    EXPECT_FLOAT_EQ(BlendMath::PerfectPoint(true, 1, 3, 0.5f, 0.1f, 0.2f, 0.95f), 2.6f);
    // Too close to the top: its top edge meets the top.
    EXPECT_FLOAT_EQ(BlendMath::PerfectPoint(true, 1, 3, 0.5f, 0.45f, 0.2f, 0.95f), 2.9f);
    // Too close to the bottom: its bottom edge meets the bottom.
    EXPECT_FLOAT_EQ(BlendMath::PerfectPoint(true, 1, 3, 0.5f, -1.45f, 0.2f, 0.95f), 1.1f);
}

TEST(BlendMathTest, HangingOffsetRangeNarrowsWithTheSavedPercentage) {
    auto r = BlendMath::HangingOffsetRange(false, 0, 0.2f, 0.0f, 0.4f, 0);
    EXPECT_FLOAT_EQ(r.min, 0.4f);
    EXPECT_FLOAT_EQ(r.max, 0.4f);
    r = BlendMath::HangingOffsetRange(false, 0, 0.2f, 0.0f, 0.4f, 50);
    EXPECT_FLOAT_EQ(r.min, 0.2f);
    r = BlendMath::HangingOffsetRange(false, 0, 0.2f, 0.1f, 0.4f, 100);
    EXPECT_FLOAT_EQ(r.min, 0.1f);
    r = BlendMath::HangingOffsetRange(true, 0.05f, 0.2f, 0.1f, 0.4f, 30);
    EXPECT_FLOAT_EQ(r.min, 0.05f);
    EXPECT_FLOAT_EQ(r.max, 0.2f);
}

struct OfferCase {
    bool skin;
    int level, previous;
    bool expected;
};

TEST(BlendMathTest, RandomOfferDecision) {
    const std::vector<int> rhythm{7, 15, 20, 27, 31};
    const OfferCase cases[] = {
        {true, 7, 0, true},    {true, 15, 7, true},  {true, 20, 15, true}, {true, 27, 20, true},
        {true, 31, 27, true},  {true, 8, 7, false},  {true, 0, -1, false}, {true, 7, 7, false},
        {false, 7, 0, false},  {true, 35, 31, false}, {true, 36, 31, true}, {true, 40, 36, false},
        {true, 41, 36, true},  {true, 36, 36, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlendMath::IsRandomOfferDue(c.skin, c.level, c.previous, rhythm, 5), c.expected)
            << c.level << " after " << c.previous;
    EXPECT_FALSE(BlendMath::IsRandomOfferDue(true, 40, 0, {}, 5));
}

}  // namespace
