/*
 * Keeps the capsule's measures unscaled and applies the object's scale only when BuildShape makes
 * the Bullet shape. The setters reject bad values with an error line and call ShapeChanged on a
 * real change.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/log/Log.h"

namespace Platform {

void CapsuleCollider::SetCenter(const Vector3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::Error("CapsuleCollider: centre is not a number; kept");
        return;
    }
    if (center == _center) return;
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (!(radius > 0.f) || !std::isfinite(radius)) {
        Log::Error("CapsuleCollider: radius must be above 0: " + std::to_string(radius));
        return;
    }
    if (radius == _radius) return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0.f) || !std::isfinite(height)) {
        Log::Error("CapsuleCollider: height must be 0 or more: " + std::to_string(height));
        return;
    }
    if (height == _height) return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider: direction must be 0, 1 or 2: " + std::to_string(axis));
        return;
    }
    if (axis == _direction) return;
    _direction = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& lossyScale, bool) {
    // The base version is named on purpose: this class's override returns one, as the scale
    // already goes into the measures here.
    const Vector3 s = Collider::ShapeScaling(lossyScale);
    const float along = s[_direction];
    const float across = std::max(s[(_direction + 1) % 3], s[(_direction + 2) % 3]);
    const float radius = _radius * across;
    // Bullet wants the length between the ball centres. Radius 0.5, height 2 along Y and scale (1,
    // 3, 2) give radius 1 and 6 - 2 = 4. A height below twice the radius gives 0, which leaves a
    // ball.
    const float cylinder = std::max(0.f, _height * along - 2.f * radius);
    switch (_direction) {
    case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

} // namespace Platform
