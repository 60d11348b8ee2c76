#pragma once
// Seeded stretches of the shared generator: save its state, seed it, draw, then restore it so the
// rest of the game's randomness is not disturbed.

#include "platform/Random.h"

/// Static helpers over the shared generator's state.
class RandomExt {
public:
    /// Returns the generator's current state, then seeds it with `seed`.
    static engine::Random::State InitState(int seed);
    /// Writes back a state returned by InitState or InitStateToTime.
    static void RestoreState(const engine::Random::State& state);
    /// Returns the current state, then seeds with the scaled game time in whole seconds
    /// (rounded to nearest, halves to even).
    static engine::Random::State InitStateToTime();
};
