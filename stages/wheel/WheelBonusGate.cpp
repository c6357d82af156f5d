/*
 * Shows a bonus number on a gate object and hides the whole object when there is nothing to show.
 * Initialize must run first, as SetBonusValue ignores calls until then.
 */
#include "stages/wheel/WheelBonusGate.h"

#include <string>

#include "platform/scene/CloneContext.h"

using namespace Platform;

bool WheelBonusGate::IsActive() const { return Object().ActiveSelf(); }

void WheelBonusGate::Initialize() {
    SetActiveState(false);
    IsInitialized = true;
}

void WheelBonusGate::SetActiveState(bool isActive) {
    if (Object().ActiveSelf() != isActive) Object().SetActive(isActive);
}

void WheelBonusGate::SetBonusValue(int bonusValue) {
    // BonusValue starts at 0, so a first call with 0 ends here and the gate stays hidden as
    // Initialize left it. A first call with 3 writes "+3" and shows it.
    if (!IsInitialized || bonusValue == BonusValue) return;
    BonusValue = bonusValue;
    if (TextLabel3D* label = bonusValueText.Get()) label->SetText("+" + std::to_string(bonusValue));
    SetActiveState(bonusValue > 0);
}

void WheelBonusGate::PlayParticle() {
    if (ParticleSystem* particles = gateParticle.Get()) particles->Play(true);
}

void WheelBonusGate::OnCloned(const CloneContext& context) {
    context.Remap(gateParticle);
    context.Remap(bonusValueText);
}
