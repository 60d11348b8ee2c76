// Engine maths: vectors, quaternions, colours, rectangles and the Mathf helpers.
// Conventions: left-handed, Y up, +Z forward; Euler angles in degrees, applied Z, then X, then Y.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <string>
#include <string_view>

namespace engine {

/// Scalar helpers with the engine's rounding and angle rules.
namespace Mathf {
/// Pi.
inline constexpr float PI = 3.14159265358979f;
/// Degrees to radians factor.
inline constexpr float Deg2Rad = PI / 180.0f;
/// Radians to degrees factor.
inline constexpr float Rad2Deg = 180.0f / PI;
/// Smallest positive float (the engine's "tiny but not zero").
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
/// Positive infinity.
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

/// Clamps value into [min, max].
float Clamp(float value, float min, float max);
/// Clamps value into [min, max].
int Clamp(int value, int min, int max);
/// Clamps value into [0, 1].
float Clamp01(float value);
/// Interpolates from a to b with t clamped into [0, 1].
float Lerp(float a, float b, float t);
/// Interpolates or extrapolates from a to b without clamping t.
float LerpUnclamped(float a, float b, float t);
/// Where value lies between a and b, clamped into [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
/// Interpolates between angles in degrees along the shorter way round.
float LerpAngle(float a, float b, float t);
/// Shortest signed difference from current to target in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
/// Moves current towards target by at most maxDelta.
float MoveTowards(float current, float target, float maxDelta);
/// Like MoveTowards for angles in degrees, wrapping at 360.
float MoveTowardsAngle(float current, float target, float maxDelta);
/// True when a and b are equal up to float precision.
bool Approximately(float a, float b);
/// Rounds to the nearest whole number, halves to even.
float Round(float f);
/// Rounds to the nearest int, halves to even; saturates outside the int range, NaN gives 0.
int RoundToInt(float f);
/// Largest int not above f; saturates like RoundToInt.
int FloorToInt(float f);
/// Smallest int not below f; saturates like RoundToInt.
int CeilToInt(float f);
/// 1 for f >= 0 (zero included), -1 otherwise.
float Sign(float f);
/// Wraps t into [0, length).
float Repeat(float t, float length);
/// Bounces t back and forth between 0 and length.
float PingPong(float t, float length);
/// Hermite interpolation from `from` to `to` with t clamped into [0, 1].
float SmoothStep(float from, float to, float t);
/// Critically damped spring towards target; updates currentVelocity; capped at maxSpeed.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
/// SmoothDamp without a speed cap.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime);
/// Absolute value.
float Abs(float f);
/// Absolute value.
int Abs(int v);
/// Smaller of a and b.
float Min(float a, float b);
/// Smaller of a and b.
int Min(int a, int b);
/// Larger of a and b.
float Max(float a, float b);
/// Larger of a and b.
int Max(int a, int b);
/// f raised to the power p.
float Pow(float f, float p);
/// Square root.
float Sqrt(float f);
/// Sine of an angle in radians.
float Sin(float radians);
/// Cosine of an angle in radians.
float Cos(float radians);
/// e raised to the power f.
float Exp(float f);
/// Base-10 logarithm.
float Log10(float f);
}  // namespace Mathf

struct Vector3;

/// A 2D vector (also screen and canvas positions).
struct Vector2 {
    /// Components.
    float x = 0, y = 0;

    /// Zero vector.
    constexpr Vector2() = default;
    /// Vector from components.
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    /// The x and y of a 3D vector (z dropped).
    static Vector2 FromXY(const Vector3& v);

    /// Component by index 0..1 (out of range reads y).
    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    /// Component by index 0..1 (out of range reads y).
    constexpr float operator[](int i) const { return i == 0 ? x : y; }

    /// Length.
    float magnitude() const;
    /// Squared length.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    /// Unit vector in the same direction; zero when the length is tiny.
    Vector2 normalized() const;

    /// All zeros.
    static constexpr Vector2 zero() { return {0, 0}; }
    /// All ones.
    static constexpr Vector2 one() { return {1, 1}; }
    /// Up (+Y).
    static constexpr Vector2 up() { return {0, 1}; }
    /// Down (-Y).
    static constexpr Vector2 down() { return {0, -1}; }
    /// Left (-X).
    static constexpr Vector2 left() { return {-1, 0}; }
    /// Right (+X).
    static constexpr Vector2 right() { return {1, 0}; }

    /// Dot product.
    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    /// Componentwise product.
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    /// Distance between two points.
    static float Distance(const Vector2& a, const Vector2& b);
    /// Interpolates with t clamped into [0, 1].
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    /// Interpolates or extrapolates without clamping t.
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    /// Moves current towards target by at most maxDistanceDelta.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    /// The vector shortened to at most maxLength.
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    /// Unsigned angle between two directions in degrees.
    static float Angle(const Vector2& from, const Vector2& to);
};

/// A 3D vector (positions, directions, scales, Euler angles).
struct Vector3 {
    /// Components.
    float x = 0, y = 0, z = 0;

    /// Zero vector.
    constexpr Vector3() = default;
    /// Vector from components.
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    /// A 2D vector lifted to z = 0.
    constexpr explicit Vector3(const Vector2& v) : x(v.x), y(v.y), z(0) {}

    /// Component by index 0..2 (out of range reads z).
    constexpr float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    /// Component by index 0..2 (out of range reads z).
    constexpr float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }

    /// Length.
    float magnitude() const;
    /// Squared length.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; zero when the length is tiny.
    Vector3 normalized() const;

    /// All zeros.
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    /// All ones.
    static constexpr Vector3 one() { return {1, 1, 1}; }
    /// Up (+Y).
    static constexpr Vector3 up() { return {0, 1, 0}; }
    /// Down (-Y).
    static constexpr Vector3 down() { return {0, -1, 0}; }
    /// Left (-X).
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    /// Right (+X).
    static constexpr Vector3 right() { return {1, 0, 0}; }
    /// Forward (+Z).
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    /// Back (-Z).
    static constexpr Vector3 back() { return {0, 0, -1}; }

    /// Dot product.
    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Cross product (left-handed: Cross(right, up) = forward).
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Componentwise product.
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// Distance between two points.
    static float Distance(const Vector3& a, const Vector3& b);
    /// Interpolates with t clamped into [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    /// Interpolates or extrapolates without clamping t.
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    /// Moves current towards target by at most maxDistanceDelta.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    /// The vector shortened to at most maxLength.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    /// Unsigned angle between two directions in degrees.
    static float Angle(const Vector3& from, const Vector3& to);
    /// Projection of v onto the line along onNormal; zero for a zero normal.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
};

/// A 4D vector (shader parameters).
struct Vector4 {
    /// Components.
    float x = 0, y = 0, z = 0, w = 0;

    /// Zero vector.
    constexpr Vector4() = default;
    /// Vector from components.
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    /// A 3D vector with a chosen w.
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    /// Component by index 0..3 (out of range reads w).
    constexpr float& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    /// Component by index 0..3 (out of range reads w).
    constexpr float operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }

    /// Length.
    float magnitude() const;
    /// Squared length.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    /// Unit vector in the same direction; zero when the length is tiny.
    Vector4 normalized() const;

    /// All zeros.
    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    /// All ones.
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    /// Dot product.
    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Componentwise product.
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    /// Interpolates with t clamped into [0, 1].
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
};

// Componentwise arithmetic shared by the three vector types.
template <class V>
concept EngineVector = std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> || std::is_same_v<V, Vector4>;

namespace detail {
template <class V>
inline constexpr int VECTOR_SIZE = std::is_same_v<V, Vector2> ? 2 : std::is_same_v<V, Vector3> ? 3 : 4;
}

/// Componentwise sum.
template <EngineVector V> constexpr V operator+(V a, const V& b) {
    for (int i = 0; i < detail::VECTOR_SIZE<V>; ++i) a[i] += b[i];
    return a;
}
/// Componentwise difference.
template <EngineVector V> constexpr V operator-(V a, const V& b) {
    for (int i = 0; i < detail::VECTOR_SIZE<V>; ++i) a[i] -= b[i];
    return a;
}
/// Negation.
template <EngineVector V> constexpr V operator-(V a) {
    for (int i = 0; i < detail::VECTOR_SIZE<V>; ++i) a[i] = -a[i];
    return a;
}
/// Scaled by s.
template <EngineVector V> constexpr V operator*(V a, float s) {
    for (int i = 0; i < detail::VECTOR_SIZE<V>; ++i) a[i] *= s;
    return a;
}
/// Scaled by s.
template <EngineVector V> constexpr V operator*(float s, V a) { return a * s; }
/// Divided by s.
template <EngineVector V> constexpr V operator/(V a, float s) {
    for (int i = 0; i < detail::VECTOR_SIZE<V>; ++i) a[i] /= s;
    return a;
}
/// Adds b in place.
template <EngineVector V> constexpr V& operator+=(V& a, const V& b) { return a = a + b; }
/// Subtracts b in place.
template <EngineVector V> constexpr V& operator-=(V& a, const V& b) { return a = a - b; }
/// Scales in place.
template <EngineVector V> constexpr V& operator*=(V& a, float s) { return a = a * s; }
/// Divides in place.
template <EngineVector V> constexpr V& operator/=(V& a, float s) { return a = a / s; }
/// Exact componentwise equality.
template <EngineVector V> constexpr bool operator==(const V& a, const V& b) {
    for (int i = 0; i < detail::VECTOR_SIZE<V>; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

/// A rotation as a unit quaternion.
struct Quaternion {
    /// Components (vector part x, y, z; scalar part w).
    float x = 0, y = 0, z = 0, w = 1;

    /// The identity rotation.
    constexpr Quaternion() = default;
    /// Quaternion from raw components (not normalised).
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    /// The identity rotation.
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    /// Rotation by Euler angles in degrees: z about Z, then x about X, then y about Y.
    static Quaternion Euler(float x, float y, float z);
    /// Rotation by Euler angles in degrees (see Euler(x, y, z)).
    static Quaternion Euler(const Vector3& angles);
    /// Rotation of angle degrees about axis (identity for a zero axis).
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    /// Rotation whose +Z looks along forward and whose +Y is as close to up as possible.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    /// The inverse rotation (conjugate).
    static Quaternion Inverse(const Quaternion& q);
    /// Four-component dot product.
    static float Dot(const Quaternion& a, const Quaternion& b);
    /// Angle between two rotations in degrees.
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// Spherical interpolation along the shorter arc, t clamped into [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    /// Normalised linear interpolation along the shorter arc, t clamped into [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    /// Rotates from towards to by at most maxDegreesDelta.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    /// The same rotation with unit length (identity for a zero quaternion).
    static Quaternion Normalize(const Quaternion& q);

    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
};

/// Composition: rotate by b, then by a.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
/// Rotates a vector.
Vector3 operator*(const Quaternion& q, const Vector3& v);
/// Approximate equality: the rotations are the same within float noise (dot > 1 - 1e-6).
bool operator==(const Quaternion& a, const Quaternion& b);

/// A linear RGBA colour with channels nominally in [0, 1].
struct Color {
    /// Channels.
    float r = 0, g = 0, b = 0, a = 0;

    /// Transparent black (all channels 0).
    constexpr Color() = default;
    /// Colour from channels; alpha defaults to opaque.
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    /// Opaque white.
    static constexpr Color white() { return {1, 1, 1, 1}; }
    /// Opaque black.
    static constexpr Color black() { return {0, 0, 0, 1}; }
    /// Transparent black.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    /// Opaque red.
    static constexpr Color red() { return {1, 0, 0, 1}; }
    /// Opaque green.
    static constexpr Color green() { return {0, 1, 0, 1}; }
    /// Opaque blue.
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    /// The engine's yellow is slightly warm, not pure (1, 1, 0).
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    /// Opaque mid grey.
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    /// Interpolates every channel with t clamped into [0, 1].
    static Color Lerp(const Color& a, const Color& b, float t);
    /// Parses "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); nullopt otherwise.
    static std::optional<Color> FromHex(std::string_view text);
    /// "#RRGGBBAA" in upper case, channels clamped and rounded to bytes.
    static std::string ToHex(const Color& c);

    /// Exact componentwise equality.
    constexpr bool operator==(const Color&) const = default;
};

/// Componentwise sum.
constexpr Color operator+(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
/// Componentwise difference.
constexpr Color operator-(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
/// Componentwise product (tinting).
constexpr Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
/// Every channel (alpha included) scaled by s.
constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
/// Every channel (alpha included) scaled by s.
constexpr Color operator*(float s, const Color& c) { return c * s; }
/// Every channel (alpha included) divided by s.
constexpr Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }

/// An axis-aligned rectangle from its minimum corner and size.
struct Rect {
    /// Minimum corner and size.
    float x = 0, y = 0, width = 0, height = 0;

    /// Empty rectangle at the origin.
    constexpr Rect() = default;
    /// Rectangle from its minimum corner and size.
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    /// Left edge.
    constexpr float xMin() const { return x; }
    /// Right edge.
    constexpr float xMax() const { return x + width; }
    /// Bottom edge.
    constexpr float yMin() const { return y; }
    /// Top edge.
    constexpr float yMax() const { return y + height; }
    /// Centre point.
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    /// True when the point is inside: minimum edges included, maximum edges excluded.
    constexpr bool Contains(const Vector2& p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }

    /// Exact componentwise equality.
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
