/*
 * Lends out splash effects that come back by themselves. Initialize wires the object pool to the
 * create, get and release callbacks below; Get then hands out a playing effect, and the effect's
 * own stop callback leads back to Release. Without a template Initialize leaves the pool unbuilt,
 * and Get answers null.
 */
#include "playfield/balls/NumboDestructionParticleSystemPool.h"

#include "platform/log/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Scene.h"

using namespace Platform;

// Only the template pointer is copied. The object pool's create callback captures this, so a copy
// has to build its own through Initialize.
NumboDestructionParticleSystemPool::NumboDestructionParticleSystemPool(const NumboDestructionParticleSystemPool& other)
    : Component(other), DestructionParticleSystemTemplate(other.DestructionParticleSystemTemplate) {}

void NumboDestructionParticleSystemPool::Initialize() {
    if (DestructionParticleSystemTemplate == nullptr) {
        Log::Error("NumboDestructionParticleSystemPool has no effect template");
        return;
    }
    _pool = std::make_unique<ObjectPool<Item>>([this] { return CreateEffect(); }, [](Item& item) { GetEffect(item); },
                                               [](Item& item) { ReleaseEffect(item); }, ObjectPool<Item>::ActionFn{},
                                               true, DEFAULT_CAPACITY, MAX_CAPACITY);
    IsInitialized = true;
}

// Failure yields an empty Item instead of a null pointer, which is why the get and release
// callbacks and Get itself test the item before using it.
NumboDestructionParticleSystemPool::Item NumboDestructionParticleSystemPool::CreateEffect() {
    SceneObject* copy = Scene::Instantiate(*DestructionParticleSystemTemplate);
    NumboDestructionParticleSystem* effect = copy != nullptr ? copy->GetComponent<NumboDestructionParticleSystem>() : nullptr;
    if (effect == nullptr) {
        Log::Error("NumboDestructionParticleSystemPool template has no NumboDestructionParticleSystem");
        if (copy != nullptr) copy->Destroy();
        return Item();
    }
    // Binds the new effect to this pool; without it a finished effect would have nowhere to
    // return.
    effect->Initialize(this);
    return Item(effect);
}

void NumboDestructionParticleSystemPool::GetEffect(Item& item) {
    NumboDestructionParticleSystem* effect = item.Get();
    if (effect == nullptr) return;
    // The object was deactivated on release, so it is switched on before its main effect is
    // played.
    effect->Object().SetActive(true);
    if (ParticleSystem* main = effect->ParticleSystem.Get()) main->Play(true);
}

void NumboDestructionParticleSystemPool::ReleaseEffect(Item& item) {
    NumboDestructionParticleSystem* effect = item.Get();
    if (effect == nullptr) return;
    if (ParticleSystem* main = effect->ParticleSystem.Get())
        main->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    effect->Object().SetActive(false);
}

NumboDestructionParticleSystem* NumboDestructionParticleSystemPool::Get() {
    if (!IsInitialized || !_pool) return nullptr;
    // An idle effect destroyed meanwhile (its object went with the scene) is skipped.
    for (int attempt = 0; attempt <= MAX_CAPACITY; ++attempt) {
        // Dead items drawn here are not put back, so each try also thins out the stale ones. The
        // loop bound allows 61 tries, one more than the 60 effects that may lie idle.
        Item item = _pool->Get();
        if (NumboDestructionParticleSystem* effect = item.Get(); effect != nullptr && !effect->Object().IsDestroyed())
            return effect;
        if (_pool->CountInactive() == 0 && item.Get() == nullptr) break;
    }
    return nullptr;
}

void NumboDestructionParticleSystemPool::Release(NumboDestructionParticleSystem* effect) {
    // An effect whose object is already destroyed is dropped here, so it does not become an idle
    // entry.
    if (!_pool || effect == nullptr || effect->Object().IsDestroyed()) return;
    _pool->Release(Item(effect));
}
