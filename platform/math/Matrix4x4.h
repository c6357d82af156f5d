#pragma once
// Matrix4x4: a 4x4 float matrix stored column by column (as OpenGL reads it);
// m[column * 4 + row]. Transforms compose as parent * child.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace Platform {

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& s);
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    // Left-handed perspective looking along +Z, to OpenGL clip space (z in -1..1).
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(const Vector4& v) const;
    Vector3 MultiplyPoint(const Vector3& p) const;      // with perspective divide
    Vector3 MultiplyPoint3x4(const Vector3& p) const;   // affine only
    Vector3 MultiplyVector(const Vector3& v) const;     // no translation
    Matrix4x4 Inverse() const;                           // identity when singular
    Matrix4x4 Transposed() const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};

} // namespace Platform
