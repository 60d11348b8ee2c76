/*
 * Reads UTC time in ticks from the system clock or from one fixed value, and turns ticks into Unix
 * seconds and text. The setters share a single optional: empty means the system clock runs.
 * Readers check it on each call, so a change takes effect at once.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

namespace engine {

namespace {
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

std::optional<int64_t>& FixedTicks() {
    static std::optional<int64_t> fixed;
    return fixed;
}

int64_t SystemTicks() {
    auto sinceUnixEpoch = std::chrono::system_clock::now().time_since_epoch();
    return Clock::UNIX_EPOCH_TICKS + std::chrono::duration_cast<Ticks>(sinceUnixEpoch).count();
}

// Floor division, so times before an epoch still land on the right day or second.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
}  // namespace

int64_t Clock::UtcNowTicks() { return FixedTicks() ? *FixedTicks() : SystemTicks(); }
void Clock::SetFixed(int64_t ticks) { FixedTicks() = ticks; }
// The current reading is taken before the store, so a running clock freezes at now plus ticks and
// stays there until UseSystem.
void Clock::Advance(int64_t ticks) { FixedTicks() = UtcNowTicks() + ticks; }
void Clock::UseSystem() { FixedTicks().reset(); }
bool Clock::IsFixed() { return FixedTicks().has_value(); }

int64_t Clock::SecondsToTicks(double seconds) { return std::llround(seconds * TICKS_PER_SECOND); }

// One tick before the epoch gives -1, not 0: -1 / 10,000,000 truncates to 0, and the remainder
// with unlike signs takes off 1.
int64_t Clock::ToUnixSeconds(int64_t ticks) { return FloorDiv(ticks - UNIX_EPOCH_TICKS, TICKS_PER_SECOND); }

std::string Clock::FormatIso8601(int64_t ticks) {
    using namespace std::chrono;
    int64_t dayNumber = FloorDiv(ticks, TICKS_PER_DAY);
    int64_t inDay = ticks - dayNumber * TICKS_PER_DAY;
    // Day 0 is 0001-01-01; sys_days counts from 1970-01-01.
    year_month_day date{sys_days{days{dayNumber - UNIX_EPOCH_TICKS / TICKS_PER_DAY}}};
    // Drops the part below a millisecond. 3,723,004 ms prints as 01:02:03.004.
    int64_t millis = inDay / (TICKS_PER_SECOND / 1000);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(millis / 3'600'000), static_cast<int>(millis / 60'000 % 60),
                  static_cast<int>(millis / 1000 % 60), static_cast<int>(millis % 1000));
    return buffer;
}

}  // namespace engine
