// Quaternion and matrix behaviour the rest of the engine relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "tests/math/MathTestHelpers.h"

using namespace Platform;
using MathTest::Near;
using MathTest::SameRotation;

TEST(QuaternionTest, EulerTurnsAxesTheLeftHandedWay) {
    // Y up, Z forward, X right: a quarter turn about Y takes forward to right, about X
    // takes forward down, about Z takes right up.
    EXPECT_TRUE(Near(Quaternion::Euler(0.f, 90.f, 0.f) * Vector3::Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(Quaternion::Euler(90.f, 0.f, 0.f) * Vector3::Forward(), Vector3::Down()));
    EXPECT_TRUE(Near(Quaternion::Euler(0.f, 0.f, 90.f) * Vector3::Right(), Vector3::Up()));
    // Order: Z first, then X, then Y.
    const Quaternion q = Quaternion::Euler(30.f, 40.f, 50.f);
    // The rightmost factor acts on a vector first, so the Z turn of 50 degrees stands last in the
    // product and the Y turn of 40 first.
    const Quaternion composed = Quaternion::AngleAxis(40.f, Vector3::Up()) * Quaternion::AngleAxis(30.f, Vector3::Right()) *
                                Quaternion::AngleAxis(50.f, Vector3::Forward());
    EXPECT_TRUE(SameRotation(q, composed));
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    // The inputs stay within [0, 360) because that is the range asked of EulerAngles below; -10
    // would have to come back as 350 and fail the direct comparison. The rows with X at 89 and 271
    // sit one degree from a pole.
    const std::vector<Vector3> angles = {
        {0.f, 0.f, 0.f},     {10.f, 20.f, 30.f},  {45.f, 0.f, 0.f},    {0.f, 270.f, 0.f},   {350.f, 10.f, 359.f},
        {80.f, 200.f, 100.f}, {300.f, 45.f, 180.f}, {0.f, 0.f, 179.f},   {89.f, 90.f, 0.f},   {271.f, 5.f, 5.f},
    };
    for (const Vector3& e : angles) {
        SCOPED_TRACE(testing::Message() << "euler " << e.x << " " << e.y << " " << e.z);
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.EulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.f);
            EXPECT_LT(a, 360.f);
        }
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q));
        // Away from the poles the angles themselves come back.
        if (std::fabs(std::sin(e.x * 0.0174532925f)) < 0.99f) {
            // The guard works on the sine of X: 80 degrees gives about 0.985 and is compared, 89
            // gives about 0.9998 and is left to the rotation check above. The tolerance is in
            // degrees here.
            EXPECT_TRUE(Near(back, e, 0.02f));
        }
    }
}

TEST(QuaternionTest, EulerAnglesAtThePolesStillGiveTheSameRotation) {
    // With X at 90 or -90 the Y and Z turns act about the same line, so only their sum or
    // difference can be recovered. The angles may come back different, and the test compares
    // rotations alone.
    for (const Vector3& e : {Vector3{90.f, 30.f, 20.f}, Vector3{-90.f, 10.f, 70.f}, Vector3{90.f, 0.f, 0.f}}) {
        SCOPED_TRACE(testing::Message() << "euler " << e.x << " " << e.y << " " << e.z);
        const Quaternion q = Quaternion::Euler(e);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q, 0.1f));
    }
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUp) {
    const std::vector<Vector3> directions = {{0.f, 0.f, 1.f}, {1.f, 0.f, 0.f},  {0.f, 0.f, -1.f},
                                             {1.f, 2.f, 3.f}, {-4.f, -1.f, 0.5f}, {0.f, -1.f, 0.001f}};
    for (const Vector3& d : directions) {
        SCOPED_TRACE(testing::Message() << "forward " << d.x << " " << d.y << " " << d.z);
        const Quaternion q = Quaternion::LookRotation(d);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.f, 1e-4f);
        EXPECT_TRUE(Near(q * Vector3::Forward(), d.Normalized()));
        const Vector3 up = q * Vector3::Up();
        EXPECT_NEAR(Vector3::Dot(up, d.Normalized()), 0.f, 1e-4f);
        EXPECT_GE(up.y, -1e-4f); // up stays on the upper side
        // Right is up x forward in a left-handed world.
        EXPECT_TRUE(Near(q * Vector3::Right(), Vector3::Cross(up, d.Normalized())));
    }
    // Forward along up: still a valid rotation that looks that way.
    const Quaternion straightUp = Quaternion::LookRotation(Vector3::Up());
    EXPECT_TRUE(Near(straightUp * Vector3::Forward(), Vector3::Up()));
    // Up and forward are parallel here, so their cross product is zero and dividing by its length
    // would give NaN.
    EXPECT_FALSE(std::isnan(straightUp.w));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity()));
    // A custom up.
    const Quaternion rolled = Quaternion::LookRotation(Vector3::Forward(), Vector3::Right());
    EXPECT_TRUE(Near(rolled * Vector3::Up(), Vector3::Right()));
}

TEST(QuaternionTest, SlerpEndsMiddleAndClamp) {
    // Both turns are about Y and 120 degrees apart, so a fraction t lands at 10 + 120t: 0.25 gives
    // 40 and 0.5 gives 70.
    const Quaternion a = Quaternion::Euler(0.f, 10.f, 0.f);
    const Quaternion b = Quaternion::Euler(0.f, 130.f, 0.f);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.f), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1.f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0.f, 70.f, 0.f)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0.f, 40.f, 0.f)));
    // Slerp limits t to 0..1, while SlerpUnclamped carries on along the same arc: 10 + 120 * 1.5 =
    // 190.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.f), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.f), b));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::Euler(0.f, 190.f, 0.f)));
    // The short way round, even when the second quaternion has the other sign.
    const Quaternion c = Quaternion::Euler(0.f, 350.f, 0.f);
    const Quaternion negated{-c.x, -c.y, -c.z, -c.w};
    // From 10 to 350 the short arc is 20 degrees through 0; the long one would put the middle at
    // 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negated, 0.5f), Quaternion::Euler(0.f, 0.f, 0.f)));
    // Nearly equal rotations do not divide by zero.
    const Quaternion n = Quaternion::Slerp(a, Quaternion::Euler(0.f, 10.001f, 0.f), 0.5f);
    // The two turns are 0.001 degrees apart, where the sine that slerp normally divides by is
    // close to zero.
    EXPECT_FALSE(std::isnan(n.w));
}

TEST(QuaternionTest, FromToInverseAndRotateTowards) {
    // Rows two and three are opposite vectors, whose cross product is zero and so names no axis to
    // turn about. The fourth has unequal lengths, and the last needs no turn at all.
    const std::vector<std::pair<Vector3, Vector3>> pairs = {
        {{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}}, {{0.f, 0.f, 1.f}, {0.f, 0.f, -1.f}}, {{1.f, 0.f, 0.f}, {-1.f, 0.f, 0.f}},
        {{1.f, 2.f, 3.f}, {-3.f, 0.5f, 2.f}}, {{0.f, 1.f, 0.f}, {0.f, 1.f, 0.f}}};
    for (const auto& [from, to] : pairs) {
        const Quaternion q = Quaternion::FromToRotation(from, to);
        EXPECT_TRUE(Near(q * from.Normalized(), to.Normalized()));
    }
    const Quaternion q = Quaternion::Euler(20.f, 50.f, 80.f);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
    const Vector3 v{1.f, -2.f, 3.f};
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));

    const Quaternion from = Quaternion::Identity(), to = Quaternion::Euler(0.f, 90.f, 0.f);
    // The whole turn is 90 degrees, so a step of 30 stops a third of the way, and a step of 120
    // ends at the target instead of passing it.
    EXPECT_NEAR(Quaternion::Angle(from, Quaternion::RotateTowards(from, to, 30.f)), 30.f, 0.05f);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 120.f), to));
    EXPECT_NEAR(Quaternion::Angle(from, to), 90.f, 0.05f);
}

TEST(MatrixTest, TrsMatchesRotateScaleTranslate) {
    // The scale differs per axis, so scaling before the rotation and scaling after it give
    // different points; a uniform scale would hide a swapped order.
    const Vector3 t{1.f, 2.f, 3.f}, s{2.f, 3.f, 0.5f};
    const Quaternion r = Quaternion::Euler(10.f, 20.f, 30.f);
    const Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    const Vector3 p{0.5f, -1.f, 4.f};
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), t + r * Vector3::Scale(s, p)));
    EXPECT_TRUE(Near(m.MultiplyPoint(p), t + r * Vector3::Scale(s, p)));
    EXPECT_TRUE(Near(m.MultiplyVector(p), r * Vector3::Scale(s, p)));
    EXPECT_TRUE(Near(m.GetPosition(), t));
    const Matrix4x4 composed = Matrix4x4::Translate(t) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(s);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(composed.m[i], m.m[i], 1e-5f) << i;
}

TEST(MatrixTest, InverseUndoesTheTransform) {
    const Matrix4x4 m = Matrix4x4::TRS({5.f, -3.f, 2.f}, Quaternion::Euler(40.f, -70.f, 15.f), {2.f, 0.5f, 3.f});
    const Matrix4x4 product = m * m.Inverse();
    const Matrix4x4 identity;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], identity.m[i], 1e-5f) << i;
    const Vector3 p{1.f, 2.f, 3.f};
    EXPECT_TRUE(Near(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
    // A projection inverts too (used to turn screen points into rays).
    const Matrix4x4 proj = Matrix4x4::Perspective(60.f, 16.f / 9.f, 0.3f, 100.f);
    // A perspective matrix has a bottom row other than 0, 0, 0, 1, so an inverse that handled only
    // affine matrices would fail here.
    const Matrix4x4 back = proj.Inverse() * proj;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(back.m[i], identity.m[i], 1e-4f) << i;
    // Singular: identity, no NaN.
    const Matrix4x4 flat = Matrix4x4::Scale({1.f, 0.f, 1.f});
    const Matrix4x4 flatInverse = flat.Inverse();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(flatInverse.m[i], identity.m[i]) << i;
    const Matrix4x4 t = m.Transposed();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(t.At(r, c), m.At(c, r));
}

TEST(MatrixTest, ProjectionsMapNearAndFarToClipEnds) {
    const float n = 0.5f, f = 50.f;
    const Matrix4x4 p = Matrix4x4::Perspective(90.f, 2.f, n, f);
    // MultiplyPoint divides by w, so depth lands in -1..1 across the view range, with the camera
    // looking along positive Z.
    EXPECT_NEAR(p.MultiplyPoint({0.f, 0.f, n}).z, -1.f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0.f, 0.f, f}).z, 1.f, 1e-4f);
    // 90 degrees vertically: the top edge at distance d is at height d; aspect 2 widens x.
    EXPECT_NEAR(p.MultiplyPoint({0.f, 10.f, 10.f}).y, 1.f, 1e-5f);
    // Half the height at distance 10 is 10 * tan(45) = 10, and aspect 2 makes half the width 20,
    // which is the right-hand edge.
    EXPECT_NEAR(p.MultiplyPoint({20.f, 0.f, 10.f}).x, 1.f, 1e-5f);
    const Matrix4x4 o = Matrix4x4::Orthographic(-4.f, 4.f, -2.f, 2.f, n, f);
    // Opposite corners of the box must map to opposite corners of the clip cube; together they fix
    // scale and offset on each axis.
    EXPECT_TRUE(Near(o.MultiplyPoint({-4.f, -2.f, n}), {-1.f, -1.f, -1.f}));
    EXPECT_TRUE(Near(o.MultiplyPoint({4.f, 2.f, f}), {1.f, 1.f, 1.f}));
}

TEST(MatrixTest, RotateAgreesWithQuaternion) {
    const Quaternion q = Quaternion::Euler(33.f, 120.f, -45.f);
    const Vector3 v{0.3f, -0.7f, 2.f};
    EXPECT_TRUE(Near(Matrix4x4::Rotate(q).MultiplyVector(v), q * v));
}
