#pragma once
// BladeController: the spinning blade of the blade showcase. When enabled it turns endlessly
// about the world's back axis (clockwise) or forward axis, one full turn per 360 / rotateSpeed
// seconds with the easing on each turn; a glyph ball that touches it bursts into particles
// shaped like its characters (through the particle creator) and destroys itself.
#include "platform/physics/Collision.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

class NumboController;
class PixelDemolishParticleCreator;

class BladeController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(BladeController)

    BladeController() = default;
    // A copy has the settings, not the running spin.
    BladeController(const BladeController& other);

    // Set in the scene.
    Platform::Ref<PixelDemolishParticleCreator> particleCreator;
    bool clockwise = true;
    float rotateSpeed = 180.f; // degrees per second; 0 or less (or not a number): no spin
    Platform::Ease ease = Platform::Ease::Linear;
    float scale = 1.f;

    // Sets scale and the blade's local scale to it on all three axes.
    void SetScale(float value);
    // Seconds of one full turn at a speed; 0 when that speed does not spin.
    static float TurnSeconds(float degreesPerSecond);
    bool IsSpinning() const;
    // Bursts the ball on the collider (its object or a parent holding a NumboController) and
    // destroys it; false when the collider belongs to no glyph ball or the ball is already gone.
    bool CutBallOf(Platform::Collider& collider);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCollisionStart(const Platform::Collision& collision) override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void StartSpin();

    Platform::TweenHandle _spin;
};
