/*
 * Checks time kept as 100-nanosecond ticks counted from the start of year 1: conversion to and
 * from Unix seconds, ISO 8601 text, and a clock that can be frozen and moved by hand.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/Clock.h"

using engine::Clock;

TEST(Clock, TickConversions) {
    EXPECT_EQ(Clock::FromUnixSeconds(0), 621355968000000000);
    EXPECT_EQ(Clock::ToUnixSeconds(621355968000000000), 0);
    EXPECT_EQ(Clock::ToUnixSeconds(Clock::FromUnixSeconds(1700000000)), 1700000000);
    // One tick before the epoch is -0.0000001 s. Plain integer division would give 0.
    EXPECT_EQ(Clock::ToUnixSeconds(Clock::UNIX_EPOCH_TICKS - 1), -1);  // rounds down, not towards zero
    EXPECT_EQ(Clock::TICKS_PER_DAY, 864000000000);
    EXPECT_EQ(Clock::SecondsToTicks(1.5), 15000000);
    EXPECT_DOUBLE_EQ(Clock::TicksToSeconds(25000000), 2.5);
}

TEST(Clock, FormatsIso8601) {
    struct Case {
        int64_t ticks;
        const char* text;
    };
    // The extra 12345678 ticks are 1.2345678 s. Milliseconds are cut off, not rounded, which gives
    // .234.
    for (const Case& c : {Case{0, "0001-01-01T00:00:00.000Z"},
                          Case{Clock::UNIX_EPOCH_TICKS, "1970-01-01T00:00:00.000Z"},
                          Case{Clock::FromUnixSeconds(951782400) + 12345678, "2000-02-29T00:00:01.234Z"},
                          Case{Clock::FromUnixSeconds(1735689599), "2024-12-31T23:59:59.000Z"}}) {
        EXPECT_EQ(Clock::FormatIso8601(c.ticks), c.text);
    }
}

TEST(Clock, FixedAdvanceAndSystem) {
    Clock::SetFixed(1000);
    EXPECT_EQ(Clock::UtcNowTicks(), 1000);
    Clock::Advance(Clock::TICKS_PER_SECOND);
    EXPECT_EQ(Clock::UtcNowTicks(), 1000 + Clock::TICKS_PER_SECOND);
    // The fixed time is static state, so it has to be released before the system clock can be
    // compared.
    Clock::UseSystem();
    EXPECT_FALSE(Clock::IsFixed());
    int64_t now = Clock::ToUnixSeconds(Clock::UtcNowTicks());
    EXPECT_NEAR(static_cast<double>(now), static_cast<double>(std::time(nullptr)), 2.0);
}
