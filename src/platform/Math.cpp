/*
 * Implements the scalar, vector, quaternion and colour maths. The vector types share one set of
 * templates, so their methods are thin calls that differ mainly in whether t is clamped first.
 * Rotations are built from half angles or, for LookRotation, from a matrix, and eulerAngles goes
 * back through a matrix; Normalize and the zero result of normalized() catch degenerate input on
 * the way. The only state kept between calls is a small per-thread cache of Euler results.
 */
#include "platform/Math.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace engine {

namespace {
// Below this length a vector has no usable direction.
constexpr float NORMALIZE_EPSILON = 1e-5f;

// float -> int without undefined behaviour: out-of-range values saturate, NaN becomes 0.
int SaturatedInt(float f) {
    if (std::isnan(f)) return 0;
    // 2147483648 (2^31) is exact as a float while the largest int is not, so the upper test uses
    // >=. The lower limit -2^31 fits an int, so only values below it saturate.
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (f < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

// Returns an exact zero vector for a tiny or NaN length; AngleAxis and LookRotation compare with
// zero() to detect that.
template <class V> V NormalizedOf(const V& v) {
    float m = v.magnitude();
    return m > NORMALIZE_EPSILON ? v / m : V{};
}

template <class V> V LerpOf(const V& a, const V& b, float t) { return a + (b - a) * t; }

template <class V> V MoveTowardsOf(const V& current, const V& target, float maxDelta) {
    V diff = target - current;
    float sqrDist = diff.sqrMagnitude();
    // Equal points must return here, or the division below would be by zero. The sign test is
    // needed because squaring hides it: a negative maxDelta steps away from the target. From (0,
    // 0) to (3, 4) with maxDelta 2, 25 exceeds 4 and the result is (1.2, 1.6).
    if (sqrDist == 0 || (maxDelta >= 0 && sqrDist <= maxDelta * maxDelta)) return target;
    return current + diff / std::sqrt(sqrDist) * maxDelta;
}

template <class V> V ClampMagnitudeOf(const V& v, float maxLength) {
    float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
    return v;
}

template <class V> float AngleOf(const V& from, const V& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would give NaN.
    float dot = std::clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

// Rotation matrix rows of a unit quaternion (v' = M v).
struct Matrix3 {
    float m[3][3];
};

// Expects a unit quaternion; with any other length the result is not a pure rotation.
Matrix3 ToMatrix(const Quaternion& q) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {{{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
             {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
             {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}}};
}

// Recovers the largest usable component from the diagonal and divides by it, which keeps s well
// away from zero. In each branch s is four times that component. A half turn about Y has diagonal
// (-1, 1, -1): the trace is -1, the third branch gives s = 4, and y becomes 1.
Quaternion FromMatrix(const Matrix3& r) {
    const auto& m = r.m;
    float trace = m[0][0] + m[1][1] + m[2][2];
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25f * s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2;
        q = {0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
    } else if (m[1][1] > m[2][2]) {
        float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2;
        q = {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
    } else {
        float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2;
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[1][0] - m[0][1]) / s};
    }
    return Quaternion::Normalize(q);
}

// Shortest-arc rotation taking unit vector a onto unit vector b.
Quaternion FromToRotation(const Vector3& a, const Vector3& b) {
    float dot = Vector3::Dot(a, b);
    if (dot < -1 + 1e-6f) {
        // Opposite: turn half way round any axis perpendicular to a.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // Cross(right, a) vanishes when a lies along X; up is then perpendicular to a and gives a
        // usable axis.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return Quaternion::AngleAxis(180, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which is the half-angle
    // quaternion times 2cos(angle / 2); normalising removes that factor. It shrinks to zero for
    // opposite vectors, hence the branch above.
    return Quaternion::Normalize({c.x, c.y, c.z, 1 + dot});
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float dot = Quaternion::Dot(a, b);
    // q and -q are the same rotation, so flipping b picks the shorter arc.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa, wb;
    if (dot > 0.9995f) {
        // Nearly parallel: the sine ratio is unstable, a normalised lerp is as good.
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(std::min(dot, 1.0f));
        float sinTheta = std::sin(theta);
        // At dot 0 and t 0.5, theta is 90 degrees and both weights are sin(45) = 0.707.
        wa = std::sin((1 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quaternion::Normalize({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamping first keeps the result in 0..255; a NaN passes the clamp and becomes 0 in RoundToInt. A
// channel of 0.5 gives 127.5, which rounds to the even 128.
int ToByte(float channel) { return Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f); }
}  // namespace

// ---- Mathf ----

namespace Mathf {
float Clamp(float value, float min, float max) { return value < min ? min : value > max ? max : value; }
int Clamp(int value, int min, int max) { return value < min ? min : value > max ? max : value; }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for a descending range too: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }

// Floor rather than truncation makes negative values wrap upwards: -30 with length 360 is -30 +
// 360 = 330. The clamp absorbs rounding at the ends.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at the nearest equivalent of target, so the step goes the short way: 350 towards 10 by
    // 15 heads for 370 and gives 365.
    return MoveTowards(current, current + delta, maxDelta);
}

// The tolerance grows with the larger magnitude. The tiny floor matters at zero, where the
// relative part is 0 and the strict comparison would call 0 and 0 different.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}

float Round(float f) {
    // Infinity minus its own floor would be NaN, so non-finite values go back unchanged.
    if (!std::isfinite(f)) return f;
    float lower = std::floor(f);
    float fraction = f - lower;
    if (fraction < 0.5f) return lower;
    if (fraction > 0.5f) return lower + 1;
    // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has lower = -3
    // and gives -2.
    return std::fmod(lower, 2.0f) == 0 ? lower : lower + 1;
}

int RoundToInt(float f) { return SaturatedInt(Round(f)); }
int FloorToInt(float f) { return SaturatedInt(std::floor(f)); }
int CeilToInt(float f) { return SaturatedInt(std::ceil(f)); }
float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }

// Folds a sawtooth of twice the length into a triangle: with length 3, t = 4 gives 3 - |4 - 3| =
// 2.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2);
    return length - std::fabs(t - length);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1 - t);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // The lower bound keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of exp(-x): at x = 1 it is 1 / 2.715, against 1 / 2.718.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance the spring sees is what limits its speed. The target is then moved to
    // match, so the real one is kept in originalTarget for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot: land exactly on the target and stop there.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0;
    }
    return output;
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
}

float Abs(float f) { return std::fabs(f); }
int Abs(int v) { return v < 0 ? -v : v; }
// If either argument is NaN the comparison is false and b is returned; the same holds for the
// float Max.
float Min(float a, float b) { return a < b ? a : b; }
int Min(int a, int b) { return a < b ? a : b; }
float Max(float a, float b) { return a > b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }
float Pow(float f, float p) { return std::pow(f, p); }
float Sqrt(float f) { return std::sqrt(f); }
float Sin(float radians) { return std::sin(radians); }
float Cos(float radians) { return std::cos(radians); }
float Exp(float f) { return std::exp(f); }
float Log10(float f) { return std::log10(f); }
}  // namespace Mathf

// ---- Vector2 ----

Vector2 Vector2::FromXY(const Vector3& v) { return {v.x, v.y}; }
float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector2 Vector2::normalized() const { return NormalizedOf(*this); }
float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpOf(a, b, Mathf::Clamp01(t)); }
Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return LerpOf(a, b, t); }
Vector2 Vector2::MoveTowards(const Vector2& c, const Vector2& t, float d) { return MoveTowardsOf(c, t, d); }
Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) { return ClampMagnitudeOf(v, maxLength); }
float Vector2::Angle(const Vector2& from, const Vector2& to) { return AngleOf(from, to); }

// ---- Vector3 ----

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector3 Vector3::normalized() const { return NormalizedOf(*this); }
float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpOf(a, b, Mathf::Clamp01(t)); }
Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return LerpOf(a, b, t); }
Vector3 Vector3::MoveTowards(const Vector3& c, const Vector3& t, float d) { return MoveTowardsOf(c, t, d); }
Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) { return ClampMagnitudeOf(v, maxLength); }
float Vector3::Angle(const Vector3& from, const Vector3& to) { return AngleOf(from, to); }

// Dividing by the squared length means onNormal need not be a unit vector: (2, 3, 0) on (0, 5, 0)
// is 15 / 25 = 0.6 of the normal, or (0, 3, 0).
Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sqr = Dot(onNormal, onNormal);
    if (sqr < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sqr);
}

// ---- Vector4 ----

float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector4 Vector4::normalized() const { return NormalizedOf(*this); }
Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpOf(a, b, Mathf::Clamp01(t)); }

// ---- Quaternion ----

namespace {
Quaternion EulerOf(float x, float y, float z) {
    float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f, hz = z * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first, so this order gives Z, then X, then Y; eulerAngles relies
    // on the same order.
    return qy * qx * qz;
}

// The blade, the camera and the animators ask for the same angles frame after frame; three sines
// and cosines cost more than finding the answer again. Entries are keyed on the angles' bits, so a
// hit returns exactly what the computation would (a signed zero or a NaN is its own key).
struct EulerEntry {
    std::uint32_t x = 0, y = 0, z = 0;
    // Tells a filled slot from an empty one, whose key equals that of the angles (0, 0, 0).
    bool used = false;
    Quaternion q{};
};
// Euler masks with size - 1 and takes four hash bits, so a larger table also needs a smaller shift
// there.
constexpr std::size_t EULER_CACHE_SIZE = 16;  // a power of two
// One table per thread, so lookups need no lock.
thread_local std::array<EulerEntry, EULER_CACHE_SIZE> eulerCache{};
}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const auto bx = std::bit_cast<std::uint32_t>(x), by = std::bit_cast<std::uint32_t>(y),
               bz = std::bit_cast<std::uint32_t>(z);
    // Round angles have mostly zero low bits as floats. The multiplications carry differences
    // upwards, and the slot comes from the top four bits.
    const std::uint32_t hash = (bx * 0x9E3779B1u) ^ (by * 0x85EBCA77u) ^ (bz * 0xC2B2AE3Du);
    EulerEntry& e = eulerCache[(hash >> 28) & (EULER_CACHE_SIZE - 1)];
    if (e.used && e.x == bx && e.y == by && e.z == bz) return e.q;
    // Each key has just one slot, so a colliding set of angles replaces the previous entry.
    e = {bx, by, bz, true, EulerOf(x, y, z)};
    return e.q;
}

Quaternion Quaternion::Euler(const Vector3& angles) { return Euler(angles.x, angles.y, angles.z); }

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n == Vector3::zero()) return identity();
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    Vector3 right = Vector3::Cross(up, f);
    if (right.sqrMagnitude() < 1e-12f) {
        // Looking along the up vector: no roll is defined, take the shortest turn from +Z.
        return FromToRotation(Vector3::forward(), f);
    }
    right = right.normalized();
    // Rebuilt from f and right, because the given up need not be perpendicular to forward. The
    // three axes become the matrix columns, the images of X, Y and Z.
    Vector3 u = Vector3::Cross(f, right);
    Matrix3 m{{{right.x, u.x, f.x}, {right.y, u.y, f.y}, {right.z, u.z, f.z}}};
    return FromMatrix(m);
}

// The conjugate is the inverse only at unit length; nothing is normalised here.
Quaternion Quaternion::Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

float Quaternion::Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// The absolute value makes q and -q count as the same rotation, and the factor 2 is there because
// the dot product is the cosine of half the angle. Rotations closer than about 0.16 degrees report
// exactly 0.
float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    float wa = 1 - t, wb = t * sign;
    return Normalize({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids dividing by zero below. Otherwise the limit becomes a fraction of the arc: 30 of 90
    // degrees is t = 1/3.
    if (angle == 0) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float m = std::sqrt(Dot(q, q));
    // The finite test also catches NaN, for which the first comparison is false.
    if (m < Mathf::Epsilon || !std::isfinite(m)) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

// Returns one of several equivalent triples, since asin keeps x within 90 degrees of zero:
// Euler(120, 0, 0) comes back as about (60, 180, 180), and x = -30 as 330.
Vector3 Quaternion::eulerAngles() const {
    Matrix3 r = ToMatrix(Normalize(*this));
    const auto& m = r.m;
    // For M = Ry * Rx * Rz: m[1][2] = -sin(x), m[0][2] / m[2][2] = tan(y), m[1][0] / m[1][1] = tan(z).
    float sinX = std::clamp(-m[1][2], -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sinX) > 0.99999f) {
        // Gimbal lock: y and z turn about the same axis; put it all in y.
        ex = std::asin(sinX);
        ey = std::atan2(-m[2][0], m[0][0]);
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(m[0][2], m[2][2]);
        ez = std::atan2(m[1][0], m[1][1]);
    }
    auto wrap = [](float radians) {
        float degrees = Mathf::Repeat(radians * Mathf::Rad2Deg, 360.0f);
        // Repeat can round a tiny negative angle up to 360 itself, which has to read as 0.
        return degrees >= 360.0f ? 0.0f : degrees;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v + 2w (u x v) + 2 u x (u x v), with u the vector part. Without a vector part that is v
    // itself, the common case of the UI's unrotated rectangles.
    if (q.x == 0 && q.y == 0 && q.z == 0) return v;
    Vector3 u{q.x, q.y, q.z};
    // A quarter turn about Y has u = (0, 0.707, 0) and w = 0.707. For v = (0, 0, 1), t is (1.414,
    // 0, 0), and v + (1, 0, 0) + (0, 0, -1) gives (1, 0, 0): forward turns to right.
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

bool operator==(const Quaternion& a, const Quaternion& b) { return Quaternion::Dot(a, b) > 1.0f - 1e-6f; }

// ---- Color ----

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::optional<Color> Color::FromHex(std::string_view text) {
    // The exact lengths also keep every index below in range, including text[0] on empty input.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts at 1 and stays so for "#RRGGBB", where the loop fills just three channels.
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int high = HexDigit(text[1 + i * 2]), low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHex(const Color& c) {
    // Room for '#', eight digits and the terminator; ToByte's 0..255 range keeps each channel at
    // two digits. (1, 0.5, 0, 1) gives "#FF8000FF".
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    return buffer;
}

}  // namespace engine
