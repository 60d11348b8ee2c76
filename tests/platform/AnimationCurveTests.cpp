/*
 * Pins down how a curve turns sorted keyframes into values: cubic Hermite blending between
 * neighbouring keys, and the end values held outside them. Curves come from key lists, shape
 * factories, AddKey or JSON, and the tests compare either sampled values or whole curves. Rejected
 * JSON has to raise a JsonError whose text says which part was wrong.
 */
#include <gtest/gtest.h>

#include "platform/AnimationCurve.h"

using namespace engine;

TEST(AnimationCurve, EvaluatesHermiteSegments) {
    // Hand-computed Hermite values; tangents are scaled by the segment length (2, then 1).
    AnimationCurve curve({Keyframe(0, 0, 0, 1), Keyframe(2, 4, 0, -2), Keyframe(3, 1, 5, 0)});
    struct Case {
        float t, expected;
    };
    // Times before the first key or after the last take the end key's value: -1 gives 0 and 10
    // gives 1.
    for (Case c : {Case{-1, 0}, Case{0, 0},
                   Case{1, 2.25f},      // s = .5:  h10 .125 * (1 * 2) + h01 .5 * 4
                   Case{0.5f, 0.90625f},  // s = .25: h10 .140625 * 2 + h01 .15625 * 4
                   Case{2, 4},
                   Case{2.5f, 1.625f},  // s = .5:  .5 * 4 + .125 * (-2 * 1) + .5 * 1 - .125 * (5 * 1)
                   Case{3, 1}, Case{10, 1}}) {
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << c.t;
    }
}

TEST(AnimationCurve, SpecialShapes) {
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
    EXPECT_EQ(AnimationCurve({Keyframe(1, 7)}).Evaluate(-5), 7);
    EXPECT_EQ(AnimationCurve({Keyframe(1, 7)}).Evaluate(5), 7);
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    for (float t : {0.0f, 0.3f, 1.0f, 1.7f, 2.0f}) EXPECT_NEAR(linear.Evaluate(t), 5 * t, 1e-5f);
    // Flat tangents at both ends reduce the Hermite form to 3s² - 2s³, so s = .25 gives .1875 -
    // .03125 = .15625.
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_EQ(AnimationCurve::Constant(0, 1, 3).Evaluate(0.4f), 3);
    // Equal start and end times leave no segment to divide by, so a single key remains.
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 5).length(), 1);
    // An infinite tangent turns the segment into a step: the left key's value holds until the next
    // key, with no blending towards 2.
    AnimationCurve step({Keyframe(0, 1, 0, Mathf::Infinity), Keyframe(1, 2)});
    EXPECT_EQ(step.Evaluate(0.9f), 1);
}

TEST(AnimationCurve, AddKeyKeepsOrderAndRejectsDuplicateTimes) {
    AnimationCurve curve;
    // AddKey returns the index where the key landed, or -1 when its time is already taken.
    EXPECT_EQ(curve.AddKey({2, 20}), 0);
    EXPECT_EQ(curve.AddKey({0, 0}), 0);
    EXPECT_EQ(curve.AddKey({1, 10}), 1);
    EXPECT_EQ(curve.AddKey({1, 99}), -1);
    ASSERT_EQ(curve.length(), 3);
    // The refused key left the stored value alone: 10, not 99.
    EXPECT_EQ(curve.keys[1].value, 10);
    EXPECT_EQ(AnimationCurve({Keyframe(2, 1), Keyframe(0, 5)}).keys.front().time, 0);
}

TEST(AnimationCurve, JsonForms) {
    // The keys are listed out of time order, so equality with the expected curve also needs
    // sorting on load.
    AnimationCurve keys = AnimationCurveFromJson(Parse(R"({"keys": [[1, 2, 0.5, 0.25], [0, 1, 0, 0]]})"));
    EXPECT_EQ(keys, AnimationCurve({Keyframe(0, 1, 0, 0), Keyframe(1, 2, 0.5f, 0.25f)}));
    EXPECT_EQ(AnimationCurveFromJson(Parse(R"({"linear": [0, 0, 1, 2]})")), AnimationCurve::Linear(0, 0, 1, 2));
    EXPECT_EQ(AnimationCurveFromJson(Parse(R"({"easeInOut": [0, 1, 2, 3]})")), AnimationCurve::EaseInOut(0, 1, 2, 3));
    EXPECT_EQ(AnimationCurveFromJson(AnimationCurveToJson(keys)), keys);
    // A float 0.1 widened to double would print as 0.1000000015, so the number must be written in
    // its short form.
    EXPECT_EQ(Dump(AnimationCurveToJson(AnimationCurve({Keyframe(0.1f, 1)}))).find("0.1000"), std::string::npos);
}

TEST(AnimationCurve, BadJsonThrowsClearErrors) {
    struct Case {
        const char* json;
        const char* messagePart;
    };
    // 1e300 is finite as a double but beyond the range of float, so the finite check has to cover
    // the narrowed value.
    for (const Case& c : {Case{"[1, 2]", "expected an object"}, Case{"{}", "expected \"keys\""},
                          Case{R"({"keys": 3})", "\"keys\" must be an array"},
                          Case{R"({"keys": [[0, 1, 2]]})", "key 0 must be an array of 4"},
                          Case{R"({"keys": [[0, 1, 2, "x"]]})", "key 0 holds \"x\""},
                          Case{R"({"linear": [0, 1]})", "\"linear\" must be an array of 4"},
                          Case{R"({"easeInOut": [0, 1, 1e300, 2]})", "expected a finite number"}}) {
        try {
            AnimationCurveFromJson(Parse(c.json));
            // Reached when nothing was thrown. An exception of another type escapes the catch and
            // fails the test as well.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
    }
}
