/*
 * Builds, grows and queries a box held as centre and half size. The queries first derive the two
 * corners through Min and Max, and the growing calls rebuild centre and extents from new corners.
 * Containment, overlap and clamping all expect extents that are not negative.
 */
#pragma once
// Bounds: an axis-aligned box given by its centre and extents (half sizes).
#include <algorithm>
#include <cmath>

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace Platform {

struct Bounds {
    Vector3 Center;
    Vector3 Extents;

    Bounds() = default;
    // Takes the full size and stores half: a size of 2 gives extents of 1.
    Bounds(const Vector3& center, const Vector3& size) : Center(center), Extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max) { return Bounds((min + max) * 0.5f, max - min); }

    Vector3 Size() const { return Extents * 2.f; }
    Vector3 Min() const { return Center - Extents; }
    Vector3 Max() const { return Center + Extents; }
    void SetMinMax(const Vector3& min, const Vector3& max) {
        Center = (min + max) * 0.5f;
        Extents = (max - min) * 0.5f;
    }
    // The old corners stay included, so start from a box placed on a real point.
    void Encapsulate(const Vector3& p) { SetMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p)); }
    // Adding two opposite corners is enough to cover the whole of b.
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.Min());
        Encapsulate(b.Max());
    }
    // amount is added to the full size, so each face moves by half of it.
    void Expand(float amount) { Extents += Vector3::One() * (amount * 0.5f); }
    bool Contains(const Vector3& p) const {
        const Vector3 a = Min(), b = Max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    // Comparisons include equality, so boxes that only touch count as intersecting.
    bool Intersects(const Bounds& o) const {
        const Vector3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    Vector3 ClosestPoint(const Vector3& p) const {
        const Vector3 a = Min(), b = Max();
        // A point inside comes back unchanged. std::clamp requires each lower bound not to exceed
        // the upper.
        return {std::clamp(p.x, a.x, b.x), std::clamp(p.y, a.y, b.y), std::clamp(p.z, a.z, b.z)};
    }
    // Slab test; distance is 0 when the origin is inside.
    bool IntersectRay(const Ray& ray, float& distance) const {
        // Starting at 0 rejects boxes wholly behind the origin.
        float tmin = 0.f, tmax = 1e30f;
        const Vector3 a = Min(), b = Max();
        for (int i = 0; i < 3; ++i) {
            const float o = ray.Origin[i], d = ray.Direction[i];
            // Nearly parallel to this pair of faces: dividing is avoided, and the ray can hit only
            // if its origin already lies between them.
            if (std::fabs(d) < 1e-9f) {
                if (o < a[i] || o > b[i]) return false;
                continue;
            }
            // For faces at -1 and 1, origin -5 and direction 1, the ray enters at 4 and leaves at
            // 6.
            float t1 = (a[i] - o) / d, t2 = (b[i] - o) / d;
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        // Measured in lengths of Direction, and left unset on a miss.
        distance = tmin;
        return true;
    }
    bool operator==(const Bounds& o) const { return Center == o.Center && Extents == o.Extents; }
};

} // namespace Platform
