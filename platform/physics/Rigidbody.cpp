/*
 * Keeps a body's settings and passes them, with velocities, forces and placement, to a Bullet body
 * managed by PhysicsWorld. Setting changes are stored first and forwarded only when the Bullet
 * body exists, while velocity, force and move calls create it on demand. Velocity and force calls
 * then stop if the body is kinematic, and otherwise wake it. Reads fall back to zero velocity or
 * the transform's placement when there is no Bullet body to ask.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

Rigidbody::Rigidbody() = default;

// World state keeps its in-class defaults: no Bullet object and a registry index of -1, so a copy
// that was never registered skips RemoveBody in its destructor.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      _mass(other._mass),
      _drag(other._drag),
      _angularDrag(other._angularDrag),
      _useGravity(other._useGravity),
      _isKinematic(other._isKinematic),
      _constraints(other._constraints),
      _detection(other._detection) {}

Rigidbody::~Rigidbody() {
    if (_registryIndex >= 0) PhysicsWorld::Get().RemoveBody(*this);
}

void Rigidbody::EnsureObject() {
    if (!_object) PhysicsWorld::Get().CreateBodyObject(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(*this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(*this); }

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected too;
    // isfinite then catches infinity.
    if (!(mass > 0.f) || !std::isfinite(mass)) {
        Log::Error("Rigidbody: mass must be above 0: " + std::to_string(mass));
        return;
    }
    _mass = mass;
    if (_object) PhysicsWorld::Get().ApplyBodySettings(*this);
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0.f) || !std::isfinite(drag)) {
        Log::Error("Rigidbody: drag must be 0 or more");
        return;
    }
    _drag = drag;
    if (_object) PhysicsWorld::Get().ApplyBodySettings(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0.f) || !std::isfinite(drag)) {
        Log::Error("Rigidbody: angular drag must be 0 or more");
        return;
    }
    _angularDrag = drag;
    if (_object) PhysicsWorld::Get().ApplyBodySettings(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    if (_useGravity == use) return;
    _useGravity = use;
    if (_object) PhysicsWorld::Get().ApplyBodySettings(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // An unchanged flag must not reach the world's mode switch, because becoming dynamic puts the
    // body at rest.
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    if (_object) PhysicsWorld::Get().SetBodyKinematic(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    if (_object) PhysicsWorld::Get().ApplyBodySettings(*this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    _detection = mode;
    if (_object) PhysicsWorld::Get().ApplyBodySettings(*this);
}

Vector3 Rigidbody::Velocity() const { return _object ? FromBullet(_object->Object->getLinearVelocity()) : Vector3::Zero(); }

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!Finite(velocity)) {
        Log::Error("Rigidbody: velocity is not a number; ignored");
        return;
    }
    EnsureObject();
    if (_isKinematic) return;
    btRigidBody& rb = *_object->Object;
    // The linear factor is multiplied in per axis. With a factor of (1, 0, 1), a velocity of (3,
    // 5, 2) becomes (3, 0, 2).
    rb.setLinearVelocity(ToBullet(velocity) * rb.getLinearFactor());
    // Setting a velocity does not wake a sleeping Bullet body, so without this the new velocity
    // would not move it.
    rb.activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return _object ? FromBullet(_object->Object->getAngularVelocity()) : Vector3::Zero();
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    if (!Finite(velocity)) {
        Log::Error("Rigidbody: angular velocity is not a number; ignored");
        return;
    }
    EnsureObject();
    if (_isKinematic) return;
    btRigidBody& rb = *_object->Object;
    rb.setAngularVelocity(ToBullet(velocity) * rb.getAngularFactor());
    rb.activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Error("Rigidbody: force is not a number; ignored");
        return;
    }
    EnsureObject();
    if (_isKinematic) return;
    btRigidBody& rb = *_object->Object;
    const btVector3 f = ToBullet(force);
    // Bullet divides forces and impulses by mass. Acceleration multiplies by mass first to cancel
    // that: 3 on a body of mass 2 is applied as a force of 6, and 6 / 2 gives 3 again.
    // VelocityChange bypasses mass, so it has to apply the linear factor itself.
    switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(f); break;
    case ForceMode::Acceleration: rb.applyCentralForce(f * _mass); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor()); break;
    }
    rb.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Finite(torque)) {
        Log::Error("Rigidbody: torque is not a number; ignored");
        return;
    }
    EnsureObject();
    if (_isKinematic) return;
    PhysicsWorld::Get().FlushBody(*this); // the inertia comes from the shape
    btRigidBody& rb = *_object->Object;
    const btVector3 t = ToBullet(torque);
    // Force and Impulse go through the body's inertia. The other two modes write the angular
    // velocity directly and so apply the angular factor themselves; with a step of 0.02, an
    // acceleration of 10 adds 0.2 radians per second.
    switch (mode) {
    case ForceMode::Force: rb.applyTorque(t); break;
    // Over one step, as the step would integrate it.
    case ForceMode::Acceleration: rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor() * Time::FixedDelta()); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor()); break;
    }
    rb.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!Finite(force) || !Finite(position)) {
        Log::Error("Rigidbody: force or position is not a number; ignored");
        return;
    }
    AddForce(force, mode);
    // An off-centre push also turns the body by arm x force: an arm of (1, 0, 0) and a force of
    // (0, 2, 0) give a torque of (0, 0, 2). A push in line with the centre gives zero and skips
    // AddTorque.
    const Vector3 arm = position - WorldCenterOfMass();
    const Vector3 torque = Vector3::Cross(arm, force);
    if (torque.SqrMagnitude() > 0.f) AddTorque(torque, mode == ForceMode::Acceleration ? ForceMode::Force : mode);
}

void Rigidbody::AddExplosionForce(float power, const Vector3& centre, float radius, float upwardsModifier, ForceMode mode) {
    if (!std::isfinite(power) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) || !Finite(centre)) {
        Log::Error("Rigidbody: explosion values are not numbers; ignored");
        return;
    }
    EnsureObject();
    if (_isKinematic) return;
    // The bounding box read next depends on the shape, so the body is flushed first.
    PhysicsWorld::Get().FlushBody(*this);
    btVector3 min, max;
    _object->Object->getAabb(min, max);
    const btVector3 c = ToBullet(centre);
    // Clamping each axis gives the box point closest to the centre. A centre inside the box is its
    // own nearest point, so the distance is 0 and the full power applies.
    const btVector3 nearest(std::clamp(c.x(), min.x(), max.x()), std::clamp(c.y(), min.y(), max.y()),
                            std::clamp(c.z(), min.z(), max.z()));
    const float distance = (nearest - c).length();
    float factor = 1.f;
    // With a radius of 10 and a nearest point 2 away, the factor is 1 - 2 / 10 = 0.8, so a power
    // of 100 pushes with 80. A negative radius acts like 0.
    if (radius > 0.f) {
        if (distance > radius) return;
        factor = 1.f - distance / radius;
    }
    const Vector3 from = centre - Vector3::Up() * upwardsModifier;
    Vector3 direction = (WorldCenterOfMass() - from).Normalized();
    // A body centred exactly on the lowered origin has no direction to be pushed in, so it goes
    // straight up.
    if (direction == Vector3::Zero()) direction = Vector3::Up();
    AddForce(direction * (power * factor), mode);
}

Vector3 Rigidbody::Position() const {
    if (_object && _inWorld) return FromBullet(_object->Object->getWorldTransform().getOrigin());
    return GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
    if (_object && _inWorld) return FromBullet(_object->Object->getWorldTransform().getRotation());
    return GetTransform().Rotation();
}

void Rigidbody::MoveTo(const Vector3& position, const Quaternion& rotation, bool sweep) {
    if (!Finite(position)) {
        Log::Error("Rigidbody: position is not a number; ignored");
        return;
    }
    EnsureObject();
    // Bullet gets a normalized rotation, while the transform below is given the caller's value
    // unchanged.
    PhysicsWorld::Get().TeleportBody(*this, ToBullet(position, rotation.Normalized()), sweep);
    Transform& t = GetTransform();
    // Without a parent, local and world placement are the same, so the local setter is enough.
    if (t.Parent())
        t.SetPositionAndRotation(position, rotation);
    else
        t.SetLocalPositionAndRotation(position, rotation);
    // Read after the transform write, so the stored version includes this move and not just the
    // state before it.
    _syncedVersion = t.Version();
}

// Each of these four changes one half of the placement and passes the current other half back in.
void Rigidbody::SetPosition(const Vector3& position) { MoveTo(position, Rotation(), false); }
void Rigidbody::SetRotation(const Quaternion& rotation) { MoveTo(Position(), rotation, false); }
void Rigidbody::MovePosition(const Vector3& position) { MoveTo(position, Rotation(), true); }
void Rigidbody::MoveRotation(const Quaternion& rotation) { MoveTo(Position(), rotation, true); }

bool Rigidbody::IsSleeping() const { return _object && _inWorld && !_object->Object->isActive(); }

// Neither this nor Sleep creates a Bullet body; without one they do nothing.
void Rigidbody::WakeUp() {
    if (_object && !_isKinematic) _object->Object->activate(true);
}

void Rigidbody::Sleep() {
    if (!_object || _isKinematic) return;
    btRigidBody& rb = *_object->Object;
    // Velocities are cleared before sleeping, so a later wake-up does not resume the old motion.
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setActivationState(ISLAND_SLEEPING);
}

} // namespace Platform
