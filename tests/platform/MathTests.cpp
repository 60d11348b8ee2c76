/*
 * Checks the math types on plain numbers, without an engine fixture: scalar helpers, vectors,
 * quaternions, colours and a rectangle. Exact results are compared with ==, while rotated vectors
 * and angles go through the two helpers ahead of the tests, which allow for rounding. Quaternion
 * tests often build the expected rotation from simpler ones, so a wrong single-axis turn can fail
 * several of them at once. No test relies on what another left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Math.h"

using namespace engine;

namespace {
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Angles compared on the circle, so 359.99 and 0.01 are close.
void ExpectAnglesNear(const Vector3& actual, const Vector3& expected) {
    // DeltaAngle gives the shortest signed turn between the two, so 360 against 0, or -90 against
    // 270, counts as no difference. What is left may be up to 0.01 degrees.
    EXPECT_NEAR(Mathf::DeltaAngle(actual.x, expected.x), 0, 1e-2f) << actual.x << " vs " << expected.x;
    EXPECT_NEAR(Mathf::DeltaAngle(actual.y, expected.y), 0, 1e-2f) << actual.y << " vs " << expected.y;
    EXPECT_NEAR(Mathf::DeltaAngle(actual.z, expected.z), 0, 1e-2f) << actual.z << " vs " << expected.z;
}
}  // namespace

TEST(Mathf, RoundsHalvesToEven) {
    struct Case {
        float in;
        float out;
    };
    // The inputs 0.5 and 2.5 tell this from rounding halves away from zero, which would give 1 and
    // 3. For -0.5 a result of negative zero passes too, since it compares equal to 0.
    for (auto c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.5f, 0}, Case{-1.5f, -2},
                   Case{-2.5f, -2}, Case{2.4f, 2}, Case{2.6f, 3}, Case{-2.6f, -3}, Case{7.0f, 7}}) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
}

// Converting a float outside int's range, or NaN, is undefined behaviour in C++, so these helpers
// have to settle such values before the conversion: the nearest limit for large ones and 0 for
// NaN.
TEST(Mathf, IntConversionsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::CeilToInt(NAN), 0);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
}

TEST(Mathf, InterpolationAndAngles) {
    EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20);
    // A range of no length answers 0 instead of dividing by zero.
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 5), 0);
    EXPECT_EQ(Mathf::InverseLerp(0, 10, 2.5f), 0.25f);
    EXPECT_EQ(Mathf::InverseLerp(0, 10, 20), 1);
    EXPECT_EQ(Mathf::Sign(0), 1);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    // Half of the short way, 350 + 20 / 2 = 360; the result is not wrapped back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    // The value runs up to 2 and back down, so 3 is one past the turn: 2 - 1 = 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    EXPECT_EQ(Mathf::SmoothStep(0, 1, 0.5f), 0.5f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(Mathf, SmoothDampApproachesWithoutOvershootOrNan) {
    float velocity = 0, value = 0;
    // 600 steps of 1/120 second make 5 seconds, 25 times the smoothing time. velocity is passed by
    // reference and carries the motion from step to step, so it has to live outside the loop.
    for (int i = 0; i < 600; ++i) {
        value = Mathf::SmoothDamp(value, 1, velocity, 0.2f, 1.0f / 120);
        // Fails for NaN as well, as a comparison with NaN is false.
        ASSERT_LE(value, 1.0f);
    }
    EXPECT_NEAR(value, 1, 1e-4f);
    float still = 0;
    // A time step of zero at the target: it must not bring NaN into the value or the velocity.
    EXPECT_EQ(Mathf::SmoothDamp(2, 2, still, 0.2f, 0), 2);
    EXPECT_EQ(still, 0);
}

TEST(Vector, ArithmeticAndHelpers) {
    Vector3 a{1, 2, 3}, b{4, 5, 6};
    EXPECT_EQ(a + b, Vector3(5, 7, 9));
    EXPECT_EQ(b - a, Vector3(3, 3, 3));
    EXPECT_EQ(-a, Vector3(-1, -2, -3));
    EXPECT_EQ(a * 2, Vector3(2, 4, 6));
    EXPECT_EQ(2 * a, Vector3(2, 4, 6));
    EXPECT_EQ(b / 2, Vector3(2, 2.5f, 3));
    EXPECT_EQ(Vector3::Scale(a, b), Vector3(4, 10, 18));
    EXPECT_EQ(Vector3::Dot(a, b), 32);
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(a[1], 2);
    EXPECT_EQ(Vector3(3, 4, 0).magnitude(), 5);
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    EXPECT_EQ(Vector3::Lerp(a, b, 2), b);
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero(), Vector3::one(), 2), Vector3(2, 2, 2));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 10, 0), 2), Vector3(0, 2, 0));
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3::forward()), 90);
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::forward()), 0);
    // The vector projected onto need not have length 1: the dot product 8 over the squared length
    // 4 is 2, and 2 * (0, 2, 0) is (0, 4, 0).
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::Project(a, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector2::FromXY(a), Vector2(1, 2));
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector4(a, 7), Vector4(1, 2, 3, 7));
    EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5);
}

TEST(Quaternion, EulerRotatesInZxyOrder) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    // Z first, then X, then Y.
    Quaternion composed = Quaternion::Euler(0, 30, 0) * Quaternion::Euler(40, 0, 0) * Quaternion::Euler(0, 0, 50);
    // A product applies its rightmost factor first, so the factors stand in the reverse order of
    // the turns.
    EXPECT_TRUE(composed == Quaternion::Euler(40, 30, 50));
}

TEST(Quaternion, EulerAnswersRepeatedAnglesWithTheirOwnRotation) {
    // More angle sets than recent answers are kept, asked in turns, so sets share and evict
    // entries; each must still get its own rotation, the same as composing its three turns.
    std::vector<Vector3> sets;
    for (int i = 0; i < 40; ++i)
        sets.push_back({static_cast<float>(i) * 7.5f, 200.0f - static_cast<float>(i) * 3.25f,
                        i % 2 ? static_cast<float>(i) : -static_cast<float>(i)});
    // The later passes ask for sets that were answered before. The three single-axis calls in each
    // comparison go through Euler too and add to the turnover.
    for (int pass = 0; pass < 3; ++pass)
        for (const Vector3& a : sets) {
            const Quaternion composed =
                Quaternion::Euler(0, a.y, 0) * Quaternion::Euler(a.x, 0, 0) * Quaternion::Euler(0, 0, a.z);
            EXPECT_TRUE(Quaternion::Euler(a) == composed) << pass << ": " << a.x << "," << a.y << "," << a.z;
        }
    // An angle that moves gives the new rotation, one asked again the old one.
    const Quaternion first = Quaternion::Euler(0, 33, 0);
    EXPECT_FALSE(Quaternion::Euler(0, 33.5f, 0) == first);
    EXPECT_TRUE(Quaternion::Euler(0, 33, 0) == first);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // The last two stand at a pitch of 90 and 270, where the turns about Y and Z share one axis.
    // The negative set must come back as 330, 300 and 270.
    for (Vector3 angles : {Vector3(0, 0, 0), Vector3(10, 20, 30), Vector3(80, 200, 300), Vector3(350, 5, 170),
                           Vector3(-30, -60, -90), Vector3(90, 45, 0), Vector3(270, 10, 0)}) {
        Vector3 back = Quaternion::Euler(angles).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0);
            EXPECT_LT(back[i], 360);
        }
        // Same rotation even where the angles differ (gimbal lock).
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(angles)), 0.05f)
            << angles.x << "," << angles.y << "," << angles.z;
        // At those pitches many pairs of Y and Z give one rotation, so the angles themselves are
        // compared only when the pitch is more than a degree away.
        if (std::fabs(Mathf::DeltaAngle(angles.x, 90)) > 1 && std::fabs(Mathf::DeltaAngle(angles.x, 270)) > 1)
            ExpectAnglesNear(back, {Mathf::Repeat(angles.x, 360), Mathf::Repeat(angles.y, 360),
                                    Mathf::Repeat(angles.z, 360)});
    }
    ExpectAnglesNear(Quaternion::Euler(-30, 0, 0).eulerAngles(), {330, 0, 0});
}

TEST(Quaternion, LookRotation) {
    struct Case {
        Vector3 forward, up;
        Vector3 euler;
    };
    // Up is only a hint for the roll: with up along right, the view rolls by 270. In the last case
    // forward and up are parallel, so the hint says nothing, and the answer must still be a pitch
    // of 270.
    for (const Case& c : {Case{Vector3::forward(), Vector3::up(), {0, 0, 0}},
                          Case{Vector3::right(), Vector3::up(), {0, 90, 0}},
                          Case{Vector3::back(), Vector3::up(), {0, 180, 0}},
                          Case{Vector3(0, -1, 1), Vector3::up(), {45, 0, 0}},
                          Case{Vector3::forward(), Vector3::right(), {0, 0, 270}},
                          Case{Vector3::up(), Vector3::up(), {270, 0, 0}}}) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ExpectNear(q * Vector3::forward(), c.forward.normalized());
        ExpectAnglesNear(q.eulerAngles(), c.euler);
    }
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
}

TEST(Quaternion, InterpolationAndAngles) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Lerp(a, b, 0.5f)), 45, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30, 1e-3f);
    EXPECT_TRUE(Quaternion::RotateTowards(a, b, 200) == b);
    EXPECT_TRUE(Quaternion::Inverse(b) * b == Quaternion::identity());
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
    EXPECT_TRUE(Quaternion::AngleAxis(45, Vector3::zero()) == Quaternion::identity());
}

TEST(Color, HexParsing) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // Needs the # and six or eight digits; without the last pair alpha is 1. 80 in hex is 128,
    // hence 128 / 255.
    for (const Case& c : {Case{"#FF0000", Color::red()}, Case{"#00ff0080", Color(0, 1, 0, 128 / 255.0f)},
                          Case{"#000000", Color::black()}, Case{"FF0000", std::nullopt},
                          Case{"#FF00", std::nullopt}, Case{"#GG0000", std::nullopt},
                          Case{"#FF0000FF00", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(Color::FromHex(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(Color::ToHex(Color(1, 0.5f, 0, 1)), "#FF8000FF");
    // Channels are clamped first, so 2 becomes FF and -1 becomes 00.
    EXPECT_EQ(Color::ToHex(Color(2, -1, 0, 0)), "#FF000000");
    // These channels are whole steps of 1/255 (51, 102, 153 and 204), so the trip through text
    // loses nothing.
    EXPECT_EQ(Color::FromHex(Color::ToHex(Color(0.2f, 0.4f, 0.6f, 0.8f))), Color(0.2f, 0.4f, 0.6f, 0.8f));
}

TEST(Color, ArithmeticAndRect) {
    EXPECT_EQ(Color(1, 2, 3) * 0.5f, Color(0.5f, 1, 1.5f, 0.5f));
    EXPECT_EQ(Color::white() * Color::red(), Color::red());
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    Rect r{0, 0, 10, 5};
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({10, 2}));
    EXPECT_EQ(r.center(), Vector2(5, 2.5f));
}
