/*
 * Runs a box that counts down hits from balls and taps and bursts at zero. Initialize takes the
 * hit count from the config table; OnCollisionNumbo and OnTapDown both lead to DecreaseAmount,
 * which either refreshes the label and wiggles the box or plays the burst and raises
 * OnDestroyGiftBox. After a ball's hit OnFrame times a pause during which that same ball does not
 * count. CreateTemplate builds the object whose copies are used, and a copy ignores hits until
 * Initialize has run.
 */
#include "playfield/field/GiftBoxController.h"

#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboControllerBase.h"
#include "playfield/bumpers/FieldLabelStyle.h"

using namespace Platform;

namespace {
const GameConfigs& Configs() { return GameConfigs::Current(); }

// The count on the box's face: the bricks' outlined numbers, a little wider for the box.
const TextLabelStyle& AmountStyle() {
    // Built at the first call and then kept; the brick style is copied, so widening it here leaves
    // the bricks' labels alone.
    static const TextLabelStyle style = [] {
        TextLabelStyle s = FieldLabelStyle::BrickHealth();
        s.MaxWidth = 44.f;
        return s;
    }();
    return style;
}

// Two systems, confetti on the root and ribbons on a child. Only the root's has the Destroy stop
// action, so the end of the ribbons does not remove anything by itself.
SceneObject* BurstTemplate() {
    SceneObject* root = Scene::CreateTemplate("GiftBoxBurst");
    auto* confetti = root->AddComponent<ParticleSystem>();
    confetti->Main.Duration = 0.6f;
    confetti->Main.Looping = false;
    confetti->Main.StartLifetime = ParticleSystem::Range(0.5f, 0.9f);
    confetti->Main.StartSpeed = ParticleSystem::Range(6.f, 12.f);
    confetti->Main.StartSize = ParticleSystem::Range(0.25f, 0.5f);
    confetti->Main.StartColor = Color(1.f, 0.85f, 0.25f, 1.f);
    confetti->Main.GravityModifier = 1.2f;
    confetti->Main.Space = ParticleSystem::SimulationSpace::World;
    confetti->Main.MaxParticles = 48;
    confetti->Main.PlayOnAwake = false;
    confetti->Main.OnStop = ParticleSystem::StopAction::Destroy;
    confetti->Emission.RateOverTime = 0.f;
    confetti->Emission.Bursts = {ParticleSystem::Burst{0.f, 36, 1, 0.01f}};
    confetti->Shape.Type = ParticleSystem::ShapeType::Sphere;
    confetti->Shape.Radius = 0.8f;
    confetti->SizeOverLifetime.Enabled = true;
    SceneObject* ribbonObject = Scene::CreateTemplate("Ribbons", root);
    auto* ribbons = ribbonObject->AddComponent<ParticleSystem>();
    // The whole block is copied first and the differences are set after it; the other way round
    // the copy would overwrite them.
    ribbons->Main = confetti->Main;
    ribbons->Main.OnStop = ParticleSystem::StopAction::None;
    ribbons->Main.StartColor = Color(0.95f, 0.25f, 0.35f, 1.f);
    ribbons->Main.MaxParticles = 24;
    ribbons->Emission.RateOverTime = 0.f;
    ribbons->Emission.Bursts = {ParticleSystem::Burst{0.f, 18, 1, 0.01f}};
    ribbons->Shape = confetti->Shape;
    ribbons->ColorOverLifetime.Enabled = true;
    return root;
}
} // namespace

// Amount, the pause, the running wiggle and the listeners are not taken over. The two refs still
// name the source's children until OnCloned remaps them.
GiftBoxController::GiftBoxController(const GiftBoxController& other)
    : Component(other), IPointerTapHandler(), burstParticlesTemplate(other.burstParticlesTemplate),
      amountText(other.amountText), wiggleTarget(other.wiggleTarget), giftBoxRadius(other.giftBoxRadius) {}

void GiftBoxController::OnCloned(const CloneContext& context) {
    context.Remap(amountText);
    context.Remap(wiggleTarget);
}

// The result is at least 1 whatever the table holds. That matters because ball hits and taps both
// need an Amount above 0: a box starting at 0 could never be broken.
int GiftBoxController::HitsFor(int brokenCount) {
    const std::vector<int>& table = Configs().GiftBoxCollisionCount;
    if (table.empty()) {
        // Shared by all boxes, so an empty table is reported once and not for each box.
        static bool said = false;
        if (!said) Log::Warning("GiftBoxCollisionCount has no entries; every gift box takes 1 hit.");
        said = true;
        return 1;
    }
    const int hits = GenericUtilities::GetContinousData(table, brokenCount);
    if (hits >= 1) return hits;
    Log::Warning("GiftBoxCollisionCount gives " + std::to_string(hits) + " hits for box " + std::to_string(brokenCount) +
                 "; the box takes 1 hit.");
    return 1;
}

// Clears the pause and the broken mark too, so a box used before starts afresh with the count for
// brokenCount.
void GiftBoxController::Initialize(int brokenCount) {
    CollisionActive = true;
    InactiveTimer = 0.f;
    LastNumbo.Reset();
    _broken = false;
    Amount = HitsFor(brokenCount);
    UpdateLabel();
    IsInitialized = true;
}

void GiftBoxController::UpdateLabel() {
    if (TextLabel3D* label = amountText.Get()) label->SetText(GenericUtilities::KiloFormatNumber(static_cast<int32_t>(Amount), 0));
}

void GiftBoxController::EnableCollisionAndResetCountdownTimer() {
    CollisionActive = true;
    InactiveTimer = 0.f;
}

// Say the box stands at 3. Ball A takes it to 2 and is ignored while its pause runs; ball B then
// takes it to 1 and the pause becomes B's, so A would count again at once.
void GiftBoxController::OnCollisionNumbo(NumboControllerBase& ball) {
    if (!IsInitialized || _broken || Object().IsDestroyed()) return;
    // Only the remembered ball, still in play, waits out its pause; any other ball (a ball
    // that took the place of a gone one included) counts at once and starts a new pause.
    if (!CollisionActive && LastNumbo.Get() == &ball) return;
    // Called for its timer reset. It also switches collisions on, so the line that switches them
    // off has to follow it.
    EnableCollisionAndResetCountdownTimer();
    CollisionActive = false;
    LastNumbo = Ref<NumboControllerBase>(&ball);
    if (Amount > 0) DecreaseAmount();
}

// Taps neither wait for a ball's pause nor start one.
void GiftBoxController::OnTapDown(const PointerTap&) {
    if (!IsInitialized || _broken || !Configs().GiftBoxTakeDamageByClick || Amount <= 0) return;
    DecreaseAmount();
}

// From 2 the label changes to 1 and the box wiggles; from 1 the box breaks without another label
// change. The box is not destroyed here.
void GiftBoxController::DecreaseAmount() {
    if (_broken) return;
    Amount -= 1;
    if (Amount > 0) {
        UpdateLabel();
        PlayWiggle();
        return;
    }
    Amount = 0;
    // Set before the event is raised, so a listener that causes another hit cannot break the box a
    // second time.
    _broken = true;
    // Comes before the event because it needs the box's position, and a listener may remove the
    // box.
    PlayBurst();
    OnDestroyGiftBox.Raise(this);
}

void GiftBoxController::PlayWiggle() {
    SceneObject* target = wiggleTarget.Get();
    if (target == nullptr) return;
    // A running wiggle ends where it started before the next one begins.
    _wiggle.Complete();
    _wiggle = Tweens::PunchRotation(target->GetTransform(), Vector3(0.f, 0.f, 14.f), 0.3f, 8, 0.6f).SetLink(target);
}

// The burst is not placed under the box, so it can play on when the box goes.
void GiftBoxController::PlayBurst() {
    if (burstParticlesTemplate == nullptr) return;
    SceneObject* burst = Scene::Instantiate(*burstParticlesTemplate, GetTransform().Position(), Quaternion::Identity());
    if (burst == nullptr) return;
    if (auto* main = burst->GetComponent<ParticleSystem>()) {
        // Set on the instance as well, so that a different template assigned to the box also
        // cleans up after itself.
        main->Main.OnStop = ParticleSystem::StopAction::Destroy;
        main->Play(true);
    }
}

// Time is added only while a pause runs. Once it has passed the limit, the remembered ball counts
// again too.
void GiftBoxController::OnFrame() {
    if (!IsInitialized || CollisionActive) return;
    InactiveTimer += Time::Delta();
    if (InactiveTimer > MAX_INACTIVE_COLLISION_DURATION) EnableCollisionAndResetCountdownTimer();
}

// The tween turns a child of this box, so it is stopped before that child goes.
void GiftBoxController::OnDestroy() {
    _wiggle.Kill();
    OnDestroyGiftBox.Clear();
}

// The controller and the collider sit on the root and the meshes under "Visual". Only "Visual" is
// wiggled, so the collider and the number stay still.
SceneObject* GiftBoxController::CreateTemplate() {
    const int layer = TagsAndLayers::GiftBoxLayerIndex();
    SceneObject* root = Scene::CreateTemplate("GiftBox");
    // A negative index leaves the object on the layer it has.
    if (layer >= 0) root->SetLayer(layer);
    auto* box = root->AddComponent<GiftBoxController>();
    auto* collider = root->AddComponent<BoxCollider>();
    collider->SetSize(Vector3::One() * BoxSize);

    // The wrapped cube: red paper, a gold ribbon round it both ways and a bow on top.
    SceneObject* visual = Scene::CreateTemplate("Visual", root);
    if (layer >= 0) visual->SetLayer(layer);
    const auto paper = Material::Create(ShaderKind::Lit, Color(0.86f, 0.18f, 0.26f, 1.f), "GiftBoxPaper");
    const auto ribbon = Material::Create(ShaderKind::Lit, Color(1.f, 0.8f, 0.2f, 1.f), "GiftBoxRibbon");
    visual->AddComponent<MeshRenderer>(MeshFactory::Box(Vector3::One() * BoxSize), paper);
    // The ribbons are 0.04 larger than the box and so stand 0.02 out of each face, which keeps
    // their surfaces from coinciding with the paper's.
    const float band = 0.36f, over = BoxSize + 0.04f;
    SceneObject* upright = Scene::CreateTemplate("RibbonUpright", visual);
    upright->AddComponent<MeshRenderer>(MeshFactory::Box({band, over, over}), ribbon);
    SceneObject* across = Scene::CreateTemplate("RibbonAcross", visual);
    across->AddComponent<MeshRenderer>(MeshFactory::Box({over, band, over}), ribbon);
    SceneObject* bow = Scene::CreateTemplate("Bow", visual);
    // Half the box's size reaches its top face, and the bow's centre sits 0.2 above that.
    bow->GetTransform().SetLocalPosition({0.f, BoxSize * 0.5f + 0.2f, 0.f});
    bow->AddComponent<MeshRenderer>(MeshFactory::Sphere(0.4f, 16, 10), ribbon);
    box->wiggleTarget = Ref<SceneObject>(visual);

    // The count in front of the box, towards the camera.
    SceneObject* label = Scene::CreateTemplate("AmountText", root);
    // Placed 0.1 in front of the face on the negative z side, so the box does not hide the number.
    label->GetTransform().SetLocalPosition({0.f, 0.f, -BoxSize * 0.5f - 0.1f});
    auto* text = label->AddComponent<TextLabel3D>();
    text->ApplyStyle(AmountStyle());
    box->amountText = Ref<TextLabel3D>(text);

    // The template keeps a plain pointer, so all copies of this box share one burst template.
    box->burstParticlesTemplate = BurstTemplate();
    box->giftBoxRadius = DefaultRadius;
    return root;
}
