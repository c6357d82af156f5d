#pragma once
// PhysicsObject: one Bullet collision object made by the physics world, and what it stands
// for: a Rigidbody's solid shape (Body), or a collider with an object of its own - a static
// collider (Static) or a trigger or triangle mesh moving with a body (Attached). It is
// also the kinematic motion state Bullet reads each step to sweep kinematic objects.
// Internal to platform/physics.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/physics/BodySlab.h"
#include "platform/physics/PhysicMaterial.h"

namespace Platform {

class Collider;
class Rigidbody;

struct PhysicsObject final : public btMotionState {
    enum class Role : uint8_t { Body, Attached, Static };

    explicit PhysicsObject(Role role) : Kind(role) { Target.setIdentity(); }

    void getWorldTransform(btTransform& transform) const override { transform = Target; }
    void setWorldTransform(const btTransform&) override {}

    BodySlab::Body Object; // first: read on every step, with the fields below
    Role Kind;
    Rigidbody* Body = nullptr;    // the body it moves with (Body, Attached)
    Collider* Single = nullptr;   // its one collider (Attached, Static, or a one-collider Body)
    int Layer = 0;
    bool Trigger = false;
    bool InWorld = false;
    PhysicMaterial Material;
    btTransform Target;           // where a kinematic object goes in the next step
};

} // namespace Platform
