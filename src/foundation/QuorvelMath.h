#pragma once
// Short number text with magnitude suffixes, and the ready-made easing curves.

#include <array>
#include <string>

#include "platform/AnimationCurve.h"

namespace Quorvel::Math {

/// How GetNumberWithSuffix treats the digits it drops.
enum class RoundingType { Default = 0, Up = 1, Down = 2 };

/// Number text for money and counters.
class Math {
public:
    /// Suffixes of the magnitude groups from 10^12 on (upper and lower case differ).
    static const std::array<std::string, 10> smallSuffixes;
    /// Second letters of the groups past the first ten suffixes.
    static const std::array<std::string, 10> bigSuffixes;

    /// `num` in its group of thousands with a suffix: 1500 gives "1.5K", 1234567 "1.2M".
    /// Up to 100 and from 100 in a group whole numbers are shown, from 10 one decimal, below 10
    /// `maxPrecision` decimals. With `Default` the shown digits round half away from zero, taking
    /// the value as the three-decimal number it was first rounded to: 1250 gives "1.3K". A point
    /// is the decimal separator. `suffixSize` other than -1 wraps the suffix in a size tag;
    /// `useSpace` puts a space before it; `smallSuffix` changes nothing. +infinity gives
    /// "Infinity"; zero, negative numbers and NaN give "0".
    static std::string GetNumberWithSuffix(double num, int maxPrecision = 1, bool useSpace = false,
                                           float suffixSize = -1, bool smallSuffix = false,
                                           RoundingType rounding = RoundingType::Default);
    /// The float form: converts to double.
    static std::string GetNumberWithSuffix(float num, int maxPrecision = 1, bool useSpace = false,
                                           float suffixSize = -1, bool smallSuffix = false,
                                           RoundingType rounding = RoundingType::Default) {
        return GetNumberWithSuffix(static_cast<double>(num), maxPrecision, useSpace, suffixSize, smallSuffix, rounding);
    }
};

/// Two-key easing curves from time 0 to 1, holding the nearer key's value outside.
class Curves {
public:
    /// Flat at h.
    static engine::AnimationCurve CreateStraightCurve(float h);
    /// Straight line from 0 to h.
    static engine::AnimationCurve CreateLinearCurve(float h);
    /// Flat at both ends, from 0 to h.
    static engine::AnimationCurve CreateSmoothCurve(float h);
    /// Starts flat, ends with slope 1.
    static engine::AnimationCurve CreateEaseInCurve(float h);
    /// Starts with slope 1, ends flat.
    static engine::AnimationCurve CreateEaseOutCurve(float h);

    /// The shared curves of height 1 used by the timed sequences.
    static const engine::AnimationCurve straight;
    static const engine::AnimationCurve linear;
    static const engine::AnimationCurve smooth;
    static const engine::AnimationCurve easeIn;
    static const engine::AnimationCurve easeOut;
};

}  // namespace Quorvel::Math

/// Integer text helpers.
class StringExt {
public:
    /// Digits grouped by threes with one plain space: 1234567 gives "1 234 567", -1234 "-1 234".
    static std::string ToStringSpaceThousands(int number);
};
