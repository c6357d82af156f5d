#include "app/showcases/RopeShowcaseScene.h"

#include <string>

#include "core/config/GameConfigs.h"
#include "core/maps/MapSceneBuilder.h"
#include "platform/math/Color.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/rope/Rope.h"
#include "platform/rope/RopeParticleDragger.h"
#include "platform/scene/SceneObject.h"
#include "playfield/showcase/rope/KnotfallRopeController.h"
#include "playfield/showcase/rope/NumboControllerRopeEdition.h"
#include "playfield/showcase/rope/RopeSettingsAssigner.h"

using namespace Platform;

namespace {

// A drawn rope between two points that pushes balls along directionAngle.
KnotfallRopeController* BuildDrawnRope(SceneObject& root, const std::string& name, const Vector3& from,
                                       const Vector3& to, float directionAngle, const Color& color,
                                       const std::shared_ptr<Material>& postMaterial) {
    SceneObject* object = SceneObject::Create(name, &root);
    SceneObject* first = MapSceneBuilder::Point(*object, "FirstControlPoint", from);
    SceneObject* second = MapSceneBuilder::Point(*object, "SecondControlPoint", to);
    MapSceneBuilder::Disc(*object, "FirstKnot", {from.x, from.y}, 0.45f, 1.2f, postMaterial, false, false);
    MapSceneBuilder::Disc(*object, "SecondKnot", {to.x, to.y}, 0.45f, 1.2f, postMaterial, false, false);
    auto* line = object->AddComponent<LineRenderer>();
    line->SetWidth(0.35f);
    line->SetColor(color);
    auto* rope = object->AddComponent<KnotfallRopeController>();
    rope->lineRenderer = Ref<LineRenderer>(line);
    rope->firstControlPoint = Ref<SceneObject>(first);
    rope->secondControlPoint = Ref<SceneObject>(second);
    rope->resolution = 24;
    rope->directionAngle = directionAngle;
    rope->force = 14.f;
    rope->forceMode = ForceMode::VelocityChange;
    rope->enableInstantForceChange = true;
    return rope;
}

// A physics rope: particles from `from` to `to`, pinned at the first point (and at the last
// when both ends hang), under the game's rope settings.
Rope* BuildPhysicsRope(SceneObject& root, const std::string& name, const Vector3& from, const Vector3& to,
                       int particles, float slack, bool pinBothEnds, const std::shared_ptr<Material>& postMaterial) {
    SceneObject* object = SceneObject::Create(name, &root);
    auto* rope = object->AddComponent<Rope>();
    rope->LineWidth = 0.3f;
    rope->LineColor = Color(0.95f, 0.72f, 0.4f, 1.f);
    rope->ParticleRadius = 0.25f;
    rope->ParticleMass = 0.3f;
    rope->Build(from, to, particles, slack);
    rope->SetPinned(0, true);
    MapSceneBuilder::Disc(*object, "Post", {from.x, from.y}, 0.5f, 1.4f, postMaterial, false, false);
    if (pinBothEnds) {
        rope->SetPinned(particles - 1, true);
        MapSceneBuilder::Disc(*object, "Post", {to.x, to.y}, 0.5f, 1.4f, postMaterial, false, false);
    }
    return rope;
}

void Build(ShowcaseSceneContext&) {
    SceneObject* root = SceneObject::Create("Ropes");
    const auto postMaterial = Material::Create(ShaderKind::Lit, Color(0.55f, 0.38f, 0.25f));

    // Drawn ropes high up: each throws the falling balls back towards the middle.
    BuildDrawnRope(*root, "DrawnRopeLeft", {-13.f, 34.f, 0.f}, {-3.f, 29.f, 0.f}, 60.f, Color(0.95f, 0.35f, 0.5f),
                   postMaterial);
    BuildDrawnRope(*root, "DrawnRopeRight", {3.f, 24.f, 0.f}, {13.f, 29.f, 0.f}, 120.f, Color(0.35f, 0.75f, 0.98f),
                   postMaterial);

    // Physics ropes below: one hanging between two posts, one hanging from a single post.
    Rope* hanging = BuildPhysicsRope(*root, "PhysicsRopeHanging", {-12.f, 14.f, 0.f}, {2.f, 14.f, 0.f}, 30, 1.25f,
                                     true, postMaterial);
    Rope* swinging = BuildPhysicsRope(*root, "PhysicsRopeSwinging", {8.f, 20.f, 0.f}, {8.f, 8.f, 0.f}, 20, 1.f, false,
                                      postMaterial);

    // The pointer drags the physics ropes' particles through a spring.
    SceneObject* draggerObject = SceneObject::Create("RopeParticleDragger", root);
    auto* dragger = draggerObject->AddComponent<RopeParticleDragger>();
    dragger->Ropes = {Ref<Rope>(hanging), Ref<Rope>(swinging)};
    dragger->PickRadius = 1.2f;

    // The game's rope settings on both ropes (and the dragger's spring line).
    for (Rope* rope : {hanging, swinging}) {
        auto* assigner = rope->Object().AddComponent<RopeSettingsAssigner>();
        assigner->rope = Ref<Rope>(rope);
        assigner->ropeParticleDragger = Ref<RopeParticleDragger>(dragger);
    }
}

} // namespace

ShowcaseScene RopeShowcaseScene::Describe() {
    ShowcaseScene scene;
    scene.Name = "rope";
    scene.Summary = "drawn ropes push balls and bulge, physics ropes hang and tear";
    scene.Configure = [](GameConfigs& configs) {
        // Glyph balls, heavy and colliding with the physics ropes, which tear.
        configs.NumboVisualFormIndex = 0;
        configs.EnableNumboRopeCollision = true;
        configs.IsRopeTearable = true;
        NumboControllerRopeEdition::Register();
    };
    scene.Build = Build;
    return scene;
}
