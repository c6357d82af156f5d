#pragma once
// PixelDemolishGrinder: a grinder that also listens for particles: whenever particles of
// another effect hit it, that effect's hits on its collider are read into a list kept from
// step to step, and a banknote stack drop starts at each hit's point (the stack row decides
// the cell and ignores full cells). Particles credit no money; balls are ground as by any
// grinder.
#include <vector>

#include "playfield/grinder/Grinder.h"
#include "platform/particles/ParticleCollisionHandler.h"
#include "platform/particles/ParticleSystem.h"

class PixelDemolishGrinder : public Grinder, public Platform::ParticleCollisionHandler {
public:
    PLATFORM_CLONEABLE(PixelDemolishGrinder)

    // Room made in the hit list on the first frame (it grows past it only for a bigger step).
    static constexpr int InitialCollisionEventCapacity = 256;

    PixelDemolishGrinder() = default;
    // A copy has the settings; its list is made on its own first frame.
    PixelDemolishGrinder(const PixelDemolishGrinder& other);

    // Makes object a pixel grinder on the given edge (as Grinder::AddTo does).
    static PixelDemolishGrinder* AddTo(Platform::SceneObject& object, Aligment aligment, const Platform::Vector3& size);
    // Turns a grinder the map already has into a pixel grinder on the same object: the same
    // edge, cover, stack row and boost effect; the plain grinder is destroyed. A pixel grinder
    // is returned as it is.
    static PixelDemolishGrinder* Replace(Grinder& grinder);

    const std::vector<Platform::ParticleSystem::CollisionEvent>& CollisionEvents() const { return _collisionEvents; }
    // Stack drops started for particle hits so far.
    long ParticleDropsStarted() const { return _dropsStarted; }

    void OnStart() override;
    void OnParticleCollision(Platform::ParticleSystem& effect, Platform::Collider& collider) override;

private:
    std::vector<Platform::ParticleSystem::CollisionEvent> _collisionEvents;
    long _dropsStarted = 0;
};
