/*
 * Sets up a particle system that throws out its whole count at time 0 and then emits nothing more.
 */
#include "playfield/field/FieldBurst.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/SceneObject.h"

using namespace Platform;

ParticleSystem* FieldBurst::Add(SceneObject& object, const Color& color, int count, float speedMin, float speedMax,
                                float size, float gravity, float lifetime) {
    auto* p = object.AddComponent<ParticleSystem>();
    p->Main.Duration = 0.3f;
    p->Main.Looping = false;
    p->Main.StartLifetime = ParticleSystem::Range(lifetime * 0.5f, lifetime);
    p->Main.StartSpeed = ParticleSystem::Range(speedMin, speedMax);
    // Sizes spread like the lifetimes: 0.4 gives particles of 0.2 to 0.4.
    p->Main.StartSize = ParticleSystem::Range(size * 0.5f, size);
    p->Main.StartColor = color;
    p->Main.GravityModifier = gravity;
    p->Main.Space = ParticleSystem::SimulationSpace::World;
    // The limit equals the burst's count, so the whole burst fits.
    p->Main.MaxParticles = count;
    p->Main.PlayOnAwake = false;
    // The object stays when the burst ends; a caller who wants otherwise changes this on the
    // returned system, and also has to start it.
    p->Main.OnStop = ParticleSystem::StopAction::None;
    p->Emission.RateOverTime = 0.f;
    p->Emission.Bursts = {ParticleSystem::Burst{0.f, count, 1, 0.01f}};
    p->Shape.Type = ParticleSystem::ShapeType::Sphere;
    p->Shape.Radius = 0.3f;
    p->SizeOverLifetime.Enabled = true;
    p->ColorOverLifetime.Enabled = true;
    return p;
}
