/*
 * Turns a map description into a tree of scene objects and gives the rules component references to
 * them. Install sets a hook that calls Build; Build leaves the objects to BuildFrom and then
 * subscribes to the map's MaterialsReady, which passes the map's three material lists on to the
 * rules. Until that event the stage stands built but not initialised. One splash template is
 * shared by the stages built here, while the drawer, player and map objects are made anew for each
 * stage.
 */
#include "stages/bonus/BonusLevelStageBuilder.h"

#include "core/maps/BonusLevel.h"
#include "core/maps/MapDescription.h"
#include "platform/log/Log.h"
#include "platform/math/Color.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "stages/bonus/BonusLevelNumboManager.h"
#include "stages/bonus/DrawController.h"
#include "stages/bonus/InGameNumboController.h"
#include "stages/bonus/LastNumboController.h"
#include "stages/bonus/MainPlayerController.h"
#include "stages/bonus/MainPlayerTweenController.h"
#include "stages/bonus/NumboMeshGenerator.h"
#include "stages/bonus/OperationNumboController.h"

using Platform::Color;
using Platform::ParticleSystem;
using Platform::SceneObject;
using Platform::Vector3;

namespace Kaltro::Tallix::BonusLevel {

namespace {

// The objects stand in front of the field's plane, the glyphs facing the camera.
constexpr float ObjectZ = 0.f;
// Number rows are drawn this much larger than their glyph meshes, so they read from the game's
// camera; operation objects carry their own label size.
constexpr float NumberScale = 2.4f;
// Applied through Enlarge like the number scale, so it changes the look of an operation object and
// not its contact size.
constexpr float OperationScale = 1.6f;

// Scales an object up while its contact sphere keeps its size in the world (the routes of the
// maps are laid out for it).
void Enlarge(Kaltro::Tallix::BonusLevel::BonusLevelNumboControllerBase& object, float scale) {
    // The object's scale also multiplies its sphere, so the radius is divided by the same factor:
    // at scale 2 the local radius is half of ContactRadius and comes back to ContactRadius in the
    // world. The scale must not be zero, and a scaled parent would change the result.
    object.GetTransform().SetLocalScale(Vector3::One() * scale);
    // An object without a sphere is only scaled.
    if (auto* sphere = object.GetComponent<Platform::SphereCollider>())
        sphere->SetRadius(BonusLevelNumboControllerBase::ContactRadius / scale);
}

// The success splash: a short burst of sparks, made outside the live scene and made again
// once a scene reload has cleared the templates.
const SceneObject* SplashTemplate() {
    // The static reference outlives any one stage, so later builds reuse the template. It is
    // tested both for null and for a destroyed object before reuse; if either holds, the lambda
    // below builds a new one.
    static Platform::Ref<SceneObject> cached;
    if (SceneObject* kept = cached.Get(); kept != nullptr && !kept->IsDestroyed()) return kept;
    cached = [] {
        SceneObject* root = Platform::Scene::CreateTemplate("BonusSplash");
        auto* sparks = root->AddComponent<ParticleSystem>();
        sparks->Main.Duration = 0.5f;
        // The effect must not loop: the stop action below destroys the object when the effect
        // stops, and a looping effect would not stop by itself.
        sparks->Main.Looping = false;
        // The template itself must not start; a splash made from it has to be played explicitly.
        sparks->Main.PlayOnAwake = false;
        sparks->Main.StartLifetime = ParticleSystem::Range(0.35f, 0.7f);
        sparks->Main.StartSpeed = ParticleSystem::Range(3.f, 6.f);
        sparks->Main.StartSize = ParticleSystem::Range(0.2f, 0.4f);
        sparks->Main.StartColor = Color(0.55f, 1.f, 0.55f);
        sparks->Main.MaxParticles = 48;
        sparks->Main.Space = ParticleSystem::SimulationSpace::World;
        sparks->Main.OnStop = ParticleSystem::StopAction::Destroy;
        // With no steady rate, the burst below is the only source of sparks.
        sparks->Emission.RateOverTime = 0.f;
        sparks->Emission.Bursts = {ParticleSystem::Burst{0.f, 32, 1, 0.01f}};
        sparks->Shape.Type = ParticleSystem::ShapeType::Sphere;
        sparks->Shape.Radius = 0.6f;
        sparks->SizeOverLifetime.Enabled = true;
        return root;
    }();
    return cached.Get();
}

DrawController* BuildDrawer(SceneObject& stage) {
    SceneObject* object = SceneObject::Create("PathDrawer", &stage);
    auto* drawer = object->AddComponent<DrawController>();
    SceneObject* lineObject = SceneObject::Create("PathLine", object);
    auto* line = lineObject->AddComponent<Platform::LineRenderer>();
    // The drawer adds world positions to the line and reads them back as the path, so the line
    // must not apply its own transform to them.
    line->UseWorldSpace = true;
    line->SetWidth(0.45f);
    line->SetColors(Color(1.f, 1.f, 1.f, 0.95f), Color(1.f, 0.95f, 0.55f, 0.95f));
    line->SortingOrder = 10;
    drawer->lineRenderer = line;
    SceneObject* fingerObject = SceneObject::Create("FingerParticles", object);
    auto* finger = fingerObject->AddComponent<ParticleSystem>();
    // Loops for as long as the finger is down; the drawer starts it during a press and stops it on
    // release.
    finger->Main.Looping = true;
    finger->Main.PlayOnAwake = false;
    finger->Main.StartLifetime = ParticleSystem::Range(0.2f, 0.45f);
    finger->Main.StartSpeed = ParticleSystem::Range(0.5f, 1.5f);
    finger->Main.StartSize = ParticleSystem::Range(0.15f, 0.3f);
    finger->Main.StartColor = Color(1.f, 0.95f, 0.6f);
    finger->Main.MaxParticles = 64;
    // World space leaves emitted sparks where they appeared while the emitter follows the finger,
    // which gives a trail.
    finger->Main.Space = ParticleSystem::SimulationSpace::World;
    finger->Emission.RateOverTime = 40.f;
    finger->Shape.Type = ParticleSystem::ShapeType::Sphere;
    finger->Shape.Radius = 0.2f;
    finger->SizeOverLifetime.Enabled = true;
    drawer->drawParticleSystem = finger;
    return drawer;
}

MainPlayerController* BuildPlayer(SceneObject& stage, const MapDescription& d) {
    // The player's own object is not on the objects' layer: its contact check never sees it.
    SceneObject* object = SceneObject::Create("MainPlayer", &stage);
    object->GetTransform().SetPosition(Vector3(d.StartPoint.x, d.StartPoint.y, ObjectZ));
    object->GetTransform().SetLocalScale(Vector3::One() * NumberScale);
    auto* punches = object->AddComponent<MainPlayerTweenController>();
    auto* generator = object->AddComponent<NumboMeshGenerator>();
    auto* player = object->AddComponent<MainPlayerController>();
    // The player gets its sibling components through these references, so they are added to the
    // object before it.
    player->mainPlayerTweenController = punches;
    player->numboMeshGenerator = generator;
    player->number = d.MainPlayerStartNumber;
    // moveSpeed, overlapRadius and the send-back distance keep the player's tuned values.
    player->mainPlayerColorMaterial =
        Platform::Material::Create(Platform::ShaderKind::Lit, Color(1.f, 0.86f, 0.25f), "BonusPlayerGlyphs");
    return player;
}

} // namespace

// The leading :: is needed because inside this namespace the plain name BonusLevel finds the
// enclosing namespace and not the map class. The hook drops the pointer that Build returns.
void BonusLevelStageBuilder::Install() {
    ::BonusLevel::StageBuilder = [](::BonusLevel& map) { Build(map); };
}

BonusLevelNumboManager* BonusLevelStageBuilder::Build(::BonusLevel& map) {
    // Both the map's data and its template are needed; without either, nothing is created and
    // nothing is subscribed.
    if (!map.Data || !map.Data->LevelTemplate) {
        Platform::Log::Error("BonusLevelStageBuilder: the bonus map has no description; no stage built.");
        return nullptr;
    }
    BonusLevelNumboManager* rules = BuildFrom(*map.Data->LevelTemplate, map.Object());
    if (rules == nullptr) return nullptr;
    // The handler holds a Ref and not the raw pointer, and tests it on each raise, so an event
    // that comes after the rules are gone does nothing.
    Platform::Ref<BonusLevelNumboManager> ref(rules);
    // The map raises it once its own material copies exist (and again on a material refresh,
    // which the rules, initialised once, ignore).
    map.MaterialsReady.Subscribe(rules, [ref](::BonusLevel& level) {
        BonusLevelNumboManager* r = ref.Get();
        if (r == nullptr) return;
        const auto& add = level.AdditionCopies();
        const auto& multiply = level.MultiplicationCopies();
        const auto& base = level.BaseCopies();
        // The lists are copied into new arrays, in the order addition, multiplication, base. All
        // three parameters have the same type, so the compiler would not notice a swap.
        r->Initialize(MaterialArray(add.begin(), add.end()), MaterialArray(multiply.begin(), multiply.end()),
                      MaterialArray(base.begin(), base.end()));
    });
    return rules;
}

BonusLevelNumboManager* BonusLevelStageBuilder::BuildFrom(const MapDescription& d, SceneObject& parent) {
    // Everything hangs below this one object, so the whole stage belongs to the parent. The rules
    // sit on the stage itself, beside no other component.
    SceneObject* stage = SceneObject::Create("BonusStage", &parent);
    auto* rules = stage->AddComponent<BonusLevelNumboManager>();
    rules->drawController = BuildDrawer(*stage);
    rules->mainPlayerController = BuildPlayer(*stage, d);
    rules->splashParticleTemplate = SplashTemplate();
    SceneObject* objects = SceneObject::Create("BonusObjects", stage);
    // Create may return null; such an object is neither scaled nor listed, so the list holds no
    // empty entry from here. The same holds for the operation and final objects below.
    for (const BonusNumberPoint& n : d.NumberObjects)
        if (auto* c = InGameNumboController::Create(*objects, Vector3(n.Position.x, n.Position.y, ObjectZ), n.Number)) {
            Enlarge(*c, NumberScale);
            rules->baseNumboControllers.emplace_back(c);
        }
    for (const BonusOperationPoint& o : d.OperationObjects) {
        // Any kind other than Multiplication becomes Addition, so a new kind in the description
        // needs its own case here.
        const auto kind = o.Kind == BonusOperationKind::Multiplication ? OperationNumboController::OperationType::Multiplication
                                                                        : OperationNumboController::OperationType::Addition;
        if (auto* c = OperationNumboController::Create(*objects, Vector3(o.Position.x, o.Position.y, ObjectZ), kind, o.Number)) {
            Enlarge(*c, OperationScale);
            rules->baseNumboControllers.emplace_back(c);
        }
    }
    // The final object goes into the same list as the others, because the rules judge only listed
    // objects. It comes last, after the numbers and operations.
    if (auto* last = LastNumboController::Create(*objects, Vector3(d.FinishPoint.x, d.FinishPoint.y, ObjectZ), d.FinalNumber)) {
        Enlarge(*last, NumberScale);
        rules->baseNumboControllers.emplace_back(last);
    }
    return rules;
}

} // namespace Kaltro::Tallix::BonusLevel
