/*
 * Ties a looping rotation tween to the component's enabled state and cuts balls that make contact.
 * OnEnable starts the tween from the current settings, while OnDisable and OnDestroy kill it
 * through the _spin handle. Collision and trigger callbacks both lead to CutBallOf, so the blade
 * cuts with either kind of collider. A change to rotateSpeed, ease or clockwise shows only after
 * the next enable, when StartSpin reads them again.
 */
#include "playfield/showcase/blade/BladeController.h"

#include <cmath>

#include "playfield/balls/NumboController.h"
#include "playfield/showcase/blade/PixelDemolishParticleCreator.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

using Platform::Vector3;

// _spin is left out so that the copy never holds the source's tween. A setting added to the class
// has to be added here too, or copies fall back to its default.
BladeController::BladeController(const BladeController& other)
    : Component(other),
      particleCreator(other.particleCreator),
      clockwise(other.clockwise),
      rotateSpeed(other.rotateSpeed),
      ease(other.ease),
      scale(other.scale) {}

void BladeController::SetScale(float value) {
    scale = value;
    GetTransform().SetLocalScale(Vector3::One() * value);
}

float BladeController::TurnSeconds(float degreesPerSecond) {
    // A speed of 0 or less would make a turn that never ends (or runs backwards).
    if (!(degreesPerSecond > 0.f) || !std::isfinite(degreesPerSecond)) return 0.f;
    // 180 degrees per second gives a turn of 2 seconds.
    return 360.f / degreesPerSecond;
}

bool BladeController::IsSpinning() const { return _spin.IsActive(); }

void BladeController::OnEnable() { StartSpin(); }

void BladeController::OnDisable() { _spin.Kill(); }

void BladeController::OnDestroy() { _spin.Kill(); }

void BladeController::StartSpin() {
    // Killed before the speed check, so a restart never leaves two tweens on one transform and a
    // speed of 0 leaves none.
    _spin.Kill();
    const float seconds = TurnSeconds(rotateSpeed);
    if (seconds <= 0.f) return;
    // A whole turn about the back axis (0, 0, -1) is a turn of -360 degrees about z.
    const Vector3 turn(0.f, 0.f, clockwise ? -360.f : 360.f);
    _spin = Platform::Tweens::Rotate(GetTransform(), turn, seconds, Platform::RotateMode::WorldAxisAdd)
                .SetEase(ease)
                .SetLoops(-1, Platform::LoopType::Restart)
                .SetLink(&Object());
}

bool BladeController::CutBallOf(Platform::Collider& collider) {
    auto* ball = collider.Object().GetComponentInParent<NumboController>();
    // A ball with several colliders can report more than one contact; once its destruction is
    // raised, further contacts cut nothing.
    if (ball == nullptr || ball->IsDestroyRaised() || ball->IsDestroyed()) return false;
    // The burst comes before the destruction because it reads the ball's glyphs and scale. Without
    // a creator the ball is still destroyed.
    if (auto* creator = particleCreator.Get()) creator->CreateDemolishParticleForNumbo(ball->GetTransform().Position(), *ball);
    ball->ForceDestroySelf();
    return true;
}

void BladeController::OnCollisionStart(const Platform::Collision& collision) {
    if (collision.OtherCollider != nullptr) CutBallOf(*collision.OtherCollider);
}

void BladeController::OnTriggerEnter(Platform::Collider& other) { CutBallOf(other); }

void BladeController::OnCloned(const Platform::CloneContext& context) { context.Remap(particleCreator); }
