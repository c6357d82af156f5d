// Random and RandomStream: repeatability, range ends, and the shapes of the geometric draws.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/random/Random.h"
#include "platform/random/RandomStream.h"

using namespace Platform;

TEST(RandomTest, GeneratorMatchesTheReferenceSequence) {
    // Published xoshiro128** outputs for the state {1, 2, 3, 4}: the numbers do not depend
    // on the compiler or standard library.
    RandomStream r;
    r.SetState({1u, 2u, 3u, 4u});
    for (uint32_t expected : {11520u, 0u, 5927040u, 70819200u, 2031721883u, 1637235492u}) EXPECT_EQ(r.NextUInt(), expected);
    // The state cannot be all zeros (the generator would be stuck on 0).
    r.SetState({0u, 0u, 0u, 0u});
    const std::array<uint32_t, 4> state = r.State();
    EXPECT_NE(state[0] | state[1] | state[2] | state[3], 0u);
}

TEST(RandomTest, SameSeedSameNumbers) {
    RandomStream a(1234), b(1234), c(1235);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        const float va = a.Value(), vb = b.Value(), vc = c.Value();
        EXPECT_EQ(va, vb);
        EXPECT_EQ(a.Range(-5, 5), b.Range(-5, 5));
        EXPECT_EQ(a.InsideUnitSphere(), b.InsideUnitSphere());
        differs |= va != vc;
    }
    EXPECT_TRUE(differs);

    // The static front: reseeding repeats the sequence; a saved state carries on the same.
    Random::Seed(99);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::RangeInclusive(0, 1000));
    Random::Seed(99);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::RangeInclusive(0, 1000), first[static_cast<size_t>(i)]);
    const std::array<uint32_t, 4> saved = Random::Stream().State();
    const float next = Random::Value();
    RandomStream resumed;
    resumed.SetState(saved);
    EXPECT_EQ(resumed.Value(), next);
}

TEST(RandomTest, IntRangesExcludeTheMaximum) {
    RandomStream r(7);
    struct Case {
        int Min, Max;
    };
    for (const Case& c : std::vector<Case>{{0, 10}, {-3, 4}, {5, 6}, {-10, -2}}) {
        SCOPED_TRACE(testing::Message() << c.Min << ".." << c.Max);
        std::vector<int> counts(static_cast<size_t>(c.Max - c.Min), 0);
        std::vector<int> countsInclusive(static_cast<size_t>(c.Max - c.Min + 1), 0);
        for (int i = 0; i < 20000; ++i) {
            const int v = r.Range(c.Min, c.Max);
            ASSERT_GE(v, c.Min);
            ASSERT_LT(v, c.Max);
            ++counts[static_cast<size_t>(v - c.Min)];
            const int w = r.RangeInclusive(c.Min, c.Max);
            ASSERT_GE(w, c.Min);
            ASSERT_LE(w, c.Max);
            ++countsInclusive[static_cast<size_t>(w - c.Min)];
        }
        // Every value comes up, about equally often.
        const double expected = 20000.0 / static_cast<double>(counts.size());
        for (int n : counts) EXPECT_NEAR(n, expected, expected * 0.1 + 30);
        const double expectedInclusive = 20000.0 / static_cast<double>(countsInclusive.size());
        for (int n : countsInclusive) EXPECT_NEAR(n, expectedInclusive, expectedInclusive * 0.1 + 30);
    }
    // Empty and reversed ranges give the minimum.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.RangeInclusive(5, 2), 5);
    EXPECT_EQ(r.RangeInclusive(8, 8), 8);
    // The widest ranges do not overflow.
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 100; ++i) {
        const int v = r.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        const int w = r.RangeInclusive(INT_MIN, INT_MAX);
        sawNegative |= w < 0;
        sawPositive |= w > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    RandomStream r(11);
    float lowest = 1.f, highest = 0.f;
    for (int i = 0; i < 100000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float f = r.Range(-2.5f, 7.25f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 7.25f);
        const float g = r.Range(0.1f, 0.7f); // inexact ends: the result still stays inside
        ASSERT_GE(g, 0.1f);
        ASSERT_LE(g, 0.7f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    // Reversed ends, equal ends, huge ends, non-finite ends.
    for (int i = 0; i < 100; ++i) {
        const float v = r.Range(3.f, 1.f);
        EXPECT_GE(v, 1.f);
        EXPECT_LE(v, 3.f);
        const float w = r.Range(-3e38f, 3e38f);
        EXPECT_TRUE(std::isfinite(w));
    }
    EXPECT_EQ(r.Range(2.f, 2.f), 2.f);
    EXPECT_EQ(r.Range(1.f, INFINITY), 1.f);
    EXPECT_EQ(r.Range(1.f, NAN), 1.f);
}

TEST(RandomTest, ChanceIsAPercent) {
    RandomStream r(3);
    int hits = 0;
    for (int i = 0; i < 40000; ++i) {
        EXPECT_FALSE(r.Chance(0.f));
        EXPECT_FALSE(r.Chance(-5.f));
        EXPECT_FALSE(r.Chance(NAN));
        EXPECT_TRUE(r.Chance(100.f));
        EXPECT_TRUE(r.Chance(250.f));
        hits += r.Chance(25.f) ? 1 : 0;
    }
    EXPECT_NEAR(hits, 10000, 400);
}

TEST(RandomTest, SphereCircleAndRotationDraws) {
    RandomStream r(21);
    Vector3 insideSum, onSum;
    int innerHalf = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const Vector3 in = r.InsideUnitSphere();
        ASSERT_LE(in.Magnitude(), 1.f + 1e-6f);
        insideSum += in;
        innerHalf += in.Magnitude() <= 0.5f ? 1 : 0;
        const Vector3 on = r.OnUnitSphere();
        ASSERT_NEAR(on.Magnitude(), 1.f, 1e-5f);
        onSum += on;
        const Vector2 disc = r.InsideUnitCircle();
        ASSERT_LE(disc.Magnitude(), 1.f + 1e-6f);
        const Quaternion q = r.RotationUniform();
        ASSERT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.f, 1e-5f);
    }
    // Centred, and filling the ball by volume (an eighth within half the radius).
    EXPECT_LT((insideSum / static_cast<float>(n)).Magnitude(), 0.02f);
    EXPECT_LT((onSum / static_cast<float>(n)).Magnitude(), 0.03f);
    EXPECT_NEAR(innerHalf, n / 8, n / 8 * 0.1);
    // Rotations point forward everywhere, not mostly one way.
    Vector3 forwardSum;
    for (int i = 0; i < n; ++i) forwardSum += r.RotationUniform() * Vector3::Forward();
    EXPECT_LT((forwardSum / static_cast<float>(n)).Magnitude(), 0.03f);
}
