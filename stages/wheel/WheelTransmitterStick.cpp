/*
 * Moves each stick's visual round an ellipse whose position is computed from one shared clock, not
 * from the stick's own past. OnFrame advances that clock and then places the stick; SetVisibility
 * places it from the same clock without advancing it, so a stick shown late joins in step.
 */
#include "stages/wheel/WheelTransmitterStick.h"

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/time/Time.h"

namespace {

// One clock for every stick, so sticks stay in step with each other: game time, advanced
// once per frame by the tap multiplier of the first stick that moves in that frame (the grid
// gives every stick the same one).
double s_motionClock = 0.0;
// Starts at -1 so that a frame numbered 0 still counts as new.
int64_t s_motionClockFrame = -1;

double MotionClock(float multiplier) {
    const int64_t frame = Platform::Time::FrameCount();
    if (frame != s_motionClockFrame) {
        s_motionClockFrame = frame;
        // Adding scaled deltas means a new multiplier affects only time still to come; scaling the
        // whole elapsed time would make the sticks jump.
        s_motionClock += static_cast<double>(Platform::Time::Delta()) * static_cast<double>(multiplier);
    }
    return s_motionClock;
}

float SecondsPerTurn(float turnsPerSecond) { return turnsPerSecond > 0.f ? 1.f / turnsPerSecond : 0.f; }

} // namespace

void WheelTransmitterStick::Initialize() {
    _sinTurnCompletionInSecs = SecondsPerTurn(sinAngularSpeedInTurn);
    _cosTurnCompletionInSecs = SecondsPerTurn(cosAngularSpeedInTurn);
    IsInitialized = true;
}

void WheelTransmitterStick::SetActiveState(bool isActive) {
    if (IsActive == isActive) return;
    IsActive = isActive;
}

bool WheelTransmitterStick::IsVisible() const { return Object().ActiveSelf(); }

void WheelTransmitterStick::SetVisibility(bool visible) {
    if (Object().ActiveSelf() == visible) return;
    Object().SetActive(visible);
    if (visible) UpdateStickTransform();
}

void WheelTransmitterStick::UpdateStickTransform() {
    const double t = s_motionClock;
    // Half a period adds half a turn, which flips the sign of x and z. At 2 turns per second the
    // period is 0.5 s, the offset 0.25 s and the added angle pi.
    const double tc = IsTurnDirectionCCW ? t + 0.5 * _cosTurnCompletionInSecs : t;
    const double ts = IsTurnDirectionCCW ? t + 0.5 * _sinTurnCompletionInSecs : t;
    const float x = cosRadius * static_cast<float>(std::cos(TAU * cosAngularSpeedInTurn * tc));
    const float z = sinRadius * static_cast<float>(std::sin(TAU * sinAngularSpeedInTurn * ts));
    Platform::SceneObject* visual = stickVisual.Get();
    if (visual == nullptr) return;
    Platform::Transform& tf = visual->GetTransform();
    const Platform::Vector3 look(x, 0.f, z);
    // A zero vector has no direction to look along, so the last rotation is kept.
    if (look.x != 0.f || look.z != 0.f) tf.SetLocalRotation(Platform::Quaternion::LookRotation(look, Platform::Vector3::Up()));
    tf.SetLocalPosition(Platform::Vector3(x, tf.LocalPosition().y, z));
}

void WheelTransmitterStick::OnFrame() {
    if (!IsInitialized || !IsActive) return;
    MotionClock(AngularTurnSpeedMultiplier);
    UpdateStickTransform();
}
