/*
 * Builds and runs the power source of one wheel row. Initialize makes the strap, the strap's own
 * material and a paused pulse; later calls only switch, restart or scroll those parts.
 * CurrentStatus picks between the rewarded sign and the level labels in HandleStatusChanges, and
 * IsPowerSupplyling picks between the two level labels in ApplyLabels. A tap on a Watchable source
 * asks for a rewarded advertisement, and its callback leads to CompleteUnlock, which raises
 * OnStatusChangedToAcquired for the listeners. OnFrame does the continuous work and waits until
 * Initialize has run and IsActive is set.
 */
#include "stages/wheel/WheelPowerSource.h"

#include <algorithm>
#include <cmath>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/Analytics/AnalyticsManager.h"
#include "marketing/MarketingManager.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberText.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/TextLabel3D.h"
#include "platform/text/TextLabelStyle.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "stages/wheel/WheelSlotController.h"

namespace Ads = KaltroGames::Marketing::Ads;
using KaltroGames::Marketing::MarketingManager;

namespace Kaltro::Tallix::WheelSystem {

using Platform::Color;
using Platform::Material;
using Platform::Scene;
using Platform::SceneObject;
using Platform::Vector3;

namespace {

// The strap texture scrolls over 0..10 and wraps.
constexpr float StrapOffsetRange = 10.f;
// Alpha of the rewarded sign and the "FREE" label while no rewarded advertisement is ready.
constexpr float DimmedAlpha = 0.4f;

// Accepts null, so callers can pass the result of Ref::Get() unchecked. It compares the object's
// own active flag, not its parents', and acts on the whole object rather than on the component
// alone.
void SetShown(Platform::Component* component, bool shown) {
    if (component != nullptr && component->Object().ActiveSelf() != shown) component->Object().SetActive(shown);
}

// Only colour and size differ between the labels, so a change to the other values here reaches
// both level labels and "FREE".
Platform::TextLabelStyle LabelStyle(const Color& color, float size) {
    Platform::TextLabelStyle style;
    style.FontSize = size;
    style.ReferenceDistance = 80.f;
    style.MinScreenSize = 10.f;
    style.Bold = true;
    style.TextColor = color;
    style.OutlineColor = Color(0.f, 0.f, 0.f, 0.6f);
    style.OutlineWidth = 2.f;
    return style;
}

} // namespace

// Copies only what the template sets up: references, the strap's source material and the tuning
// values. Status, multiplier, slot, strap and pulse start from their defaults, so a clone needs
// its own Initialize call. The copied references still name the original's objects until OnCloned
// has remapped them.
WheelPowerSource::WheelPowerSource(const WheelPowerSource& other)
    : Component(other), IPointerTapHandler(), levelLabel(other.levelLabel), levelActiveLabel(other.levelActiveLabel),
      powerSourceModel(other.powerSourceModel), wheelStrapTemplate(other.wheelStrapTemplate),
      wheelStrapSourceMaterial(other.wheelStrapSourceMaterial), rewardedDisplayTf(other.rewardedDisplayTf),
      freeLabel(other.freeLabel), endScale(other.endScale), duration(other.duration), ease(other.ease),
      speed(other.speed) {}

// Every scene reference taken over by the copy constructor must be listed here, or the clone would
// go on driving the original's parts. The source material is left out on purpose of sharing:
// Initialize copies it before anything is written to it.
void WheelPowerSource::OnCloned(const Platform::CloneContext& context) {
    context.Remap(levelLabel);
    context.Remap(levelActiveLabel);
    context.Remap(powerSourceModel);
    context.Remap(wheelStrapTemplate);
    context.Remap(rewardedDisplayTf);
    context.Remap(freeLabel);
}

std::string WheelPowerSource::MultiplierText(float multiplier) {
    return "x" + Platform::NumberText::Float(multiplier);
}

// A repeated call takes over the new status, multiplier and slot, but keeps the strap and the
// pulse it already has, because both are made only when absent.
void WheelPowerSource::Initialize(Status status, float multiplier, class WheelSlotController* slot) {
    WheelSlotController = Platform::Ref<class WheelSlotController>(slot);
    CurrentStatus = status;
    Multiplier = multiplier;

    // The strap from the source to the row's first cell, with a material of its own to scroll.
    if (SceneObject* strapTemplate = wheelStrapTemplate.Get(); strapTemplate != nullptr && !_strap) {
        // Without a slot the strap stands at the source itself; its reach is then 0 and the
        // stretch below is skipped.
        const Vector3 at = slot != nullptr ? slot->GetTransform().Position() : GetTransform().Position();
        SceneObject* strap = Scene::Instantiate(*strapTemplate, at, Platform::Quaternion::Identity(), &Object());
        if (strap != nullptr) {
            strap->SetActive(true);
            _strap = Platform::Ref<SceneObject>(strap);
            // The belt spans one unit to the strap's left: stretched back to the source.
            // (in the source's own units: the stage may be drawn scaled)
            const float reach = std::fabs(GetTransform().InverseTransformPoint(at).x);
            // Example: source at x -2, slot at x -0.5, world scale 0.5. The world distance of 1.5
            // is 3 in local units, so the belt, which covers -1 to 0 in the strap, now covers -3
            // to 0 and ends at the source. Near zero the scale stays 1, as a tiny one would
            // flatten the belt.
            if (reach > 0.01f) strap->GetTransform().SetLocalScale({reach, 1.f, 1.f});
            if (auto* renderer = strap->GetComponentInChildren<Platform::MeshRenderer>(true)) {
                // The copy keeps each row's scroll separate; writing offsets to the shared
                // material would move the straps of other rows too. Without a source material, the
                // one already on the renderer is copied.
                _materialInstance = wheelStrapSourceMaterial != nullptr
                                        ? std::make_shared<Material>(*wheelStrapSourceMaterial)
                                        : std::make_shared<Material>(*renderer->SharedMaterial());
                // Both offset entries exist from the start, so the scroll never adds one.
                _materialInstance->SetFloat(MainTexOffsetXProperty, 0.f);
                _materialInstance->SetFloat(MainTexOffsetYProperty, 0.f);
                renderer->SetSharedMaterial(_materialInstance);
            }
        }
    }
    // OnFrame starts from this colour each time, so the label gets its full alpha back after being
    // dimmed.
    if (Platform::TextLabel3D* free = freeLabel.Get()) _freeTextOrigColor = free->TextColor;

    // The pulse: the model's scale to endScale and back for ever, made paused; paused, the model
    // is back at scale 1.
    if (SceneObject* model = powerSourceModel.Get(); model != nullptr && !_powerStateTweener.IsActive()) {
        // The pause callback holds a reference instead of a raw pointer, so it finds null and does
        // nothing once the model is gone.
        Platform::Ref<SceneObject> modelRef(model);
        // With -1 loops the tween has no end, and Yoyo runs it back along the same path, so one
        // full pulse lasts twice the duration. Auto-kill is off because the same tween is paused
        // and restarted each time the power changes.
        _powerStateTweener = Platform::Tweens::Scale(model->GetTransform(), endScale, duration)
                                 .SetEase(ease)
                                 .SetLoops(-1, Platform::LoopType::Yoyo)
                                 .SetAutoKill(false)
                                 .SetLink(model)
                                 .OnPause([modelRef] {
                                     if (SceneObject* m = modelRef.Get()) m->GetTransform().SetLocalScale(Vector3::One());
                                 })
                                 .Pause();
    }
    HandleStatusChanges();
    IsInitialized = true;
}

// Both labels get the same text, and the power flag decides which one is visible. It would also
// bring a level label up on a Watchable source, so both callers return before reaching it in that
// status.
void WheelPowerSource::ApplyLabels() {
    const std::string text = MultiplierText(Multiplier);
    // Power updates come often while the multiplier rarely changes, so the text is set only when
    // it differs.
    for (Platform::TextLabel3D* label : {levelLabel.Get(), levelActiveLabel.Get()})
        if (label != nullptr && label->GetText() != text) label->SetText(text);
    SetShown(levelLabel.Get(), !IsPowerSupplyling);
    SetShown(levelActiveLabel.Get(), IsPowerSupplyling);
}

// Changes visibility and text only, and can be repeated freely. The pulse and the power flag
// belong to SetPowerSourceFullyPoweredState.
void WheelPowerSource::HandleStatusChanges() {
    if (CurrentStatus == Status::Watchable) {
        SetShown(rewardedDisplayTf.Get(), true);
        SetShown(freeLabel.Get(), true);
        SetShown(levelLabel.Get(), false);
        SetShown(levelActiveLabel.Get(), false);
        return;
    }
    SetShown(rewardedDisplayTf.Get(), false);
    SetShown(freeLabel.Get(), false);
    ApplyLabels();
}

// The slot holds the opposite flag, so the value is inverted on the way. Call this before
// SetPowerSourceFullyPoweredState, which reads CanTurn.
void WheelPowerSource::SetCanTurnState(bool canTurn) {
    CanTurn = canTurn;
    if (class WheelSlotController* slot = WheelSlotController.Get()) slot->SetTurnBlockedState(!canTurn);
}

// The requested state counts only together with CanTurn: passing true while the row cannot turn
// ends in the unpowered branch.
void WheelPowerSource::SetPowerSourceFullyPoweredState(bool state) {
    // A source still to be opened keeps its flag and pulse as they are.
    if (CurrentStatus == Status::Watchable) return;
    if (state && CanTurn) {
        IsPowerSupplyling = true;
        // Restart begins the pulse from its first scale, also when the source was already powered.
        if (_powerStateTweener.IsActive()) _powerStateTweener.Restart();
    } else {
        IsPowerSupplyling = false;
        if (_powerStateTweener.IsActive()) {
            // Pausing a playing pulse resets the scale through its OnPause callback. A pulse that
            // is already paused gets no new pause, so the scale is set back to 1 directly.
            if (_powerStateTweener.IsPlaying()) _powerStateTweener.Pause();
            else if (SceneObject* model = powerSourceModel.Get()) model->GetTransform().SetLocalScale(Vector3::One());
        }
    }
    ApplyLabels();
}

bool WheelPowerSource::IsPulsing() const { return _powerStateTweener.IsPlaying(); }

// A silent call leaves out the event, so listeners neither recompute the power nor save. Unlike
// CompleteUnlock there is no check for an earlier acquisition: a second call that is not silent
// raises the event again.
void WheelPowerSource::SetAsAcquired(bool silent) {
    CurrentStatus = Status::Acquired;
    HandleStatusChanges();
    if (!silent) OnStatusChangedToAcquired.Raise();
}

// Raises no event, so power states and saved rows do not follow from this call alone.
void WheelPowerSource::RevertToWatchable() {
    CurrentStatus = Status::Watchable;
    HandleStatusChanges();
}

void WheelPowerSource::SetIsFullCombo(bool isFullCombo) { IsFullCombo = isFullCombo; }

// Gates only the per-frame work in OnFrame; taps and power changes are handled regardless.
void WheelPowerSource::SetActiveState(bool isActive) { IsActive = isActive; }

void WheelPowerSource::OnTapDown(const Platform::PointerTap&) { RequestUnlock(); }

// The status stays Watchable until the advertisement's callback reports a reward. Analytics,
// haptics and sound follow the press itself, so they also run when there is no advertisement
// manager, and they do not mean that the source was opened.
void WheelPowerSource::RequestUnlock() {
    if (CurrentStatus != Status::Watchable) return;
    if (Ads::AdsManager* ads = MarketingManager::Ads()) {
        // A completion after the source is gone does nothing.
        const std::weak_ptr<void> life = LifeToken();
        ads->ShowRewarded(Ads::RewardedAdCategory::Upgrade, Ads::RewardedAdSource::NormalLevel, UnlockOrigin,
                          [this, life](bool rewardEarned) {
                              // The token is tested before IsDestroyed because the lambda holds a
                              // raw this: once the object is freed, the short circuit keeps the
                              // member call from happening.
                              if (rewardEarned && !life.expired() && !IsDestroyed()) CompleteUnlock();
                          });
    } else {
        Platform::Log::Error("WheelPowerSource: no advertisement manager; the power source stays locked");
    }
    if (auto* analytics = MarketingManager::Analytics()) analytics->ButtonTapped(UnlockOrigin);
    GameManager::DoHaptic(Platform::HapticPreset::MediumImpact, true);
    const GameConfigs* configs = GameConfigs::Instance;
    GameManager::PlaySound(configs != nullptr ? std::string_view(configs->buttonSound) : std::string_view(), true);
}

// The early return keeps a second completion from raising the event again. Status and look are set
// before the event, because listeners read CurrentStatus to compute power and to collect the rows
// to save.
void WheelPowerSource::CompleteUnlock() {
    if (CurrentStatus == Status::Acquired) return;
    CurrentStatus = Status::Acquired;
    HandleStatusChanges();
    OnStatusChangedToAcquired.Raise();
}

void WheelPowerSource::OnFrame() {
    if (!IsInitialized || !IsActive) return;
    const class WheelSlotController* slot = WheelSlotController.Get();
    // The strap follows turning, not full power, so it also runs on a Watchable source whose first
    // cell is filled.
    if (CanTurn && slot != nullptr && slot->IsFull()) {
        float t = materialMainTextureYOffset + speed * Platform::Time::Delta();
        // A NaN or infinite offset would carry over into every later frame, so it restarts at 0.
        if (std::isfinite(t)) {
            // Floor wraps in both directions: 10.05 becomes 0.05, and with a negative speed -0.05
            // becomes 9.95. The clamp after it catches rounding at the two ends.
            t -= std::floor(t / StrapOffsetRange) * StrapOffsetRange;
            t = std::clamp(t, 0.f, StrapOffsetRange);
        } else {
            t = 0.f;
        }
        materialMainTextureYOffset = t;
        // The counter stays within 0 to 10, while the material gets its negative.
        if (_materialInstance != nullptr) _materialInstance->SetFloat(MainTexOffsetYProperty, -t);
    }
    Platform::SpriteRenderer* sign = rewardedDisplayTf.Get();
    // The sign is hidden once the source is acquired, so advertisement readiness is asked for only
    // while it can be seen.
    if (sign != nullptr && sign->Object().ActiveInHierarchy()) {
        const Ads::AdsManager* ads = MarketingManager::Ads();
        const bool ready = ads != nullptr && ads->IsRewardedAdsReady();
        const Color signColor(1.f, 1.f, 1.f, ready ? 1.f : DimmedAlpha);
        if (!(sign->GetColor() == signColor)) sign->SetColor(signColor);
        if (Platform::TextLabel3D* free = freeLabel.Get()) {
            Color c = _freeTextOrigColor;
            if (!ready) c.a = DimmedAlpha;
            free->TextColor = c;
        }
    }
}

// The pulse loops without end and has auto-kill off, so it is ended here explicitly.
void WheelPowerSource::OnDestroy() {
    if (_powerStateTweener.IsActive()) _powerStateTweener.Kill();
}

// Wires the references that the copy constructor and OnCloned later carry over to each clone. The
// strap exists here only as a template; Initialize makes the real one.
SceneObject* WheelPowerSource::CreateTemplate() {
    SceneObject* root = Scene::CreateTemplate("WheelPowerSource");
    auto* source = root->AddComponent<WheelPowerSource>();
    // The press area for the rewarded opening.
    auto* collider = root->AddComponent<Platform::BoxCollider>();
    collider->SetSize({1.6f, 1.6f, 1.2f});

    // The generator: a short drum facing the camera with a bright core.
    SceneObject* model = Scene::CreateTemplate("PowerSourceModel", root);
    const auto body = Material::Create(Platform::ShaderKind::Lit, Color(0.25f, 0.3f, 0.38f, 1.f), "WheelPowerSourceBody");
    const auto core = Material::Create(Platform::ShaderKind::Unlit, Color(1.f, 0.82f, 0.2f, 1.f), "WheelPowerSourceCore");
    model->AddComponent<Platform::MeshRenderer>(Platform::MeshFactory::Cylinder(0.7f, 0.8f, 24), body);
    SceneObject* coreObject = Scene::CreateTemplate("Core", model);
    // The drum's front face is at z -0.4. The core is 0.06 thick and centred on -0.42, so it
    // covers -0.45 to -0.39 and stands slightly proud of the face.
    coreObject->GetTransform().SetLocalPosition({0.f, 0.f, -0.42f});
    coreObject->AddComponent<Platform::MeshRenderer>(Platform::MeshFactory::Cylinder(0.38f, 0.06f, 20), core);
    source->powerSourceModel = Platform::Ref<SceneObject>(model);

    auto makeLabel = [root](const char* name, const Color& color, float size, float y) {
        SceneObject* object = Scene::CreateTemplate(name, root);
        object->GetTransform().SetLocalPosition({0.f, y, -0.9f});
        auto* label = object->AddComponent<Platform::TextLabel3D>();
        label->ApplyStyle(LabelStyle(color, size));
        return label;
    };
    // Both level labels share one position, which works because ApplyLabels shows just one at a
    // time.
    source->levelLabel = Platform::Ref<Platform::TextLabel3D>(makeLabel("LevelLabel", Color::White(), 26.f, 0.f));
    source->levelActiveLabel =
        Platform::Ref<Platform::TextLabel3D>(makeLabel("LevelActiveLabel", Color(1.f, 0.86f, 0.2f, 1.f), 30.f, 0.f));

    // While Watchable: a sign over the drum and "FREE" under it (an advertisement opens it).
    SceneObject* sign = Scene::CreateTemplate("RewardedSign", root);
    sign->GetTransform().SetLocalPosition({0.f, 0.25f, -0.95f});
    auto* signRenderer = sign->AddComponent<Platform::SpriteRenderer>();
    signRenderer->SetSize({0.9f, 0.55f});
    source->rewardedDisplayTf = Platform::Ref<Platform::SpriteRenderer>(signRenderer);
    auto* free = makeLabel("FreeLabel", Color(0.45f, 1.f, 0.45f, 1.f), 24.f, -0.45f);
    free->SetText("FREE");
    source->freeLabel = Platform::Ref<Platform::TextLabel3D>(free);

    // The strap: a flat belt behind the row's first wheel (made at the slot, under the source).
    SceneObject* strap = Scene::CreateTemplate("WheelStrap");
    SceneObject* belt = Scene::CreateTemplate("Belt", strap);
    // The belt is centred at -0.5 and one unit long, so its right end lies on the strap's origin.
    // Scaling in x therefore leaves that end at the slot and moves only the left one.
    belt->GetTransform().SetLocalPosition({-0.5f, 0.f, 0.45f});
    // One unit long; the source stretches the strap to its own distance.
    const auto beltMaterial = Material::Create(Platform::ShaderKind::Lit, Color(0.15f, 0.15f, 0.17f, 1.f), "WheelStrap");
    belt->AddComponent<Platform::MeshRenderer>(Platform::MeshFactory::Box({1.f, 0.5f, 0.1f}), beltMaterial);
    source->wheelStrapTemplate = Platform::Ref<SceneObject>(strap);
    source->wheelStrapSourceMaterial = beltMaterial;
    return root;
}

} // namespace Kaltro::Tallix::WheelSystem
