/*
 * Turns two flipper pivots between a rest and a pressed rotation and derives a push strength from
 * where each one stands. CaptureRest must have stored the rest rotations and speeds before a swing
 * means anything; OnFrame makes sure of that, then moves each side by its key. The forces are
 * written last, so each contact zone gets the multiplier for the rotation its flipper has just
 * taken.
 */
#include "playfield/showcase/pinball/PinballManager.h"

#include <cmath>
#include <limits>

#include "core/utilities/GenericUtilities.h"
#include "platform/input/Input.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "playfield/showcase/pinball/PinballController.h"

using namespace Platform;

namespace {

// Degrees a second to cover `degrees` in `seconds`; unbounded for a duration of 0 or less (the
// swing is then done at once), 0 for no swing at all.
float RotationSpeed(float degrees, float seconds) {
    // A zero or non-finite angle gives speed 0, which Swing treats as no movement and
    // BecomeRestRotation as a direct return to rest.
    if (!std::isfinite(degrees) || degrees == 0.f) return 0.f;
    if (!(seconds > 0.f)) return std::numeric_limits<float>::infinity();
    return degrees / seconds;
}

// Rotations this close (degrees) count as the same for the swing position.
constexpr float SameRotationDegrees = 1e-3f;

} // namespace

void PinballManager::OnCreate() { CaptureRest(); }

void PinballManager::CaptureRest() {
    // A missing pivot keeps the rest rotation stored before, identity at first. Pivots assigned
    // after creation need another CaptureRest, because OnFrame captures only while none was done.
    if (SceneObject* left = leftControllerPivot.Get()) _leftControllerRestRot = left->GetTransform().Rotation();
    if (SceneObject* right = rightControllerPivot.Get()) _rightControllerRestRot = right->GetTransform().Rotation();
    ComputeRotationSpeeds();
    _captured = true;
}

void PinballManager::ComputeRotationSpeeds() {
    // The speeds are stored, while PressedRotation reads the angle live: after changing the angle
    // or a duration in code, call this again. The defaults give 45 / 0.08 = 562.5 and 45 / 0.2 =
    // 225.
    _activeRotationSpeed = RotationSpeed(angle, duration);
    _restRotationSpeed = RotationSpeed(angle, restDuration);
}

void PinballManager::OnCloned(const CloneContext& context) {
    context.Remap(leftControllerPivot);
    context.Remap(rightControllerPivot);
    context.Remap(leftPinballController);
    context.Remap(rightPinballController);
}

SceneObject* PinballManager::Pivot(Side side) const {
    return side == Side::Left ? leftControllerPivot.Get() : rightControllerPivot.Get();
}

Quaternion PinballManager::RestRotation(Side side) const {
    return side == Side::Left ? _leftControllerRestRot : _rightControllerRestRot;
}

Quaternion PinballManager::PressedRotation(Side side) const {
    // Right swings about the rest frame's back axis, left about its forward axis.
    const Vector3 axis = side == Side::Left ? Vector3(0.f, 0.f, 1.f) : Vector3(0.f, 0.f, -1.f);
    // The turn is multiplied on the right, so its axis belongs to the rest frame. With an identity
    // rest and an angle of 45, left ends at +45 degrees about Z and right at -45.
    return RestRotation(side) * Quaternion::AngleAxis(angle, axis);
}

float PinballManager::Fraction(float dt, float speed) {
    // The negated tests also catch NaN. A frame with dt 0 has to leave here, since 0 times an
    // unbounded speed would be NaN.
    if (!(dt > 0.f) || !(speed > 0.f)) return 0.f;
    if (!std::isfinite(speed)) return 1.f;
    const float f = dt * speed;
    return std::isfinite(f) ? f : 1.f; // Slerp clamps the rest to 1
}

float PinballManager::SwingPosition(Side side) const {
    SceneObject* pivot = Pivot(side);
    if (pivot == nullptr) return 1.f;
    const Quaternion pressed = PressedRotation(side);
    const Quaternion rest = RestRotation(side);
    // No swing (angle 0): the flipper is always at rest.
    if (Quaternion::Angle(pressed, rest) <= SameRotationDegrees) return 1.f;
    // Pressed comes first, which makes 0 the fully swung end and 1 the rest end. A result that is
    // not finite reads as at rest.
    const float t = GenericUtilities::InverseLerp(pressed, rest, pivot->GetTransform().Rotation());
    return std::isfinite(t) ? t : 1.f;
}

void PinballManager::Swing(Side side, float dt) {
    SceneObject* pivot = Pivot(side);
    if (pivot == nullptr) return;
    Transform& t = pivot->GetTransform();
    const float fraction = Fraction(dt, _activeRotationSpeed);
    if (fraction >= 1.f) t.SetRotation(PressedRotation(side));
    else if (fraction > 0.f) t.SetRotation(Quaternion::Slerp(t.Rotation(), PressedRotation(side), fraction));
}

void PinballManager::BecomeRestRotation(Side side) {
    SceneObject* pivot = Pivot(side);
    if (pivot == nullptr) return;
    Transform& t = pivot->GetTransform();
    const Quaternion rest = RestRotation(side);
    const Quaternion now = t.Rotation();
    // The comparison is exact, so a flipper that is merely close to rest is still moved.
    if (now.x == rest.x && now.y == rest.y && now.z == rest.z && now.w == rest.w) return;
    const float fraction = Fraction(Time::Delta(), _restRotationSpeed);
    // Speed 0 gives fraction 0, so without the second test a pivot turned by other code would
    // never come back when the angle is 0.
    if (fraction >= 1.f || _restRotationSpeed == 0.f) t.SetRotation(rest);
    else if (fraction > 0.f) t.SetRotation(Quaternion::Slerp(now, rest, fraction));
}

void PinballManager::SetControllerForces() {
    if (PinballController* left = leftPinballController.Get())
        left->ForceMultiplier = forceCurve.Evaluate(SwingPosition(Side::Left));
    if (PinballController* right = rightPinballController.Get())
        right->ForceMultiplier = forceCurve.Evaluate(SwingPosition(Side::Right));
}

void PinballManager::OnFrame() {
    if (!_captured) CaptureRest();
    const float dt = Time::Delta();
    if (Input::GetKey(rightControllerKey)) Swing(Side::Right, dt);
    else BecomeRestRotation(Side::Right);
    if (Input::GetKey(leftControllerKey)) Swing(Side::Left, dt);
    else BecomeRestRotation(Side::Left);
    SetControllerForces();
}
