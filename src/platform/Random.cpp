#include "platform/Random.h"

#include <cmath>

namespace engine {

namespace {
constexpr uint32_t SEED_MULTIPLIER = 1812433253u;
// value() uses the low 23 bits, so 0 and 1 are both reachable exactly.
constexpr uint32_t VALUE_MASK = 0x7FFFFF;

Random::State Seeded(int seed) {
    Random::State s;
    s.s0 = static_cast<uint32_t>(seed);
    s.s1 = s.s0 * SEED_MULTIPLIER + 1;
    s.s2 = s.s1 * SEED_MULTIPLIER + 1;
    s.s3 = s.s2 * SEED_MULTIPLIER + 1;
    return s;
}

Random::State& Shared() {
    static Random::State state = Seeded(0);
    return state;
}
}  // namespace

void Random::InitState(int seed) { Shared() = Seeded(seed); }
Random::State Random::GetState() { return Shared(); }

void Random::SetState(const State& state) {
    // xorshift never leaves the all-zero state; it would draw zeros forever.
    Shared() = state == State{} ? Seeded(0) : state;
}

uint32_t Random::NextUInt() {
    State& s = Shared();
    uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

float Random::value() { return static_cast<float>(NextUInt() & VALUE_MASK) / static_cast<float>(VALUE_MASK); }

int Random::Range(int min, int maxExclusive) {
    uint32_t r = NextUInt();
    // Spans are computed in unsigned arithmetic so Range(INT_MIN, INT_MAX) does not overflow.
    if (maxExclusive > min) {
        uint32_t span = static_cast<uint32_t>(maxExclusive) - static_cast<uint32_t>(min);
        return static_cast<int>(static_cast<uint32_t>(min) + r % span);
    }
    if (maxExclusive < min) {
        uint32_t span = static_cast<uint32_t>(min) - static_cast<uint32_t>(maxExclusive);
        return static_cast<int>(static_cast<uint32_t>(min) - r % span);
    }
    return min;
}

float Random::Range(float min, float max) {
    float t = value();
    // Weighted form: t = 0 gives min and t = 1 gives max exactly.
    return min * (1 - t) + max * t;
}

Vector3 Random::insideUnitSphere() {
    while (true) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    while (true) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1) return p;
    }
}

Vector3 Random::onUnitSphere() {
    while (true) {
        Vector3 p = insideUnitSphere();
        float sqr = p.sqrMagnitude();
        if (sqr > 1e-6f) return p / std::sqrt(sqr);
    }
}

}  // namespace engine
