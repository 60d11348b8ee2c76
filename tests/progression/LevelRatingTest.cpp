/*
 * Checks the arithmetic that turns a served drink into a payout, and the repeating cycle of levels
 * with its wheel and reward positions. Ratings for ingredients, decoration and skill lead to
 * stars; stars, customer type and effects give a grade; the grade gives both the customer's
 * reaction and the base reward, which Payout sums with the extras and clamps. Most tests walk a
 * table of cases, with broken input such as NaN, zero widths and extreme integers next to the
 * normal rows. The functions are called directly, without a fixture, so the tests share no state
 * and need no order.
 */
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "progression/LevelRating.h"
#include "progression/ProgressionCycle.h"

namespace {

using LevelRating::StageProgress;

struct IngredientsCase {
    std::vector<std::string> order, served;
    float expected;
};

// The expected values follow (p + m) / 2n, where n is the number of compared places, p the matches
// in the same place and m the matches regardless of place. For A A B served as A B A, p = 1 and m
// = 3, so the rating is 4 / 6.
TEST(LevelRatingTest, IngredientsCountPositionalAndMultisetMatches) {
    const std::vector<IngredientsCase> cases = {
        {{"A", "A", "B"}, {"A", "B", "A"}, 4.0f / 6.0f},  // served in another order
        {{"A", "B"}, {"A", "B", "C"}, 1.0f},              // only the first n served count
        {{"A", "B", "C"}, {"A", "B", "C"}, 1.0f},
        {{"A", "B"}, {"C", "D"}, 0.0f},
        {{"A", "B"}, {"B", "A"}, 0.5f},
        {{"A", "A"}, {"A", "A"}, 1.0f},                   // a repeated name matches as often as asked
        {{"A", "B", "B"}, {"B", "B", "B"}, 4.0f / 6.0f},  // p = 2, m = 2: no third B in the order
        {{"A"}, {}, 1.0f},                                // nothing compared
    };
    for (const auto& c : cases)
        EXPECT_NEAR(LevelRating::IngredientsRating(c.order, c.served), c.expected, 1e-6f)
            << c.order.size() << " ordered, " << c.served.size() << " served";
}

struct DecorationCase {
    const char* what;
    LevelRating::DecorationInput input;
    float expected;
};

TEST(LevelRatingTest, DecorationRatesTheTimingBarAndTheEffect) {
    // A great zone of 20 on a bar of 180 is half a zone of 10 around the perfect point.
    const std::vector<DecorationCase> cases = {
        {"perfect point, no stage effect", {90, 90, 20, 180, false, false}, 1.0f},
        {"perfect point, wrong effect", {90, 90, 20, 180, true, false}, 0.8f},
        {"perfect point, right effect", {90, 90, 20, 180, true, true}, 1.0f},
        {"left end, no stage effect", {0, 90, 20, 180, false, false}, 0.5f},
        {"right end, right effect", {180, 90, 20, 180, true, true}, 0.6f},
        {"right end, wrong effect", {180, 90, 20, 180, true, false}, 0.4f},
        {"halfway to the left end", {40, 90, 20, 180, false, false}, 0.75f},
        {"bar width 0", {0, 90, 20, 0, false, false}, 0.5f},
        {"bar width negative", {0, 90, 20, -5, true, true}, 0.6f},
        {"great zone NaN", {0, 90, NAN, 180, false, false}, 0.5f},
    };
    for (const auto& c : cases) {
        const float rating = LevelRating::DecorationRating(c.input);
        EXPECT_NEAR(rating, c.expected, 1e-5f) << c.what;
        EXPECT_TRUE(std::isfinite(rating)) << c.what;
    }
}

TEST(LevelRatingTest, SkillReachesOneAtTheBandPowerOfTheOrder) {
    const float target = std::pow(0.95f, 3.0f);  // 0.857375
    EXPECT_FLOAT_EQ(LevelRating::SkillRating(target, 0.95f, 3), 1.0f);
    // A fill above the target is capped at 1; below it the rating is the fill divided by the
    // target, so 0.5 gives about 0.583.
    EXPECT_FLOAT_EQ(LevelRating::SkillRating(0.9f, 0.95f, 3), 1.0f);
    EXPECT_NEAR(LevelRating::SkillRating(0.5f, 0.95f, 3), 0.5f / target, 1e-5f);
    EXPECT_FLOAT_EQ(LevelRating::SkillRating(0.0f, 0.95f, 3), 0.0f);
    // Remote nonsense still gives a finite rating in [0, 1].
    const float odd = LevelRating::SkillRating(0.5f, NAN, 3);
    EXPECT_TRUE(std::isfinite(odd));
    EXPECT_GE(odd, 0.0f);
    EXPECT_LE(odd, 1.0f);
}

TEST(LevelRatingTest, SpoiledDrinkKeepsOnlyTheDecorationRating) {
    LevelRating::RatingInput input;
    input.order = {"A", "B", "C"};
    input.served = {"A", "B", "C"};
    input.decoration = {90, 90, 20, 180, false, false};
    input.fillBeforeDrink = 1.0f;
    const auto clean = LevelRating::Rate(input);
    // This unspoiled run is the baseline: the same input earns all three stars, so the loss below
    // comes from the spoiled flag alone.
    EXPECT_EQ(clean.starsCount, 3);

    input.spoiled = true;
    const auto spoiled = LevelRating::Rate(input);
    EXPECT_EQ(spoiled.ingredientsPercent, 0.0f);
    EXPECT_EQ(spoiled.skillPercent, 0.0f);
    EXPECT_EQ(spoiled.decorationsPercent, 1.0f);
    EXPECT_EQ(spoiled.starsCount, 1);

    EXPECT_TRUE(LevelRating::IsSpoiled(CustomerType::Normal, true));
    // The flag has the opposite meaning for Frank, who counts the drink as spoiled when it is not
    // set, and for Witch a set flag does no harm.
    EXPECT_TRUE(LevelRating::IsSpoiled(CustomerType::Frank, false));
    EXPECT_FALSE(LevelRating::IsSpoiled(CustomerType::Frank, true));
    EXPECT_FALSE(LevelRating::IsSpoiled(CustomerType::Witch, true));
}

// The grade and the reaction are listed apart because special customers can show a better reaction
// than the grade they are paid by.
struct GradeCase {
    int stars;
    CustomerType type;
    LevelRating::EffectCheck effects;
    StageProgress grade;
    StageProgress reaction;
};

// Three stars or more are Perfect, and a negative count is Yuck. A wrong effect turns even three
// stars into Yuck for Normal and Frank, but not for Witch. The reaction of Frank, Witch and Robot
// does not fall below Great, while Normal shows the grade itself.
TEST(LevelRatingTest, GradeAndReactionFollowStarsTypeAndEffect) {
    const LevelRating::EffectCheck none{};
    const LevelRating::EffectCheck wrong{true, true, false, true, false};
    // Differs from frankRight only in the last flag, so that flag alone decides between Yuck and
    // Perfect for Frank.
    const LevelRating::EffectCheck frankRight{true, true, false, true, true};
    const std::vector<GradeCase> cases = {
        {3, CustomerType::Normal, none, StageProgress::Perfect, StageProgress::Perfect},
        {4, CustomerType::Normal, none, StageProgress::Perfect, StageProgress::Perfect},
        {2, CustomerType::Normal, none, StageProgress::Great, StageProgress::Great},
        {1, CustomerType::Normal, none, StageProgress::Good, StageProgress::Good},
        {0, CustomerType::Normal, none, StageProgress::Bad, StageProgress::Bad},
        {-1, CustomerType::Normal, none, StageProgress::Yuck, StageProgress::Yuck},
        {3, CustomerType::Normal, wrong, StageProgress::Yuck, StageProgress::Yuck},
        {3, CustomerType::Frank, wrong, StageProgress::Yuck, StageProgress::Great},
        {3, CustomerType::Frank, frankRight, StageProgress::Perfect, StageProgress::Perfect},
        {3, CustomerType::Witch, wrong, StageProgress::Perfect, StageProgress::Perfect},
        {0, CustomerType::Witch, none, StageProgress::Bad, StageProgress::Great},
        {1, CustomerType::Robot, none, StageProgress::Good, StageProgress::Great},
    };
    for (const auto& c : cases) {
        const StageProgress grade = LevelRating::Grade(c.stars, c.type, c.effects);
        EXPECT_EQ(grade, c.grade) << c.stars << " stars, type " << static_cast<int>(c.type);
        EXPECT_EQ(LevelRating::ReactionGrade(grade, c.type), c.reaction) << static_cast<int>(c.type);
    }
}

struct RewardCase {
    StageProgress grade;
    int stageReward;
    // Wider than the stage reward, because the base reward is only brought into the range of int
    // later, by Payout.
    std::int64_t expected;
};

TEST(LevelRatingTest, BaseRewardRoundsHalvesToEven) {
    // The 0.5 for Bad is exact in binary, so odd rewards give true halves: 25 becomes 12.5 and
    // rounds to 12, 27 becomes 13.5 and rounds to 14. Yuck has no multiplier and pays 0.
    const LevelRating::RewardMultipliers multipliers{1.0f, 0.8f, 0.4f, 0.5f};
    const std::vector<RewardCase> cases = {
        {StageProgress::Perfect, 50, 50}, {StageProgress::Great, 50, 40}, {StageProgress::Good, 50, 20},
        {StageProgress::Bad, 25, 12},     {StageProgress::Bad, 27, 14},  {StageProgress::Yuck, 50, 0},
        {StageProgress::Bad, 50, 25},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelRating::BaseReward(c.grade, c.stageReward, multipliers), c.expected)
            << static_cast<int>(c.grade) << " x " << c.stageReward;
}

TEST(LevelRatingTest, PayoutIsClampedToWhatTheSaveCanHold) {
    EXPECT_EQ(LevelRating::Payout(40, 10, 5, 0), 55);
    // The sum is about 8.6e9, so it has to be formed in a type wider than int before it is
    // clamped.
    EXPECT_EQ(LevelRating::Payout(INT_MAX, INT_MAX, INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(LevelRating::Payout(-100, 10, 0, 0), 0);
    // The product is about 2e39, beyond both float and a 64-bit integer, so it has to be bounded
    // before the conversion to an integer.
    const LevelRating::RewardMultipliers huge{1e30f, 1, 1, 1};
    EXPECT_EQ(LevelRating::Payout(LevelRating::BaseReward(StageProgress::Perfect, INT_MAX, huge), 0, 0, 0), INT_MAX);
    const LevelRating::RewardMultipliers negative{-3, 1, 1, 1};
    // The base reward stays negative until the sum: -150 + 10 is clamped to 0. Clamping the base
    // first would pay 10.
    EXPECT_EQ(LevelRating::Payout(LevelRating::BaseReward(StageProgress::Perfect, 50, negative), 10, 0, 0), 0);
    const LevelRating::RewardMultipliers nan{NAN, 1, 1, 1};
    EXPECT_EQ(LevelRating::BaseReward(StageProgress::Perfect, 50, nan), 0);
}

struct CycleCase {
    int level;
    std::vector<int> rhythm;
    int position;
    bool wheel;
    bool firstWheel;
    bool reward;
};

// The position is (level - 1) modulo 12, kept in 0..11 for levels below 1 too: level 0 gives 11
// and level -5 gives 6. For INT_MIN the subtraction would overflow an int, yet the result must
// still be 3.
TEST(ProgressionCycleTest, LevelAndRhythmGivePositionWheelAndReward) {
    const std::vector<int> standard = {3, 9};
    const std::vector<CycleCase> cases = {
        {1, standard, 0, false, false, false},
        {3, standard, 2, true, true, false},
        {9, standard, 8, true, false, false},
        {12, standard, 11, false, false, true},
        {13, standard, 0, false, false, false},
        {15, standard, 2, true, true, false},
        {3, {9, 3, 3, 12, 0}, 2, true, true, false},
        {9, {9, 3, 3, 12, 0}, 8, true, false, false},
        {12, {12}, 11, false, false, true},
        {0, standard, 11, false, false, true},          // a level of 0 in the save stays in range
        {-5, standard, 6, false, false, false},
        {INT_MIN, standard, 3, false, false, false},
    };
    for (const auto& c : cases) {
        const int position = ProgressionCycle::CyclePosition(c.level);
        // The rhythm holds levels counted from 1, while the positions count from 0, so {3, 9}
        // becomes {2, 8}.
        const auto wheels = ProgressionCycle::LuckyWheelPositions(c.rhythm);
        EXPECT_EQ(position, c.position) << "level " << c.level;
        EXPECT_EQ(ProgressionCycle::IsLuckyWheelPosition(position, wheels), c.wheel) << "level " << c.level;
        EXPECT_EQ(ProgressionCycle::IsFirstLuckyWheel(position, wheels), c.firstWheel) << "level " << c.level;
        EXPECT_EQ(position == ProgressionCycle::REWARD_POSITION, c.reward) << "level " << c.level;
    }
    // The list comes back sorted and without duplicates. 0 lies outside the cycle, and 12 would
    // fall on the reward position, so both are dropped and a rhythm of only 12 leaves no wheel at
    // all.
    EXPECT_EQ(ProgressionCycle::LuckyWheelPositions({9, 3, 3, 12, 0}), (std::vector<int>{2, 8}));
    EXPECT_TRUE(ProgressionCycle::LuckyWheelPositions({12}).empty());
}

}  // namespace
