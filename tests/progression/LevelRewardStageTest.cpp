// The reward stage's fill plan and the six-level rhythm on plain values.
#include <gtest/gtest.h>

#include <climits>

#include "progression/LevelRewardStage.h"

namespace {

using LevelRewardStage::PlanFill;

TEST(LevelRewardStageTest, TheFillIsKeptInRangeAndRunsAtASteadyRate) {
    struct Case {
        int saved, gain;
        int from, to;
        float seconds;
        bool complete;
    };
    const Case cases[] = {
        {30, 20, 30, 50, 20 / 15.0f, false},         // the tuned default
        {90, 20, 90, 100, 10 / 15.0f, true},         // capped at full: only the rest is filled
        {100, 20, 100, 100, 0, true},                // already full: nothing to wait for
        {0, 0, 0, 1, 1 / 15.0f, false},              // a gain below 1 still moves the skin on
        {0, -50, 0, 1, 1 / 15.0f, false},
        {0, 500, 0, 100, 100 / 15.0f, true},         // a gain above 100 fills one skin at most
        {-40, 20, 0, 20, 20 / 15.0f, false},         // a save below 0 starts empty
        {250, 20, 100, 100, 0, true},                // a save above 100 counts as full
        {INT_MAX, INT_MAX, 100, 100, 0, true},       // no overflow in from + gain
        {INT_MIN, INT_MAX, 0, 100, 100 / 15.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved " << c.saved << ", gain " << c.gain);
        const auto fill = PlanFill(c.saved, c.gain);
        EXPECT_EQ(fill.from, c.from);
        EXPECT_EQ(fill.to, c.to);
        EXPECT_FLOAT_EQ(fill.seconds, c.seconds);
        EXPECT_EQ(fill.complete, c.complete);
    }
}

TEST(LevelRewardStageTest, TheWheelFollowsTheSixthLevelOfEveryRhythm) {
    struct Case {
        int level, step;
        bool wheel;
    };
    const Case cases[] = {
        {1, 0, false}, {5, 4, false}, {6, 5, true}, {7, 0, false}, {12, 5, true},
        {0, 5, true},  // a save at level 0 or below still gives a step in 0..5
        {-6, 5, true}, {-4, 1, false}, {INT_MIN, 3, false}, {INT_MAX, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        EXPECT_EQ(LevelRewardStage::SixLevelStep(c.level), c.step);
        EXPECT_EQ(LevelRewardStage::OpensWheelAfterClaim(c.level), c.wheel);
    }
}

}  // namespace
