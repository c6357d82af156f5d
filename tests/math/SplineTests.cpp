// Spline: lengths, travelling by distance, evaluation and projection.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Spline.h"
#include "tests/math/MathTestHelpers.h"

using namespace Platform;
using MathTest::Near;

namespace {

// Control points on a quarter circle of the given radius in the XZ plane, from +X to +Z.
std::vector<Vector3> QuarterCircle(float radius, int points) {
    std::vector<Vector3> out;
    for (int i = 0; i < points; ++i) {
        const float a = Mathf::PI * 0.5f * static_cast<float>(i) / static_cast<float>(points - 1);
        out.push_back({radius * std::cos(a), 0.f, radius * std::sin(a)});
    }
    return out;
}

} // namespace

TEST(SplineTest, StraightLineLengthAndTravel) {
    const Spline line({{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}});
    EXPECT_EQ(line.SegmentCount(), 1);
    EXPECT_NEAR(line.Length(), 10.f, 1e-4f);
    EXPECT_TRUE(Near(line.EvaluatePosition(0.25f), {2.5f, 0.f, 0.f}));
    EXPECT_NEAR(line.Travel(0.f, 2.5f), 0.25f, 1e-4f);
    EXPECT_NEAR(line.Travel(0.5f, -2.f), 0.3f, 1e-4f);
    // Open ends stop the traveller.
    EXPECT_EQ(line.Travel(0.5f, 100.f), 1.f);
    EXPECT_EQ(line.Travel(0.5f, -100.f), 0.f);

    // Several evenly spaced points on a line still make a straight line of that length.
    const Spline many({{0.f, 0.f, 0.f}, {0.f, 2.f, 0.f}, {0.f, 4.f, 0.f}, {0.f, 6.f, 0.f}});
    EXPECT_NEAR(many.Length(), 6.f, 1e-4f);
    for (float p : {0.1f, 0.5f, 0.9f}) {
        const SplineSample s = many.Evaluate(p);
        EXPECT_TRUE(Near(s.Position, {0.f, 6.f * p, 0.f}));
        EXPECT_TRUE(Near(s.Forward, Vector3::Up()));
    }
}

TEST(SplineTest, QuarterCircleLengthIsNearTheArc) {
    const float radius = 10.f;
    const float arc = Mathf::PI * 0.5f * radius;
    for (int points : {3, 4, 7}) {
        SCOPED_TRACE(testing::Message() << points << " points");
        const Spline spline(QuarterCircle(radius, points));
        // Three points cut the corner a little; more follow the arc closely.
        EXPECT_NEAR(spline.Length(), arc, arc * (points == 3 ? 0.025f : 0.01f));
        EXPECT_LT(spline.Length(), arc * 1.001f);
        // The curve goes through its points and stays near the circle in between.
        for (int i = 0; i < points; ++i) {
            const float p = static_cast<float>(i) / static_cast<float>(points - 1);
            EXPECT_TRUE(Near(spline.EvaluatePosition(p), spline.ControlPoints()[static_cast<size_t>(i)]));
        }
        const float bulge = points == 3 ? 0.05f : 0.025f;
        for (float p = 0.f; p <= 1.f; p += 0.05f)
            EXPECT_NEAR(spline.EvaluatePosition(p).Magnitude(), radius, radius * bulge) << p;
    }
}

TEST(SplineTest, TravelCoversTheDistanceAlongTheCurve) {
    // Uneven spacing: percent and distance differ, so Travel must use the table.
    const Spline spline({{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {8.f, 0.f, 3.f}, {9.f, 0.f, 9.f}});
    const float length = spline.Length();
    float percent = 0.f;
    float travelled = 0.f;
    const float step = length / 37.f;
    for (int i = 0; i < 20; ++i) {
        const float next = spline.Travel(percent, step);
        EXPECT_GT(next, percent);
        EXPECT_NEAR(spline.CalculateLength(percent, next), step, step * 0.01f);
        travelled += step;
        percent = next;
    }
    EXPECT_NEAR(spline.DistanceAt(percent), travelled, length * 0.002f);
    // Steady steps along the table are close to steady steps in space.
    const Vector3 a = spline.EvaluatePosition(spline.PercentAtDistance(length * 0.5f));
    const Vector3 b = spline.EvaluatePosition(spline.PercentAtDistance(length * 0.5f + 0.5f));
    EXPECT_NEAR(Vector3::Distance(a, b), 0.5f, 0.01f);
    // Back again.
    EXPECT_NEAR(spline.Travel(percent, -travelled), 0.f, 1e-3f);
    EXPECT_NEAR(spline.PercentAtDistance(spline.DistanceAt(0.37f)), 0.37f, 1e-4f);
}

TEST(SplineTest, ClosedSplineWrapsAround) {
    Spline loop({{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, {10.f, 0.f, 10.f}, {0.f, 0.f, 10.f}}, true);
    EXPECT_EQ(loop.SegmentCount(), 4);
    const float length = loop.Length();
    EXPECT_GT(length, 35.f);  // round the square's corners
    EXPECT_LT(length, 45.f);
    EXPECT_NEAR(loop.DistanceAt(1.f), length, 1e-3f);
    EXPECT_NEAR(loop.Travel(0.f, length + 3.f), loop.Travel(0.f, 3.f), 1e-4f);
    EXPECT_NEAR(loop.Travel(0.1f, -length), 0.1f, 1e-3f);
    EXPECT_TRUE(Near(loop.EvaluatePosition(1.f), loop.EvaluatePosition(0.f)));
    EXPECT_TRUE(Near(loop.EvaluatePosition(1.25f), loop.EvaluatePosition(0.25f)));
    // Going round through the start.
    EXPECT_NEAR(loop.CalculateLength(0.75f, 0.25f), length - loop.CalculateLength(0.25f, 0.75f), 1e-3f);
    // The same points opened up: shorter, ends at the last point.
    loop.SetClosed(false);
    EXPECT_LT(loop.Length(), length);
    EXPECT_TRUE(Near(loop.EvaluatePosition(1.f), {0.f, 0.f, 10.f}));
}

TEST(SplineTest, EvaluateGivesAFrameAlongTheTangent) {
    const Spline spline(QuarterCircle(5.f, 5));
    for (float p : {0.f, 0.3f, 0.5f, 1.f}) {
        SCOPED_TRACE(p);
        const SplineSample s = spline.Evaluate(p);
        EXPECT_NEAR(s.Forward.Magnitude(), 1.f, 1e-4f);
        // Along the circle: at right angles to the radius (the open ends leave along the
        // chord to the next point, so only inside).
        if (p > 0.f && p < 1.f) {
            EXPECT_NEAR(Vector3::Dot(s.Forward, s.Position.Normalized()), 0.f, 0.05f);
        }
        EXPECT_TRUE(Near(s.Rotation * Vector3::Forward(), s.Forward));
        EXPECT_TRUE(Near(s.Rotation * Vector3::Up(), s.Up));
        EXPECT_TRUE(Near(s.Up, Vector3::Up(), 1e-3f)); // a flat path keeps world up
        EXPECT_TRUE(Near(spline.EvaluatePosition(p), s.Position));
    }
    // Leaving +X towards +Z.
    EXPECT_GT(spline.Evaluate(0.f).Forward.z, 0.9f);
    EXPECT_LT(spline.Evaluate(1.f).Forward.x, -0.9f);
}

TEST(SplineTest, ChangingPointsRebuildsTheTable) {
    Spline spline({{0.f, 0.f, 0.f}, {4.f, 0.f, 0.f}});
    EXPECT_NEAR(spline.Length(), 4.f, 1e-4f);
    spline.SetControlPoint(1, {0.f, 0.f, 8.f});
    EXPECT_NEAR(spline.Length(), 8.f, 1e-4f);
    spline.AddControlPoint({0.f, 0.f, 16.f});
    EXPECT_NEAR(spline.Length(), 16.f, 1e-3f);
    spline.SetControlPoints({{1.f, 1.f, 1.f}, {1.f, 4.f, 1.f}});
    EXPECT_NEAR(spline.Length(), 3.f, 1e-4f);
    EXPECT_NEAR(spline.Travel(0.f, 1.5f), 0.5f, 1e-4f);
    spline.SetControlPoint(5, {9.f, 9.f, 9.f}); // ignored
    EXPECT_EQ(spline.ControlPointCount(), 2);
}

TEST(SplineTest, DegenerateSplinesAreSafe) {
    const Spline empty;
    EXPECT_EQ(empty.Length(), 0.f);
    EXPECT_TRUE(Near(empty.EvaluatePosition(0.5f), Vector3::Zero()));
    EXPECT_EQ(empty.Travel(0.3f, 5.f), 0.3f);
    EXPECT_EQ(empty.Project({1.f, 2.f, 3.f}), 0.f);

    const Spline one({{3.f, 4.f, 5.f}});
    EXPECT_TRUE(Near(one.EvaluatePosition(0.7f), {3.f, 4.f, 5.f}));
    EXPECT_EQ(one.Length(), 0.f);

    // Repeated points: no NaN in the frame.
    const Spline repeated({{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {5.f, 0.f, 0.f}});
    for (float p : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) {
        const SplineSample s = repeated.Evaluate(p);
        EXPECT_FALSE(std::isnan(s.Forward.x) || std::isnan(s.Rotation.w)) << p;
        EXPECT_NEAR(s.Forward.Magnitude(), 1.f, 1e-4f) << p;
    }
    EXPECT_FALSE(std::isnan(repeated.Travel(0.f, 2.f)));
    const Spline line({{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}});
    EXPECT_EQ(line.Travel(std::nanf(""), 1.f), 0.1f);
    EXPECT_EQ(line.Travel(0.2f, std::nanf("")), 0.2f);
}

TEST(SplineTest, ProjectFindsTheNearestPercent) {
    const Spline line({{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}});
    EXPECT_NEAR(line.Project({5.f, 3.f, 0.f}), 0.5f, 1e-3f);
    EXPECT_NEAR(line.Project({-4.f, 0.f, 0.f}), 0.f, 1e-3f);
    EXPECT_NEAR(line.Project({14.f, 1.f, 0.f}), 1.f, 1e-3f);

    const Spline arc(QuarterCircle(10.f, 5));
    for (float p : {0.1f, 0.42f, 0.8f}) {
        // A point pushed outwards from the curve projects back onto where it came from.
        const Vector3 on = arc.EvaluatePosition(p);
        EXPECT_NEAR(arc.Project(on * 1.3f), p, 0.01f) << p;
        EXPECT_NEAR(arc.Project(on), p, 1e-3f) << p;
    }
}
