/*
 * Positions the camera rig in two ways: moves of its world position, immediate or tweened, and a
 * chase that recomputes the rig's place from a target in each late frame. The chase eases its
 * running values toward the public tunables, so a changed tunable shows gradually, while the first
 * chase after SetTarget and a forced update jump straight there. Both ways write the same
 * transform without consulting each other. Initialize has to run before ResetParameters can
 * restore anything.
 */
#include "core/camera/CameraController.h"

#include <utility>

#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

using Platform::Mathf;
using Platform::Quaternion;
using Platform::Transform;
using Platform::Vector3;

// Only the tunables are copied. Target, pivot, saved starting values and the running move stay at
// their defaults, so a copy needs its own SetTarget and Initialize and never shares a tween with
// its source.
CameraController::CameraController(const CameraController& other)
    : Platform::Component(other), distance(other.distance), height(other.height), tiltAngle(other.tiltAngle),
      panAngle(other.panAngle), positionClampFactor(other.positionClampFactor), finalOffset(other.finalOffset),
      positionalTweenSpeed(other.positionalTweenSpeed), rotationalTweenSpeed(other.rotationalTweenSpeed) {}

// A running move dies with the rig's object (transform tweens die with their objects), and
// OnDestroy kills it when only the component goes.
CameraController::~CameraController() = default;

GameCamera CameraController::GetGameCamera() {
    // A found camera is reused; while there is none, or once it has been destroyed, each call
    // searches again, so a camera added later is still picked up.
    if (!_cameraLookedUp || !_gameCamera) {
        _gameCamera = Platform::Ref<Platform::Camera>(GetComponent<Platform::Camera>());
        _cameraLookedUp = true;
    }
    return GameCamera(_gameCamera.Get());
}

bool CameraController::IsInTransitionProcess() const {
    return _transitionTweener.IsActive() && _transitionTweener.IsPlaying();
}

Vector3 CameraController::Flatten(const Vector3& axis) {
    const Vector3 flat(axis.x, 0.f, axis.z);
    const float length = flat.Magnitude();
    // An axis pointing almost straight up or down has no usable heading, and dividing by its tiny
    // length would give a meaningless direction. Otherwise (3, 5, 4) becomes (0.6, 0, 0.8).
    if (length <= 1e-5f) return Vector3::Zero();
    return flat / length;
}

Vector3 CameraController::FlatForwardVector() const { return Flatten(GetTransform().Forward()); }
Vector3 CameraController::FlatRightVector() const { return Flatten(GetTransform().Right()); }

CameraController::Tunables CameraController::CurrentTunables() const {
    return {distance,
            height,
            tiltAngle,
            panAngle,
            positionClampFactor,
            finalOffset,
            positionalTweenSpeed,
            rotationalTweenSpeed};
}

void CameraController::Initialize() {
    // Calling this again replaces the saved values with whatever the tunables hold at that moment.
    _orig = CurrentTunables();
    _isInitialized = true;
}

void CameraController::ResetParameters() {
    if (!_isInitialized) return; // nothing saved yet: the tunables are still the starting values
    distance = _orig.Distance;
    height = _orig.Height;
    tiltAngle = _orig.TiltAngle;
    panAngle = _orig.PanAngle;
    positionClampFactor = _orig.PositionClampFactor;
    finalOffset = _orig.FinalOffset;
    positionalTweenSpeed = _orig.PositionalTweenSpeed;
    rotationalTweenSpeed = _orig.RotationalTweenSpeed;
}

void CameraController::SetTarget(Transform* target) {
    _target = target != nullptr ? Platform::Ref<Platform::SceneObject>(&target->Object()) : nullptr;
    // Forces the next chase to snap, even when the same target is set again.
    _hasChased = false;
}

void CameraController::SetPivot(Transform* pivot) {
    _pivot = pivot != nullptr ? Platform::Ref<Platform::SceneObject>(&pivot->Object()) : nullptr;
}

Transform* CameraController::TargetTransform() const {
    Platform::SceneObject* object = _target.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

Transform* CameraController::PivotTransform() const {
    Platform::SceneObject* object = _pivot.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

// Also counts as the first chase, so the following late frames smooth onward from this place.
void CameraController::ForceUpdateInstantly() { UpdateChase(true); }

void CameraController::UpdateTransformPosition(const Vector3& worldPosition) {
    GetTransform().SetPosition(worldPosition);
}

void CameraController::UpdateTransformPosition(float x, float y, float z) { UpdateTransformPosition(Vector3(x, y, z)); }

void CameraController::TransitionTo(const Vector3& target, float duration, std::function<void()> completion,
                                    bool completeLiveTransition) {
    if (_transitionTweener.IsActive()) {
        Platform::TweenHandle running = _transitionTweener;
        // The member is cleared before the kill because a completing kill runs the old completion,
        // which should not find the old move still in progress.
        _transitionTweener = Platform::TweenHandle();
        running.Kill(completeLiveTransition);
    }
    _transitionTweener = Platform::Tweens::Move(GetTransform(), target, duration);
    _transitionTweener.OnComplete([completion = std::move(completion)]() {
        // The completion may be empty, and calling an empty std::function throws.
        if (completion) completion();
    });
}

void CameraController::OnLateFrame() {
    if (TargetTransform() == nullptr) return;
    UpdateChase(false);
}

void CameraController::OnDestroy() {
    // Stops the move without completing it, so its completion does not run during destruction.
    if (_transitionTweener.IsActive()) _transitionTweener.Kill(false);
    _transitionTweener = Platform::TweenHandle();
}

void CameraController::UpdateChase(bool instant) {
    Transform* target = TargetTransform();
    if (target == nullptr) return;
    // The first chase of a target starts from it instead of sweeping in from the last place.
    const bool snap = instant || !_hasChased;
    _hasChased = true;

    if (snap) {
        _currentDistance = distance;
        _currentHeight = height;
        _currentTilt = tiltAngle;
        _currentPan = panAngle;
        _currentOffset = finalOffset;
    } else {
        const float dt = Platform::Time::Delta();
        // The clamp keeps a long frame from overshooting. At speed 10 and 1/60 s the share is
        // about 0.17, so a distance going from 7 to 13 gains 1 in the first frame; from 0.1 s
        // upward the whole gap closes at once.
        const float positional = Mathf::Clamp01(positionalTweenSpeed * dt);
        const float rotational = Mathf::Clamp01(rotationalTweenSpeed * dt);
        _currentDistance = Mathf::Lerp(_currentDistance, distance, positional);
        _currentHeight = Mathf::Lerp(_currentHeight, height, positional);
        _currentOffset = Vector3::Lerp(_currentOffset, finalOffset, positional);
        _currentPan = Mathf::Lerp(_currentPan, panAngle, rotational);
        _currentTilt = Mathf::Lerp(_currentTilt, tiltAngle, rotational);
    }

    Vector3 focus = target->Position();
    if (Transform* pivot = PivotTransform()) {
        // At 80 percent, a pivot at x = 0 and a target at x = 10 give a focus at x = 8. Zero stays
        // on the pivot, 100 follows the target fully, and without a pivot the target itself is the
        // focus.
        const float follow = Mathf::Clamp01(static_cast<float>(positionClampFactor) / 100.f);
        const Vector3 pivotPosition = pivot->Position();
        focus = pivotPosition + (focus - pivotPosition) * follow;
    }

    // The tilt is applied innermost, so it turns about the right axis as already panned, and both
    // angles are relative to the target's own rotation.
    const Quaternion rotation = target->Rotation() * Quaternion::AngleAxis(_currentPan, Vector3::Up()) *
                                Quaternion::AngleAxis(_currentTilt, Vector3::Right());
    const Vector3 targetPosition = focus + Vector3(0.f, _currentHeight, 0.f);
    if (snap) {
        _currentTargetPosition = targetPosition;
    } else {
        const float positional = Mathf::Clamp01(positionalTweenSpeed * Platform::Time::Delta());
        _currentTargetPosition = Vector3::Lerp(_currentTargetPosition, targetPosition, positional);
    }
    // Not smoothed as a whole: pan and tilt are already eased, while a turn of the target carries
    // over at once.
    _currentTargetRotation = rotation;

    Transform& rig = GetTransform();
    rig.SetLocalPosition(_currentTargetPosition - (_currentTargetRotation * Vector3::Forward()) * _currentDistance);
    rig.LookAt(_currentTargetPosition);

    // Read after LookAt so that the offset follows the new view direction. The shift comes last
    // and slides the rig without turning it back toward the target point.
    const Vector3 flatForward = FlatForwardVector();
    const Vector3 up = Vector3::Up();
    const Vector3 shift =
        Vector3::Cross(flatForward, up) * _currentOffset.x + up * _currentOffset.y + flatForward * _currentOffset.z;
    rig.SetPosition(rig.Position() + shift);
}
