/*
 * Swaps the shared generator's state: the old state is read before seeding overwrites it, so the
 * caller can hand it back after drawing.
 */
#include "foundation/RandomExt.h"

#include "platform/Math.h"
#include "platform/Time.h"

engine::Random::State RandomExt::InitState(int seed) {
    const engine::Random::State saved = engine::Random::GetState();
    engine::Random::InitState(seed);
    return saved;
}

void RandomExt::RestoreState(const engine::Random::State& state) { engine::Random::SetState(state); }

engine::Random::State RandomExt::InitStateToTime() {
    return InitState(engine::Mathf::RoundToInt(engine::Time::time()));
}
