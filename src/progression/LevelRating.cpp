/*
 * Turns plain values about a served drink into ratings, stars, a grade and money, keeping no state
 * between calls. Rate runs the three rating functions and counts a star for each result that
 * reached 1. Grade maps a star count and the effect check to a grade, BaseReward prices that
 * grade, and Payout adds the other parts. Rate stops at the stars, so the later steps have to be
 * called in turn with the earlier results.
 */
#include "progression/LevelRating.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/Math.h"

namespace LevelRating {

namespace {

// Ratings stay finite in [0, 1] whatever the scene's widths or the remote tuning say.
float Unit(float value) { return std::isfinite(value) ? engine::Mathf::Clamp01(value) : 0.0f; }

}  // namespace

bool IsSpoiled(CustomerType customerType, bool hasRottenVegetable) {
    return (customerType == CustomerType::Normal && hasRottenVegetable) ||
           (customerType == CustomerType::Frank && !hasRottenVegetable);
}

float IngredientsRating(const std::vector<std::string>& order, const std::vector<std::string>& served) {
    // Names past the shorter list are not compared: serving the first two of three ordered names
    // in order still rates 1.
    const std::size_t n = std::min(order.size(), served.size());
    if (n == 0) return 1.0f;
    int positional = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (served[i] == order[i]) ++positional;

    // One entry per distinct ordered name, in first-occurrence order, with how often it was asked.
    std::vector<std::pair<std::string, int>> left;
    // Counts the whole order, not just the first n, so a served name can match one ordered further
    // back. Order A, B, C with only C served gives 0 positional and 1 multiset match, hence 0.5.
    for (const std::string& name : order) {
        auto found = std::find_if(left.begin(), left.end(), [&](const auto& e) { return e.first == name; });
        if (found == left.end()) left.emplace_back(name, 1);
        else ++found->second;
    }
    int multiset = 0;
    // Each match uses up one ordered copy, so repeating a name cannot score more often than it was
    // asked for. Order A, A, B served as A, B, B gives 2 positional and 2 multiset matches, 4 / 6
    // = 0.67.
    for (std::size_t i = 0; i < n; ++i) {
        auto found = std::find_if(left.begin(), left.end(), [&](const auto& e) { return e.first == served[i]; });
        if (found == left.end()) continue;
        ++multiset;
        if (--found->second == 0) left.erase(found);
    }
    return std::min(static_cast<float>(positional + multiset) / static_cast<float>(2 * n), 1.0f);
}

float DecorationRating(const DecorationInput& input) {
    const float ratio = input.barWidth > 0 ? input.greatZoneWidth / input.barWidth : 0.0f;
    // Half the great zone in bar units: a zone of 40 on a bar of 200 is 0.2 of 180 = 36, so half
    // is 18. With the perfect position at 90, anything strictly between 72 and 108 scores b = 1;
    // outside, b falls evenly to 0 at the bar's ends, so 36 scores 0.5.
    const float half = 0.5f * engine::Mathf::Lerp(0, 180, Unit(ratio));
    const float pos = input.position;
    const float perfect = input.perfectPosition;
    float b = 0;
    if (std::fabs(perfect - pos) < half) b = 1;
    else if (pos >= perfect + half) b = engine::Mathf::InverseLerp(180, perfect + half, pos);
    else b = engine::Mathf::InverseLerp(0, perfect - half, pos);
    b = Unit(b);
    // The constant 2 keeps a floor under the rating: 0.4 with a stage effect, 0.5 without. When
    // the stage has an effect and the glass lacks it, even a perfect position stops at 4 / 5,
    // which earns no star.
    if (input.stageHasEffect) {
        const float e = input.glassHasStageEffect ? 1.0f : 0.0f;
        return Unit((2 * b + e + 2) / 5);
    }
    return Unit((2 * b + 2) / 4);
}

float SkillRating(float fillBeforeDrink, float blendGood, int orderedCount) {
    // Each ordered item lowers the target: 0.95 with three items asks for about 0.857, and a fill
    // of 0.6 then rates about 0.70. An empty order asks for 1.
    const float target = std::pow(blendGood, static_cast<float>(orderedCount));
    if (fillBeforeDrink >= target) return 1.0f;
    return Unit(engine::Mathf::InverseLerp(0, target, fillBeforeDrink));
}

int StarsCount(const LevelResult& result) {
    return (result.ingredientsPercent >= 1 ? 1 : 0) + (result.decorationsPercent >= 1 ? 1 : 0) +
           (result.skillPercent >= 1 ? 1 : 0);
}

LevelResult Rate(const RatingInput& input) {
    LevelResult result;
    // A spoiled drink keeps the default 0 for ingredients and skill, so decoration is the one star
    // it can still earn.
    if (!input.spoiled) result.ingredientsPercent = IngredientsRating(input.order, input.served);
    result.decorationsPercent = DecorationRating(input.decoration);
    if (!input.spoiled)
        result.skillPercent =
            SkillRating(input.fillBeforeDrink, input.blendGood, static_cast<int>(input.order.size()));
    result.starsCount = StarsCount(result);
    return result;
}

StageProgress Grade(int stars, CustomerType customerType, const EffectCheck& effects) {
    // Tested before the stars, so a wrong effect overrides even three of them. A glass without an
    // effect skips this and is graded by stars alone.
    if (effects.stageHasEffect && effects.glassHasEffect) {
        if (customerType == CustomerType::Normal && !effects.glassEffectIsStageEffect) return StageProgress::Yuck;
        if (customerType == CustomerType::Frank && effects.hasRottenEffect && !effects.glassEffectIsRottenEffect)
            return StageProgress::Yuck;
    }
    if (stars >= 3) return StageProgress::Perfect;
    if (stars == 2) return StageProgress::Great;
    if (stars == 1) return StageProgress::Good;
    // StarsCount gives 0 to 3, so -1 has to be passed in separately as a mark.
    if (stars == -1) return StageProgress::Yuck;
    return StageProgress::Bad;
}

StageProgress ReactionGrade(StageProgress grade, CustomerType customerType) {
    // The comparison relies on StageProgress being declared from worst to best.
    if (customerType != CustomerType::Normal && grade < StageProgress::Great) return StageProgress::Great;
    return grade;
}

std::int64_t BaseReward(StageProgress grade, int stageReward, const RewardMultipliers& multipliers) {
    float multiplier = 0;
    switch (grade) {
        case StageProgress::Yuck: return 0;
        case StageProgress::Bad: multiplier = multipliers.bad; break;
        case StageProgress::Good: multiplier = multipliers.good; break;
        case StageProgress::Great: multiplier = multipliers.great; break;
        case StageProgress::Perfect: multiplier = multipliers.perfect; break;
    }
    // The product is taken in float, as the tuning's multipliers are floats; the rounding is wide.
    const double product = static_cast<double>(multiplier * static_cast<float>(stageReward));
    // NaN would pass through the clamp, and converting it to an integer is undefined. LIMIT lies
    // just inside the int64 range for the same reason.
    if (std::isnan(product)) return 0;
    constexpr double LIMIT = 9.0e18;
    return static_cast<std::int64_t>(std::nearbyint(std::clamp(product, -LIMIT, LIMIT)));
}

int Payout(std::int64_t baseReward, std::int64_t glassReward, std::int64_t decorationReward,
           std::int64_t effectReward) {
    // Each part is far below the int64 range (ints, or a clamped base), so the sum cannot wrap.
    auto part = [](std::int64_t v) { return std::clamp<std::int64_t>(v, -(std::int64_t{1} << 40), std::int64_t{1} << 40); };
    const std::int64_t sum = part(baseReward) + part(glassReward) + part(decorationReward) + part(effectReward);
    // Only the total is floored, so a negative part still reduces the others: 100 - 300 + 50 pays
    // 0.
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

}  // namespace LevelRating
