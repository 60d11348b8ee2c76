// The one shared pseudo-random generator (xorshift128) every random choice in the game draws from.
//
// Draw counts are part of the contract: value() and both Range overloads draw exactly one 32-bit
// number per call (even Range(5, 5)), so seeded sequences replay identically; the unit-shape
// helpers draw three numbers (two for the circle) per attempt and may retry.
#pragma once

#include <cstdint>

#include "platform/Math.h"

namespace engine {

/// Static facade over the shared generator.
class Random {
public:
    /// The generator's complete state; read and written back to replay draws.
    struct State {
        /// The four xorshift words.
        uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        /// Same words.
        bool operator==(const State&) const = default;
    };

    /// Seeds the generator: s0 = seed, then each next word = previous * 1812433253 + 1.
    static void InitState(int seed);
    /// The current state (the `state` property, read).
    static State GetState();
    /// Replaces the state (the `state` property, written); an all-zero state is replaced by InitState(0).
    static void SetState(const State& state);

    /// Uniform float in [0, 1], both ends included.
    static float value();
    /// Uniform int in [min, maxExclusive); min when equal; for max < min a value in (max, min].
    static int Range(int min, int maxExclusive);
    /// Uniform float between min and max, both ends included (either order).
    static float Range(float min, float max);
    /// Uniform point inside or on the unit sphere.
    static Vector3 insideUnitSphere();
    /// Uniform point inside or on the unit circle.
    static Vector2 insideUnitCircle();
    /// Uniform point on the surface of the unit sphere.
    static Vector3 onUnitSphere();

    /// The next raw 32-bit number (one draw).
    static uint32_t NextUInt();
};

}  // namespace engine
