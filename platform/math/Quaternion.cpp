/*
 * Makes, blends and takes apart rotations held as quaternions. The code relies on q and -q being
 * the same rotation: the blends flip one input to take the shorter way, and Angle ignores the
 * sign. Inputs too short to normalize give Identity instead of a division by zero. RotateTowards
 * turns the result of Angle into a fraction for SlerpUnclamped, and EulerAngles undoes the product
 * that Euler builds, so those two must keep the same axis order.
 */
#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {
constexpr float DegToRad = 0.017453292519943295f;
constexpr float RadToDeg = 57.29577951308232f;

// fmod keeps the sign of its input, so -90 stays -90 and then becomes 270. The last check is for
// tiny negatives: -1e-8 + 360 rounds to exactly 360 as a float and must become 0.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d < 0.f) d += 360.f;
    if (d >= 360.f) d -= 360.f;
    return d;
}
} // namespace

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.f) return Identity();
    // A quaternion stores half the angle: 90 degrees about Y gives y = w = 0.7071.
    const float half = degrees * DegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    // The rightmost factor acts first, hence Z, X, Y in reverse.
    return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
           AngleAxis(zDegrees, Vector3::Forward());
}

// Valid for a unit quaternion only. For 90 degrees about Y and v = (0, 0, 1), t is (1.414, 0, 0),
// t * w adds (1, 0, 0) and the last cross product takes away the Z part, leaving (1, 0, 0).
Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::Cross(q, v) * 2.f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    // Dividing by the squared length makes this right for quaternions that aren't unit too: w = 2
    // alone gives 2 / 4 = 0.5.
    const float n = Dot(q, q);
    if (n < 1e-20f) return Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalized() const {
    const float n = std::sqrt(Dot(*this, *this));
    if (n < 1e-20f) return Identity();
    return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.f) return Identity();
    Vector3 r = Vector3::Cross(up, f);
    // Catches a zero up as well as a parallel one. World up serves as the substitute unless
    // forward itself is nearly vertical, where its cross product would vanish too.
    if (r.SqrMagnitude() < 1e-12f) {
        // Up is parallel to forward: any right axis will do.
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::Up() : Vector3::Right(), f);
    }
    r = r.Normalized();
    const Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves first for a component that is large enough to divide by, with s four
    // times that component. A half turn about Y has diagonal -1, 1, -1: the trace is -1, the Y
    // branch gives s = 4 and y = 1.
    if (trace > 0.f) {
        const float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.Normalized(), b = to.Normalized();
    if (a.SqrMagnitude() == 0.f || b.SqrMagnitude() == 0.f) return Identity();
    const float d = Vector3::Dot(a, b);
    // For opposite directions the cross product and 1 + d both shrink to nothing, so a half turn
    // about some perpendicular axis is used; Up replaces Right when a lies along X.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.f, axis);
    }
    // The cross product has length sin and w is 1 + cos, which is the half-angle quaternion once
    // normalized. At 90 degrees both are 1 and become 0.7071.
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.f + d}.Normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Here sin(theta) is too small to divide by comfortably, and a straight blend hardly differs
    // from the arc.
    if (cosTheta > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(std::clamp(cosTheta, -1.f, 1.f));
    const float s = std::sin(theta);
    // The weights keep the turning speed even; at theta = 60 degrees and t = 0.5 both are 0.577. A
    // t outside 0..1 carries on along the same arc.
    const float wa = std::sin((1.f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, std::clamp(t, 0.f, 1.f));
}

// Blends along the chord, so the turning speed varies over t, unlike Slerp, though the ends agree.
Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = std::clamp(t, 0.f, 1.f);
    Quaternion b = bIn;
    if (Dot(a, b) < 0.f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // Rounding can push the dot product just over 1, where acos gives NaN.
    const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.f);
    // Angles below about 0.16 degrees count as 0, which makes RotateTowards return its target
    // exactly.
    return d > 0.999999f ? 0.f : std::acos(d) * 2.f * RadToDeg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. The cap at 1 prevents overshoot; a
    // negative limit turns away from the target.
    return SlerpUnclamped(from, to, std::min(1.f, maxDegrees / angle));
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz. Rotation matrix elements of the unit quaternion.
    const Quaternion q = Normalized();
    const float m12 = 2.f * (q.y * q.z - q.w * q.x);
    const float sx = std::clamp(-m12, -1.f, 1.f);
    float ex, ey, ez;
    // asin gives -90 to 90 only, so angles may return in another but equal form: Euler(100, 0, 0)
    // reads back as about (80, 180, 180).
    ex = std::asin(sx);
    // Near 90 degrees of X, cos(x) scales both atan2 inputs towards 0, and Y and Z can no longer
    // be told apart.
    if (std::fabs(sx) < 0.9999f) {
        const float m02 = 2.f * (q.x * q.z + q.w * q.y);
        const float m22 = 1.f - 2.f * (q.x * q.x + q.y * q.y);
        const float m10 = 2.f * (q.x * q.y + q.w * q.z);
        const float m11 = 1.f - 2.f * (q.x * q.x + q.z * q.z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put all of the remaining turn into Y.
        const float m20 = 2.f * (q.x * q.z - q.w * q.y);
        const float m00 = 1.f - 2.f * (q.y * q.y + q.z * q.z);
        // At x = 90 these two entries depend on y - z alone: y = 50, z = 20 reads back as y = 30,
        // z = 0.
        ey = std::atan2(-m20, m00);
        ez = 0.f;
    }
    return {Wrap360(ex * RadToDeg), Wrap360(ey * RadToDeg), Wrap360(ez * RadToDeg)};
}

} // namespace Platform
