// Vectors, colours and the small geometry types (rays, planes, boxes, rectangles).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "tests/math/MathTestHelpers.h"

using namespace Platform;
using MathTest::Near;

TEST(VectorTest, LengthsAnglesAndProjections) {
    EXPECT_EQ(Vector3(3.f, 4.f, 0.f).Magnitude(), 5.f);
    EXPECT_TRUE(Near(Vector3(0.f, 0.f, 1e-7f).Normalized(), Vector3::Zero())); // no division by ~0
    EXPECT_NEAR(Vector3::Angle(Vector3::Right(), Vector3::Up()), 90.f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::Right(), -Vector3::Right()), 180.f, 1e-3f);
    // A zero vector has no direction; the angle is defined as 0 so that no NaN comes out.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.f);
    // Left-handed cross: right x up = forward.
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    // The length of the target doesn't matter: the dot product 15 over the squared length 25 is
    // 0.6, and 0.6 times 5 gives 3. ProjectOnPlane below keeps the rest, (2, 0, 4).
    EXPECT_TRUE(Near(Vector3::Project({2.f, 3.f, 4.f}, {0.f, 5.f, 0.f}), {0.f, 3.f, 0.f}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({2.f, 3.f, 4.f}, Vector3::Up()), {2.f, 0.f, 4.f}));
    EXPECT_TRUE(Near(Vector3::Reflect({1.f, -1.f, 0.f}, Vector3::Up()), {1.f, 1.f, 0.f}));
    // Length 10 is scaled by 5 / 10. The next vector, of length 0.5, is under the limit and must
    // not be stretched to it.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({6.f, 8.f, 0.f}, 5.f), {3.f, 4.f, 0.f}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0.3f, 0.4f, 0.f}, 5.f), {0.3f, 0.4f, 0.f}));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, 3.f), {3.f, 0.f, 0.f}));
    // The target is only 1 away, so a step of 3 stops on it and doesn't overshoot.
    EXPECT_TRUE(Near(Vector3::MoveTowards({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 3.f), {1.f, 0.f, 0.f}));
    // The factor 2 is clamped to 1, which gives the end point and not (20, 0, 0).
    EXPECT_TRUE(Near(Vector3::Lerp({0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, 2.f), {10.f, 0.f, 0.f}));
    EXPECT_EQ(Vector2(3.f, 4.f).Magnitude(), 5.f);
    EXPECT_EQ(static_cast<Vector3>(Vector2(1.f, 2.f)), Vector3(1.f, 2.f, 0.f));
}

TEST(ColorTest, HexAndLerp) {
    const Color c = Color::FromHex(0xFF8000);
    EXPECT_EQ(c.r, 1.f);
    EXPECT_NEAR(c.g, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(c.b, 0.f);
    EXPECT_EQ(c.a, 1.f);
    // With the second argument true the number has eight digits and alpha is the lowest byte, here
    // 0x80 = 128; red moves up to the top byte, 0x11.
    EXPECT_NEAR(Color::FromHex(0x11223380, true).a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(Color::FromHex(0x11223380, true).r, 0x11 / 255.f);
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.f), Color::White());
}

TEST(GeometryTest, RayAndPlane) {
    // The ray normalizes its direction, so GetPoint counts in world units: 2 along it from y = 5
    // is y = 3, not y = 1.
    const Ray ray({0.f, 5.f, 0.f}, {0.f, -2.f, 0.f});
    EXPECT_TRUE(Near(ray.Direction, Vector3::Down()));
    EXPECT_TRUE(Near(ray.GetPoint(2.f), {0.f, 3.f, 0.f}));

    // Built from a normal and a point on the plane, so this is the level y = 1, and a point at y =
    // 4 is 3 above it.
    const Plane ground(Vector3::Up(), Vector3{0.f, 1.f, 0.f});
    EXPECT_NEAR(ground.GetDistanceToPoint({3.f, 4.f, 0.f}), 3.f, 1e-6f);
    EXPECT_TRUE(ground.GetSide({0.f, 2.f, 0.f}));
    EXPECT_FALSE(ground.GetSide({0.f, 0.f, 0.f}));
    EXPECT_TRUE(Near(ground.ClosestPointOnPlane({2.f, 7.f, 3.f}), {2.f, 1.f, 3.f}));
    float enter = 0.f;
    EXPECT_TRUE(ground.Raycast(ray, enter));
    EXPECT_NEAR(enter, 4.f, 1e-5f);
    EXPECT_FALSE(ground.Raycast(Ray({0.f, 5.f, 0.f}, Vector3::Up()), enter));      // pointing away
    EXPECT_FALSE(ground.Raycast(Ray({0.f, 5.f, 0.f}, Vector3::Right()), enter));   // parallel
}

TEST(GeometryTest, BoundsContainIntersectAndRaycast) {
    // The arguments are the centre and the full size, so the box reaches half the size, (1, 2, 3),
    // to each side.
    Bounds b({0.f, 0.f, 0.f}, {2.f, 4.f, 6.f});
    EXPECT_TRUE(Near(b.Min(), {-1.f, -2.f, -3.f}));
    EXPECT_TRUE(Near(b.Max(), {1.f, 2.f, 3.f}));
    EXPECT_TRUE(b.Contains({1.f, 2.f, 3.f})); // faces count as inside
    EXPECT_FALSE(b.Contains({1.1f, 0.f, 0.f}));
    // The second box spans x from 1 to 3 and only touches the first at x = 1, which counts as
    // intersecting.
    EXPECT_TRUE(b.Intersects(Bounds({2.f, 0.f, 0.f}, {2.f, 2.f, 2.f})));
    EXPECT_FALSE(b.Intersects(Bounds({5.f, 0.f, 0.f}, {2.f, 2.f, 2.f})));
    // Each axis is clamped by itself: 5 to 1, -9 to -2, and 0.5 is already inside.
    EXPECT_TRUE(Near(b.ClosestPoint({5.f, -9.f, 0.5f}), {1.f, -2.f, 0.5f}));
    b.Encapsulate(Vector3{4.f, 0.f, 0.f});
    EXPECT_TRUE(Near(b.Max(), {4.f, 2.f, 3.f}));
    EXPECT_TRUE(Near(Bounds::FromMinMax({0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}).Center, {1.f, 1.f, 1.f}));
    Bounds grown({0.f, 0.f, 0.f}, {2.f, 2.f, 2.f});
    // The amount is added to the full size, 2 + 2 = 4, not to each side.
    grown.Expand(2.f);
    EXPECT_TRUE(Near(grown.Size(), {4.f, 4.f, 4.f}));

    // The box spans z from 9 to 11, so a ray from the origin meets its near face at 9.
    const Bounds box({0.f, 0.f, 10.f}, {2.f, 2.f, 2.f});
    float distance = -1.f;
    EXPECT_TRUE(box.IntersectRay(Ray({0.f, 0.f, 0.f}, Vector3::Forward()), distance));
    EXPECT_NEAR(distance, 9.f, 1e-5f);
    EXPECT_FALSE(box.IntersectRay(Ray({0.f, 0.f, 0.f}, Vector3::Back()), distance));
    EXPECT_FALSE(box.IntersectRay(Ray({5.f, 0.f, 0.f}, Vector3::Forward()), distance)); // parallel, outside
    EXPECT_TRUE(box.IntersectRay(Ray({0.f, 0.f, 10.f}, Vector3::Right()), distance));   // from inside
    // A ray that starts inside reports 0, not the distance to the face where it leaves.
    EXPECT_EQ(distance, 0.f);
    EXPECT_TRUE(box.IntersectRay(Ray({-5.f, 0.f, 5.f}, {1.f, 0.f, 1.f}), distance));     // diagonal
    // The ray reaches x = -1 and z = 9 together after moving 4 along both axes, hence 4 times the
    // square root of 2.
    EXPECT_NEAR(distance, std::sqrt(2.f) * 4.f, 1e-4f);
}

TEST(GeometryTest, RectEdges) {
    // Position, then width and height: x runs from 1 to 4 and y from 2 to 6.
    const Rect r(1.f, 2.f, 3.f, 4.f);
    EXPECT_EQ(r.XMax(), 4.f);
    EXPECT_EQ(r.YMax(), 6.f);
    EXPECT_EQ(r.Center(), Vector2(2.5f, 4.f));
    EXPECT_TRUE(r.Contains({1.f, 2.f}));   // lower edges inside
    EXPECT_FALSE(r.Contains({4.f, 3.f}));  // upper edges outside
    EXPECT_FALSE(r.Contains({2.f, 6.f}));
    EXPECT_TRUE(r.Overlaps(Rect(3.f, 5.f, 5.f, 5.f)));
    // This one starts at x = 4, where r ends. Unlike Bounds, a shared edge is no overlap, in
    // keeping with the upper edges being outside.
    EXPECT_FALSE(r.Overlaps(Rect(4.f, 2.f, 1.f, 1.f))); // touching only
    // MinMax takes two corners, so 4 and 6 are the upper edges here and not a size.
    EXPECT_EQ(Rect::MinMax(1.f, 2.f, 4.f, 6.f), r);
}
