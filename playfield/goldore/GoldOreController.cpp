/*
 * Builds the gold nugget's template and runs each copy from its spawn to its one report.
 * Initialize gives a copy its value and safe zone; after that two paths lead to RaiseProcessed.
 * OnCollisionStart passes a grinder touch to HitGrinder, whose tween ends in the report, and
 * OnFrame reports once the position lies outside the zone. _processed marks a nugget that a
 * grinder has claimed and stops further bounces, while _raised marks that the report went out and
 * closes both paths.
 */
#include "playfield/goldore/GoldOreController.h"

#include <cmath>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collision.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "playfield/bumpers/FieldLabelStyle.h"
#include "playfield/grinder/Grinder.h"

using namespace Platform;

namespace {

constexpr float NuggetRadius = 0.8f;
// The lump is drawn a little larger than it collides, so that it reads at the map's distance;
// its value stands just above it rather than over it.
constexpr float LumpRadius = 1.05f;
// Measured from the nugget's centre, so the label is anchored 0.85 above the lump's radius.
constexpr float LabelHeight = 1.9f;
const Color GoldColor = Color::FromHex(0xFFC93C);

const GameConfigs& Configs() { return GameConfigs::Current(); }

// The nugget's value in gold, readable over the gold body: dark ink around gold digits.
const TextLabelStyle& ValueStyle() {
    // Built on the first call and shared by later ones, so the bumper style is copied and
    // recoloured only once.
    static const TextLabelStyle style = [] {
        TextLabelStyle s = FieldLabelStyle::BumperNumber();
        s.TextColor = Color::FromHex(0xFFF2B0);
        return s;
    }();
    return style;
}

// Made with each nugget template (templates go with the scene's when it is cleared).
SceneObject* MakeBurstTemplate() {
    SceneObject* root = Scene::CreateTemplate("GoldOreBurst");
    auto* ps = root->AddComponent<ParticleSystem>();
    ps->Main.Duration = 0.5f;
    ps->Main.Looping = false;
    ps->Main.StartLifetime = ParticleSystem::Range(0.3f, 0.55f);
    ps->Main.StartSpeed = ParticleSystem::Range(4.f, 10.f);
    ps->Main.StartSize = ParticleSystem::Range(0.15f, 0.35f);
    ps->Main.StartColor = GoldColor;
    ps->Main.GravityModifier = 0.6f;
    ps->Main.Space = ParticleSystem::SimulationSpace::World;
    ps->Main.MaxParticles = 30;
    // With looping off, a played burst destroys its own object, so SpawnBurst keeps no pointer to
    // it.
    ps->Main.OnStop = ParticleSystem::StopAction::Destroy;
    // No steady emission: the burst entry below is the only source of particles.
    ps->Emission.RateOverTime = 0.f;
    ps->Emission.Bursts.push_back(ParticleSystem::Burst{0.f, 22, 1, 0.01f});
    ps->Shape.Type = ParticleSystem::ShapeType::Sphere;
    ps->Shape.Radius = 0.3f;
    ps->SizeOverLifetime.Enabled = true;
    return root;
}

} // namespace

// Only the links set in the template are copied. The value, flags, listeners and tween handle
// start fresh, so a copy never begins as processed.
GoldOreController::GoldOreController(const GoldOreController& other)
    : Component(other), rigidBody(other.rigidBody), valueLabel(other.valueLabel),
      burstParticleTemplate(other.burstParticleTemplate) {}

// Until remapped, both references still name the source's body and label, and a copy would push
// and relabel those. burstParticleTemplate needs no remap: it is a separate template, not a child
// of the nugget, and the copies share it.
void GoldOreController::OnCloned(const CloneContext& context) {
    context.Remap(rigidBody);
    context.Remap(valueLabel);
}

SceneObject* GoldOreController::CreateTemplate() {
    SceneObject* root = Scene::CreateTemplate("GoldOre");
    // On the balls' layer: nuggets meet bumpers, grinders and balls as balls do.
    const int layer = TagsAndLayers::NumboControllerLayerIndex();
    // A negative index means there is no such layer; the object then keeps its default one.
    if (layer >= 0) root->SetLayer(layer);
    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(1.f);
    body->SetDrag(0.1f);
    body->SetUseGravity(true);
    // The body stays in the playfield plane, and contacts cannot spin the lump out of the pose set
    // below.
    body->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
    // Keeps a fast nugget from passing through a thin collider between two physics steps.
    body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    auto* sphere = root->AddComponent<SphereCollider>();
    sphere->SetRadius(NuggetRadius);
    PhysicMaterial bounce;
    bounce.Bounciness = 0.4f;
    bounce.Friction = 0.1f;
    sphere->SetMaterial(bounce);

    // A faceted gold lump, turned so that its facets catch the light.
    SceneObject* visual = Scene::CreateTemplate("Visual", root);
    visual->SetLayer(root->Layer());
    visual->GetTransform().SetLocalEulerAngles({20.f, 35.f, 10.f});
    visual->GetTransform().SetLocalScale({1.f, 0.85f, 0.9f});
    auto gold = Material::Create(ShaderKind::Lit, GoldColor, "GoldOre");
    gold->SetFloat("_Glossiness", 0.8f);
    visual->AddComponent<MeshRenderer>(MeshFactory::IcoSphere(LumpRadius, 0), gold);

    // Glints around the lump while it falls.
    SceneObject* sparks = Scene::CreateTemplate("Sparks", root);
    auto* glints = sparks->AddComponent<ParticleSystem>();
    glints->Main.Duration = 1.f;
    glints->Main.Looping = true;
    glints->Main.StartLifetime = ParticleSystem::Range(0.2f, 0.4f);
    glints->Main.StartSpeed = ParticleSystem::Range(0.3f, 1.f);
    glints->Main.StartSize = ParticleSystem::Range(0.08f, 0.18f);
    glints->Main.StartColor = Color(1.f, 0.97f, 0.8f, 1.f);
    // Glints stay where they were emitted, so they trail behind the falling nugget.
    glints->Main.Space = ParticleSystem::SimulationSpace::World;
    glints->Main.MaxParticles = 12;
    // At 8 a second and at most 0.4 s of life, about 3 glints are alive at once, well under the
    // cap of 12.
    glints->Emission.RateOverTime = 8.f;
    glints->Shape.Type = ParticleSystem::ShapeType::Sphere;
    glints->Shape.Radius = LumpRadius;

    auto* label = root->AddComponent<TextLabel3D>();
    label->ApplyStyle(ValueStyle());
    label->WorldOffset = Vector3(0.f, LabelHeight, 0.f);

    auto* nugget = root->AddComponent<GoldOreController>();
    nugget->rigidBody = Ref<Rigidbody>(body);
    nugget->valueLabel = Ref<TextLabel3D>(label);
    nugget->burstParticleTemplate = MakeBurstTemplate();
    return root;
}

// Does not reset _processed or _raised, so a spent nugget cannot be used again through this call.
// IsInitialized is set last and lets OnFrame start testing the zone.
void GoldOreController::Initialize(int value, const Rect& safeZone) {
    Value = value;
    _safeZone = safeZone;
    if (TextLabel3D* label = valueLabel.Get())
        label->SetText(GenericUtilities::KiloFormatNumber(static_cast<int32_t>(value)));
    IsInitialized = true;
}

// The direction is not normalised, so its length scales the push too: (0.6, -0.8) with magnitude
// 15 adds (9, -12, 0).
void GoldOreController::ApplyForce(const Vector3& direction, float magnitude, ForceMode forceMode) {
    if (Rigidbody* body = rigidBody.Get())
        body->AddForce(Vector3(direction.x * magnitude, direction.y * magnitude, 0.f), forceMode);
}

// Replaces the velocity rather than adding to it. The offset is not normalised either, so a touch
// farther from the bumper's centre leaves faster. An offset of (0.05, 2) on a nugget not moving
// left becomes (0.15, 2) before scaling.
void GoldOreController::SetVelocity(const Vector3& target) {
    Rigidbody* body = rigidBody.Get();
    if (body == nullptr) return;
    Vector3 away = GetTransform().Position() - target;
    away.z = 0.f;
    // Straight above or below the bumper's centre the nugget would bounce on the same line
    // for good: it leaves a little to the side it came from (or to the right).
    if (std::abs(away.x) < MinSidewaysOffset) away.x = body->Velocity().x < 0.f ? -MinSidewaysOffset : MinSidewaysOffset;
    body->SetVelocity(away * (Configs().NumboCollisionBumperForceSpeed * BumperBounceFactor));
}

// A value outside the four sides matches no case and leaves offset untouched, so callers must
// check the result before using it.
bool GoldOreController::GrinderMoveOffset(int aligment, Vector3& offset) {
    switch (static_cast<Grinder::Aligment>(aligment)) {
    case Grinder::Aligment::Bottom: offset = {0.f, -GrinderMoveDistance, 0.f}; return true;
    case Grinder::Aligment::Top: offset = {0.f, GrinderMoveDistance, 0.f}; return true;
    case Grinder::Aligment::Right: offset = {GrinderMoveDistance, 0.f, 0.f}; return true;
    case Grinder::Aligment::Left: offset = {-GrinderMoveDistance, 0.f, 0.f}; return true;
    }
    return false;
}

void GoldOreController::HitGrinder(const Grinder& grinder) {
    if (_processed || _raised) return;
    // Claimed before anything else, so touching a second grinder during the move cannot start
    // another one.
    _processed = true;
    // Gravity and contacts would otherwise pull against the tween that now drives the position.
    if (Rigidbody* body = rigidBody.Get()) body->SetIsKinematic(true);
    Vector3 offset;
    if (!GrinderMoveOffset(static_cast<int>(grinder.AligmentType), offset)) {
        // No way into an unknown side: the nugget pays where it is.
        Log::Error("GoldOreController: grinder side " + std::to_string(static_cast<int>(grinder.AligmentType)) +
                   " is not one of the four; the nugget is paid without moving in.");
        RaiseProcessed();
        return;
    }
    Transform& t = GetTransform();
    _sequence.Kill();
    SequenceHandle sequence = Tweens::NewSequence();
    // Held until it is fully built, linked and stored in _sequence.
    sequence.Pause();
    // Both joined tweens run together for 0.3 s; the burst follows, then a 0.025 s wait, so the
    // report comes about 0.325 s after the touch. Against a Bottom grinder a nugget at y = 1 ends
    // at y = -0.5.
    sequence.Join(Tweens::Move(t, t.Position() + offset, GrinderMoveSeconds));
    sequence.Join(Tweens::PunchScale(t, Vector3(PunchAmount, PunchAmount, PunchAmount), GrinderMoveSeconds,
                                     PunchVibrato, PunchElasticity));
    GoldOreController* self = this;
    sequence.AppendCallback([self] { self->SpawnBurst(); });
    sequence.AppendInterval(BurstWaitSeconds);
    sequence.OnComplete([self] { self->RaiseProcessed(); });
    // The callbacks hold a bare pointer to this nugget, so the sequence must not outlive its
    // object.
    sequence.SetLink(&Object());
    _sequence = sequence;
    sequence.Play();
}

void GoldOreController::SpawnBurst() {
    if (burstParticleTemplate == nullptr) return;
    // Made as an object of its own, not a child, so it plays on when a listener destroys the
    // nugget.
    SceneObject* burst = Scene::Instantiate(*burstParticleTemplate, GetTransform().Position(), Quaternion::Identity());
    if (burst != nullptr)
        if (auto* ps = burst->GetComponent<ParticleSystem>()) ps->Play();
}

void GoldOreController::RaiseProcessed() {
    if (_raised) return;
    // Set before the event goes out, so a listener that leads back here cannot cause a second
    // report.
    _raised = true;
    _processed = true;
    // Must stay the last statement: GoldOreManager's listener destroys this nugget's object during
    // the call.
    if (OnProcessed.HasSubscribers()) OnProcessed.Raise(this, Value, GetTransform().Position());
}

void GoldOreController::OnFrame() {
    // _processed is deliberately not tested. If the move into a grinder carries the nugget out of
    // the zone, it reports at that moment, and the sequence's own later call finds _raised set and
    // does nothing.
    if (!IsInitialized || _raised) return;
    const Vector3 p = GetTransform().Position();
    if (!_safeZone.Contains(Vector2(p.x, p.y))) RaiseProcessed();
}

void GoldOreController::OnCollisionStart(const Collision& collision) {
    if (collision.OtherObject == nullptr || _raised) return;
    SceneObject& other = *collision.OtherObject;
    if (collision.OtherLayer == TagsAndLayers::GrinderLayerIndex()) {
        if (_processed) return;
        // An object on the grinder layer without a Grinder component is ignored, and the nugget
        // can still be claimed by a later touch.
        if (const Grinder* grinder = other.GetComponent<Grinder>()) HitGrinder(*grinder);
        return;
    }
    if (collision.OtherLayer == TagsAndLayers::BumperLayerIndex() && !_processed)
        SetVelocity(other.GetTransform().Position());
}

// A nugget destroyed before its report goes silently: the pending tween is killed and no listener
// hears of it.
void GoldOreController::OnDestroy() {
    _sequence.Kill();
    OnProcessed.Clear();
}
