// Keyframed float curves (easing, timing, colour ramps), evaluated as cubic Hermite segments.
#pragma once

#include <vector>

#include "platform/Json.h"

namespace engine {

/// One key of a curve: the value at a time and the slopes arriving at and leaving it.
struct Keyframe {
    /// Time, value, and the slopes arriving at and leaving the key.
    float time = 0, value = 0, inTangent = 0, outTangent = 0;

    /// Key with zero tangents at the origin.
    constexpr Keyframe() = default;
    /// Key with zero tangents.
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    /// Key with explicit tangents (value change per unit of time).
    constexpr Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}

    /// Exact equality.
    constexpr bool operator==(const Keyframe&) const = default;
};

/// A curve through keys sorted by time; outside the keys it holds the first or last value.
class AnimationCurve {
public:
    /// Keys sorted by time; change them through AddKey or the constructor to keep the order.
    std::vector<Keyframe> keys;

    /// A curve without keys (evaluates to 0).
    AnimationCurve() = default;
    /// A curve through the given keys (sorted by time, equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keyframes);

    /// Inserts key in time order; returns its index, or -1 when a key already has that time.
    int AddKey(const Keyframe& key);
    /// Value at time t: Hermite between neighbouring keys, clamped outside them, 0 without keys.
    float Evaluate(float t) const;
    /// Number of keys.
    int length() const { return static_cast<int>(keys.size()); }

    /// A straight line from (t0, v0) to (t1, v1): both tangents are the slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// An S-curve from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// A flat line at value from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    /// Same keys.
    bool operator==(const AnimationCurve&) const = default;
};

/// Reads {"keys": [[time, value, inTangent, outTangent], ...]}, {"linear": [t0, v0, t1, v1]} or
/// {"easeInOut": [t0, v0, t1, v1]}; throws JsonError saying what is wrong.
AnimationCurve AnimationCurveFromJson(const Json& json);
/// The {"keys": [...]} form of a curve.
Json AnimationCurveToJson(const AnimationCurve& curve);

}  // namespace engine
