// Mathf helpers: wrapping, interpolation edge cases, smoothing and saturating casts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/math/Mathf.h"
#include "tests/math/MathTestHelpers.h"

using namespace Platform;

TEST(MathfTest, WrappingTable) {
    struct Case {
        float T, Length, Repeat, PingPong;
    };
    // Repeat wraps into [0, Length) and PingPong bounces with a period of twice the length. For 4
    // with length 3, Repeat gives 1 and PingPong 6 - 4 = 2; for -7, Repeat gives -7 + 9 = 2, and
    // PingPong first wraps to 5 in its period of 6, then gives 1. A zero or negative length gives
    // 0 for both.
    const std::vector<Case> cases = {
        {0.f, 3.f, 0.f, 0.f},      {1.f, 3.f, 1.f, 1.f},     {3.f, 3.f, 0.f, 3.f},    {4.f, 3.f, 1.f, 2.f},
        {7.5f, 3.f, 1.5f, 1.5f},   {-1.f, 3.f, 2.f, 1.f},    {-3.f, 3.f, 0.f, 3.f},   {-7.f, 3.f, 2.f, 1.f},
        {5.f, 0.f, 0.f, 0.f},      {5.f, -2.f, 0.f, 0.f},    {-1e-8f, 1.f, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.T << " length " << c.Length);
        EXPECT_NEAR(Mathf::Repeat(c.T, c.Length), c.Repeat, 1e-5f);
        EXPECT_NEAR(Mathf::PingPong(c.T, c.Length), c.PingPong, 1e-5f);
        const float r = Mathf::Repeat(c.T, c.Length);
        if (c.Length > 0.f) {
            // The bound is strict: adding a length of 1 to -1e-8 rounds to exactly 1 in float,
            // which would break it.
            EXPECT_LT(r, c.Length);
        }
    }
    EXPECT_EQ(Mathf::Repeat(std::numeric_limits<float>::quiet_NaN(), 2.f), 0.f);
}

TEST(MathfTest, AnglesTable) {
    struct Case {
        float Current, Target, Delta;
    };
    // Delta is the signed short way round. From 350 to 10 the plain difference is -340, and adding
    // 360 gives 20. A half turn from 0 to 180 counts as +180, not -180.
    for (const Case& c : std::vector<Case>{{0.f, 90.f, 90.f},
                                           {0.f, 270.f, -90.f},
                                           {350.f, 10.f, 20.f},
                                           {10.f, 350.f, -20.f},
                                           {720.f, 45.f, 45.f},
                                           {-180.f, 180.f, 0.f},
                                           {0.f, 180.f, 180.f}}) {
        SCOPED_TRACE(testing::Message() << c.Current << " -> " << c.Target);
        EXPECT_NEAR(Mathf::DeltaAngle(c.Current, c.Target), c.Delta, 1e-4f);
    }
    // The result is not wrapped: 350 plus half of the 20-degree gap is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.f, 10.f, 0.5f), 360.f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.f, 10.f, 5.f), 355.f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.f, 10.f, 50.f), 10.f, 1e-4f);
}

TEST(MathfTest, InterpolationAndRanges) {
    EXPECT_EQ(Mathf::Lerp(2.f, 4.f, 0.5f), 3.f);
    EXPECT_EQ(Mathf::Lerp(2.f, 4.f, 2.f), 4.f);
    EXPECT_EQ(Mathf::Lerp(2.f, 4.f, -1.f), 2.f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.f, 4.f, 2.f), 6.f);
    EXPECT_EQ(Mathf::InverseLerp(2.f, 4.f, 3.f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(4.f, 2.f, 3.5f), 0.25f);
    EXPECT_EQ(Mathf::InverseLerp(2.f, 4.f, 9.f), 1.f);
    EXPECT_EQ(Mathf::InverseLerp(2.f, 2.f, 2.f), 0.f); // empty range: no division by zero
    EXPECT_EQ(Mathf::Remap(5.f, 0.f, 10.f, 100.f, 200.f), 150.f);
    // Remap does not clamp, unlike InverseLerp: 15 is 1.5 times the source range, so it gives 100
    // + 1.5 * 100 = 250.
    EXPECT_EQ(Mathf::Remap(15.f, 0.f, 10.f, 100.f, 200.f), 250.f);
    EXPECT_EQ(Mathf::Remap(5.f, 10.f, 0.f, 0.f, 1.f), 0.5f);
    EXPECT_EQ(Mathf::Remap(5.f, 3.f, 3.f, 7.f, 9.f), 7.f);
    EXPECT_EQ(Mathf::MoveTowards(0.f, 10.f, 3.f), 3.f);
    EXPECT_EQ(Mathf::MoveTowards(0.f, -10.f, 3.f), -3.f);
    EXPECT_EQ(Mathf::MoveTowards(9.f, 10.f, 3.f), 10.f);
    EXPECT_EQ(Mathf::SmoothStep(0.f, 10.f, 0.5f), 5.f);
    // The ease-in lags a straight line: 3 * 0.01 - 2 * 0.001 = 0.028 of the way is 0.28, where
    // Lerp gives 1.
    EXPECT_LT(Mathf::SmoothStep(0.f, 10.f, 0.1f), 1.f);
    EXPECT_EQ(Mathf::SmoothStep(0.f, 10.f, 3.f), 10.f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-5.f, 0.f, 3.f), 0.f);
    EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
    EXPECT_TRUE(Mathf::Approximately(1.f, 1.f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.f, 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.f, 1.001f));
    // The allowance grows with the values: 0.05 at 100000 is about 5e-7 of it, while 0.001 at 1 is
    // a thousandth.
    EXPECT_TRUE(Mathf::Approximately(100000.f, 100000.05f));
    EXPECT_NEAR(Mathf::Deg2Rad * 180.f, Mathf::PI, 1e-6f);
    EXPECT_NEAR(Mathf::Rad2Deg * Mathf::PI, 180.f, 1e-4f);
}

TEST(MathfTest, FloatToIntSaturates) {
    constexpr int Max = std::numeric_limits<int>::max(), Min = std::numeric_limits<int>::min();
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    // Halves go to the even neighbour, so 2.5 drops to 2 and 3.5 rises to 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.6f), -3);
    // A plain cast of a float outside the int range is undefined behaviour in C++, so such values
    // have to be pinned to the limits before converting.
    EXPECT_EQ(Mathf::FloorToInt(3e9f), Max);
    EXPECT_EQ(Mathf::CeilToInt(-3e9f), Min);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::infinity()), Max);
    EXPECT_EQ(Mathf::RoundToInt(-std::numeric_limits<float>::infinity()), Min);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    for (float smoothTime : {0.05f, 0.3f, 1.f}) {
        for (float dt : {1.f / 120.f, 1.f / 30.f, 0.25f}) {
            SCOPED_TRACE(testing::Message() << "smoothTime " << smoothTime << " dt " << dt);
            float value = 0.f, velocity = 0.f;
            float previous = value;
            // Ten seconds of simulated time, whatever the step. The velocity is carried from call
            // to call, so it must not be reset inside this loop.
            for (int i = 0; i < static_cast<int>(10.f / dt); ++i) {
                value = Mathf::SmoothDamp(value, 10.f, velocity, smoothTime, Mathf::Infinity, dt);
                ASSERT_LE(value, 10.f);
                ASSERT_GE(value, previous); // heads one way only
                previous = value;
            }
            EXPECT_NEAR(value, 10.f, 1e-3f);
        }
    }
    // Going down, starting with a velocity the wrong way.
    float value = 5.f, velocity = 20.f;
    // The value first rises with its starting velocity, so a one-way check would fail here; only
    // the lowest point shows whether it passed -5.
    float lowest = value;
    for (int i = 0; i < 600; ++i) {
        value = Mathf::SmoothDamp(value, -5.f, velocity, 0.2f, Mathf::Infinity, 1.f / 60.f);
        lowest = std::min(lowest, value);
    }
    EXPECT_GE(lowest, -5.f);
    EXPECT_NEAR(value, -5.f, 1e-3f);
}

TEST(MathfTest, SmoothDampKeepsToMaxSpeedAndIgnoresZeroDelta) {
    float value = 0.f, velocity = 0.f;
    const float dt = 1.f / 60.f;
    for (int i = 0; i < 60; ++i) {
        const float before = value;
        value = Mathf::SmoothDamp(value, 1000.f, velocity, 0.5f, 4.f, dt);
        EXPECT_LE((value - before) / dt, 4.f * 1.01f);
    }
    EXPECT_LE(value, 4.f * 1.01f); // one second at 4 per second
    float v2 = 3.f;
    EXPECT_EQ(Mathf::SmoothDamp(7.f, 10.f, v2, 0.3f, Mathf::Infinity, 0.f), 7.f);
    // A zero time step must leave the velocity alone as well, since deriving it from a distance
    // over dt would divide by zero.
    EXPECT_EQ(v2, 3.f);
    // A zero smooth time is taken as a tiny one, not a division by zero.
    float v3 = 0.f;
    const float snapped = Mathf::SmoothDamp(0.f, 1.f, v3, 0.f, Mathf::Infinity, dt);
    EXPECT_FALSE(std::isnan(snapped));
    EXPECT_NEAR(snapped, 1.f, 1e-3f);
}

TEST(MathfTest, SmoothDampVectorConvergesWithoutOvershoot) {
    const Vector3 target{3.f, -2.f, 8.f};
    Vector3 position{-5.f, 4.f, 0.f}, velocity{0.f, 10.f, 0.f};
    float previousDistance = 1e9f;
    int closerSteps = 0;
    for (int i = 0; i < 300; ++i) {
        position = Mathf::SmoothDamp(position, target, velocity, 0.25f, Mathf::Infinity, 1.f / 60.f);
        const float distance = Vector3::Distance(position, target);
        if (distance <= previousDistance) ++closerSteps;
        previousDistance = distance;
    }
    EXPECT_TRUE(MathTest::Near(position, target, 1e-3f));
    // The starting velocity points away from the target on Y and may carry the position off at
    // first, so a few of the 300 steps may widen the distance.
    EXPECT_GT(closerSteps, 280);
    // Straight at the target: it never passes it.
    Vector3 p{0.f, 0.f, 0.f}, v{};
    for (int i = 0; i < 200; ++i) {
        p = Mathf::SmoothDamp(p, Vector3{0.f, 0.f, 1.f}, v, 0.1f, Mathf::Infinity, 1.f / 20.f);
        ASSERT_LE(p.z, 1.f);
    }
    EXPECT_NEAR(p.z, 1.f, 1e-4f);
}
