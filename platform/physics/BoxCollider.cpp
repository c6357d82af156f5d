/*
 * Checks and stores the box's centre and size, and builds the Bullet box from them. A setter
 * reports a change through ShapeChanged only when the value really differs.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/log/Log.h"

namespace Platform {

void BoxCollider::SetCenter(const Vector3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::Error("BoxCollider: centre is not a number; kept");
        return;
    }
    if (center == _center) return;
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    // NaN fails the comparison with 0; infinity needs the second test.
    auto good = [](float v) { return v > 0.f && std::isfinite(v); };
    if (!good(size.x) || !good(size.y) || !good(size.z)) {
        Log::Error("BoxCollider: every side must be above 0; size kept");
        return;
    }
    if (size == _size) return;
    _size = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3&, bool) {
    // Bullet takes half lengths: size (2, 4, 6) gives (1, 2, 3).
    return std::make_unique<btBoxShape>(btVector3(_size.x * 0.5f, _size.y * 0.5f, _size.z * 0.5f));
}

} // namespace Platform
