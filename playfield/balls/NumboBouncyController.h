#pragma once
// NumboBouncyController: a glyph-row ball wrapped in one sphere collider (the glyphs' own
// colliders are disabled), without the ball's extra gravity and plane lock; it records the
// body's velocity every physics step for the bouncy wall.
#include "platform/physics/SphereCollider.h"
#include "playfield/balls/NumboController.h"

class NumboBouncyController : public NumboController {
public:
    PLATFORM_CLONEABLE(NumboBouncyController)

    Platform::Vector3 LastRecordedPhysicsVelocity;
    // The sphere added at initialisation.
    Platform::SphereCollider* BouncyCollider() const { return _sphere.Get(); }

    void OnCloned(const Platform::CloneContext& context) override;

protected:
    void OnInitialize(float startNumber) override;
    void PhysicsStep() override;

private:
    Platform::Ref<Platform::SphereCollider> _sphere;
};
