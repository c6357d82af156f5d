/*
 * Finds where a moving particle first touches nearby colliders. Gather asks the physics scene for
 * colliders around a point and Add turns them into a list of shapes; Cast then sweeps a particle
 * from a to b against that list and keeps the earliest hit. Boxes and meshes are tested in their
 * local space, spheres and capsules in world space. Gather has to run before Cast, and again once
 * colliders move, because transforms are captured at that moment. The shape index in a hit refers
 * to the current list, so it must be resolved through ColliderAt or ColliderIdAt before the next
 * Gather.
 */
#include "platform/particles/ParticleCollisionShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

constexpr float Epsilon = 1e-6f;
constexpr int MaximumShapes = 256;

float MaxAbs(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Row i of the upper 3x3 of a column-major matrix: the inverse transpose of the local-to-world
// matrix turns local normals into world normals, and that is the world-to-local matrix's rows.
Vector3 Row(const Matrix4x4& m, int i) { return {m.m[i], m.m[4 + i], m.m[8 + i]}; }

// Normalises v, or gives the fallback when its length is tiny, infinite or NaN, so hit normals do
// not pick up a division by zero.
Vector3 UnitOr(const Vector3& v, const Vector3& fallback) {
    const float length = v.Magnitude();
    return length > Epsilon && std::isfinite(length) ? v / length : fallback;
}

// Does the segment's box, widened by radius, meet the bounds?
bool SegmentNear(const Bounds& bounds, const Vector3& a, const Vector3& b, float radius) {
    const Vector3 lo = Vector3::Min(a, b) - Vector3::One() * radius;
    const Vector3 hi = Vector3::Max(a, b) + Vector3::One() * radius;
    const Vector3 bl = bounds.Min(), bh = bounds.Max();
    // Boxes that merely touch count as near, leaving the decision to the exact test.
    return lo.x <= bh.x && hi.x >= bl.x && lo.y <= bh.y && hi.y >= bl.y && lo.z <= bh.z && hi.z >= bl.z;
}

} // namespace

void ParticleCollisionShapes::Gather(const Vector3& centre, float radius, uint32_t layerMask, int maxShapes) {
    // Cleared ahead of the early return, so a rejected request leaves no shapes from the previous
    // one.
    _shapes.clear();
    const int capacity = std::clamp(maxShapes, 0, MaximumShapes);
    // Written as !(radius > 0) so that NaN is refused too.
    if (capacity == 0 || !(radius > 0.f) || !std::isfinite(radius)) return;
    // The buffer grows but is not shrunk here, so it may be longer than this request allows; the
    // query below is therefore given capacity, not the buffer's size.
    if (static_cast<int>(_found.size()) < capacity) _found.resize(static_cast<size_t>(capacity));
    const int found = Physics::OverlapSphereNonAlloc(centre, radius, _found.data(), capacity, layerMask,
                                                     QueryTriggers::Ignore);
    for (int i = 0; i < found; ++i)
        if (Collider* c = _found[static_cast<size_t>(i)]) Add(*c);
}

// Sizes both lists ahead of time, so a later Gather with the same or a smaller maxShapes need not
// grow them.
void ParticleCollisionShapes::Reserve(int maxShapes) {
    const size_t n = static_cast<size_t>(std::clamp(maxShapes, 0, MaximumShapes));
    if (_found.size() < n) _found.resize(n);
    _shapes.reserve(n);
}

void ParticleCollisionShapes::Add(Collider& collider) {
    if (collider.IsTrigger() || collider.IsDestroyed()) return;
    Shape s;
    s.Source = &collider;
    s.Id = collider.Id();
    s.WorldBounds = collider.WorldBounds();
    const Transform& t = collider.GetTransform();
    if (auto* box = dynamic_cast<BoxCollider*>(&collider)) {
        s.ShapeKind = Kind::Box;
        s.ToWorld = t.LocalToWorld();
        s.ToLocal = s.ToWorld.Inverse();
        s.Center = box->Center();
        s.Half = box->Size() * 0.5f;
        for (int i = 0; i < 3; ++i) {
            // The length of this row is the number of local units per world unit across the box's
            // faces on axis i. With a scale of 2 it is 0.5, so a particle radius of 0.1 becomes
            // 0.05 locally. A scale that cannot be inverted gives 0 and no growth.
            const float scale = Row(s.ToLocal, i).Magnitude();
            s.LocalPerWorld[i] = std::isfinite(scale) ? scale : 0.f;
        }
    } else if (auto* ball = dynamic_cast<SphereCollider*>(&collider)) {
        s.ShapeKind = Kind::Sphere;
        s.Center = t.TransformPoint(ball->Center());
        // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 with
        // scale (1, -3, 2) becomes 1.5.
        s.Radius = ball->Radius() * MaxAbs(t.LossyScale());
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&collider)) {
        s.ShapeKind = Kind::Capsule;
        const Vector3 scale = t.LossyScale();
        const int axis = std::clamp(capsule->Direction(), 0, 2);
        const float axisScale = std::fabs(axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z);
        const float sideScale = axis == 0   ? std::max(std::fabs(scale.y), std::fabs(scale.z))
                                : axis == 1 ? std::max(std::fabs(scale.x), std::fabs(scale.z))
                                            : std::max(std::fabs(scale.x), std::fabs(scale.y));
        s.Radius = capsule->Radius() * sideScale;
        // Half the length of the inner segment, since the height includes both round caps: height
        // 2 and radius 0.5 at unit scale give 0.5. A capsule shorter than its own diameter clamps
        // to 0 and acts as a sphere.
        const float half = std::max(0.f, capsule->Height() * axisScale * 0.5f - s.Radius);
        Vector3 direction = axis == 0 ? Vector3::Right() : axis == 1 ? Vector3::Up() : Vector3::Forward();
        direction = t.TransformDirection(direction);
        const Vector3 centre = t.TransformPoint(capsule->Center());
        s.AxisA = centre - direction * half;
        s.AxisB = centre + direction * half;
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(&collider)) {
        s.ShapeKind = Kind::Mesh;
        s.ToWorld = t.LocalToWorld();
        s.ToLocal = s.ToWorld.Inverse();
        // The triangles are not copied; CastMesh reads them from the collider at cast time.
        s.Mesh = mesh;
    } else {
        // A shape we do not know: its world box.
        s.ShapeKind = Kind::Box;
        s.Center = s.WorldBounds.Center;
        s.Half = s.WorldBounds.Extents;
        // The box is already in world units, so the particle radius applies unscaled.
        s.LocalPerWorld = Vector3::One();
    }
    _shapes.push_back(s);
}

Collider* ParticleCollisionShapes::ColliderAt(int shape) const {
    return shape >= 0 && shape < Count() ? _shapes[static_cast<size_t>(shape)].Source : nullptr;
}

uint64_t ParticleCollisionShapes::ColliderIdAt(int shape) const {
    return shape >= 0 && shape < Count() ? _shapes[static_cast<size_t>(shape)].Id : 0;
}

// Returns the earliest hit among the shapes, with Fraction from 0 at a to 1 at b. The output is
// untouched on a miss.
bool ParticleCollisionShapes::Cast(const Vector3& a, const Vector3& b, float radius, Hit& hit) const {
    const float r = std::isfinite(radius) ? std::max(0.f, radius) : 0.f;
    bool any = false;
    Hit best;
    // Above any real fraction, so the first hit found is accepted.
    best.Fraction = 2.f;
    for (size_t i = 0; i < _shapes.size(); ++i) {
        const Shape& s = _shapes[i];
        if (!SegmentNear(s.WorldBounds, a, b, r)) continue;
        Hit h;
        bool found = false;
        switch (s.ShapeKind) {
        case Kind::Box: found = CastBox(s, a, b, r, h); break;
        case Kind::Sphere: found = CastSphere(s.Center, s.Radius + r, a, b, h); break;
        case Kind::Capsule: found = CastCapsule(s, a, b, r, h); break;
        // Meshes take no radius: the particle is tested as a point, and its radius matters just
        // for the bounds check above.
        case Kind::Mesh: found = CastMesh(s, a, b, h); break;
        }
        // On equal fractions the earlier shape in the list stays.
        if (found && h.Fraction < best.Fraction) {
            best = h;
            best.Shape = static_cast<int>(i);
            any = true;
        }
    }
    if (any) hit = best;
    return any;
}

// Clips the move against the three pairs of box faces, with the box grown by the particle's radius
// so the particle itself can be treated as a point. The hit point is thus the particle's centre at
// contact. Fractions found in local space hold in world space too, as the transform is affine.
bool ParticleCollisionShapes::CastBox(const Shape& s, const Vector3& a, const Vector3& b, float radius, Hit& hit) const {
    // A box from a collider we do not know stands in world space (ToLocal is the identity).
    const Vector3 la = s.ToLocal.MultiplyPoint3x4(a);
    const Vector3 lb = s.ToLocal.MultiplyPoint3x4(b);
    // The radius in local units along each axis (the object may be scaled).
    const Vector3 grow = s.LocalPerWorld * radius;
    const Vector3 lo = s.Center - s.Half - grow;
    const Vector3 hi = s.Center + s.Half + grow;
    const Vector3 d = lb - la;
    float enter = 0.f, leave = 1.f;
    int axis = -1;
    float sign = 0.f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing would blow up, and the move either stays
        // outside them for good or is not limited by them.
        if (std::fabs(d[i]) < 1e-12f) {
            if (la[i] < lo[i] || la[i] > hi[i]) return false;
            continue;
        }
        // For la = -3, d = 4 and faces at -1 and 1, t0 is 0.5 and t1 is 1: the move enters through
        // the low face halfway along.
        float t0 = (lo[i] - la[i]) / d[i];
        float t1 = (hi[i] - la[i]) / d[i];
        float faceSign = -1.f; // entering through the low face
        if (t0 > t1) {
            std::swap(t0, t1);
            faceSign = 1.f;
        }
        // The latest entry decides the face that is hit. As enter starts at 0, a start inside the
        // box leaves axis at -1.
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = faceSign;
        }
        leave = std::min(leave, t1);
        // Also rejects a box behind the start, where leave turns negative, and one beyond the end,
        // where enter exceeds 1.
        if (enter > leave) return false;
    }
    // Starting inside (axis < 0): the particle is pushed out through the nearest face and
    // hits at once.
    if (axis < 0) {
        float nearest = 1e30f;
        for (int i = 0; i < 3; ++i) {
            const float below = la[i] - lo[i], above = hi[i] - la[i];
            if (below < nearest) { nearest = below; axis = i; sign = -1.f; }
            if (above < nearest) { nearest = above; axis = i; sign = 1.f; }
        }
        Vector3 out = la;
        // Moves one coordinate to the chosen face and keeps the other two.
        out[axis] = sign < 0.f ? lo[axis] : hi[axis];
        hit.Fraction = 0.f;
        hit.Point = s.ToWorld.MultiplyPoint3x4(out);
    } else {
        hit.Fraction = enter;
        hit.Point = s.ToWorld.MultiplyPoint3x4(la + d * enter);
    }
    Vector3 localNormal;
    localNormal[axis] = sign;
    // Rows of the inverse keep the normal perpendicular to the face under uneven scale; they are
    // not unit length, hence the normalising.
    hit.Normal = UnitOr(Row(s.ToLocal, 0) * localNormal.x + Row(s.ToLocal, 1) * localNormal.y +
                            Row(s.ToLocal, 2) * localNormal.z,
                        Vector3::Up());
    return true;
}

// Solves |m + d * t| = sphereRadius for the smaller root. The caller has already added the
// particle's radius. For centre 0, radius 1 and a move along x from -3 to 1: c = 8, dd = 16, bq =
// -12, disc = 16, so t = (12 - 4) / 16 = 0.5 and the hit is at x = -1.
bool ParticleCollisionShapes::CastSphere(const Vector3& centre, float sphereRadius, const Vector3& a, const Vector3& b,
                                         Hit& hit) const {
    const Vector3 d = b - a;
    const Vector3 m = a - centre;
    const float c = Vector3::Dot(m, m) - sphereRadius * sphereRadius;
    if (c <= 0.f) { // inside: out along the line from the centre
        hit.Fraction = 0.f;
        hit.Normal = UnitOr(m, Vector3::Up());
        hit.Point = centre + hit.Normal * sphereRadius;
        return true;
    }
    const float dd = Vector3::Dot(d, d);
    // A particle that is outside and practically at rest cannot hit, and dd is a divisor below.
    if (dd < 1e-12f) return false;
    const float bq = Vector3::Dot(m, d);
    if (bq >= 0.f) return false; // moving away
    const float disc = bq * bq - dd * c;
    if (disc < 0.f) return false;
    const float t = (-bq - std::sqrt(disc)) / dd;
    if (t < 0.f || t > 1.f) return false;
    hit.Fraction = t;
    hit.Point = a + d * t;
    hit.Normal = UnitOr(hit.Point - centre, Vector3::Up());
    return true;
}

bool ParticleCollisionShapes::CastCapsule(const Shape& s, const Vector3& a, const Vector3& b, float radius,
                                          Hit& hit) const {
    // The move is short next to the capsule: step along it and find the first point inside,
    // then refine by halving. Good to a small fraction of the move.
    const float total = s.Radius + radius;
    const Vector3 axis = s.AxisB - s.AxisA;
    const float axisLength2 = Vector3::Dot(axis, axis);
    // Nearest point on the capsule's inner segment. A segment of no length is treated as the
    // single point AxisA, which avoids dividing by zero.
    auto closest = [&](const Vector3& p) {
        if (axisLength2 < 1e-12f) return s.AxisA;
        const float t = std::clamp(Vector3::Dot(p - s.AxisA, axis) / axisLength2, 0.f, 1.f);
        return s.AxisA + axis * t;
    };
    auto inside = [&](const Vector3& p) { return (p - closest(p)).SqrMagnitude() <= total * total; };
    const Vector3 d = b - a;
    float hitT = -1.f;
    if (inside(a)) {
        hitT = 0.f;
    } else {
        constexpr int Steps = 8;
        float previous = 0.f;
        for (int i = 1; i <= Steps; ++i) {
            const float t = static_cast<float>(i) / Steps;
            if (inside(a + d * t)) {
                // lo stays outside and hi stays inside through the halvings. Twelve of them narrow
                // an eighth of the move to 1/32768 of it, and taking hi guarantees a point that
                // passed the inside test.
                float lo = previous, hi = t;
                for (int k = 0; k < 12; ++k) {
                    const float mid = (lo + hi) * 0.5f;
                    if (inside(a + d * mid)) hi = mid; else lo = mid;
                }
                hitT = hi;
                break;
            }
            previous = t;
        }
    }
    if (hitT < 0.f) return false;
    const Vector3 p = a + d * hitT;
    const Vector3 c = closest(p);
    hit.Fraction = hitT;
    // A particle exactly on the axis has no outward direction, so it is sent back against its
    // motion, or up if it is not moving.
    hit.Normal = UnitOr(p - c, UnitOr(d * -1.f, Vector3::Up()));
    // Placed on the surface grown by the particle's radius, which also lifts out a particle that
    // started inside.
    hit.Point = c + hit.Normal * total;
    return true;
}

// Intersects the move with each triangle in the mesh's local space. As d is not normalised, t is
// directly the fraction of the move.
bool ParticleCollisionShapes::CastMesh(const Shape& s, const Vector3& a, const Vector3& b, Hit& hit) const {
    if (s.Mesh == nullptr) return false;
    const std::vector<Vector3>& v = s.Mesh->Vertices();
    const std::vector<int>& idx = s.Mesh->Indices();
    const Vector3 la = s.ToLocal.MultiplyPoint3x4(a);
    const Vector3 d = s.ToLocal.MultiplyPoint3x4(b) - la;
    float best = 2.f;
    Vector3 bestNormal;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const int i0 = idx[i], i1 = idx[i + 1], i2 = idx[i + 2];
        // Triangles with indices outside the vertex list are skipped rather than read.
        if (i0 < 0 || i1 < 0 || i2 < 0) continue;
        if (static_cast<size_t>(std::max({i0, i1, i2})) >= v.size()) continue;
        const Vector3& p0 = v[static_cast<size_t>(i0)];
        const Vector3 e1 = v[static_cast<size_t>(i1)] - p0;
        const Vector3 e2 = v[static_cast<size_t>(i2)] - p0;
        const Vector3 pv = Vector3::Cross(d, e2);
        const float det = Vector3::Dot(e1, pv);
        // Near zero when the move runs parallel to the triangle or the triangle has no area. The
        // sign is not examined, so both sides can be hit.
        if (std::fabs(det) < 1e-12f) continue;
        const float inv = 1.f / det;
        const Vector3 tv = la - p0;
        const float u = Vector3::Dot(tv, pv) * inv;
        // u and w are the weights of the edges e1 and e2; the point lies in the triangle when
        // neither is negative and their sum is at most 1.
        if (u < 0.f || u > 1.f) continue;
        const Vector3 qv = Vector3::Cross(tv, e1);
        const float w = Vector3::Dot(d, qv) * inv;
        if (w < 0.f || u + w > 1.f) continue;
        const float t = Vector3::Dot(e2, qv) * inv;
        if (t < 0.f || t > 1.f || t >= best) continue;
        best = t;
        // Left unnormalised, since just the nearest triangle's normal is needed and it is scaled
        // to unit length after the loop.
        bestNormal = Vector3::Cross(e1, e2);
    }
    // Still at its starting value of 2, so no triangle was hit.
    if (best > 1.f) return false;
    Vector3 normal = UnitOr(Row(s.ToLocal, 0) * bestNormal.x + Row(s.ToLocal, 1) * bestNormal.y +
                                Row(s.ToLocal, 2) * bestNormal.z,
                            Vector3::Up());
    if (Vector3::Dot(normal, b - a) > 0.f) normal = normal * -1.f; // face the particle
    hit.Fraction = best;
    hit.Point = a + (b - a) * best;
    hit.Normal = normal;
    return true;
}

} // namespace Platform
