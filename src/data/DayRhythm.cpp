/*
 * Turns a level number into a day by walking the running sums of one rhythm cycle, with 64-bit
 * totals so that large entries do not overflow.
 */
#include "data/DayRhythm.h"

#include <cstdint>

namespace {
int64_t Sum(std::span<const int> rhythm) {
    int64_t sum = 0;
    for (int entry : rhythm) sum += entry;
    return sum;
}
}  // namespace

bool DayRhythm::IsUsable(std::span<const int> rhythm) { return !rhythm.empty() && Sum(rhythm) > 0; }

std::optional<DayPlace> DayRhythm::Locate(int level, std::span<const int> rhythm) {
    if (level < 0 || !IsUsable(rhythm)) return std::nullopt;
    const int64_t cycle = Sum(rhythm);
    // With {1,2,3,4,3,4} the cycle is 17, so level 20 gives r = 3. That is dayIndex 2, first
    // customer, 3 left, and day 2 + 1 * 6 = 8.
    const int64_t r = level % cycle;
    const int64_t length = static_cast<int64_t>(rhythm.size());

    DayPlace place;
    int64_t dayIndex = length;  // when no running sum passes r (cannot happen for r < cycle)
    int64_t before = 0;
    for (int64_t j = 0; j < length; ++j) {
        const int64_t after = before + rhythm[static_cast<size_t>(j)];
        // An entry of 0 leaves the sum unchanged, so the strict comparison passes over that day.
        if (r < after) {
            dayIndex = j;
            place.firstCustomer = r == before;
            place.lastCustomer = r == after - 1;
            place.customersLeft = static_cast<int>(after - r);
            break;
        }
        before = after;
    }
    place.dayIndex = static_cast<int>(dayIndex);
    place.day = static_cast<int>(dayIndex + (level / cycle) * length);
    return place;
}
