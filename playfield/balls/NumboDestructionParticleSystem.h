#pragma once
// NumboDestructionParticleSystem: the splash effect of a ground ball. Its main effect's stop
// action gives it back to its pool once it has stopped and its particles are gone; the hue of
// its tinted sub-effects follows the ball's number colour.
#include <vector>

#include "platform/math/Color.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class NumboDestructionParticleSystemPool;

class NumboDestructionParticleSystem : public Platform::Component {
public:
    PLATFORM_CLONEABLE(NumboDestructionParticleSystem)

    NumboDestructionParticleSystem() = default;
    NumboDestructionParticleSystem(const NumboDestructionParticleSystem& other);

    // Set in the template.
    Platform::Ref<Platform::ParticleSystem> ParticleSystem;
    std::vector<Platform::Ref<Platform::ParticleSystem>> particleSystems;
    bool IsInitialized = false;

    // Remembers the pool and sets the main effect's stop action to release the effect to it.
    void Initialize(NumboDestructionParticleSystemPool* pool);
    // Every tinted sub-effect takes the colour's hue, keeping its saturation, value and alpha.
    void SetParticleSystemsMainColor(const Platform::Color& color);

    // RGB <-> HSV (h, s, v in 0..1).
    static void RgbToHsv(const Platform::Color& color, float& h, float& s, float& v);
    static Platform::Color HsvToRgb(float h, float s, float v, float alpha);

    void OnCloned(const Platform::CloneContext& context) override;

private:
    void ParticleSystem_OnStopped();

    NumboDestructionParticleSystemPool* _assignedPool = nullptr;
};
