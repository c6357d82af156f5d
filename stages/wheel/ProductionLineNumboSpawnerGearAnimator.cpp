/*
 * Spins two gear objects while active: OnFrame passes the frame time to Advance, which converts it
 * to degrees for Turn to apply to whichever gears exist.
 */
#include "stages/wheel/ProductionLineNumboSpawnerGearAnimator.h"

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

using namespace Platform;

// IsActive and AngularSpeedMultiplier are not copied, so a clone starts inactive with a multiplier
// of 1.
ProductionLineNumboSpawnerGearAnimator::ProductionLineNumboSpawnerGearAnimator(
    const ProductionLineNumboSpawnerGearAnimator& other)
    : Component(other), gearSmall(other.gearSmall), gearBig(other.gearBig),
      gearSmallAngularSpeedInTurn(other.gearSmallAngularSpeedInTurn),
      gearBigAngularSpeedInTurn(other.gearBigAngularSpeedInTurn) {}

void ProductionLineNumboSpawnerGearAnimator::OnCloned(const CloneContext& context) {
    context.Remap(gearSmall);
    context.Remap(gearBig);
}

void ProductionLineNumboSpawnerGearAnimator::SetActiveState(bool isActive) {
    if (IsActive == isActive) return;
    IsActive = isActive;
}

namespace {

// Rotations accumulate on the gear, so one non-finite angle would spoil it for good. Multiplying
// on the right turns it about its own axis.
void Turn(SceneObject* gear, float degrees) {
    if (gear == nullptr || !std::isfinite(degrees) || degrees == 0.f) return;
    Transform& t = gear->GetTransform();
    t.SetLocalRotation(t.LocalRotation() * Quaternion::AngleAxis(std::fmod(degrees, 360.f), Vector3::Up()));
}

} // namespace

void ProductionLineNumboSpawnerGearAnimator::Advance(float deltaTime) {
    if (!IsActive) return;
    // With a multiplier of 1, 0.02 s gives 7.2 degrees: 3.6 for the small gear and -1.8 for the
    // big one at their default speeds.
    const float turn = deltaTime * AngularSpeedMultiplier * 360.f;
    Turn(gearSmall.Get(), turn * gearSmallAngularSpeedInTurn);
    Turn(gearBig.Get(), turn * gearBigAngularSpeedInTurn);
}

void ProductionLineNumboSpawnerGearAnimator::OnFrame() { Advance(Time::Delta()); }
