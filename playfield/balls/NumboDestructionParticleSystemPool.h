#pragma once
// NumboDestructionParticleSystemPool: the pool of splash effects (30 kept at start, at most
// 60 idle). Getting an effect activates it and plays it with its children; releasing stops
// and clears it and deactivates its object.
#include <memory>

#include "platform/pool/ObjectPool.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "playfield/balls/NumboDestructionParticleSystem.h"

class NumboDestructionParticleSystemPool : public Platform::Component {
public:
    PLATFORM_CLONEABLE(NumboDestructionParticleSystemPool)

    static constexpr int DEFAULT_CAPACITY = 30;
    static constexpr int MAX_CAPACITY = 60;
    using Item = Platform::Ref<NumboDestructionParticleSystem>;

    NumboDestructionParticleSystemPool() = default;
    NumboDestructionParticleSystemPool(const NumboDestructionParticleSystemPool& other);

    // The effect template (a template object carrying a NumboDestructionParticleSystem).
    Platform::SceneObject* DestructionParticleSystemTemplate = nullptr;
    bool IsInitialized = false;

    // Builds the pool (without a template: an error line and not initialised).
    void Initialize();
    // An effect, active and playing; none when not initialised.
    NumboDestructionParticleSystem* Get();
    void Release(NumboDestructionParticleSystem* effect);
    Platform::ObjectPool<Item>* Pool() const { return _pool.get(); }

private:
    Item CreateEffect();
    static void GetEffect(Item& item);
    static void ReleaseEffect(Item& item);

    std::unique_ptr<Platform::ObjectPool<Item>> _pool;
};
