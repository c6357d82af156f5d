// AnimationCurve: evaluation at and between keys, the helpers, and the JSON form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/math/AnimationCurve.h"

using namespace Platform;
using nlohmann::json;

TEST(AnimationCurveTest, EvaluatesKeysExactlyAndHoldsOutside) {
    const AnimationCurve curve({Keyframe(0.f, 1.f, 0.f, 2.f), Keyframe(1.f, 5.f, -1.f, 3.f), Keyframe(3.f, -2.f, 0.5f, 0.f)});
    EXPECT_EQ(curve.Evaluate(0.f), 1.f);
    EXPECT_EQ(curve.Evaluate(1.f), 5.f);
    EXPECT_EQ(curve.Evaluate(3.f), -2.f);
    EXPECT_EQ(curve.Evaluate(-10.f), 1.f);
    EXPECT_EQ(curve.Evaluate(10.f), -2.f);
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.f);
    // Continuous at a key from both sides.
    EXPECT_NEAR(curve.Evaluate(1.f - 1e-4f), 5.f, 1e-2f);
    EXPECT_NEAR(curve.Evaluate(1.f + 1e-4f), 5.f, 1e-2f);
}

TEST(AnimationCurveTest, HermiteBetweenKeysFollowsTheTangents) {
    // Tangents are slopes in value per second, so a segment of length 2 with slope 1 at
    // both ends and values 0 and 2 is the straight line v = t.
    const AnimationCurve line({Keyframe(0.f, 0.f, 1.f, 1.f), Keyframe(2.f, 2.f, 1.f, 1.f)});
    for (float t : {0.25f, 0.5f, 1.f, 1.7f}) EXPECT_NEAR(line.Evaluate(t), t, 1e-5f) << t;

    // Flat tangents: the Hermite basis at s = 0.25 is h01 = 0.15625.
    const AnimationCurve flat({Keyframe(0.f, 0.f), Keyframe(4.f, 8.f)});
    EXPECT_NEAR(flat.Evaluate(1.f), 8.f * 0.15625f, 1e-5f);
    EXPECT_NEAR(flat.Evaluate(2.f), 4.f, 1e-5f);

    // A steep out tangent rises above the straight line early on.
    const AnimationCurve steep({Keyframe(0.f, 0.f, 0.f, 5.f), Keyframe(1.f, 1.f, 0.f, 0.f)});
    EXPECT_GT(steep.Evaluate(0.2f), 0.5f);

    // Unsorted keys are sorted, a repeated time is dropped.
    const AnimationCurve unsorted({Keyframe(2.f, 20.f), Keyframe(0.f, 0.f), Keyframe(2.f, 99.f), Keyframe(1.f, 10.f)});
    ASSERT_EQ(unsorted.KeyCount(), 3);
    EXPECT_EQ(unsorted.Keys()[1].Value, 10.f);
    EXPECT_EQ(unsorted.Evaluate(2.f), 20.f);
}

TEST(AnimationCurveTest, HelpersAndSteps) {
    const AnimationCurve linear = AnimationCurve::Linear(1.f, 10.f, 3.f, 20.f);
    EXPECT_NEAR(linear.Evaluate(1.5f), 12.5f, 1e-4f);
    EXPECT_NEAR(linear.Evaluate(2.f), 15.f, 1e-4f);
    EXPECT_EQ(linear.Evaluate(5.f), 20.f);

    const AnimationCurve ease = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_LT(ease.Evaluate(0.25f), 0.25f);
    EXPECT_GT(ease.Evaluate(0.75f), 0.75f);
    EXPECT_NEAR(ease.Evaluate(0.999f), 1.f, 1e-4f);

    const AnimationCurve constant = AnimationCurve::Constant(0.f, 5.f, 7.f);
    for (float t : {-1.f, 0.f, 2.5f, 9.f}) EXPECT_EQ(constant.Evaluate(t), 7.f);

    // Zero-length ranges give a single key, not a division by zero.
    EXPECT_EQ(AnimationCurve::Linear(2.f, 1.f, 2.f, 3.f).Evaluate(2.f), 3.f);

    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve stepped({Keyframe(0.f, 1.f, 0.f, inf), Keyframe(1.f, 2.f, inf, 0.f)});
    EXPECT_EQ(stepped.Evaluate(0.99f), 1.f);
    EXPECT_EQ(stepped.Evaluate(1.f), 2.f);

    EXPECT_EQ(AnimationCurve().Evaluate(3.f), 0.f);
    EXPECT_EQ(AnimationCurve({Keyframe(1.f, 4.f)}).Evaluate(-3.f), 4.f);
}

TEST(AnimationCurveTest, EditingKeys) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1.f, 10.f), 0);
    EXPECT_EQ(curve.AddKey(0.f, 0.f), 0);
    EXPECT_EQ(curve.AddKey(2.f, 20.f), 2);
    EXPECT_EQ(curve.AddKey(1.f, 99.f), -1); // time taken
    EXPECT_EQ(curve.AddKey(std::numeric_limits<float>::quiet_NaN(), 1.f), -1);
    EXPECT_EQ(curve.KeyCount(), 3);
    EXPECT_EQ(curve.MoveKey(0, Keyframe(3.f, 30.f)), 2);
    EXPECT_EQ(curve.Keys()[0].Time, 1.f);
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2.f, 0.f)), -1);
    EXPECT_EQ(curve.MoveKey(7, Keyframe(5.f, 0.f)), -1);
    curve.RemoveKey(1);
    curve.RemoveKey(-1);
    curve.RemoveKey(9);
    ASSERT_EQ(curve.KeyCount(), 2);
    EXPECT_EQ(curve.Keys()[1].Value, 30.f);
}

TEST(AnimationCurveTest, JsonRoundTrip) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve curve({Keyframe(0.f, 1.f, 0.f, 2.5f), Keyframe(0.5f, -3.f, -1.f, -inf), Keyframe(2.f, 4.f, inf, 0.f)});
    const json j = curve.ToJson();
    ASSERT_TRUE(j.contains("keys"));
    EXPECT_EQ(j["keys"][1]["outTangent"], "-Infinity");
    // Survives being written as text and read back.
    const AnimationCurve back = AnimationCurve::FromJson(json::parse(j.dump()));
    ASSERT_EQ(back.KeyCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.Keys()[i].Time, curve.Keys()[i].Time);
        EXPECT_EQ(back.Keys()[i].Value, curve.Keys()[i].Value);
        EXPECT_EQ(back.Keys()[i].InTangent, curve.Keys()[i].InTangent);
        EXPECT_EQ(back.Keys()[i].OutTangent, curve.Keys()[i].OutTangent);
    }
    for (float t : {-1.f, 0.2f, 0.5f, 1.3f, 5.f}) EXPECT_EQ(back.Evaluate(t), curve.Evaluate(t)) << t;
}

TEST(AnimationCurveTest, JsonAuthoredFormsAreRead) {
    LogCapture log;
    // A bare list, tangents missing (flat), keys out of order.
    const AnimationCurve bare = AnimationCurve::FromJson(json::parse(R"([{"time": 1, "value": 3}, {"time": 0, "value": 1}])"));
    ASSERT_EQ(bare.KeyCount(), 2);
    EXPECT_EQ(bare.Keys()[0].Value, 1.f);
    EXPECT_EQ(bare.Keys()[1].InTangent, 0.f);
    // null tangent: a step.
    const AnimationCurve step = AnimationCurve::FromJson(
        json::parse(R"({"keys": [{"time": 0, "value": 1, "outTangent": null}, {"time": 1, "value": 2}]})"));
    EXPECT_EQ(step.Evaluate(0.5f), 1.f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(AnimationCurveTest, BadJsonIsAnErrorLineAndTheDefault) {
    const AnimationCurve fallback = AnimationCurve::Constant(0.f, 1.f, 42.f);
    for (const char* text : {R"("curve")", R"(12)", R"({"keys": 3})", R"({"points": []})", R"(null)"}) {
        SCOPED_TRACE(text);
        LogCapture log;
        const AnimationCurve curve = AnimationCurve::FromJson(json::parse(text), fallback);
        EXPECT_EQ(curve.Evaluate(0.5f), 42.f);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    // Bad keys are skipped one by one, each with its own line; the good ones stay.
    LogCapture log;
    const AnimationCurve partial = AnimationCurve::FromJson(json::parse(R"({"keys": [
        {"time": 0, "value": 1},
        {"time": "soon", "value": 2},
        {"value": 3},
        {"time": 1, "value": 4, "inTangent": "steep"},
        7,
        {"time": 0, "value": 5},
        {"time": 2, "value": 1e300},
        {"time": 2, "value": 6}
    ]})"));
    ASSERT_EQ(partial.KeyCount(), 2);
    EXPECT_EQ(partial.Keys()[0].Value, 1.f);
    EXPECT_EQ(partial.Keys()[1].Value, 6.f);
    EXPECT_EQ(log.Count(LogLevel::Error), 6);
    EXPECT_TRUE(log.Contains("Animation curve key 1 is bad", LogLevel::Error));
    EXPECT_TRUE(log.Contains("repeats the time", LogLevel::Error));
}
