/*
 * Builds a playfield with a cannon at the lower left, three bouncy walls and a piggy bank at the
 * upper right. Describe hands out the name, the configuration change and the Build function; Build
 * then puts everything under one root object. Each part is assembled the same way: visible pieces
 * and effects first, then the behaviour component, which receives references to them. The parts
 * hold no references to each other, so they meet only through the scene.
 */
#include "app/showcases/CannonShowcaseScene.h"
#include "app/showcases/ShowcaseParts.h"

#include "core/config/GameConfigs.h"
#include "core/maps/MapSceneBuilder.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "playfield/balls/NumboTemplates.h"
#include "playfield/showcase/cannon/BouncyWall.h"
#include "playfield/showcase/cannon/NumboCannonball.h"
#include "playfield/showcase/cannon/NumboCannonballAnimationHelper.h"
#include "playfield/showcase/cannon/QuillorPiggyBank.h"
#include "playfield/showcase/common/QuillorSceneManager.h"

using namespace Platform;

namespace {

// Placements on the playfield plane (the map's frame spans x -14..14, y -4..46).
const Vector3 CannonPosition{-9.5f, 6.f, 0.f};
const Vector3 PiggyBankPosition{8.5f, 33.f, 0.f};
constexpr float BarrelLength = 3.2f;
// The barrel's resting x in the cannon's local space. Both the barrel's placement and the firing
// clip use it, so the clip works from where the barrel really stands.
constexpr float BarrelRestX = 1.2f;
constexpr float BarrelRecoil = 0.6f;

// A short burst that the cannon or the bank plays on demand.
ParticleSystem* BlastEffect(SceneObject& parent, const char* name, const Color& color, int count, float speed, float size,
                      const Vector3& position) {
    SceneObject* o = SceneObject::Create(name, &parent);
    o->GetTransform().SetLocalPosition(position);
    auto* p = o->AddComponent<ParticleSystem>();
    p->Main.Duration = 0.5f;
    p->Main.Looping = false;
    // Neither looping nor starting by itself, the effect stays quiet until its owner plays it.
    p->Main.PlayOnAwake = false;
    p->Main.StartLifetime = ParticleSystem::Range(0.4f, 0.8f);
    // The given speed and size are upper limits: a speed of 9 spreads from 4.5 to 9, and a size of
    // 0.7 from 0.42 to 0.7.
    p->Main.StartSpeed = ParticleSystem::Range(speed * 0.5f, speed);
    p->Main.StartSize = ParticleSystem::Range(size * 0.6f, size);
    p->Main.StartColor = color;
    p->Main.GravityModifier = 0.3f;
    // Particles already emitted stay behind in the world instead of swinging along when the parent
    // turns or moves.
    p->Main.Space = ParticleSystem::SimulationSpace::World;
    p->Main.MaxParticles = count;
    // With no steady rate, the single burst at time zero is the sole source of particles. The
    // particle limit above equals the burst's count, so changing count adjusts both.
    p->Emission.RateOverTime = 0.f;
    p->Emission.Bursts = {ParticleSystem::Burst{0.f, count, 1, 0.01f}};
    p->Shape.Type = ParticleSystem::ShapeType::Sphere;
    p->Shape.Radius = 0.4f;
    p->SizeOverLifetime.Enabled = true;
    p->ColorOverLifetime.Enabled = true;
    return p;
}

// Creates the node tree before the components, because the animation helper needs the clip player
// and the cannon needs the muzzle, the helper and the smoke.
void BuildCannon(SceneObject& root) {
    const auto metal = Material::Create(ShaderKind::Lit, Color(0.25f, 0.27f, 0.32f));
    const auto trim = Material::Create(ShaderKind::Lit, Color(0.95f, 0.75f, 0.2f));
    SceneObject* cannonObject = SceneObject::Create("Cannon", &root);
    cannonObject->GetTransform().SetPosition(CannonPosition);
    // The wheel-like base, then the barrel along the cannon's right axis, kicked back by the clip.
    ShowcaseParts::MeshChild(*cannonObject, "Base", MeshFactory::Cylinder(0.5f, 1.f), trim, {0.f, 0.f, 0.f}, {2.2f, 2.2f, 1.6f});
    // The firing clip is created with this object's name, so renaming one means renaming the
    // other.
    SceneObject* barrel = SceneObject::Create("Barrel", cannonObject);
    barrel->GetTransform().SetLocalPosition({BarrelRestX, 0.f, 0.f});
    ShowcaseParts::MeshChild(*barrel, "Tube", MeshFactory::Cylinder(0.5f, 1.f, 24, Axis::X), metal, {0.f, 0.f, 0.f},
              {BarrelLength, 1.3f, 1.3f});
    SceneObject* muzzle = SceneObject::Create("Muzzle", cannonObject);
    // Local x is 1.2 + 1.6 + 0.9 = 3.7, which is 0.9 beyond the tube's front end at 2.8. The
    // muzzle hangs on the cannon and not on the barrel, so the recoil does not shift it.
    muzzle->GetTransform().SetLocalPosition({BarrelRestX + BarrelLength * 0.5f + 0.9f, 0.f, 0.f});
    ParticleSystem* smoke = BlastEffect(*muzzle, "FireSmoke", Color(0.85f, 0.85f, 0.85f, 0.8f), 24, 3.f, 0.9f, Vector3::Zero());

    auto* player = cannonObject->AddComponent<ClipPlayer>();
    player->PlayAutomatically = false;
    player->AddClip(NumboCannonballAnimationHelper::CreateFiringClip("Barrel", BarrelRestX, BarrelRecoil));
    auto* helper = cannonObject->AddComponent<NumboCannonballAnimationHelper>();
    helper->animation = Ref<ClipPlayer>(player);

    auto* cannon = cannonObject->AddComponent<NumboCannonball>();
    cannon->numboBouncyControllerTemplate = NumboTemplates::CreateNumboBouncyController("CannonNumbo");
    cannon->muzzleTransform = Ref<SceneObject>(muzzle);
    cannon->numboCannonballAnimationHelper = Ref<NumboCannonballAnimationHelper>(helper);
    cannon->fireSmokeParticle = Ref<ParticleSystem>(smoke);
    cannon->numboValue = 8.f;
    cannon->numboScale = 1.5f;
    cannon->numboShootForce = 40.f;
    // A velocity change ignores mass, so the shoot force of 40 acts as a launch speed whatever the
    // ball weighs.
    cannon->numboForceMode = ForceMode::VelocityChange;
    cannon->scaleTweenDuration = 0.25f;
    cannon->scaleTweenEase = Ease::OutBack;
    // The direction has length 1 (0.36 + 0.64) and points about 53 degrees above the right axis.
    // Leaving gravity aside, a straight line from the cannon at (-9.5, 6) reaches the bank's
    // underside, y = 31.1, at x of about 9.3, within the bank's 6.2 to 10.8.
    cannon->AimAlong({0.6f, 0.8f});
}

void BuildBouncyWalls(SceneObject& root) {
    const auto rubber = Material::Create(ShaderKind::Lit, Color(0.3f, 0.85f, 0.6f));
    struct Placement {
        Vector2 Position;
        float Degrees;
    };
    // A wall turned by r degrees faces r + 90 (its top side).
    for (const Placement& p : {Placement{{-4.f, 40.f}, -20.f}, Placement{{-10.5f, 28.f}, -60.f}, Placement{{5.f, 12.f}, 20.f}}) {
        SceneObject* wall = MapSceneBuilder::Box(root, "BouncyWall", p.Position, {6.f, 0.8f}, 2.6f, p.Degrees, rubber,
                                                 true, false);
        auto* bouncy = wall->AddComponent<BouncyWall>();
        bouncy->bounceForce = 8.f;
        bouncy->bounceForceMode = ForceMode::VelocityChange;
        // Derived from the same angle that turns the box, so the two stay in step. The walls at
        // -20, -60 and 20 degrees get normals of 70, 30 and 110: up and right, mostly right, and
        // up and left.
        bouncy->normal = p.Degrees + 90.f;
    }
}

void BuildPiggyBank(SceneObject& root) {
    const auto pink = Material::Create(ShaderKind::Lit, Color(0.98f, 0.55f, 0.7f));
    const auto dark = Material::Create(ShaderKind::Lit, Color(0.35f, 0.15f, 0.22f));
    SceneObject* bankObject = SceneObject::Create("PiggyBank", &root);
    bankObject->GetTransform().SetPosition(PiggyBankPosition);
    // Gathers the visible pieces under one node, so the bank can animate them as a whole through
    // modelTransform.
    SceneObject* model = SceneObject::Create("Model", bankObject);
    ShowcaseParts::MeshChild(*model, "Body", MeshFactory::Sphere(0.5f), pink, {0.f, 0.f, 0.f}, {4.6f, 3.8f, 3.f});
    ShowcaseParts::MeshChild(*model, "Snout", MeshFactory::Cylinder(0.5f, 1.f, 24, Axis::X), pink, {-2.4f, 0.1f, 0.f},
              {0.8f, 1.4f, 1.4f});
    ShowcaseParts::MeshChild(*model, "Slot", MeshFactory::Box(), dark, {0.3f, 1.85f, -0.2f}, {1.6f, 0.25f, 0.6f});
    ShowcaseParts::MeshChild(*model, "EarLeft", MeshFactory::Box(), pink, {-1.1f, 1.9f, 0.f}, {0.7f, 0.7f, 0.5f});
    ShowcaseParts::MeshChild(*model, "EarRight", MeshFactory::Box(), pink, {1.1f, 1.9f, 0.f}, {0.7f, 0.7f, 0.5f});
    // The box sits on the bank object and not on the model, so scaling the model leaves it
    // unchanged. It matches the body's size; the snout, reaching x = -2.8, sticks out past the
    // box's edge at -2.3.
    MapSceneBuilder::AddBoxCollider(*bankObject, {4.6f, 3.8f, 3.f}, true);

    auto* bank = bankObject->AddComponent<QuillorPiggyBank>();
    bank->modelTransform = Ref<SceneObject>(model);
    bank->shape = QuillorPiggyBank::ParticleShape::Coin;
    bank->targetScale = 0.25f;
    bank->duration = 0.3f;
    bank->vibrato = 8;
    bank->elasticity = 0.6f;
    bank->enableScaleIncrement = true;
    bank->scaleIncrementOffset = 0.02f;
    // Both blasts are built whichever shape is chosen above, so switching the shape needs no other
    // change here. They hang on the bank object, outside the model's scaling.
    bank->coinBlastParticle =
        Ref<ParticleSystem>(BlastEffect(*bankObject, "CoinBlast", Color(1.f, 0.82f, 0.2f), 30, 9.f, 0.7f, {0.f, 1.5f, -1.f}));
    bank->dollarBlastParticle =
        Ref<ParticleSystem>(BlastEffect(*bankObject, "DollarBlast", Color(0.4f, 0.8f, 0.4f), 30, 9.f, 0.8f, {0.f, 1.5f, -1.f}));
}

void Build(ShowcaseSceneContext&) {
    SceneObject* root = SceneObject::Create("Cannon Showcase");
    // The map's spouts stand still and hidden; R restarts the scene.
    root->AddComponent<QuillorSceneManager>();
    BuildCannon(*root);
    BuildBouncyWalls(*root);
    BuildPiggyBank(*root);
}

} // namespace

ShowcaseScene CannonShowcaseScene::Describe() {
    ShowcaseScene scene;
    scene.Name = "cannon";
    scene.Summary = "a cannon follows the pointer and fires bouncy balls into a piggy bank";
    // The cannon brings its own bouncy balls; the spouts stay still.
    scene.Configure = [](GameConfigs& configs) { configs.NumboVisualFormIndex = 1; };
    // Stores the function without calling it: Describe creates no scene objects itself.
    scene.Build = Build;
    return scene;
}
