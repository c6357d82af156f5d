/*
 * Builds 4x4 transforms and applies them to column vectors, so in a product the right-hand matrix
 * acts first. A new matrix starts as the identity, and the builders write just the entries that
 * differ, except Perspective, which clears it first. Translation sits in column 3, which is m[12]
 * to m[14]. Points go through the whole matrix or its top three rows, directions through the upper
 * 3x3 alone. Inverse undoes a transform and falls back to the identity when the determinant is
 * almost zero.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace Platform {

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    Matrix4x4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& qIn) {
    // The terms below hold for a unit quaternion only, so it is normalized first; one of almost
    // zero length becomes Identity and gives the identity matrix. For 90 degrees about Y, y = w =
    // 0.7071, so yy and wy are 0.5: entry (0, 0) is 0, (0, 2) is 1, and +Z turns to +X.
    const Quaternion q = qIn.Normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.At(0, 0) = 1.f - 2.f * (yy + zz);
    r.At(0, 1) = 2.f * (xy - wz);
    r.At(0, 2) = 2.f * (xz + wy);
    r.At(1, 0) = 2.f * (xy + wz);
    r.At(1, 1) = 1.f - 2.f * (xx + zz);
    r.At(1, 2) = 2.f * (yz - wx);
    r.At(2, 0) = 2.f * (xz - wy);
    r.At(2, 1) = 2.f * (yz + wx);
    r.At(2, 2) = 1.f - 2.f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Gives Translate(t) * Rotate(q) * Scale(s) without two full products. Scaling the columns of the
// rotation, not its rows, makes the scale act first, along the object's own axes.
Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.At(row, 0) *= s.x;
        r.At(row, 1) *= s.y;
        r.At(row, 2) *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float n, float f) {
    // Cotangent of half the vertical angle: 90 degrees gives 1, 60 degrees about 1.732. The long
    // factor turns degrees into radians.
    const float t = 1.f / std::tan(fovYDegrees * 0.017453292519943295f * 0.5f);
    Matrix4x4 r;
    // The identity's 1 at (3, 3) has to go, or w would come out as z + 1.
    for (float& v : r.m) v = 0.f;
    r.At(0, 0) = t / aspect;
    r.At(1, 1) = t;
    // With n = 1 and f = 3 this entry is 2 and the next -3: z = 1 gives -1 with w = 1, and z = 3
    // gives 3 with w = 3, so depth runs from -1 to 1 after the divide. Equal n and f divide by
    // zero.
    r.At(2, 2) = (f + n) / (f - n);
    r.At(2, 3) = -2.f * f * n / (f - n);
    // Copies view z into w, so the later divide shrinks things with distance.
    r.At(3, 2) = 1.f;
    return r;
}

// Maps each range linearly to -1..1 and leaves w at 1. With l = 0 and rt = 800, x = 800 gives 2 -
// 1 = 1 and x = 0 gives -1. The two ends of a range must differ.
Matrix4x4 Matrix4x4::Orthographic(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r;
    r.At(0, 0) = 2.f / (rt - l);
    r.At(1, 1) = 2.f / (t - b);
    r.At(2, 2) = 2.f / (f - n);
    r.At(0, 3) = -(rt + l) / (rt - l);
    r.At(1, 3) = -(t + b) / (t - b);
    r.At(2, 3) = -(f + n) / (f - n);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // Results go to a separate matrix, so both operands stay intact while they are read.
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.f;
            for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
            r.At(row, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    Vector4 r;
    for (int row = 0; row < 4; ++row)
        r[row] = At(row, 0) * v.x + At(row, 1) * v.y + At(row, 2) * v.z + At(row, 3) * v.w;
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 r = *this * Vector4(p, 1.f);
    // A w of 0 has no finite point; dividing by 1 returns the undivided coordinates instead of
    // infinities.
    const float w = r.w != 0.f ? r.w : 1.f;
    return {r.x / w, r.y / w, r.z / w};
}

// Skips the bottom row, so it agrees with MultiplyPoint only while that row is 0, 0, 0, 1. A
// Perspective matrix breaks that.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Scale still applies, so a unit direction can come back with another length.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Transposed() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.At(row, c) = At(c, row);
    return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactor expansion (column-major input, same layout out).
    const float* a = m;
    // Holds the transposed cofactors; dividing them by the determinant gives the inverse.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of inv times column 0 of the input gives the determinant from products already at
    // hand. Scale(2, 2, 2) has inv[0] = 4 and det = 8, so entry 0 ends as 0.5.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, so a very small uniform scale such as 1e-11 (determinant 1e-33) also
    // counts as singular.
    if (std::fabs(det) < 1e-30f) return Identity();
    det = 1.f / det;
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
    return r;
}

} // namespace Platform
