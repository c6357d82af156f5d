#pragma once
// RopeSettingsAssigner: puts the game's rope settings (GameConfigs, group "Rope") on a
// physics rope and its particle dragger on its first frame: tearing on or off, the tear
// resistance multiplier, the stretching scale and the dragger's spring line.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Rope;
class RopeParticleDragger;
} // namespace Platform

struct GameConfigs;

class RopeSettingsAssigner : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RopeSettingsAssigner)

    Platform::Ref<Platform::Rope> rope;
    Platform::Ref<Platform::RopeParticleDragger> ropeParticleDragger;
    float RopeMinTearResistanceMultiplier = 100.f;
    float RopeMaxTearResistanceMultiplier = 1200.f;
    float RopeMinStrechingScale = 0.2f;
    float RopeMaxStrechingScale = 1.4f;

    // The multiplier and the scale for the given factors (each clamped to 0..1).
    float TearResistanceMultiplierFor(float factor) const;
    float StretchingScaleFor(float factor) const;
    // Puts the settings on the rope and the dragger (what the first frame does).
    void Assign(const GameConfigs& configs);

    void OnStart() override;
    void OnCloned(const Platform::CloneContext& context) override;
};
