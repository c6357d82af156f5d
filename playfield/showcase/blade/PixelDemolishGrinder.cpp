/*
 * Adds to a grinder a particle callback that turns hit points into stack drops. An object gets the
 * component through AddTo, which dresses a new grinder, or through Replace, which takes over an
 * existing one's settings. OnStart reserves the event list and OnParticleCollision refills it, so
 * a reader of CollisionEvents sees the latest effect's hits, not a history.
 */
#include "playfield/showcase/blade/PixelDemolishGrinder.h"

#include "playfield/grinder/MoneyStackManager.h"
#include "platform/physics/Collider.h"

// The event list and the drop counter are not copied; they start empty and at zero.
PixelDemolishGrinder::PixelDemolishGrinder(const PixelDemolishGrinder& other)
    : Grinder(other), Platform::ParticleCollisionHandler() {}

PixelDemolishGrinder* PixelDemolishGrinder::AddTo(Platform::SceneObject& object, Aligment aligment,
                                                  const Platform::Vector3& size) {
    auto* grinder = object.AddComponent<PixelDemolishGrinder>();
    Grinder::Dress(object, *grinder, aligment, size);
    return grinder;
}

PixelDemolishGrinder* PixelDemolishGrinder::Replace(Grinder& grinder) {
    if (auto* pixel = dynamic_cast<PixelDemolishGrinder*>(&grinder)) return pixel;
    auto* pixel = grinder.Object().AddComponent<PixelDemolishGrinder>();
    // Copied while the old grinder still exists. Callers must go on with the returned pointer,
    // since the reference they passed in is destroyed below.
    pixel->AligmentType = grinder.AligmentType;
    pixel->wallMeshRenderer = grinder.wallMeshRenderer;
    pixel->moneyStackManager = grinder.moneyStackManager;
    pixel->boostParticle = grinder.boostParticle;
    pixel->IsInitialized = grinder.IsInitialized;
    grinder.Destroy();
    return pixel;
}

void PixelDemolishGrinder::OnStart() {
    // The hit list is made once; a step with more hits than it holds grows it once.
    _collisionEvents.reserve(static_cast<size_t>(InitialCollisionEventCapacity));
}

void PixelDemolishGrinder::OnParticleCollision(Platform::ParticleSystem& effect, Platform::Collider& collider) {
    // Only particles of another effect (not one standing on the grinder itself) count.
    for (const Platform::SceneObject* o = &effect.Object(); o != nullptr; o = o->Parent())
        if (o == &Object()) return;
    if (effect.GetCollisionEvents(collider, _collisionEvents) == 0) return;
    MoneyStackManager* stacks = moneyStackManager.Get();
    if (stacks == nullptr) return;
    for (const Platform::ParticleSystem::CollisionEvent& e : _collisionEvents) {
        stacks->StartMoneyStackDrop(e.Intersection);
        // Counts the requests made, including those the stack row ignores because a cell is full.
        ++_dropsStarted;
    }
}
