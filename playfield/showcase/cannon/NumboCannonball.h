#pragma once
// NumboCannonball: the cannon. Every frame it turns its right axis toward the pointer's point on
// the playfield (a pointer exactly on the cannon keeps the last aim); a pointer press plays the
// firing clip, and when the clip ends a bouncy numbered ball leaves the muzzle along the right
// axis, registered with the scene's ball manager, growing from nothing to its scale, and the
// smoke puffs. Without a ball manager in the scene no ball is fired, but clip and smoke play.
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace Platform {
class ParticleSystem;
}
class NumboBouncyController;
class NumboCannonballAnimationHelper;
class NumboManager;

class NumboCannonball : public Platform::Component {
public:
    PLATFORM_CLONEABLE(NumboCannonball)

    // Pointer points this close to the cannon give no direction.
    static constexpr float MinAimDistance = 1e-5f;

    // --- Set in the scene.
    float fadeOutLength = 0.2f;
    // The bouncy-ball template (an object carrying a NumboBouncyController).
    Platform::SceneObject* numboBouncyControllerTemplate = nullptr;
    Platform::Ref<Platform::SceneObject> muzzleTransform;
    Platform::Ref<NumboCannonballAnimationHelper> numboCannonballAnimationHelper;
    Platform::Ref<Platform::ParticleSystem> fireSmokeParticle; // optional
    float numboValue = 8.f;
    float numboScale = 1.5f;
    float numboShootForce = 25.f;
    Platform::ForceMode numboForceMode = Platform::ForceMode::VelocityChange;
    float scaleTweenDuration = 0.25f;
    Platform::Ease scaleTweenEase = Platform::Ease::OutBack;

    // The scene's ball manager, searched for on first use and kept.
    NumboManager* LevelNumboManager();
    // The X and Y of the cannon's world right axis.
    Platform::Vector2 CannonballShootDirection() const;

    void UpdateLookDirection();
    // The pointer on the playfield: the main camera's point at the depth of its absolute Z.
    Platform::Vector2 GetCursorWorldPosition() const;
    // Unit X-Y vector from the cannon to point; zero within MinAimDistance.
    Platform::Vector2 DirectionFromCannonballTo(const Platform::Vector2& point) const;
    // Turns the cannon so its right axis points along the X-Y direction (a zero one: no change).
    void AimAlong(const Platform::Vector2& direction);
    // Fires one ball (none without a ball manager or template); returns it.
    NumboBouncyController* CreateNumboController();
    void TweenScaleOfNumboController(NumboBouncyController* ball);
    void CreateSmokeParticle();
    // Balls fired so far.
    int FiredCount() const { return _firedCount; }

    void NumboCannonballAnimationHelper_onAnimationClipFinished();

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    Platform::Ref<NumboManager> _levelNumboManager;
    bool _listening = false;
    int _firedCount = 0;
};
