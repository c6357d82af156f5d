/*
 * Runs a crate from its reveal to its explosion, and builds the template that crates are made
 * from. Initialize prepares a one-off reveal tween and a paused, looping pulse. A ball's contact
 * either destroys that ball at once or starts the countdown, which OnFrame runs down only while
 * the crate is active. Both ways end in Destruct, where the _exploded latch lets damage, effect
 * and event happen once.
 */
#include "playfield/field/TNTController.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFactory.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextLabel3D.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboControllerBase.h"
#include "playfield/bumpers/FieldLabelStyle.h"

using namespace Platform;

namespace {
const GameConfigs& Configs() { return GameConfigs::Current(); }

// NaN and infinity also become 0, so the radii, power and scale handed to physics and tweens are
// finite.
float NonNegative(float value) { return std::isfinite(value) && value > 0.f ? value : 0.f; }

// Adds a one-shot effect: the rate is 0 and a single burst at time 0 emits count particles. Sizes
// run from 60% of size up to size, so 0.6 gives 0.36 to 0.6. It does not play on awake;
// SpawnEffect starts it.
ParticleSystem* Burst(SceneObject& object, const Color& color, int count, float speedMin, float speedMax, float size,
                      ParticleSystem::StopAction stop) {
    auto* p = object.AddComponent<ParticleSystem>();
    p->Main.Duration = 0.5f;
    p->Main.Looping = false;
    p->Main.StartLifetime = ParticleSystem::Range(0.35f, 0.7f);
    p->Main.StartSpeed = ParticleSystem::Range(speedMin, speedMax);
    p->Main.StartSize = ParticleSystem::Range(size * 0.6f, size);
    p->Main.StartColor = color;
    p->Main.GravityModifier = 0.4f;
    p->Main.Space = ParticleSystem::SimulationSpace::World;
    p->Main.MaxParticles = count + 8;
    p->Main.PlayOnAwake = false;
    p->Main.OnStop = stop;
    p->Emission.RateOverTime = 0.f;
    p->Emission.Bursts = {ParticleSystem::Burst{0.f, count, 1, 0.01f}};
    p->Shape.Type = ParticleSystem::ShapeType::Sphere;
    p->Shape.Radius = 0.5f;
    p->SizeOverLifetime.Enabled = true;
    p->ColorOverLifetime.Enabled = true;
    return p;
}
} // namespace

// Copies the set-up only. Timer, flags, tweens, recorded materials and OnDestruct subscribers
// start fresh, so each copy needs its own Initialize.
TNTController::TNTController(const TNTController& other)
    : Component(other), meshRenderers(other.meshRenderers), tensionMaterial(other.tensionMaterial),
      explosionParticlesTemplate(other.explosionParticlesTemplate),
      numboDestructionParticlesTemplate(other.numboDestructionParticlesTemplate), fuseSparks(other.fuseSparks),
      visual(other.visual), tntPlacementRadius(other.tntPlacementRadius), knockbackRadius(other.knockbackRadius),
      explodeRadius(other.explodeRadius), knockbackPower(other.knockbackPower), targetScale(other.targetScale) {}

// Remaps the refs to the crate's own parts. The two effect templates are separate objects and stay
// shared between crates.
void TNTController::OnCloned(const CloneContext& context) {
    for (auto& renderer : meshRenderers) context.Remap(renderer);
    context.Remap(fuseSparks);
    context.Remap(visual);
}

void TNTController::Initialize() {
    _ownMaterials.clear();
    // Keeps one entry per renderer, null where the renderer is gone, so index i matches
    // meshRenderers[i] in SwitchMaterials. This must happen before any flash, or the flash
    // material would be recorded as the crate's own.
    for (const auto& ref : meshRenderers) {
        const MeshRenderer* renderer = ref.Get();
        _ownMaterials.push_back(renderer != nullptr ? renderer->SharedMaterial() : nullptr);
    }
    _flashMaterials.assign(_ownMaterials.size(), tensionMaterial);
    _hits.resize(32);
    _balls.reserve(32);

    SceneObject* target = visual.Get();
    // Without a visual the tweens scale the crate object itself.
    if (target == nullptr) target = &Object();
    Transform& t = target->GetTransform();
    // Each 0.25 s pass swells to targetScale, with the flash set at 0.1 s and ended at 0.12 s;
    // Yoyo then runs the next pass back. It stays paused until the fuse is lit.
    _pulse = Tweens::NewSequence();
    _pulse.Append(Tweens::Scale(t, NonNegative(targetScale), PulseDuration))
        .InsertCallback(FlashOnTime, [this] { SwitchMaterials(true); })
        .InsertCallback(FlashOffTime, [this] { SwitchMaterials(false); })
        .SetLoops(-1, LoopType::Yoyo)
        .SetLink(&Object())
        .Pause();

    t.SetLocalScale(Vector3::One() * 0.01f);
    _reveal = Tweens::NewSequence();
    Transform* revealed = &t;
    // OutBack overshoots full size before settling; the completion callback then sets the scale to
    // exactly 1.
    _reveal.Append(Tweens::Scale(t, 1.f, RevealDuration).SetEase(Ease::OutBack))
        .OnComplete([revealed] { revealed->SetLocalScale(Vector3::One()); })
        .SetLink(&Object());
    IsInitialized = true;
}

// Deactivating pauses the pulse, and the cleared IsActive stops OnFrame's timer: a fuse with 1.2 s
// left still has 1.2 s when the crate is activated again. Activating an unlit crate starts no
// pulse.
void TNTController::SetActiveState(bool active) {
    if (active == IsActive) return;
    IsActive = active;
    if (!active || !_countdownRunning) {
        _pulse.Pause();
        return;
    }
    // Reveal and pulse scale the same transform, so the reveal is finished and removed first;
    // otherwise both would write the scale.
    _reveal.Complete();
    _reveal.Kill();
    _pulse.Play();
}

// Without a tension material a flash request keeps the crate's own materials and _flashing stays
// false. Null entries are skipped, leaving that renderer as it is.
void TNTController::SwitchMaterials(bool flash) {
    _flashing = flash && tensionMaterial != nullptr;
    const auto& materials = _flashing ? _flashMaterials : _ownMaterials;
    for (size_t i = 0; i < meshRenderers.size() && i < materials.size(); ++i)
        if (MeshRenderer* renderer = meshRenderers[i].Get(); renderer != nullptr && materials[i])
            renderer->SetSharedMaterial(materials[i]);
}

// The ball is looked up through the parents because the collider hit may sit on a child of it. The
// duration test is a negated "greater than" so that NaN, which fails every comparison, also takes
// the instant path.
void TNTController::OnCollisionStart(const Collision& collision) {
    if (!IsInitialized || _countdownRunning || _exploded || collision.OtherObject == nullptr) return;
    NumboControllerBase* ball = collision.OtherObject->GetComponentInParent<NumboControllerBase>();
    if (ball == nullptr) return;
    // A fuse of 0 (or none that is a time) goes off on the touching ball alone.
    if (!(Configs().TNTCountdownDuration > FLT_MIN)) Destruct(ball);
    else StartCountdown();
}

// Calling this on a burning fuse sets the full time again; OnCollisionStart avoids that by
// ignoring contacts during the countdown.
void TNTController::StartCountdown() {
    if (_exploded) return;
    _countdownRunning = true;
    _timeLeft = Configs().TNTCountdownDuration;
    _reveal.Complete();
    _reveal.Kill();
    _pulse.Play();
    if (ParticleSystem* sparks = fuseSparks.Get()) sparks->Play(true);
}

void TNTController::OnFrame() {
    if (!IsInitialized || !IsActive || !_countdownRunning || _exploded) return;
    _timeLeft -= Time::Delta();
    // The blast comes in the frame that crosses zero: 0.010 s left and a 0.016 s frame give
    // -0.006.
    if (_timeLeft <= 0.f) Destruct(nullptr);
}

void TNTController::Destruct(NumboControllerBase* ball) {
    if (_exploded) return;
    // Latched before any ball is touched, so a call that comes back here during the destruction
    // stops at the test above.
    _exploded = true;
    _countdownRunning = false;
    if (ball != nullptr) DestroyBall(*ball);
    else Blast();
    SpawnEffect(explosionParticlesTemplate, GetTransform().Position());
    // Raised before Destroy, so listeners receive a crate that has not yet been told to go.
    OnDestruct.Raise(this);
    Object().Destroy();
}

// Collects the balls first and acts on them afterwards, so destroying one cannot disturb the
// search.
void TNTController::Blast() {
    const Vector3 centre = GetTransform().Position();
    const float radius = NonNegative(knockbackRadius);
    const float destroyWithin = NonNegative(explodeRadius);
    const uint32_t mask = Layers::Mask(TagsAndLayers::NumboControllerLayerIndex());
    if (_hits.empty()) _hits.resize(32);
    int count = 0;
    for (;;) {
        count = Physics::OverlapSphereNonAlloc(centre, radius, _hits.data(), static_cast<int>(_hits.size()), mask,
                                               QueryTriggers::Collide);
        // A full buffer may have cut the result short, so it is doubled and the query repeated: 32
        // hits in 32 slots lead to a second try with 64.
        if (count < static_cast<int>(_hits.size())) break;
        _hits.resize(_hits.size() * 2);
    }
    // A ball with several colliders is taken once.
    _balls.clear();
    for (int i = 0; i < count; ++i) {
        Collider* hit = _hits[static_cast<size_t>(i)];
        NumboControllerBase* found = hit != nullptr ? hit->Object().GetComponentInParent<NumboControllerBase>() : nullptr;
        if (found != nullptr && std::find(_balls.begin(), _balls.end(), found) == _balls.end()) _balls.push_back(found);
    }
    for (NumboControllerBase* target : _balls) {
        if (target->IsDestroyRaised()) continue;
        // Measures to the ball's position, while the query counts any collider that touches the
        // sphere. With radii 3 and 5, a ball at 3 is destroyed and one at 4 is pushed; one at 5.3
        // whose collider reaches inside 5 is pushed as well. An explodeRadius above
        // knockbackRadius finds no extra balls, since only query hits get here.
        if (Vector3::Distance(target->GetTransform().Position(), centre) <= destroyWithin) {
            DestroyBall(*target);
        } else if (Rigidbody* body = target->numboRigidBody.Get()) {
            body->AddExplosionForce(NonNegative(knockbackPower), centre, radius, 0.f, ForceMode::Impulse);
        }
    }
    // Drops pointers to balls that may now be going away, but keeps the capacity.
    _balls.clear();
}

// The guard matters for the direct-contact path, as Blast has already tested its balls. The effect
// comes first, while the ball's position can still be read.
void TNTController::DestroyBall(NumboControllerBase& ball) {
    if (ball.IsDestroyRaised()) return;
    SpawnEffect(numboDestructionParticlesTemplate, ball.GetTransform().Position());
    ball.ForceDestroySelf();
}

void TNTController::SpawnEffect(const SceneObject* effectTemplate, const Vector3& position) {
    if (effectTemplate == nullptr) return;
    SceneObject* effect = Scene::Instantiate(*effectTemplate, position, Quaternion::Euler(-90.f, 0.f, 0.f));
    if (effect == nullptr) return;
    if (auto* main = effect->GetComponent<ParticleSystem>()) {
        // Set on the instance so that it removes itself when finished, whatever its template says.
        main->Main.OnStop = ParticleSystem::StopAction::Destroy;
        main->Play(true);
    }
}

void TNTController::OnDestroy() {
    // The tween callbacks hold this and a raw transform pointer, so they must not run after the
    // crate is gone.
    _pulse.Kill();
    _reveal.Kill();
    OnDestruct.Clear();
}

// Puts the collider on the root and the drawn parts under "Visual", so reveal and pulse change the
// look and not the contact size. A negative layer index leaves the layer unset.
SceneObject* TNTController::CreateTemplate() {
    const int layer = TagsAndLayers::TNTLayerIndex();
    SceneObject* root = Scene::CreateTemplate("TNT");
    if (layer >= 0) root->SetLayer(layer);
    auto* crate = root->AddComponent<TNTController>();
    auto* collider = root->AddComponent<BoxCollider>();
    collider->SetSize(Vector3::One() * CrateSize);

    SceneObject* visual = Scene::CreateTemplate("Visual", root);
    if (layer >= 0) visual->SetLayer(layer);
    const auto wood = Material::Create(ShaderKind::Lit, Color(0.72f, 0.2f, 0.12f, 1.f), "TNTCrate");
    const auto bands = Material::Create(ShaderKind::Lit, Color(0.25f, 0.16f, 0.1f, 1.f), "TNTBands");
    crate->tensionMaterial = Material::Create(ShaderKind::Unlit, Color(1.f, 0.95f, 0.75f, 1.f), "TNTFlash");
    crate->meshRenderers.emplace_back(visual->AddComponent<MeshRenderer>(MeshFactory::Box(Vector3::One() * CrateSize), wood));
    // The bands are 2.06 wide on a crate of 2, standing out 0.03 on each side so their faces do
    // not coincide with the box's. They join meshRenderers and flash with it.
    for (float y : {-0.6f, 0.6f}) {
        SceneObject* band = Scene::CreateTemplate("Band", visual);
        band->GetTransform().SetLocalPosition({0.f, y, 0.f});
        crate->meshRenderers.emplace_back(
            band->AddComponent<MeshRenderer>(MeshFactory::Box({CrateSize + 0.06f, 0.28f, CrateSize + 0.06f}), bands));
    }
    SceneObject* fuse = Scene::CreateTemplate("Fuse", visual);
    // The fuse is 0.6 long and centred at 1.3, so it runs from the crate's top at 1.0 to 1.6,
    // where the sparks sit. It is not in meshRenderers and does not flash.
    fuse->GetTransform().SetLocalPosition({0.f, CrateSize * 0.5f + 0.3f, 0.f});
    fuse->AddComponent<MeshRenderer>(MeshFactory::Cylinder(0.08f, 0.6f, 8, Axis::Y), bands);

    SceneObject* label = Scene::CreateTemplate("Label", visual);
    // At z -1.1 the label lies in front of the crate's face at -1 and the bands' at -1.03.
    label->GetTransform().SetLocalPosition({0.f, 0.f, -CrateSize * 0.5f - 0.1f});
    auto* text = label->AddComponent<TextLabel3D>();
    text->ApplyStyle(FieldLabelStyle::BrickHealth());
    text->SetText("TNT");

    // Sparks at the fuse's tip while it burns.
    SceneObject* sparksObject = Scene::CreateTemplate("FuseSparks", root);
    sparksObject->GetTransform().SetLocalPosition({0.f, CrateSize * 0.5f + 0.6f, 0.f});
    auto* sparks = sparksObject->AddComponent<ParticleSystem>();
    sparks->Main.Duration = 1.f;
    sparks->Main.Looping = true;
    sparks->Main.StartLifetime = ParticleSystem::Range(0.15f, 0.3f);
    sparks->Main.StartSpeed = ParticleSystem::Range(2.f, 4.f);
    sparks->Main.StartSize = ParticleSystem::Range(0.1f, 0.22f);
    sparks->Main.StartColor = Color(1.f, 0.8f, 0.3f, 1.f);
    sparks->Main.Space = ParticleSystem::SimulationSpace::World;
    // At 60 a second living at most 0.3 s, about 18 sparks exist at once, well under this cap.
    sparks->Main.MaxParticles = 40;
    sparks->Main.PlayOnAwake = false;
    sparks->Emission.RateOverTime = 60.f;
    sparks->Shape.Type = ParticleSystem::ShapeType::Sphere;
    sparks->Shape.Radius = 0.1f;
    sparks->SizeOverLifetime.Enabled = true;
    crate->fuseSparks = Ref<ParticleSystem>(sparks);
    crate->visual = Ref<SceneObject>(visual);

    SceneObject* blast = Scene::CreateTemplate("TNTExplosion");
    Burst(*blast, Color(1.f, 0.6f, 0.15f, 1.f), 48, 8.f, 16.f, 0.6f, ParticleSystem::StopAction::Destroy);
    SceneObject* smoke = Scene::CreateTemplate("Smoke", blast);
    // The smoke takes no stop action of its own; it is a child of the blast and goes when the
    // blast destroys itself.
    Burst(*smoke, Color(0.35f, 0.33f, 0.32f, 0.8f), 20, 2.f, 5.f, 1.2f, ParticleSystem::StopAction::None);
    crate->explosionParticlesTemplate = blast;
    SceneObject* pop = Scene::CreateTemplate("TNTBallPop");
    Burst(*pop, Color(1.f, 0.85f, 0.4f, 1.f), 16, 3.f, 7.f, 0.3f, ParticleSystem::StopAction::Destroy);
    crate->numboDestructionParticlesTemplate = pop;
    crate->tntPlacementRadius = DefaultPlacementRadius;
    return root;
}
