#pragma once
// BouncyWall: a solid wall that gives every bouncy numbered ball striking it an extra push: the
// ball's direction in the step before the contact, reflected about the wall's normal (degrees in
// the X-Y plane from +X toward +Y), times bounceForce, on top of the physics engine's own bounce.
#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class BoxCollider;
}
class NumboBouncyController;

class BouncyWall : public Platform::Component {
public:
    PLATFORM_CLONEABLE(BouncyWall)

    // --- Set in the scene.
    float bounceForce = 20.f;
    Platform::ForceMode bounceForceMode = Platform::ForceMode::VelocityChange;
    float normal = 90.f;

    Platform::Vector3 NormalDirection() const;
    // The wall's box collider (fetched on first use).
    Platform::BoxCollider* Box();

    // The push direction for a ball arriving with velocity: its unit vector (zero when shorter
    // than 1e-5) flattened to X-Y, reflected about the normal.
    Platform::Vector3 BounceDirection(const Platform::Vector3& velocity) const;
    void BounceTheCollisionObjectAtDirection(NumboBouncyController* ball, const Platform::Vector3& direction);

    void OnCreate() override;
    void OnCollisionStart(const Platform::Collision& collision) override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    Platform::Ref<Platform::BoxCollider> _box;
};
