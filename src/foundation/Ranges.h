#pragma once
// Value ranges authored inside other assets (blendable definitions, levels, stages).

#include <array>
#include <span>
#include <string>

/// A float range; nothing orders min and max on construction (ValidateNormal does).
struct RangeF {
    float min = 0;
    float max = 0;

    constexpr RangeF() = default;
    constexpr RangeF(float min_, float max_) : min(min_), max(max_) {}
    /// min = array[0], max = array[1]; throws ArgumentOutOfRangeError("Length of array is not 2")
    /// unless the array has exactly two entries.
    explicit RangeF(std::span<const float> array);

    /// `min` without a draw when min == max, else one float draw in [min, max].
    float GetRandom() const;
    /// A copy with min and max swapped when max < min.
    RangeF ValidateNormal() const;
    /// A copy with each bound moved into [lo, hi] on its own.
    RangeF Clamp(float lo, float hi) const;
    /// |max - min|.
    float GetDistance() const;
    /// {min, max}.
    std::array<float, 2> ToArray() const { return {min, max}; }
    /// "(min, max)".
    std::string ToString() const;

    bool operator==(const RangeF&) const = default;
};

/// An int range, both ends included.
struct RangeI {
    int min = 0;
    int max = 0;

    constexpr RangeI() = default;
    constexpr RangeI(int min_, int max_) : min(min_), max(max_) {}
    /// min = array[0], max = array[1]; throws ArgumentOutOfRangeError("Length of array is not 2")
    /// unless the array has exactly two entries.
    explicit RangeI(std::span<const int> array);

    /// `min` without a draw when min == max, else one int draw in [min, max] (both included).
    int GetRandom() const;
    /// A copy that is {min, min} when min > max (not swapped), else unchanged.
    RangeI ValidateNormal() const;
    /// A copy with min raised to lo when below it and max lowered to hi when above it.
    RangeI Clamp(int lo, int hi) const;
    /// {min, max}.
    std::array<int, 2> ToArray() const { return {min, max}; }
    /// "(min, max)".
    std::string ToString() const;

    bool operator==(const RangeI&) const = default;
};
