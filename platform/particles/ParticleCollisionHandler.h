#pragma once
// ParticleCollisionHandler: what a component of a collider's object implements to hear that
// particles of an effect hit that collider (effects with collision messages on). It is told
// once per step and effect; the effect's GetCollisionEvents (collider, list) gives the hits.
namespace Platform {

class Collider;
class ParticleSystem;

class ParticleCollisionHandler {
public:
    virtual ~ParticleCollisionHandler() = default;
    virtual void OnParticleCollision(ParticleSystem& effect, Collider& collider) = 0;
};

} // namespace Platform
