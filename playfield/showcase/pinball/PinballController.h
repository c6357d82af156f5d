#pragma once
// PinballController: the contact zone of one pinball flipper. At the start and again at the end
// of every contact with a glyph-drawn numbered ball it pushes the ball along the flipper's up
// axis (down with upReversed) by baseForcePower times the multiplier the pinball manager writes
// every frame, and lets the ball ignore collisions for a moment so it leaves without a second
// push at once. Anything that is not a NumboController (walls, label balls) is not pushed.
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"

class NumboController;

class PinballController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PinballController)

    // Seconds a pushed ball ignores collisions.
    static constexpr float IgnoreCollisionSeconds = 0.05f;

    // --- Set in the scene.
    float baseForcePower = 10.f;
    bool upReversed = false;
    Platform::ForceMode forceMode = Platform::ForceMode::VelocityChange;

    // Written every frame by the pinball manager (the force curve at the swing position).
    float ForceMultiplier = 1.f;

    // Pushes the ball (none: nothing happens). Returns true when it was pushed.
    bool TryApplyForceToNumbo(NumboController* ball);
    // The direction a ball is pushed in now.
    Platform::Vector3 PushDirection() const;
    // Pushes given so far (for the scene's statistics and tests).
    int PushCount() const { return _pushCount; }

    void OnCollisionStart(const Platform::Collision& collision) override;
    void OnCollisionEnd(const Platform::Collision& collision) override;

private:
    void Contact(const Platform::Collision& collision);

    int _pushCount = 0;
};
