/*
 * Turns one physics body into a mine gem whose number grows on bumper hits until the grinder
 * consumes it. A template is built once; each copy points its references at its own parts and
 * needs Initialize before play, since that gives it its value, rectangle and scale limits. A
 * contact leads either to a bumper hit, which changes the value, then the look, then starts a
 * short ignore time, or to the grinder's timed sequence. The late step removes a gem that left its
 * rectangle. These endings share two flags, one for being on the way out and one for having
 * reported, so that listeners hear of a gem once, whichever way it goes.
 */
#include "stages/mine/MineGemController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/game/GameManager.h"
#include "core/savedata/MathOperationType.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "playfield/bumpers/BumperController.h"

using Platform::Color;
using Platform::SceneObject;
using Platform::Vector3;

namespace {
// Shared by the collider and the tier meshes, so what the player sees and what collides keep the
// same size.
constexpr float GemRadius = 0.55f;
// Below this length a push-away direction counts as none.
constexpr float MinPushLength = 0.00001f;

// The tiers' colours, lowest first (the names of MineLiveEventGemNames: bronze, silver, gold,
// diamond, amber, emerald, amethyst, quartz, sapphire, ruby).
const std::array<Color, 10> TierColors = {
    Color(0.72f, 0.45f, 0.2f, 1.f),  Color(0.78f, 0.8f, 0.84f, 1.f),  Color(1.f, 0.82f, 0.2f, 1.f),
    Color(0.75f, 0.95f, 1.f, 1.f),   Color(1.f, 0.6f, 0.1f, 1.f),     Color(0.2f, 0.8f, 0.4f, 1.f),
    Color(0.62f, 0.35f, 0.85f, 1.f), Color(0.95f, 0.85f, 0.9f, 1.f),  Color(0.15f, 0.35f, 0.95f, 1.f),
    Color(0.9f, 0.1f, 0.25f, 1.f),
};

// Builds a one-shot effect template. Lifetime, speed and size are upper ends of random ranges: the
// hit spark, with speed 4 and lifetime 0.3, gives particles at speed 2 to 4 living 0.18 to 0.3 s.
SceneObject* Burst(const std::string& name, SceneObject* parent, int count, float speed, float size, float lifetime) {
    using Platform::ParticleSystem;
    SceneObject* root = Platform::Scene::CreateTemplate(name, parent);
    auto* effect = root->AddComponent<ParticleSystem>();
    effect->Main.Duration = lifetime;
    effect->Main.Looping = false;
    effect->Main.StartLifetime = ParticleSystem::Range(lifetime * 0.6f, lifetime);
    effect->Main.StartSpeed = ParticleSystem::Range(speed * 0.5f, speed);
    effect->Main.StartSize = ParticleSystem::Range(size * 0.5f, size);
    effect->Main.GravityModifier = 0.5f;
    // World space leaves the particles where they were thrown out, whatever moves afterwards.
    effect->Main.Space = ParticleSystem::SimulationSpace::World;
    effect->Main.MaxParticles = count;
    // SpawnEffect starts the effect itself, after the tint is set; playing on awake would emit
    // particles before that.
    effect->Main.PlayOnAwake = false;
    effect->Main.OnStop = ParticleSystem::StopAction::Destroy;
    // No steady stream: the burst below is the sole source, and MaxParticles equals its count so
    // that none is cut off.
    effect->Emission.RateOverTime = 0.f;
    effect->Emission.Bursts.push_back(ParticleSystem::Burst{0.f, count, 1, 0.01f});
    effect->Shape.Type = ParticleSystem::ShapeType::Sphere;
    effect->Shape.Radius = 0.2f;
    return root;
}
} // namespace

// Carries over the template's settings but no state: value, flags, timer, listeners and running
// sequence begin at their defaults in the copy. A new template setting has to be added to this
// list by hand, or copies silently get its default.
MineGemController::MineGemController(const MineGemController& other)
    : Platform::Component(other), collisionDeactiveDuration(other.collisionDeactiveDuration),
      diamondVisualObjects(other.diamondVisualObjects), body(other.body),
      collisionParticleSystemTemplate(other.collisionParticleSystemTemplate),
      evolveParticleSystemTemplate(other.evolveParticleSystemTemplate),
      destructionParticleSystemTemplate(other.destructionParticleSystemTemplate),
      oppositeForceMagnitudeOnContact(other.oppositeForceMagnitudeOnContact), sequenceDuration(other.sequenceDuration),
      shakeScaleStrength(other.shakeScaleStrength), shakeScaleVibrato(other.shakeScaleVibrato),
      shakeScaleRandomness(other.shakeScaleRandomness) {}

// Right after copying, these references still name the template's objects; remapping turns them to
// the copy's own children and body. The effect templates are left alone because they stand outside
// the gem's hierarchy and are shared.
void MineGemController::OnCloned(const Platform::CloneContext& context) {
    for (auto& visual : diamondVisualObjects) context.Remap(visual);
    context.Remap(body);
}

SceneObject* MineGemController::CreateTemplate(const std::string& name) {
    using namespace Platform;
    SceneObject* root = Scene::CreateTemplate(name);
    const int layer = TagsAndLayers::MineGemLayerIndex();
    // A negative index means there is no such layer; the object then keeps the one it has.
    if (layer >= 0) root->SetLayer(layer);
    auto* rigidbody = root->AddComponent<Rigidbody>();
    rigidbody->SetMass(1.f);
    rigidbody->SetDrag(0.1f);
    rigidbody->SetUseGravity(true);
    // In the field's plane, turning about z only.
    rigidbody->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                              RigidbodyConstraints::FreezeRotationY);
    // Continuous detection keeps a fast gem from passing through a thin wall between two physics
    // steps.
    rigidbody->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    auto* sphere = root->AddComponent<SphereCollider>();
    sphere->SetRadius(GemRadius);
    PhysicMaterial bounce;
    bounce.Friction = 0.1f;
    bounce.Bounciness = 0.35f;
    sphere->SetMaterial(bounce);
    auto* gem = root->AddComponent<MineGemController>();
    gem->body = Ref<Rigidbody>(rigidbody);

    // One visual per tier: cut stones that get more facets as the tiers rise.
    static const std::array<std::shared_ptr<Mesh>, 4> cuts = {
        MeshFactory::IcoSphere(GemRadius, 0), MeshFactory::Prism(5, GemRadius, GemRadius * 1.2f, Axis::Z),
        MeshFactory::Prism(6, GemRadius, GemRadius * 1.2f, Axis::Z), MeshFactory::IcoSphere(GemRadius, 1)};
    for (size_t i = 0; i < TierColors.size(); ++i) {
        SceneObject* visual = Scene::CreateTemplate("Tier_" + std::to_string(i), root);
        if (layer >= 0) visual->SetLayer(layer);
        auto material = Material::Create(ShaderKind::Lit, TierColors[i], "MineGemTier" + std::to_string(i));
        // Spreads the four cuts over the ten tiers by whole division, i * 4 / 10: tiers 0 to 2
        // take the first cut, 3 and 4 the second, 5 to 7 the third, 8 and 9 the last.
        visual->AddComponent<MeshRenderer>(cuts[std::min(i * cuts.size() / TierColors.size(), cuts.size() - 1)], material);
        // All tiers start hidden; ChangeDiamondVisual shows the right one once the gem has a
        // value.
        visual->SetActive(false);
        gem->diamondVisualObjects.emplace_back(visual);
    }
    // The effects are templates of their own (a gem's copy carries none of them), shared by
    // every gem of this template.
    gem->collisionParticleSystemTemplate = Burst(name + "HitSpark", nullptr, 8, 4.f, 0.18f, 0.3f);
    gem->evolveParticleSystemTemplate = Burst(name + "Evolve", nullptr, 20, 6.f, 0.3f, 0.5f);
    gem->destructionParticleSystemTemplate = Burst(name + "Destruction", nullptr, 24, 8.f, 0.3f, 0.6f);
    return root;
}

void MineGemController::Initialize(int32_t value, const Platform::Rect& boundary) {
    _boundaryRect = boundary;
    Value = value;
    const GameConfigs& c = GameConfigs::Current();
    _minScale = c.MineGemMinScale;
    _maxScale = c.MineGemMaxScale;
    // Has to follow the lines above, since it reads the value and both scales. On a new gem no
    // tier is set yet, so the first visual appears without the evolve effect.
    ChangeDiamondVisual();
    IsInitialized = true;
}

void MineGemController::ApplyForce(const Vector3& direction, float magnitude) {
    if (Platform::Rigidbody* b = body.Get()) b->AddForce(direction * magnitude, Platform::ForceMode::VelocityChange);
}

// Works in double, so a sum cannot overflow before it is limited. From 5, adding 2.7 gives 7 and
// multiplying by 1.5 gives 7 (7.5 cut); 2000000000 times 2 stops at 2147483647.
int32_t MineGemController::ValueAfter(int32_t value, int operation, float number) {
    constexpr double lo = static_cast<double>(std::numeric_limits<int32_t>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<int32_t>::max());
    if (std::isnan(number)) return value;
    double result;
    if (operation == static_cast<int>(MathOperationType::Addition))
        result = static_cast<double>(value) + std::trunc(static_cast<double>(number));
    else if (operation == static_cast<int>(MathOperationType::Multiplication))
        result = std::trunc(static_cast<double>(number * static_cast<float>(value)));
    else
        return value;
    // Zero times an infinite number is not a number, so the value stays as it was.
    if (std::isnan(result)) return value;
    // The limit comes before the cast, because casting a double outside the 32-bit range is
    // undefined.
    return static_cast<int32_t>(std::clamp(result, lo, hi));
}

void MineGemController::UpdateValue(const BumperController* bumper) {
    if (bumper == nullptr) return;
    Value = ValueAfter(Value, static_cast<int>(bumper->Operation), bumper->Number);
}

// Each threshold is the first value of the next tier, so the list must ascend. With thresholds 10
// and 30, scales 0.8 to 1.2 and ten visuals, value 10 gives tier 1 at 0.8, value 20 is halfway
// through that tier and gives 1.0, and value 30 is past the list and gives the last visual at the
// middle scale, 1.0.
std::pair<int, float> MineGemController::VisualIndexAndScale(int32_t value, const std::vector<int>& thresholds,
                                                             int visualCount, float minScale, float maxScale) {
    const float middle = (minScale + maxScale) * 0.5f;
    const int last = std::max(visualCount - 1, 0);
    int64_t previous = 0;
    for (size_t i = 0; i < thresholds.size(); ++i) {
        const int64_t threshold = thresholds[i];
        if (value < threshold) {
            // With more thresholds than visuals, the surplus tiers share the last visual, so the
            // index stays usable for the list.
            if (static_cast<int>(i) >= visualCount) return {last, middle};
            const float span = static_cast<float>(threshold - previous);
            // The span is zero when the first threshold is 0 and the value negative; the gem then
            // takes the smallest scale. Negative values below a positive first threshold end there
            // too, through the clamp.
            float f = span != 0.f ? static_cast<float>(static_cast<int64_t>(value) - previous) / span : 0.f;
            if (!std::isfinite(f)) f = 0.f;
            f = std::clamp(f, 0.f, 1.f);
            return {static_cast<int>(i), minScale + f * (maxScale - minScale)};
        }
        previous = threshold;
    }
    // Reached past the last threshold or with an empty list: there is no upper end to grow toward,
    // hence the fixed middle scale.
    return {last, middle};
}

std::pair<int, float> MineGemController::GetVisualIndexAndScale(int32_t value) const {
    return VisualIndexAndScale(value, GameConfigs::Current().MineGemValues, static_cast<int>(diamondVisualObjects.size()),
                               _minScale, _maxScale);
}

void MineGemController::ChangeDiamondVisual() {
    if (diamondVisualObjects.empty()) return;
    const auto [tier, scale] = GetVisualIndexAndScale(Value);
    // Any change of tier counts, downward too, as a bumper may lower the value.
    if (CurrentVisualIndex && *CurrentVisualIndex != tier)
        SpawnEffect(evolveParticleSystemTemplate, GetTransform().Position(), nullptr);
    CurrentVisualIndex = tier;
    for (size_t i = 0; i < diamondVisualObjects.size(); ++i) {
        SceneObject* visual = diamondVisualObjects[i].Get();
        const bool shown = static_cast<int>(i) == tier;
        if (visual != nullptr && visual->ActiveSelf() != shown) visual->SetActive(shown);
    }
    // Set on the gem's root rather than on the visual, so the scale holds for whichever tier is
    // shown.
    GetTransform().SetLocalScale(Vector3::One() * scale);
}

// A null colour leaves the template's own start colour; a null template means no effect.
void MineGemController::SpawnEffect(const SceneObject* effectTemplate, const Vector3& position, const Color* color) {
    if (effectTemplate == nullptr) return;
    SceneObject* effect = Platform::Scene::Instantiate(*effectTemplate, position, Platform::Quaternion::Identity());
    if (effect == nullptr) return;
    effect->SetActive(true);
    if (auto* particles = effect->GetComponent<Platform::ParticleSystem>()) {
        // Made for one play: gone when it stops.
        particles->Main.OnStop = Platform::ParticleSystem::StopAction::Destroy;
        if (color != nullptr) particles->SetStartColor(*color);
        particles->Play(true);
    }
}

void MineGemController::CreateNewCollisionParticle(const Vector3& position) {
    SpawnEffect(collisionParticleSystemTemplate, position, nullptr);
}

// Expects the value to be updated already, because the visual is chosen from it. Hits stay
// uncounted until AdvanceIgnoreTime has run the timer down.
void MineGemController::HandleCollisionEvent() {
    ChangeDiamondVisual();
    IsCollisionActive = false;
    _collisionDeactiveTimer = collisionDeactiveDuration;
}

// Without a bumper the value stays and there is no push, but the spark, the ignore time, the
// haptic and the sound still come.
void MineGemController::HandleBumperHit(BumperController* bumper, const Vector3& contactPoint) {
    if (!IsCollisionActive) return;
    UpdateValue(bumper);
    CreateNewCollisionParticle(contactPoint);
    HandleCollisionEvent();
    if (bumper != nullptr) {
        // Pushes from the bumper's centre toward the gem's, within the plane. A gem 3 right and 4
        // up of the bumper gets direction (0.6, 0.8), which at magnitude 4 adds (2.4, 3.2) to its
        // velocity. With both centres in one place there is no direction and so no push.
        Vector3 away = GetTransform().Position() - bumper->GetTransform().Position();
        away.z = 0.f;
        const float length = away.Magnitude();
        away = length > MinPushLength ? away / length : Vector3::Zero();
        ApplyForce(away, oppositeForceMagnitudeOnContact);
        bumper->CollisionAnimation();
    }
    GameManager::DoHaptic(Platform::HapticPreset::LightImpact, GameplayStage::MineEvent, false);
    const GameConfigs& c = GameConfigs::Current();
    if (c.CanPlayBumperSound && !c.bumperSound.empty()) GameManager::PlaySound(c.bumperSound, GameplayStage::MineEvent, false);
}

void MineGemController::HandleGrinderHit() {
    // Paid once: a second touch while the sequence runs starts nothing new.
    if (_isDestructing) return;
    // Made kinematic first, so that gravity and contacts do not work against the tween that moves
    // the gem.
    if (Platform::Rigidbody* b = body.Get()) b->SetIsKinematic(true);
    DestructSequence();
}

void MineGemController::OnCollisionStart(const Platform::Collision& collision) {
    const int layer = collision.OtherLayer;
    // Tested before the ignore time, so a gem that has just hit a bumper is still taken by the
    // grinder.
    if (layer == TagsAndLayers::GrinderLayerIndex()) {
        HandleGrinderHit();
        return;
    }
    if (layer != TagsAndLayers::BumperLayerIndex() || !IsCollisionActive || _isDestructing) return;
    // The touched collider may sit on a child of the bumper, hence the search up through the
    // parents.
    BumperController* bumper =
        collision.OtherObject != nullptr ? collision.OtherObject->GetComponentInParent<BumperController>() : nullptr;
    const Vector3 point = collision.ContactCount > 0 ? collision.GetContact(0).Point : GetTransform().Position();
    HandleBumperHit(bumper, point);
}

// The timer stands still while the gem is frozen, and the rest of the ignore time runs after. At
// 0.016 s a frame, 0.1 s ends on the seventh frame.
void MineGemController::AdvanceIgnoreTime(float deltaSeconds) {
    if (IsFreeze || IsCollisionActive) return;
    _collisionDeactiveTimer -= deltaSeconds;
    if (_collisionDeactiveTimer <= 0.f) IsCollisionActive = true;
}

void MineGemController::OnFrame() { AdvanceIgnoreTime(Platform::Time::Delta()); }

void MineGemController::LateStep() {
    if (IsFreeze) return;
    Platform::Transform& t = GetTransform();
    const Vector3 angles = t.EulerAngles();
    // Written only when it strayed: a dynamic body's placement written each frame would teleport it.
    if (std::fabs(angles.x) > 0.01f || std::fabs(angles.y) > 0.01f) t.SetEulerAngles({0.f, 0.f, angles.z});
    // The destruction sequence moves the gem down past the grinder: it is paid there, not lost.
    if (_isDestructing) return;
    const Vector3 p = t.Position();
    if (!_boundaryRect.Contains({p.x, p.y})) {
        _isDestructing = true; // no second report
        // Both flags are set before the event and the destruction, so OnDestroy does not report
        // again and a grinder contact in the meantime starts nothing.
        _processedRaised = true;
        OnProcessed.Raise(this, false);
        Object().Destroy();
    }
}

void MineGemController::OnLateFrame() { LateStep(); }

// With the default 0.4 s the gem sinks one unit while shaking, shows its effect at 0.325 s, is
// reported at 0.35 s and destroyed at 0.4 s. The report comes ahead of the destruction so that
// listeners still receive a live gem.
void MineGemController::DestructSequence() {
    using namespace Platform;
    _destructSequence.Kill();
    _isDestructing = true;
    Transform& t = GetTransform();
    // At least ProcessedLead long, or the report's time would be negative. At that minimum, effect
    // and report both fall at the start.
    const float duration = std::max(sequenceDuration, ProcessedLead);
    const Ref<MineGemController> self(this);
    SequenceHandle sequence = Tweens::NewSequence();
    // Held until every part is added and the handle is stored, so nothing runs on a half-built
    // sequence.
    sequence.Pause();
    sequence.Append(Tweens::MoveY(t, -1.f, duration).SetRelative(true));
    sequence.Join(Tweens::ShakeScale(t, duration, shakeScaleStrength, shakeScaleVibrato, shakeScaleRandomness));
    // The callbacks reach the gem through a Ref and test it, since it may be gone by then. The
    // effect takes the colour of the tier on show, or keeps its own if no material is found.
    sequence.InsertCallback(std::max(duration - DestructEffectLead, 0.f), [self] {
        MineGemController* gem = self.Get();
        if (gem == nullptr) return;
        Color tint;
        const Color* color = nullptr;
        if (gem->CurrentVisualIndex) {
            const size_t tier = static_cast<size_t>(*gem->CurrentVisualIndex);
            if (tier < gem->diamondVisualObjects.size())
                if (SceneObject* visual = gem->diamondVisualObjects[tier].Get())
                    if (auto* renderer = visual->GetComponent<MeshRenderer>())
                        if (const auto& material = renderer->SharedMaterial()) {
                            tint = material->GetColor();
                            color = &tint;
                        }
        }
        gem->SpawnEffect(gem->destructionParticleSystemTemplate, gem->GetTransform().Position(), color);
    });
    sequence.InsertCallback(duration - ProcessedLead, [self] {
        MineGemController* gem = self.Get();
        // A sequence started anew after the report would run to its end without paying a second
        // time.
        if (gem == nullptr || gem->_processedRaised) return;
        gem->_processedRaised = true;
        gem->OnProcessed.Raise(gem, true);
    });
    sequence.OnComplete([self] {
        if (MineGemController* gem = self.Get()) gem->Object().Destroy();
    });
    sequence.SetLink(&Object());
    _destructSequence = sequence;
    sequence.Play();
}

void MineGemController::Freeze() {
    IsFreeze = true;
    Platform::Rigidbody* b = body.Get();
    if (b == nullptr) return;
    // Both velocities are read before the switch, since a kinematic body no longer keeps its
    // motion.
    _velocity = b->Velocity();
    _angularVelocity = b->AngularVelocity();
    b->SetIsKinematic(true);
}

void MineGemController::Unfreeze() {
    IsFreeze = false;
    Platform::Rigidbody* b = body.Get();
    if (b == nullptr) return;
    // A gem already at the grinder stays kinematic: its sequence moves it.
    if (_isDestructing) return;
    // A body made dynamic again starts at rest: the saved motion is given back after the switch.
    b->SetIsKinematic(false);
    b->SetVelocity(_velocity);
    b->SetAngularVelocity(_angularVelocity);
}

void MineGemController::OnDestroy() {
    // Stopped first, so that no callback of the sequence runs on a gem being taken down.
    _destructSequence.Kill();
    // Destroyed some other way (the scene's end): it leaves its manager's set unpaid, so no
    // one keeps a gem that is gone.
    if (!_processedRaised) {
        _processedRaised = true;
        OnProcessed.Raise(this, false);
    }
    // Cleared last, after the final report has reached the listeners.
    OnProcessed.Clear();
}
