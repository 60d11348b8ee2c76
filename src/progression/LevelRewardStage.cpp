/*
 * Derives the current step of the level rhythm and the course of one skin fill from plain numbers,
 * without keeping state.
 */
#include "progression/LevelRewardStage.h"

#include <algorithm>
#include <cstdint>

namespace LevelRewardStage {

namespace {
constexpr int FULL = 100;
}

int GainAmount(int configuredGain) { return std::clamp(configuredGain, 1, FULL); }

int SixLevelStep(int overallLevel) {
    const std::int64_t shifted = static_cast<std::int64_t>(overallLevel) - 1;
    // The remainder keeps its sign in C++: level 0 gives -1, and adding 6 turns it into 5.
    return static_cast<int>(((shifted % SIX_LEVEL_CYCLE) + SIX_LEVEL_CYCLE) % SIX_LEVEL_CYCLE);
}

bool OpensWheelAfterClaim(int overallLevel) { return SixLevelStep(overallLevel) == WHEEL_STEP; }

Fill PlanFill(int savedProgress, int configuredGain) {
    Fill fill;
    fill.from = std::clamp(savedProgress, 0, FULL);
    fill.to = std::min(fill.from + GainAmount(configuredGain), FULL);
    // Progress 95 with a gain of 10 stops at 100 and takes 5 / 15 = 0.33 seconds.
    fill.seconds = static_cast<float>(fill.to - fill.from) / FILL_POINTS_PER_SECOND;
    fill.complete = fill.to >= FULL;
    return fill;
}

}  // namespace LevelRewardStage
