#include "playfield/balls/NumboTemplates.h"

#include <type_traits>

#include "core/constants/TagsAndLayers.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextLabel3D.h"
#include "playfield/balls/NumboBouncyController.h"
#include "playfield/balls/NumboController.h"
#include "playfield/balls/NumboDestructionParticleSystem.h"
#include "playfield/balls/NumboGlyphLibrary.h"
#include "playfield/balls/NumboSimpleController.h"
#include "playfield/balls/NumboVisual.h"

using namespace Platform;

namespace {

const std::shared_ptr<Material>& NegativeMaterial() {
    static const std::shared_ptr<Material> material =
        Material::Create(ShaderKind::Lit, Color(0.85f, 0.2f, 0.2f, 1.f), "NumboNegative");
    return material;
}

SceneObject* BallRoot(const std::string& name, Rigidbody*& body) {
    SceneObject* root = Scene::CreateTemplate(name);
    const int layer = TagsAndLayers::NumboControllerLayerIndex();
    if (layer >= 0) root->SetLayer(layer);
    body = root->AddComponent<Rigidbody>();
    body->SetMass(1.f);
    body->SetDrag(0.1f);
    body->SetUseGravity(true);
    body->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
    body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    return root;
}

// Radius of a glyph ball's one collider, in the ball's own units (it grows with the ball).
constexpr float GlyphBallRadius = 0.6f;
// How far past the ball's sides its number may reach: a little, so that two- and
// three-character numbers stay large enough to read, while longer ones are drawn smaller.
constexpr float GlyphRowOverhang = 1.25f;
// Glyph slots a ball is made with: enough for the longest texts shown ("-$12.75", "$1.25k").
constexpr int GlyphSlotsPerBall = 7;

template <typename T>
SceneObject* GlyphBall(const std::string& name) {
    Rigidbody* body = nullptr;
    SceneObject* root = BallRoot(name, body);
    SceneObject* visual = Scene::CreateTemplate("Visual", root);
    visual->SetLayer(root->Layer());
    auto* ball = root->AddComponent<T>();
    ball->numboRigidBody = body;
    ball->visualParent = visual;
    ball->negativeMaterial = NegativeMaterial();
    ball->numboVisualTemplates = NumboGlyphLibrary::Templates();
    // Spare glyph slots made with the ball, so that its counts (which show fractions, "$12.75")
    // never make a glyph object during play; the ball adopts them at its start.
    const MeshRenderer* look = ball->numboVisualTemplates[0] != nullptr
                                   ? ball->numboVisualTemplates[0]->template GetComponent<MeshRenderer>()
                                   : nullptr;
    for (int i = 0; i < GlyphSlotsPerBall; ++i) {
        SceneObject* slot = Scene::CreateTemplate("NumboGlyph", visual);
        slot->SetLayer(root->Layer());
        slot->GetTransform().SetLocalEulerAngles(Vector3(-90.f, 0.f, 0.f));
        auto* renderer = slot->AddComponent<MeshRenderer>(NumboGlyphLibrary::GlyphMesh(0),
                                                          look != nullptr ? look->SharedMaterial() : nullptr);
        auto* glyph = slot->AddComponent<NumboVisual>();
        glyph->meshRenderer = renderer;
        glyph->VisualIndex = 0;
        slot->SetActive(false);
    }
    if constexpr (!std::is_same_v<T, NumboBouncyController>) {
        // The number is drawn within the ball (the bouncy kind's sphere is made around its row).
        ball->maxRowWidth = 2.f * GlyphBallRadius * GlyphRowOverhang;
        // One sphere for the whole ball: a ball never turns, so a body made of one shape per
        // glyph sits astride sticks, bricks and other balls like a saddle; a sphere rolls off.
        auto* sphere = root->AddComponent<SphereCollider>();
        sphere->SetRadius(GlyphBallRadius);
        PhysicMaterial slippery;
        slippery.Friction = 0.05f;
        slippery.FrictionCombine = PhysicMaterialCombine::Minimum;
        slippery.Bounciness = 0.3f;
        sphere->SetMaterial(slippery);
    }
    return root;
}

} // namespace

SceneObject* NumboTemplates::CreateNumboController(const std::string& name) { return GlyphBall<NumboController>(name); }

SceneObject* NumboTemplates::CreateNumboBouncyController(const std::string& name) {
    return GlyphBall<NumboBouncyController>(name);
}

SceneObject* NumboTemplates::CreateNumboSimpleController(const std::string& name) {
    Rigidbody* body = nullptr;
    SceneObject* root = BallRoot(name, body);
    auto* sphere = root->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    PhysicMaterial bounce;
    bounce.Bounciness = 0.5f;
    sphere->SetMaterial(bounce);
    auto* label = root->AddComponent<TextLabel3D>();
    label->Bold = true;
    // Sized for the map camera (80 units away) and for the ball: about its width at the start
    // scale, a long number drawn smaller rather than over its neighbours; outlined, since it is
    // drawn over everything behind the ball.
    label->FontSize = 18.f;
    label->ReferenceDistance = 80.f;
    label->MinScreenSize = 10.f;
    label->MaxWidth = 26.f;
    label->OutlineColor = Color(0.06f, 0.07f, 0.12f, 0.9f);
    label->OutlineWidth = 1.5f;
    SceneObject* visual = Scene::CreateTemplate("Visual", root);
    auto* ball = root->AddComponent<NumboSimpleController>();
    ball->numboRigidBody = body;
    ball->visualParent = visual;
    ball->negativeMaterial = NegativeMaterial();
    ball->valueText = label;
    return root;
}

SceneObject* NumboTemplates::CreateDestructionParticleSystem(const std::string& name) {
    SceneObject* root = Scene::CreateTemplate(name);
    auto* main = root->AddComponent<ParticleSystem>();
    main->Main.Duration = 0.5f;
    main->Main.Looping = false;
    main->Main.StartLifetime = ParticleSystem::Range(0.35f, 0.6f);
    main->Main.StartSpeed = ParticleSystem::Range(4.f, 9.f);
    main->Main.StartSize = ParticleSystem::Range(0.15f, 0.35f);
    main->Main.StartColor = Color(0.3f, 0.7f, 1.f, 1.f);
    main->Main.GravityModifier = 1.f;
    main->Main.Space = ParticleSystem::SimulationSpace::World;
    main->Main.MaxParticles = 40;
    main->Main.PlayOnAwake = false;
    main->Emission.RateOverTime = 0.f;
    main->Emission.Bursts.push_back(ParticleSystem::Burst{0.f, 24, 1, 0.01f});
    main->Shape.Type = ParticleSystem::ShapeType::Cone;
    main->Shape.Angle = 35.f;
    main->Shape.Radius = 0.3f;
    main->SizeOverLifetime.Enabled = true;

    SceneObject* mistObject = Scene::CreateTemplate("Mist", root);
    auto* mist = mistObject->AddComponent<ParticleSystem>();
    mist->Main = main->Main;
    mist->Main.StartSpeed = ParticleSystem::Range(1.f, 3.f);
    mist->Main.StartSize = ParticleSystem::Range(0.4f, 0.8f);
    mist->Main.StartColor = Color(0.6f, 0.85f, 1.f, 0.6f);
    mist->Main.MaxParticles = 12;
    mist->Emission.Bursts = {ParticleSystem::Burst{0.f, 8, 1, 0.01f}};
    mist->Shape.Type = ParticleSystem::ShapeType::Sphere;
    mist->ColorOverLifetime.Enabled = true;

    auto* splash = root->AddComponent<NumboDestructionParticleSystem>();
    splash->ParticleSystem = main;
    splash->particleSystems = {Ref<ParticleSystem>(main), Ref<ParticleSystem>(mist)};
    return root;
}
