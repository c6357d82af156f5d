#pragma once
// WheelBonusGate: the gate on the production line that shows the permanent start-count bonus as
// "+{0}" (hidden while it is 0) and flashes its particles when a number passes it.
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/text/TextLabel3D.h"

class WheelBonusGate : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WheelBonusGate)

    Platform::Ref<Platform::ParticleSystem> gateParticle;
    Platform::Ref<Platform::TextLabel3D> bonusValueText;

    bool IsInitialized = false;
    int BonusValue = 0;
    // The gate's own object is shown.
    bool IsActive() const;

    // Hides the gate; IsInitialized.
    void Initialize();
    void SetActiveState(bool isActive);
    // Nothing before Initialize or for the same value; else shows "+{0}", shown exactly when > 0.
    void SetBonusValue(int bonusValue);
    void PlayParticle();

    void OnCloned(const Platform::CloneContext& context) override;
};
