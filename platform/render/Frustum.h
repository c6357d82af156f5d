#pragma once
// Frustum: the six planes of a camera's view volume, from its view-projection matrix
// (OpenGL clip space); tests boxes for culling.
#include <cmath>

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector4.h"

namespace Platform {

struct Frustum {
    Vector4 Planes[6]; // (a, b, c, d): a x + b y + c z + d >= 0 inside

    static Frustum FromMatrix(const Matrix4x4& viewProjection) {
        const Matrix4x4& m = viewProjection;
        auto row = [&m](int r) { return Vector4(m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)); };
        const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        Frustum f;
        f.Planes[0] = r3 + r0;
        f.Planes[1] = r3 - r0;
        f.Planes[2] = r3 + r1;
        f.Planes[3] = r3 - r1;
        f.Planes[4] = r3 + r2;
        f.Planes[5] = r3 - r2;
        return f;
    }

    // False only when the box is wholly outside one plane.
    bool Intersects(const Bounds& b) const {
        for (const Vector4& p : Planes) {
            const float d = p.x * b.Center.x + p.y * b.Center.y + p.z * b.Center.z + p.w;
            const float r = std::fabs(p.x) * b.Extents.x + std::fabs(p.y) * b.Extents.y + std::fabs(p.z) * b.Extents.z;
            if (d + r < 0.f) return false;
        }
        return true;
    }
};

} // namespace Platform
