#pragma once
// PinballManager: swings the two pinball flippers on their keys. While a side's key is held its
// pivot turns toward the rest rotation turned by `angle` degrees (right: about the rest frame's
// back axis, left: about its forward axis) at angle / duration degrees a second; released, it
// returns to rest at angle / restDuration. Every frame each side's contact zone gets the force
// curve evaluated at the swing position (0 fully swung, 1 at rest) as its force multiplier.
// A duration of 0 swings at once; an angle of 0 reads as at rest.
#include "platform/input/Key.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class PinballController;

class PinballManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PinballManager)

    enum class Side { Left = 0, Right = 1 };

    // --- Set in the scene.
    Platform::Ref<Platform::SceneObject> leftControllerPivot;
    Platform::Ref<Platform::SceneObject> rightControllerPivot;
    Platform::Ref<PinballController> leftPinballController;
    Platform::Ref<PinballController> rightPinballController;
    Platform::Key leftControllerKey = Platform::Key::Left;
    Platform::Key rightControllerKey = Platform::Key::Right;
    float angle = 45.f;        // degrees of the swing
    float duration = 0.08f;    // seconds to swing out
    float restDuration = 0.2f; // seconds to swing back
    // Swing position (0 fully swung .. 1 at rest) to force multiplier.
    Platform::AnimationCurve forceCurve = Platform::AnimationCurve::Linear(0.f, 1.f, 1.f, 1.f);

    // Back to rest at the rest speed (nothing when already exactly at rest).
    void BecomeRestRotation(Side side);
    // Writes each side's force multiplier from its swing position.
    void SetControllerForces();

    // The rotation a side swings to, and its rest rotation (world).
    Platform::Quaternion PressedRotation(Side side) const;
    Platform::Quaternion RestRotation(Side side) const;
    // Where the side stands in its swing: 0 fully swung, 1 at rest (1 when angle is 0).
    float SwingPosition(Side side) const;
    float ActiveRotationSpeed() const { return _activeRotationSpeed; }
    float RestRotationSpeed() const { return _restRotationSpeed; }

    // Takes the rest rotations and speeds (also done on creation; call again after moving the
    // pivots in code).
    void CaptureRest();
    // The swing speeds from angle, duration and restDuration (part of CaptureRest).
    void ComputeRotationSpeeds();

    void OnCreate() override;
    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    Platform::SceneObject* Pivot(Side side) const;
    // The share of the way to go this frame: dt x speed, 1 when the speed is unbounded.
    static float Fraction(float dt, float speed);
    void Swing(Side side, float dt);

    Platform::Quaternion _leftControllerRestRot = Platform::Quaternion::Identity();
    Platform::Quaternion _rightControllerRestRot = Platform::Quaternion::Identity();
    float _activeRotationSpeed = 0.f;
    float _restRotationSpeed = 0.f;
    bool _captured = false;
};
