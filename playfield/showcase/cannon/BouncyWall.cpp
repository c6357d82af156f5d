/*
 * Reflects a ball's recorded velocity about a set normal and pushes the ball that way. OnCreate
 * makes the object a solid kinematic body, and OnCollisionStart finds the ball and passes the
 * result of BounceDirection to BounceTheCollisionObjectAtDirection. The ball's speed does not
 * change the push, because its velocity is first reduced to a direction.
 */
#include "playfield/showcase/cannon/BouncyWall.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "playfield/balls/NumboBouncyController.h"

using namespace Platform;

namespace {
constexpr float MinVelocity = 1e-5f;
constexpr float DegToRad = 3.14159265358979323846f / 180.f;
} // namespace

// The angle is taken in world axes, so rotating the wall does not turn it. The default of 90 gives
// (0, 1, 0), as for a floor.
Vector3 BouncyWall::NormalDirection() const {
    return {std::cos(normal * DegToRad), std::sin(normal * DegToRad), 0.f};
}

BoxCollider* BouncyWall::Box() {
    if (_box.Get() == nullptr) _box = Ref<BoxCollider>(GetComponent<BoxCollider>());
    return _box.Get();
}

void BouncyWall::OnCreate() {
    if (BoxCollider* box = Box()) box->SetIsTrigger(false);
    Rigidbody* body = GetComponent<Rigidbody>();
    if (body == nullptr) body = Object().AddComponent<Rigidbody>();
    // Kinematic and without gravity, the wall stays in place when balls strike it.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
}

Vector3 BouncyWall::BounceDirection(const Vector3& velocity) const {
    const float length = velocity.Magnitude();
    Vector3 v = length > MinVelocity && std::isfinite(length) ? velocity * (1.f / length) : Vector3::Zero();
    // Flattened after normalising, so a ball that also moves in z gets a direction shorter than 1.
    v.z = 0.f;
    const Vector3 n = NormalDirection();
    // For velocity (3, -4, 0) and normal 90, v is (0.6, -0.8, 0) and the dot product is -0.8,
    // which gives (0.6, 0.8, 0).
    return v - n * (2.f * Vector3::Dot(v, n));
}

void BouncyWall::BounceTheCollisionObjectAtDirection(NumboBouncyController* ball, const Vector3& direction) {
    if (ball == nullptr) return;
    ball->ApplyForce(bounceForce, direction, bounceForceMode);
}

void BouncyWall::OnCollisionStart(const Collision& collision) {
    if (collision.OtherObject == nullptr) return;
    auto* ball = collision.OtherObject->GetComponentInParent<NumboBouncyController>();
    if (ball == nullptr || ball->IsDestroyRaised()) return;
    // Uses the recorded velocity because the physics engine may already have changed the current
    // one by the time this callback runs.
    BounceTheCollisionObjectAtDirection(ball, BounceDirection(ball->LastRecordedPhysicsVelocity));
}

// The cached collider may be the source wall's; cleared, it is fetched again from the copy's own
// object.
void BouncyWall::OnCloned(const CloneContext& context) { _box.Reset(); }
