#include "foundation/Ranges.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "foundation/Errors.h"
#include "platform/Random.h"

namespace {
constexpr const char* LENGTH_MESSAGE = "Length of array is not 2";

std::string ShortestText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
}  // namespace

RangeF::RangeF(std::span<const float> array) {
    if (array.size() != 2) throw ArgumentOutOfRangeError("array", LENGTH_MESSAGE);
    min = array[0];
    max = array[1];
}

float RangeF::GetRandom() const { return min == max ? min : engine::Random::Range(min, max); }

RangeF RangeF::ValidateNormal() const { return max < min ? RangeF(max, min) : *this; }

RangeF RangeF::Clamp(float lo, float hi) const {
    auto bound = [&](float v) { return v < lo ? lo : (v > hi ? hi : v); };
    return {bound(min), bound(max)};
}

float RangeF::GetDistance() const { return std::fabs(max - min); }

std::string RangeF::ToString() const { return "(" + ShortestText(min) + ", " + ShortestText(max) + ")"; }

RangeI::RangeI(std::span<const int> array) {
    if (array.size() != 2) throw ArgumentOutOfRangeError("array", LENGTH_MESSAGE);
    min = array[0];
    max = array[1];
}

int RangeI::GetRandom() const {
    if (min == max) return min;
    // max < min keeps the generator's reversed form; max + 1 cannot overflow there.
    if (max < min) return engine::Random::Range(min, max + 1);
    // The span is counted in 64 bits so that max = INT_MAX (span up to 2^32) neither wraps nor
    // changes the draw: one 32-bit number, the same values as Range(min, max + 1) below the top.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1u;
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(engine::Random::NextUInt() % span));
}

RangeI RangeI::ValidateNormal() const { return min > max ? RangeI(min, min) : *this; }

RangeI RangeI::Clamp(int lo, int hi) const { return {min < lo ? lo : min, max > hi ? hi : max}; }

std::string RangeI::ToString() const { return "(" + std::to_string(min) + ", " + std::to_string(max) + ")"; }
