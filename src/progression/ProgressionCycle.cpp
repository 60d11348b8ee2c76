/*
 * Maps an overall level to a position from 0 to 11 in its cycle and tells which positions carry a
 * wheel. IsFirstLuckyWheel needs the ascending list that LuckyWheelPositions builds, since it
 * looks only at the front.
 */
#include "progression/ProgressionCycle.h"

#include <algorithm>
#include <cstdint>

namespace ProgressionCycle {

int CyclePosition(int overallLevel) {
    // Widened to 64 bits so the lowest int does not overflow.
    const std::int64_t shifted = static_cast<std::int64_t>(overallLevel) - 1;
    // The remainder keeps the sign of its left side: level 0 gives -1, then 11.
    return static_cast<int>(((shifted % PROGRESSION_LENGTH) + PROGRESSION_LENGTH) % PROGRESSION_LENGTH);
}

std::vector<int> LuckyWheelPositions(const std::vector<int>& rhythm) {
    std::vector<int> positions;
    for (int value : rhythm)
        if (value >= 1 && value <= REWARD_POSITION) positions.push_back(value - 1);
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

bool IsLuckyWheelPosition(int position, const std::vector<int>& wheelPositions) {
    return std::find(wheelPositions.begin(), wheelPositions.end(), position) != wheelPositions.end();
}

bool IsFirstLuckyWheel(int position, const std::vector<int>& wheelPositions) {
    return !wheelPositions.empty() && wheelPositions.front() == position;
}

}  // namespace ProgressionCycle
