/*
 * Float triple with value semantics and the geometry built on it: Dot and SqrMagnitude feed the
 * lengths, angles, projections and reflections, and the static helpers return new vectors and
 * leave their arguments alone. Helpers that divide by a length test for a zero or tiny one first
 * and return a defined result. The plain division operators leave that test to the caller.
 */
#pragma once
// Vector3: a 3D vector of floats (positions, directions, scales).
#include <cmath>

namespace Platform {

struct Vector3 {
    float x = 0.f, y = 0.f, z = 0.f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0.f, 0.f, 0.f}; }
    static constexpr Vector3 One() { return {1.f, 1.f, 1.f}; }
    static constexpr Vector3 Up() { return {0.f, 1.f, 0.f}; }
    static constexpr Vector3 Down() { return {0.f, -1.f, 0.f}; }
    static constexpr Vector3 Right() { return {1.f, 0.f, 0.f}; }
    static constexpr Vector3 Left() { return {-1.f, 0.f, 0.f}; }
    static constexpr Vector3 Forward() { return {0.f, 0.f, 1.f}; }
    static constexpr Vector3 Back() { return {0.f, 0.f, -1.f}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    constexpr bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vector3& o) const { return !(*this == o); }
    // Index 0 is x and 1 is y; every other value, not just 2, reaches z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit vector in the same direction; the zero vector for (near) zero lengths.
    Vector3 Normalized() const {
        const float m = Magnitude();
        return m > 1e-5f ? *this / m : Zero();
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Argument order sets the sign: Cross(Right(), Up()) gives (0, 0, 1), which is Forward(),
        // and swapping the two gives Back().
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
        return a + (b - a) * t;
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        const Vector3 d = target - current;
        const float m = d.Magnitude();
        // Returning target itself makes the last step land exactly, without overshoot. The zero
        // test matters when maxDelta is negative, since the division below would otherwise be 0 /
        // 0. From (0, 0, 0) towards (10, 0, 0) with maxDelta 3 the result is (3, 0, 0).
        if (m <= maxDelta || m == 0.f) return target;
        return current + d / m * maxDelta;
    }
    // Angle between two vectors in degrees (0 for a zero vector).
    static float Angle(const Vector3& a, const Vector3& b) {
        const float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (denom < 1e-15f) return 0.f;
        float c = Dot(a, b) / denom;
        // Rounding can push the cosine of parallel vectors slightly past 1 or -1, where acos
        // returns NaN.
        c = c < -1.f ? -1.f : (c > 1.f ? 1.f : c);
        return std::acos(c) * 57.29578f;
    }
    static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        const float s = onNormal.SqrMagnitude();
        // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto
        // (2, 0, 0) has the factor 6 / 4 = 1.5, giving (3, 0, 0).
        return s < 1e-15f ? Zero() : onNormal * (Dot(v, onNormal) / s);
    }
    // A zero planeNormal projects to zero, so v comes back unchanged.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        // Mirrors correctly only for a unit normal, as nothing here divides by its length: (1, -1,
        // 0) on (0, 1, 0) has dot -1 and becomes (1, 1, 0).
        return direction - normal * (2.f * Dot(direction, normal));
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        const float s = v.SqrMagnitude();
        // Squared lengths are compared, so vectors within the limit skip the square root and
        // return unchanged.
        return s > maxLength * maxLength ? v.Normalized() * maxLength : v;
    }
};

constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

} // namespace Platform
