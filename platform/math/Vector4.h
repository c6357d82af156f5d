/*
 * Four-float value with componentwise arithmetic that can be built from a Vector3 plus a w and cut
 * back to one by Xyz.
 */
#pragma once
// Vector4: a 4D vector of floats (homogeneous points, shader parameters).
#include "platform/math/Vector3.h"

namespace Platform {

struct Vector4 {
    float x = 0.f, y = 0.f, z = 0.f, w = 0.f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    // Drops w without dividing by it, so a homogeneous point whose w is not 1 needs that division
    // done separately.
    constexpr Vector3 Xyz() const { return {x, y, z}; }
    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    // Indexes other than 0, 1 and 2 all reach w.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    static constexpr float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

} // namespace Platform
