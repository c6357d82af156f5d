/*
 * Builds a burst template in code and plays copies of a template for the glyphs of a ball.
 * CreateDemolishParticleForNumbo walks the glyphs, gets each mesh from GetMeshFromNumboVisual and
 * passes it with the glyph's pose to CreateDemolishParticleForMesh, which instantiates, shapes and
 * starts the copy. No list of bursts is kept, as each one removes itself through its stop action.
 * The template is a raw pointer, so it must stay alive as long as bursts are made from it.
 */
#include "playfield/showcase/blade/PixelDemolishParticleCreator.h"

#include "playfield/balls/NumboController.h"
#include "playfield/balls/NumboVisual.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Scene.h"

using Platform::ParticleSystem;

// Being static, this assigns nothing: the caller stores the result in demolishParticle.
Platform::SceneObject* PixelDemolishParticleCreator::CreateDefaultTemplate(uint32_t collidesWith) {
    Platform::SceneObject* object = Platform::Scene::CreateTemplate("PixelDemolishParticle");
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->Main.Duration = 0.5f;
    ps->Main.Looping = false;
    // Particles live far longer than the half-second duration, which gives them time to fall onto
    // something.
    ps->Main.StartLifetime = ParticleSystem::Range(3.5f, 4.5f);
    ps->Main.StartSpeed = ParticleSystem::Range(0.5f, 2.5f);
    ps->Main.StartSize = ParticleSystem::Range(0.14f, 0.22f);
    ps->Main.StartColor = Platform::Color(1.f, 0.85f, 0.3f, 1.f);
    ps->Main.GravityModifier = 0.8f;
    // In world space, particles already in flight do not follow the emitting object.
    ps->Main.Space = ParticleSystem::SimulationSpace::World;
    ps->Main.MaxParticles = 48;
    // A copy must not start by itself, because its mesh shape is set only after it has been
    // instantiated.
    ps->Main.PlayOnAwake = false;
    ps->Main.OnStop = ParticleSystem::StopAction::Destroy;
    // With no steady rate, the burst below is the only source of particles.
    ps->Emission.RateOverTime = 0.f;
    ps->Emission.Bursts = {ParticleSystem::Burst{0.f, 36, 1, 0.01f}};
    ps->Shape.Type = ParticleSystem::ShapeType::Mesh;
    ps->Shape.RandomizeDirection = 0.35f;
    ps->SizeOverLifetime.Enabled = true;
    ps->SizeOverLifetime.Start = 1.f;
    ps->SizeOverLifetime.End = 0.4f;
    // Every particle ends at its first hit and reports it.
    ps->Collisions.Enabled = true;
    ps->Collisions.CollidesWith = collidesWith;
    ps->Collisions.Bounce = 0.f;
    ps->Collisions.LifetimeLoss = 1.f;
    ps->Collisions.Radius = 0.05f;
    // Without these messages, particle collision handlers such as the pixel grinder would not hear
    // of the hits.
    ps->Collisions.SendCollisionMessages = true;
    return object;
}

int PixelDemolishParticleCreator::CreateDemolishParticleForNumbo(const Platform::Vector3& /*position*/,
                                                                 NumboController& ball) {
    if (ball.ActiveNumboVisuals.empty()) return 0;
    // The ball's own local scale is used for every glyph; a glyph's local scale is not taken into
    // account.
    const Platform::Vector3 scale = ball.GetTransform().LocalScale();
    int made = 0;
    for (const Platform::Ref<NumboVisual>& ref : ball.ActiveNumboVisuals) {
        NumboVisual* glyph = ref.Get();
        // Skipped glyphs are not counted: a ball with three glyphs, one of them inactive, returns
        // at most 2.
        if (glyph == nullptr || !glyph->Object().ActiveInHierarchy()) continue;
        std::shared_ptr<Platform::Mesh> mesh = GetMeshFromNumboVisual(*glyph);
        if (!mesh) continue;
        const Platform::Transform& t = glyph->GetTransform();
        if (CreateDemolishParticleForMesh(mesh, t.Position(), t.Rotation(), scale) != nullptr) ++made;
    }
    return made;
}

std::shared_ptr<Platform::Mesh> PixelDemolishParticleCreator::GetMeshFromNumboVisual(const NumboVisual& glyph) {
    const Platform::MeshRenderer* renderer = glyph.meshRenderer.Get();
    // The renderer assigned on the glyph wins; the one on its own object is only a fallback.
    if (renderer == nullptr) renderer = glyph.GetComponent<Platform::MeshRenderer>();
    return renderer != nullptr ? renderer->GetMesh() : nullptr;
}

ParticleSystem* PixelDemolishParticleCreator::CreateDemolishParticleForMesh(const std::shared_ptr<Platform::Mesh>& mesh,
                                                                            const Platform::Vector3& position,
                                                                            const Platform::Quaternion& rotation,
                                                                            const Platform::Vector3& scale) {
    if (demolishParticle == nullptr) {
        Platform::Log::Error("PixelDemolishParticleCreator: no burst template");
        return nullptr;
    }
    // Checked on the template before instantiating, so a bad template leaves no stray copy in the
    // scene.
    if (demolishParticle->GetComponent<ParticleSystem>() == nullptr) {
        Platform::Log::Error("PixelDemolishParticleCreator: the burst template has no ParticleSystem");
        return nullptr;
    }
    Platform::SceneObject* object = Platform::Scene::Instantiate(*demolishParticle, position, rotation);
    if (object == nullptr) return nullptr;
    // The copy may come out inactive, and it has to be active before Play.
    if (!object->ActiveSelf()) object->SetActive(true);
    auto* ps = object->GetComponent<ParticleSystem>();
    // Set again here for templates made elsewhere; without it, finished bursts would pile up in
    // the scene.
    ps->Main.OnStop = ParticleSystem::StopAction::Destroy;
    // Done before Play so that the first particles already start from the glyph's surface. A null
    // mesh leaves the template's own shape in place.
    if (mesh) ps->SetMeshShape(*mesh, scale);
    ps->Play();
    return ps;
}
