// The arithmetic of rating a served drink and paying for it, kept apart from the screen that
// shows it so that every case can be checked on plain values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/Customer.h"

namespace LevelRating {

/// The grade of a drink.
enum class StageProgress { Yuck = 0, Bad = 1, Good = 2, Great = 3, Perfect = 4 };

/// The three ratings of one finished level and the number of them that are full.
struct LevelResult {
    int starsCount = 0;
    float ingredientsPercent = 0;
    float decorationsPercent = 0;
    float skillPercent = 0;
};

/// A Normal customer is spoiled by a rotten blendable, a Frank customer by the lack of one; the
/// other types never are.
bool IsSpoiled(CustomerType customerType, bool hasRottenVegetable);

/// Half positional and half multiset matches of the served names against the order, over the
/// first min(|served|, |order|) entries; 1 when nothing is compared.
float IngredientsRating(const std::vector<std::string>& order, const std::vector<std::string>& served);

/// What the decoration rating needs: positions on the 0 to 180 timing bar and the widths of the
/// bar and its great zone (a bar width of 0 or less counts as no great zone).
struct DecorationInput {
    float position = 0;
    float perfectPosition = 180;
    float greatZoneWidth = 0;
    float barWidth = 0;
    bool stageHasEffect = false;
    bool glassHasStageEffect = false;
};
float DecorationRating(const DecorationInput& input);

/// 1 when the fill taken at drinking reaches blendGood to the power of the ordered count, else the
/// share of that target reached.
float SkillRating(float fillBeforeDrink, float blendGood, int orderedCount);

/// Ratings that reached 1.
int StarsCount(const LevelResult& result);

/// Everything CalculateStars weighs, as plain values.
struct RatingInput {
    std::vector<std::string> order;
    std::vector<std::string> served;
    bool spoiled = false;
    DecorationInput decoration;
    float fillBeforeDrink = 0;
    float blendGood = 0.95f;
};
LevelResult Rate(const RatingInput& input);

/// The cocktail-effect test of the grade: whether the stage (for Frank: the rotten effect) asks
/// for an effect, whether the glass carries one and whether it is the one asked for.
struct EffectCheck {
    bool stageHasEffect = false;
    bool glassHasEffect = false;
    bool glassEffectIsStageEffect = false;
    bool hasRottenEffect = false;
    bool glassEffectIsRottenEffect = false;
};
/// A wrong effect gives Yuck for Normal and Frank customers; otherwise 3+ stars Perfect, 2 Great,
/// 1 Good, -1 (spoiled) Yuck, anything else Bad.
StageProgress Grade(int stars, CustomerType customerType, const EffectCheck& effects);

/// How the customer reacts: customers other than Normal never react below Great.
StageProgress ReactionGrade(StageProgress grade, CustomerType customerType);

struct RewardMultipliers {
    float perfect = 1.0f;
    float great = 0.8f;
    float good = 0.4f;
    float bad = 0.5f;
};
/// The stage reward times the grade's multiplier, to the nearest whole number (halves to even);
/// 0 for Yuck. Wide, so that remote values cannot wrap.
std::int64_t BaseReward(StageProgress grade, int stageReward, const RewardMultipliers& multipliers);

/// The sum of the parts, clamped to [0, INT_MAX]: remote prices and multipliers may be huge or
/// negative, and a payout must never take money away.
int Payout(std::int64_t baseReward, std::int64_t glassReward, std::int64_t decorationReward,
           std::int64_t effectReward);

}  // namespace LevelRating
