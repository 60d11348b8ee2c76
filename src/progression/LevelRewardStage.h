// The arithmetic of the level-complete screen's reward stage (the unlocking skin filled a little
// per level) and of the six-level blendable strip, kept apart so that every case can be checked
// on plain values.
#pragma once

namespace LevelRewardStage {

/// Levels in one turn of the six-step rhythm.
inline constexpr int SIX_LEVEL_CYCLE = 6;
/// The step of the rhythm after whose claim the lucky wheel opens.
inline constexpr int WHEEL_STEP = SIX_LEVEL_CYCLE - 1;
/// Percentage points the skin fill gains per second.
inline constexpr float FILL_POINTS_PER_SECOND = 15;

/// The tuned gain per level, kept to 1..100 percentage points.
int GainAmount(int configuredGain);

/// (overall level - 1) mod 6, never negative (a save may hold a level of 0 or below).
int SixLevelStep(int overallLevel);

/// A claimed skin opens the first lucky wheel on the last step of the rhythm.
bool OpensWheelAfterClaim(int overallLevel);

/// One level's fill of the unlocking skin, in percentage points.
struct Fill {
    int from = 0;       ///< the saved progress, kept to 0..100
    int to = 0;         ///< from + the gain, at most 100
    float seconds = 0;  ///< the fill runs at a steady rate, so a capped fill is shorter
    bool complete = false;
};
Fill PlanFill(int savedProgress, int configuredGain);

}  // namespace LevelRewardStage
