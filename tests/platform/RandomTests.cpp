/*
 * Pins the random generator: exact states and draws for known seeds, replay from a saved state,
 * and the bounds of the ranges and unit shapes. The generator is one static state shared by all
 * callers, so each test first sets a seed or a state and then depends on the exact order of its
 * calls. NextUInt gives the raw draws, from which value and Range are derived.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Random.h"

using engine::Random;

namespace {
std::vector<uint32_t> Draws(int count) {
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(Random::NextUInt());
    return out;
}
}  // namespace

TEST(Random, SeedGivesKnownStateAndDraws) {
    // Computed independently from the seeding rule and xorshift128; pins the generator on every platform.
    struct Case {
        int seed;
        Random::State state;
        std::vector<uint32_t> draws;
    };
    // Each state word is the previous one times 1812433253 plus 1, modulo 2^32, starting from the
    // seed read as unsigned: 0 gives 1, then 1812433254, and -1 starts at 4294967295.
    for (const Case& c : {Case{0, {0u, 1u, 1812433254u, 1900727103u}, {1900725526u, 1900725046u, 559298752u}},
                          Case{1, {1u, 1812433254u, 1900727103u, 3690981084u}, {3690984874u, 2346916618u, 2899782266u}},
                          Case{-1, {4294967295u, 2482534044u, 1724139405u, 110473122u}, {110471304u, 1451848272u, 305508131u}},
                          Case{42, {42u, 3107752595u, 1225807616u, 4076950273u}, {4076870683u, 2922739962u, 1700172395u}}}) {
        Random::InitState(c.seed);
        EXPECT_EQ(Random::GetState(), c.state) << "seed " << c.seed;
        EXPECT_EQ(Draws(3), c.draws) << "seed " << c.seed;
    }
    Random::InitState(42);
    // The first draw of seed 42 goes to value and the second to Range, where 2922739962 % 10 gives
    // 2.
    EXPECT_FLOAT_EQ(Random::value(), static_cast<float>(4076870683u & 0x7FFFFF) / 8388607.0f);
    EXPECT_EQ(Random::Range(0, 10), static_cast<int>(2922739962u % 10));
}

TEST(Random, SameSeedSameSequenceDifferentSeedsDiffer) {
    for (int seed : {0, 1, 42, 12345, -7, 2147483647}) {
        Random::InitState(seed);
        auto first = Draws(50);
        Random::InitState(seed);
        EXPECT_EQ(Draws(50), first) << seed;
        // Flipping the lowest bit gives a neighbouring seed, such as 43 for 42, which must still
        // lead to another sequence.
        Random::InitState(seed ^ 1);
        EXPECT_NE(Draws(50), first) << seed;
    }
}

TEST(Random, StateRestoreReplaysDraws) {
    Random::InitState(99);
    Draws(7);
    Random::State saved = Random::GetState();
    // A braced list is evaluated from left to right, so value draws before Range; the replay below
    // has to ask in the same order.
    std::vector<float> a{Random::value(), Random::Range(0.0f, 10.0f)};
    int ia = Random::Range(0, 1000);
    Random::SetState(saved);
    EXPECT_EQ(Random::value(), a[0]);
    EXPECT_EQ(Random::Range(0.0f, 10.0f), a[1]);
    EXPECT_EQ(Random::Range(0, 1000), ia);
}

TEST(Random, EachValueOrRangeCallDrawsExactlyOnce) {
    Random::InitState(5);
    Draws(1);
    Random::State afterOne = Random::GetState();
    // Even the empty range (3, 3) and the reversed (5, 2) use up one draw, so the bounds passed
    // never shift the numbers that follow.
    for (auto draw : std::vector<void (*)()>{[] { Random::value(); }, [] { Random::Range(3, 3); },
                                            [] { Random::Range(0, 10); }, [] { Random::Range(5, 2); },
                                            [] { Random::Range(1.0f, 2.0f); }}) {
        Random::InitState(5);
        draw();
        EXPECT_EQ(Random::GetState(), afterOne);
    }
}

TEST(Random, RangesRespectTheirBounds) {
    Random::InitState(2024);
    bool sawMin = false, sawMaxMinusOne = false, sawReverseTop = false;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        sawMin |= v == -3;
        sawMaxMinusOne |= v == 3;
        int r = Random::Range(5, 2);  // (2, 5]
        ASSERT_GT(r, 2);
        ASSERT_LE(r, 5);
        sawReverseTop |= r == 5;
        float f = Random::Range(2.0f, -1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 2.0f);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne && sawReverseTop);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // The span is 4294967295, too wide for an int, so it has to be worked out in unsigned
    // arithmetic.
    int wide = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(Random, ValueReachesBothEnds) {
    // value() maps the low 23 bits, so a state whose next draw has them all clear (or set) gives 0 (or 1).
    Random::SetState({0, 1, 0, 0});
    // With s0 and s3 at 0 the next draw is 0; the 1 in s1 keeps the state from being all zero,
    // which SetState would replace.
    EXPECT_EQ(Random::value(), 0.0f);
    // Next draw = s3 ^ (s3 >> 19) ^ t ^ (t >> 8) with t = 0: choose s3 so the low 23 bits come out set.
    uint32_t s3 = 0;
    // The search ends at 0xFFFFE0: shifted right by 19 it is 0x1F, and the XOR of the two is
    // 0xFFFFFF, with all low 23 bits set.
    for (uint32_t candidate = 0x7FFFFF; candidate < 0x7FFFFF + (1u << 24); ++candidate) {
        if (((candidate ^ (candidate >> 19)) & 0x7FFFFF) == 0x7FFFFF) {
            s3 = candidate;
            break;
        }
    }
    ASSERT_NE(s3, 0u);
    Random::SetState({0, 0, 0, s3});
    EXPECT_EQ(Random::value(), 1.0f);
    // Set again because value has already moved the state on; the float range includes its upper
    // bound.
    Random::SetState({0, 0, 0, s3});
    EXPECT_EQ(Random::Range(3.0f, 7.0f), 7.0f);
}

TEST(Random, ZeroStateDoesNotStickAtZero) {
    // Xorshift turns an all-zero state into zeros forever, so SetState must store something else.
    Random::SetState({});
    EXPECT_NE(Random::GetState(), Random::State{});
    Draws(3);
    EXPECT_NE(Random::NextUInt(), 0u);
}

TEST(Random, UnitShapes) {
    Random::InitState(8);
    for (int i = 0; i < 500; ++i) {
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
    }
}
