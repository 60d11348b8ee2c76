#pragma once
// Small vector, colour, float and layer-mask helpers.

#include <cstdint>

#include "platform/Math.h"

/// Copies of vectors with one component replaced, and their largest component.
class VectorExt {
public:
    static engine::Vector3 SetX(engine::Vector3 v, float value) { v.x = value; return v; }
    static engine::Vector3 SetY(engine::Vector3 v, float value) { v.y = value; return v; }
    static engine::Vector3 SetZ(engine::Vector3 v, float value) { v.z = value; return v; }
    /// The largest of x, y and z.
    static float Max(const engine::Vector3& v) { return engine::Mathf::Max(engine::Mathf::Max(v.x, v.y), v.z); }
};

/// Colour copies with one channel replaced.
class ColorExt {
public:
    static engine::Color SetA(engine::Color color, float a) { color.a = a; return color; }
};

/// Float helpers beside engine::Mathf.
class MathExt {
public:
    /// 0 when a == b, else (value - a) / (b - a), not clamped.
    static float InverseLerpUnclamped(float a, float b, float value) { return a == b ? 0.0f : (value - a) / (b - a); }
    /// |a - b| < tolerance (strictly).
    static bool IsApproximatelyEqual(float a, float b, float tolerance) { return engine::Mathf::Abs(a - b) < tolerance; }
};

/// Layer masks are 32-bit sets of layer numbers.
class LayerMaskExt {
public:
    /// True when the mask already holds the bit of `layer` (taken modulo 32).
    static bool Contains(std::int32_t mask, int layer) {
        const auto bits = static_cast<std::uint32_t>(mask);
        return (bits | (1u << (static_cast<unsigned>(layer) & 31u))) == bits;
    }
};
