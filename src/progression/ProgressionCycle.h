// Where a level stands in the twelve-level cycle and which positions carry a lucky wheel.
#pragma once

#include <vector>

namespace ProgressionCycle {

/// Levels per cycle.
inline constexpr int PROGRESSION_LENGTH = 12;
/// The position whose level hands out the cycle reward.
inline constexpr int REWARD_POSITION = PROGRESSION_LENGTH - 1;

/// (overall level - 1) mod 12, never negative (a save may hold a level of 0 or below).
int CyclePosition(int overallLevel);

/// The rhythm's values in 1..11, without repeats, each minus 1, ascending.
std::vector<int> LuckyWheelPositions(const std::vector<int>& rhythm);

/// The position is one of the wheel positions.
bool IsLuckyWheelPosition(int position, const std::vector<int>& wheelPositions);

/// The position is the cycle's first wheel position.
bool IsFirstLuckyWheel(int position, const std::vector<int>& wheelPositions);

}  // namespace ProgressionCycle
