// UTC wall-clock time as 100 ns ticks since 0001-01-01 00:00 UTC; settable for tests and tools.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// The wall clock the game reads for real-time features (bar income, timestamps).
class Clock {
public:
    /// Ticks in one second (a tick is 100 ns).
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    /// Ticks in one day.
    static constexpr int64_t TICKS_PER_DAY = TICKS_PER_SECOND * 86'400;
    /// Ticks at 1970-01-01 00:00 UTC.
    static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    /// Current UTC time in ticks: the fixed time when one is set, else the system clock.
    static int64_t UtcNowTicks();
    /// Freezes the clock at ticks (tests and tools).
    static void SetFixed(int64_t ticks);
    /// Moves the clock forward by ticks; a running clock is frozen at its current reading first.
    static void Advance(int64_t ticks);
    /// Returns to the system clock.
    static void UseSystem();
    /// True while the clock is frozen.
    static bool IsFixed();

    /// Ticks as seconds.
    static constexpr double TicksToSeconds(int64_t ticks) { return static_cast<double>(ticks) / TICKS_PER_SECOND; }
    /// Seconds as ticks, rounded to the nearest tick.
    static int64_t SecondsToTicks(double seconds);
    /// Unix time in whole seconds to ticks.
    static constexpr int64_t FromUnixSeconds(int64_t seconds) { return UNIX_EPOCH_TICKS + seconds * TICKS_PER_SECOND; }
    /// Ticks to Unix time in whole seconds (rounded down).
    static int64_t ToUnixSeconds(int64_t ticks);
    /// "YYYY-MM-DDTHH:MM:SS.mmmZ" for logs.
    static std::string FormatIso8601(int64_t ticks);
};

}  // namespace engine
