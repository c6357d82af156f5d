/*
 * Ties a collider's life to the physics world: enabling adds it, disabling removes it, destruction
 * makes the world forget it. Changes to the trigger flag, material or shape end in
 * InvalidateCollider, as does a new transform parent.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {

Collider::Collider() = default;

// The world registration and the built shape are not taken over from the source.
Collider::Collider(const Collider& other) : Component(other), _isTrigger(other._isTrigger), _material(other._material) {}

Collider::~Collider() {
    if (_id != 0 || _registryIndex >= 0) PhysicsWorld::Get().ForgetCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }
void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(*this); }
void Collider::OnDestroy() { PhysicsWorld::Get().ForgetCollider(*this); }
void Collider::OnTransformParentChanged() { PhysicsWorld::Get().InvalidateCollider(*this); }

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    if (_material == material) return;
    _material = material;
    // Must come before the limits below, since clamp lets NaN through.
    if (!std::isfinite(_material.Bounciness)) _material.Bounciness = 0.f;
    if (!std::isfinite(_material.Friction)) _material.Friction = 0.6f;
    _material.Bounciness = std::clamp(_material.Bounciness, 0.f, 1.f);
    _material.Friction = std::max(_material.Friction, 0.f);
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Without a place in the registry there is nothing to invalidate, so setters also work on an
    // unregistered collider.
    if (_registryIndex >= 0) PhysicsWorld::Get().InvalidateCollider(*this);
}

// Drops the sign and keeps every axis above zero: (-2, 0, NaN) becomes (2, 0.0001, 1).
Vector3 Collider::ShapeScaling(const Vector3& s) const {
    auto size = [](float v) { return std::isfinite(v) ? std::max(std::fabs(v), 1e-4f) : 1.f; };
    return {size(s.x), size(s.y), size(s.z)};
}

Bounds Collider::WorldBounds() const {
    // With no attached shape the result is a box of no size at the object's position.
    if (!_attached || !_shape) return Bounds(GetTransform().Position(), Vector3::Zero());
    btTransform pose;
    if (_own) {
        pose = _own->Object->getWorldTransform();
    } else if (_body) {
        // The local pose applies first, then the body's: an unrotated body at x 10 with the
        // collider at local x 1 gives 11.
        pose = ToBullet(_body->Position(), _body->Rotation()) * ToBullet(_localPosition, _localRotation);
    } else {
        return Bounds(GetTransform().Position(), Vector3::Zero());
    }
    btVector3 min, max;
    _shape->getAabb(pose, min, max);
    return Bounds::FromMinMax(FromBullet(min), FromBullet(max));
}

} // namespace Platform
