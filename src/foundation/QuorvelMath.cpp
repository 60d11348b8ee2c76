/*
 * Turns large numbers into short text with a magnitude suffix, builds simple curves and groups
 * digits by thousands. GetNumberWithSuffix finds the power-of-1000 group, scales the number down
 * to it, chooses the decimals by size, and leaves the final digits to FixedText. For example, 1500
 * with a precision of 2 falls in group 1, becomes 1.5 and reads "1.50K".
 */
#include "foundation/QuorvelMath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Quorvel::Math {

namespace {
constexpr int MAX_DECIMALS = 15;  // keeps the scaled value inside 64-bit integers below 10

// A group is a power of 1000. From 11 to 99 the name joins a units part and a tens part: 11 gives
// "D", 12 gives "uD" and 99 gives "oN". The largest finite double lies in group 102, so the named
// cases reach the end of the range.
std::string SuffixFor(int group) {
    switch (group) {
        case 0: return "";
        case 1: return "K";
        case 2: return "M";
        case 3: return "B";
        case 100: return "C";
        case 101: return "uC";
        case 102: return "dC";
        default: break;
    }
    if (group >= 4 && group <= 10) return Math::smallSuffixes[static_cast<size_t>(group - 1)];
    if (group >= 11 && group <= 99)
        return Math::smallSuffixes[static_cast<size_t>((group - 1) % 10)] + Math::bigSuffixes[static_cast<size_t>((group - 1) / 10)];
    return "";
}

std::string ShortestText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string's end comes from `result.ptr`.
    return std::string(buffer, result.ptr);
}

// Halves to even at three decimals, like the rest of the game's rounding.
double RoundToThreeDecimals(double value) {
    // Doubles this large have no fractional part, so there is nothing to round.
    if (std::fabs(value) >= 1e16) return value;
    return std::nearbyint(value * 1000.0) / 1000.0;
}

std::int64_t Pow10(int n) {
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// Fixed-point text of a non-negative value. The value is read as the decimal with
// max(3, decimals) places nearest to it (it was rounded to three places before), and that
// decimal is rounded half away from zero to `decimals` places.
std::string FixedText(double value, int decimals) {
    const int places = std::max(3, decimals);
    // Rounding to an integer first removes binary error: 1.005 * 1000 comes out just below 1005
    // and is read as 1005. With two decimals the step is 10, so (1005 + 5) / 10 gives 101, shown
    // as "1.01".
    const auto exact = static_cast<std::int64_t>(std::llround(value * static_cast<double>(Pow10(places))));
    const std::int64_t step = Pow10(places - decimals);
    const std::int64_t shown = (exact + step / 2) / step;
    const std::int64_t unit = Pow10(decimals);
    std::string text = std::to_string(shown / unit);
    if (decimals > 0) {
        std::string fraction = std::to_string(shown % unit);
        // Zeros are padded on the left, because the remainder 1 with two decimals means "01".
        text += "." + std::string(static_cast<size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}
}  // namespace

const std::array<std::string, 10> Math::smallSuffixes = {"", "u", "d", "t", "q", "Q", "s", "S", "o", "n"};
const std::array<std::string, 10> Math::bigSuffixes = {"", "D", "V", "T", "q", "Q", "s", "S", "O", "N"};

std::string Math::GetNumberWithSuffix(double num, int maxPrecision, bool useSpace, float suffixSize, bool,
                                      RoundingType rounding) {
    if (num == HUGE_VAL) return "Infinity";
    // NaN is shown as 0. Negative numbers stay in group 0 and are raised to 0 further down, so
    // they also read "0".
    if (std::isnan(num)) num = 0;

    int group = 0;
    if (num > 0) {
        // The cast below drops the fraction: magnitude 5 gives 5 / 3, hence group 1. Values below
        // 1 have a negative magnitude and are held at group 0.
        const auto magnitude = static_cast<float>(std::floor(std::log10(num)));
        group = static_cast<int>(std::max(0.0f, magnitude / 3.0f));
    }
    std::string suffix = SuffixFor(group);
    if (!suffix.empty()) {
        // A suffixSize of -1 leaves out the size tag. The space is added afterwards, so it stays
        // outside the tag.
        if (suffixSize != -1) suffix = "<size=" + ShortestText(suffixSize) + ">" + suffix + "</size>";
        if (useSpace) suffix = " " + suffix;
    }

    double v = std::max(0.0, RoundToThreeDecimals(num / std::pow(10.0, 3 * group)));
    int decimals;
    float scale;
    // Numbers up to 100 are shown whole, whatever the precision asked for: 12.7 reads "13" when
    // neither Up nor Down is chosen.
    if (num <= 100 || v >= 100) {
        decimals = 0;
        scale = 1;
    } else if (v >= 10) {
        decimals = 1;
        scale = 10;
    } else {
        decimals = std::clamp(maxPrecision, 0, MAX_DECIMALS);
        scale = std::pow(10.0f, static_cast<float>(decimals));
    }
    // Up turns 1.234 with two decimals into 124 / 100, and Down gives 123 / 100. Any small float
    // error in the quotient disappears when FixedText reads the nearest decimal.
    if (rounding == RoundingType::Up) v = std::ceil(static_cast<float>(v) * scale) / scale;
    if (rounding == RoundingType::Down) v = std::floor(static_cast<float>(v) * scale) / scale;
    return FixedText(v, decimals) + suffix;
}

// `h` is the value of the key at 1. Here the key at 0 has it too, while the four functions below
// start from 0.
engine::AnimationCurve Curves::CreateStraightCurve(float h) { return engine::AnimationCurve({{0, h, 0, 0}, {1, h, 0, 0}}); }
engine::AnimationCurve Curves::CreateLinearCurve(float h) { return engine::AnimationCurve({{0, 0, 1, 1}, {1, h, 1, 1}}); }
engine::AnimationCurve Curves::CreateSmoothCurve(float h) { return engine::AnimationCurve({{0, 0, 0, 0}, {1, h, 0, 0}}); }
engine::AnimationCurve Curves::CreateEaseInCurve(float h) { return engine::AnimationCurve({{0, 0, 0, 0}, {1, h, 1, 1}}); }
engine::AnimationCurve Curves::CreateEaseOutCurve(float h) { return engine::AnimationCurve({{0, 0, 1, 1}, {1, h, 0, 0}}); }

const engine::AnimationCurve Curves::straight = Curves::CreateStraightCurve(1);
const engine::AnimationCurve Curves::linear = Curves::CreateLinearCurve(1);
const engine::AnimationCurve Curves::smooth = Curves::CreateSmoothCurve(1);
const engine::AnimationCurve Curves::easeIn = Curves::CreateEaseInCurve(1);
const engine::AnimationCurve Curves::easeOut = Curves::CreateEaseOutCurve(1);

}  // namespace Quorvel::Math

std::string StringExt::ToStringSpaceThousands(int number) {
    // Widened before the absolute value is taken, because the lowest int has no positive
    // counterpart in int.
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(number)));
    std::string out = number < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space goes in wherever the digits still to come form whole groups of three: 1234567
        // becomes "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}
