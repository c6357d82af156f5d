/*
 * Checks and stores a ball's centre and radius, and reports real changes through ShapeChanged. The
 * Bullet sphere is built from the unscaled radius; scale enters separately through ShapeScaling.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/log/Log.h"

namespace Platform {

void SphereCollider::SetCenter(const Vector3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::Error("SphereCollider: centre is not a number; kept");
        return;
    }
    if (center == _center) return;
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (!(radius > 0.f) || !std::isfinite(radius)) {
        Log::Error("SphereCollider: radius must be above 0: " + std::to_string(radius));
        return;
    }
    // Setting the same radius again returns early and causes no shape change.
    if (radius == _radius) return;
    _radius = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3&, bool) {
    return std::make_unique<btSphereShape>(_radius);
}

// One factor on all axes keeps the ball round: scale (1, 2, 3) turns radius 0.5 into 1.5.
Vector3 SphereCollider::ShapeScaling(const Vector3& lossyScale) const {
    const Vector3 s = Collider::ShapeScaling(lossyScale);
    const float m = std::max(s.x, std::max(s.y, s.z));
    return {m, m, m};
}

} // namespace Platform
