/*
 * Drives an offer badge from its first scale-in to the tap or timeout that ends it. CreateTemplate
 * assembles the parts, a clone redirects its references to its own parts, and Initialize sets the
 * durations and enters Appear. The appear tween sequence then leads to Ready, and OnFrame's
 * timers, which need SetActiveState(true), lead on to Disappear and the timeout event. ChangeState
 * sets up the visuals of a step, while the amount is recomputed from the ready duration and the
 * raw offer when it is shown or claimed. The pin does not remove itself: subscribers to its two
 * events have to do that.
 */
#include "offers/pins/MoneyOffersPinController.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/game/GameManager.h"
#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingManager.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "playfield/sockets/SlotControllerBase.h"

using namespace Platform;

namespace {
const GameConfigs& Configs() { return GameConfigs::Current(); }

// Shared by the tap and the claim countdown, so claim time is used up under the same condition
// that lets a tap through. A missing ads manager counts as not ready.
bool RewardedReady() {
    const KaltroGames::Marketing::Ads::AdsManager* ads = KaltroGames::Marketing::MarketingManager::Ads();
    return ads != nullptr && ads->IsRewardedAdsReady();
}

// The badge in canvas units (the canvas is scaled to BadgeWorldSize world units).
constexpr float CanvasUnits = 200.f;
// These diameters nest around one centre: the glow reaches a radius of 100, the ring covers 78 to
// 92 and the body reaches 82. The ring thus overlaps the body's edge by 4 units and leaves 8 units
// of glow outside it, so a change to one size affects the others.
constexpr float GlowSize = 200.f;
constexpr float BodySize = 164.f;
constexpr float RingSize = 184.f;
constexpr float RingThickness = 14.f;
constexpr Color BodyColor = Color::FromHex(0x1E7A46);
constexpr Color ClaimColor = Color::FromHex(0xFFE066);

// The sprite is 256 pixels wide but shown at RingSize, so the thickness is scaled by the same
// ratio: 14 * 256 / 184 is about 19.5 pixels, which show as 14 canvas units. A filled ring starts
// full and is emptied later through its fill amount; the unfilled one serves as the track.
Image* MakeRing(RectTransform& parent, const std::string& name, const Color& color, bool filled) {
    Image* ring = UiTheme::MakeImage(parent, name, Sprites::Ring(256, RingThickness * 256.f / RingSize), color);
    ring->RaycastTarget = false;
    if (filled) {
        ring->SetType(ImageType::Filled);
        ring->SetFillMethod(FillMethod::Radial360);
        ring->SetFillOrigin(Image::OriginTop);
        ring->SetFillClockwise(true);
        ring->SetFillAmount(1.f);
    }
    UiTheme::AnchorCenter(RectTransform::Of(ring->Object()), {RingSize, RingSize});
    return ring;
}

// Position and box size go on a holder made for the label, so the scale pulse in
// UpdateOfferAmountText acts on the label and leaves its layout box alone.
Text* MakeText(RectTransform& parent, const std::string& name, const std::string& text, float size, const Color& color,
               const Vector2& anchoredPosition, const Vector2& box) {
    RectTransform& holder = UiTheme::MakeRect(parent, name + "Box");
    UiTheme::AnchorCenter(holder, box, anchoredPosition);
    Text* label = UiTheme::MakeLineLabel(holder, name, text, size, color);
    label->RaycastTarget = false;
    return label;
}

// Continuous emission is off, so the sparks come from the burst at time 0, whose 24 particles fit
// under the limit of 32. PlayOnAwake is false because ChangeState starts the effect on entering
// Appear.
SceneObject* AppearParticleTemplate(SceneObject& parent) {
    SceneObject* object = Scene::CreateTemplate("UsageParticle", &parent);
    auto* sparks = object->AddComponent<ParticleSystem>();
    sparks->Main.Duration = 0.6f;
    sparks->Main.Looping = false;
    sparks->Main.StartLifetime = ParticleSystem::Range(0.4f, 0.8f);
    sparks->Main.StartSpeed = ParticleSystem::Range(3.f, 6.f);
    sparks->Main.StartSize = ParticleSystem::Range(0.15f, 0.35f);
    sparks->Main.StartColor = Color(1.f, 0.85f, 0.3f, 1.f);
    sparks->Main.GravityModifier = 0.f;
    sparks->Main.Space = ParticleSystem::SimulationSpace::World;
    sparks->Main.MaxParticles = 32;
    sparks->Main.PlayOnAwake = false;
    sparks->Emission.RateOverTime = 0.f;
    sparks->Emission.Bursts = {ParticleSystem::Burst{0.f, 24, 1, 0.01f}};
    sparks->Shape.Type = ParticleSystem::ShapeType::Sphere;
    // 6 * 0.45 gives 2.7 world units, just inside the badge's own radius of 3.
    sparks->Shape.Radius = MoneyOffersPinController::BadgeWorldSize * 0.45f;
    sparks->SizeOverLifetime.Enabled = true;
    return object;
}
} // namespace

// Copies the part references and the radius only. State, timers, raw offer, socket, sequences and
// event subscribers start at their defaults, so a clone begins in State::Any, inactive, and needs
// its own Initialize.
MoneyOffersPinController::MoneyOffersPinController(const MoneyOffersPinController& other)
    : Component(other), IPointerTapHandler(), backgroundImage(other.backgroundImage),
      radialSliderWaitInnerFillImage(other.radialSliderWaitInnerFillImage),
      radialSliderUsageInnerFillImage(other.radialSliderUsageInnerFillImage), canvasGroup(other.canvasGroup),
      infoText(other.infoText), claimText(other.claimText), offerAmountText(other.offerAmountText),
      glowImage(other.glowImage), usageParticle(other.usageParticle), meshCollider(other.meshCollider),
      radius(other.radius) {}

// Until this runs, the copied references still point at the template's parts. A new part reference
// has to be added both here and in the copy constructor, or clones would hold none or drive the
// template's object.
void MoneyOffersPinController::OnCloned(const CloneContext& context) {
    context.Remap(backgroundImage);
    context.Remap(radialSliderWaitInnerFillImage);
    context.Remap(radialSliderUsageInnerFillImage);
    context.Remap(canvasGroup);
    context.Remap(infoText);
    context.Remap(claimText);
    context.Remap(offerAmountText);
    context.Remap(glowImage);
    context.Remap(usageParticle);
    context.Remap(meshCollider);
}

void MoneyOffersPinController::Initialize(SlotControllerBase* occupiedSlotController, float toBecomeReadyDuration,
                                          float disappearanceDuration, bool isColliding) {
    _occupiedSlotController = Ref<SlotControllerBase>(occupiedSlotController);
    InitializeCommon(toBecomeReadyDuration, disappearanceDuration, isColliding);
}

// Clears the socket, so a pin started again in the free form does not report an earlier one in its
// events.
void MoneyOffersPinController::Initialize(float toBecomeReadyDuration, float disappearanceDuration, bool isColliding) {
    _occupiedSlotController.Reset();
    InitializeCommon(toBecomeReadyDuration, disappearanceDuration, isColliding);
}

// The durations must be stored first, because the amount text is computed from the ready duration.
// The raw offer of a fresh clone is 0, so its first amount is 0 brought into the configured range.
// ChangeState ignores a state it is already in: a second call during Appear resets the timers but
// does not restart the animation.
void MoneyOffersPinController::InitializeCommon(float toBecomeReadyDuration, float disappearanceDuration,
                                                bool isColliding) {
    _toBecomeReadyDuration = toBecomeReadyDuration;
    _toBecomeReadyDurationTimer = toBecomeReadyDuration;
    _disappearanceDuration = disappearanceDuration;
    _disappearanceDurationTimer = disappearanceDuration;
    SetCollision(isColliding);
    ChangeState(State::Appear);
    UpdateOfferAmountText(false);
    UpdateInfoText(toBecomeReadyDuration);
    _isInitialized = true;
}

SlotControllerBase* MoneyOffersPinController::OccupiedSlotController() const { return _occupiedSlotController.Get(); }

// A non-colliding pin keeps its collider enabled as a trigger, so HasCollision, which tests
// enabled and active, gives the same answer in both modes.
void MoneyOffersPinController::SetCollision(bool isCollide) {
    if (Collider* collider = meshCollider.Get()) collider->SetIsTrigger(!isCollide);
}

bool MoneyOffersPinController::HasCollision() const {
    const Collider* collider = meshCollider.Get();
    return collider != nullptr && collider->Enabled() && collider->Object().ActiveInHierarchy();
}

// The flag gates the countdowns in OnFrame. The appear sequence runs on tweens and OnTapDown does
// not read the flag.
void MoneyOffersPinController::SetActiveState(bool activeState) {
    if (_isActive != activeState) _isActive = activeState;
}

// Changes the alpha alone: collider, timers and tweens carry on while the badge is hidden.
void MoneyOffersPinController::SetVisibility(bool isVisible) {
    if (CanvasGroup* group = canvasGroup.Get()) group->Alpha = isVisible ? 1.f : 0.f;
}

// The glow's own colour holds the animated value; the tweens read it back through GlowAlpha, so no
// separate field can drift from what is shown.
void MoneyOffersPinController::SetGlowAlpha(float alpha) {
    if (Image* glow = glowImage.Get()) glow->SetColor(glow->GetColor().WithAlpha(alpha));
}

float MoneyOffersPinController::GlowAlpha() const {
    const Image* glow = glowImage.Get();
    return glow != nullptr ? glow->GetColor().a : 0.f;
}

// The countdown and the claim prompt share one position, and the two fill rings share one size, so
// exactly one set may be visible at a time.
void MoneyOffersPinController::ShowWaitParts(bool wait) {
    if (Image* ring = radialSliderWaitInnerFillImage.Get()) ring->Object().SetActive(wait);
    if (Text* text = infoText.Get()) text->Object().SetActive(wait);
    if (Image* ring = radialSliderUsageInnerFillImage.Get()) ring->Object().SetActive(!wait);
    if (Text* text = claimText.Get()) text->Object().SetActive(!wait);
}

// Entering the current state again does nothing, which keeps a running sequence from being
// restarted. The state is stored before its visuals are set up. Appear moves on to Ready by itself
// when its sequence completes, while the step from Ready to Disappear comes from OnFrame.
void MoneyOffersPinController::ChangeState(State newState) {
    if (newState == _currentState) return;
    _currentState = newState;
    switch (newState) {
    case State::Appear: {
        if (ParticleSystem* particle = usageParticle.Get()) particle->Play(true);
        Transform& transform = GetTransform();
        transform.SetLocalScale(Vector3::One() * 0.001f);
        ShowWaitParts(true);
        // Earlier scale tweens are stopped here, or they would compete with the new one over the
        // same transform.
        Tweens::KillTarget(&transform);
        _appearSequence.Kill();
        auto getter = [this] { return GlowAlpha(); };
        auto setter = [this](float a) { SetGlowAlpha(a); };
        SequenceHandle appear = Tweens::NewSequence();
        appear.AppendCallback([this] { SetGlowAlpha(0.f); });
        appear.Append(Tweens::Scale(transform, 1.f, 0.5f));
        // Each pass takes the glow up to 1 and back to 0 in 0.8 s. The last tween then stops at
        // 0.5, the level that Ready holds, so the change of state shows no jump.
        for (int i = 0; i < 5; ++i) {
            appear.Append(Tweens::To(getter, setter, 1.f, 0.4f).SetEase(Ease::OutSine));
            appear.Append(Tweens::To(getter, setter, 0.f, 0.4f).SetEase(Ease::InSine));
        }
        appear.Append(Tweens::To(getter, setter, 0.5f, 0.4f).SetEase(Ease::OutSine));
        appear.OnComplete([this] { ChangeState(State::Ready); });
        // The callbacks capture this, so the sequence is tied to the object and must not outlive
        // it.
        appear.SetLink(&Object());
        _appearSequence = appear;
        appear.Play();
        break;
    }
    case State::Ready: SetGlowAlpha(0.5f); break;
    case State::Disappear: {
        ShowWaitParts(false);
        _usageSequence.Kill();
        auto getter = [this] { return GlowAlpha(); };
        auto setter = [this](float a) { SetGlowAlpha(a); };
        SequenceHandle usage = Tweens::NewSequence();
        usage.AppendCallback([this] { SetGlowAlpha(0.5f); });
        usage.Append(Tweens::To(getter, setter, 1.f, 0.4f).SetEase(Ease::OutSine));
        usage.Append(Tweens::To(getter, setter, 0.5f, 0.4f).SetEase(Ease::InSine));
        // Repeats without end. A cycle starts and finishes at 0.5, so the 0.8 s pulses join
        // without a visible step.
        usage.SetLoops(-1);
        usage.SetLink(&Object());
        _usageSequence = usage;
        usage.Play();
        break;
    }
    case State::Any: break;
    }
}

// For 20 s, a raw offer of 30 and 40 percent: 600, then 24000, then 240, which stays as it is
// within 200..400. A raw offer of 10 gives 80 and is raised to 200; one of 100 gives 800 and is
// cut to 400. The products are formed in float and widened only for the rounding, so widening adds
// no precision.
int32_t MoneyOffersPinController::ProcessedAmount(float readyDuration, int32_t rawOffer, float percentageMultiplier,
                                                  int32_t minAmount, int32_t maxAmount) {
    const float t = readyDuration * static_cast<float>(rawOffer);
    const float u = percentageMultiplier * t;
    const float v = u * 0.01f;
    const double wide = static_cast<double>(v);
    int32_t amount;
    // Not-a-number arises, for example, from an infinite duration times a raw offer of 0. It is
    // caught before rounding and mapped to the lowest integer, which the clamp below lifts to
    // minAmount.
    if (std::isnan(wide)) amount = std::numeric_limits<int32_t>::min();
    else amount = NumberConvert::RoundToInt32Saturating(wide); // +inf and past the range: the maximum
    if (amount < minAmount) return minAmount;
    if (amount > maxAmount) return maxAmount;
    return amount;
}

// Uses the full ready duration, not the running timer, so the offer does not shrink as the
// countdown proceeds.
int MoneyOffersPinController::CalculateProcessedAmount() const {
    const GameConfigs& c = Configs();
    return ProcessedAmount(_toBecomeReadyDuration, _rawOfferAmount, c.MoneyOffersPinControllersPercentageMultiplier,
                           c.MoneyOffersPinControllerMinRewardAmount, c.MoneyOffersPinControllerMaxRewardAmount);
}

std::string MoneyOffersPinController::CountdownText(float remainDuration) {
    // Whole seconds of the time left; the minutes part wraps at an hour like a clock's.
    const double seconds = std::isfinite(remainDuration) && remainDuration > 0.f ? std::floor(remainDuration) : 0.0;
    // The bound keeps the cast within 64 bits; larger values read as 0. As an example of the wrap,
    // 3725 s is 62 whole minutes and 5 s, shown as "02:05".
    const int64_t whole = seconds < 9.0e15 ? static_cast<int64_t>(seconds) : 0;
    const int minutes = static_cast<int>((whole / 60) % 60);
    const int rest = static_cast<int>(whole % 60);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, rest);
    return text;
}

// Rebuilds the text from the current amount. The pulse is optional because the first text, set
// during Initialize, needs none.
void MoneyOffersPinController::UpdateOfferAmountText(bool animate) {
    Text* text = offerAmountText.Get();
    if (text == nullptr) return;
    const int amount = CalculateProcessedAmount();
    std::string value(GenericUtilities::CurrencyType(Configs().CurrencyType));
    // Without a GameManager instance the static formatter takes over, so the text is still filled
    // in.
    if (GameManager* manager = GameManager::Instance) value += manager->KiloFormatNumber(amount, false);
    else value += GenericUtilities::KiloFormatNumber(static_cast<int32_t>(amount));
    text->SetText(std::move(value));
    if (!animate) return;
    _offerIncreaseSequence.Kill();
    Transform& transform = text->GetTransform();
    const Color flash = claimText ? claimText->GetColor() : ClaimColor;
    SequenceHandle pulse = Tweens::NewSequence();
    pulse.Append(Tweens::Scale(transform, 1.35f, 0.3f).SetEase(Ease::OutCubic));
    pulse.Join(Tweens::To([text] { return text->GetColor(); }, [text](Color c) { text->SetColor(c); }, flash, 0.3f)
                   .SetEase(Ease::OutCubic));
    pulse.AppendInterval(0.4f);
    // One pass takes 0.3 s of change and 0.4 s of hold. The second pass runs backwards, so scale
    // and colour return to their starting values after 1.4 s.
    pulse.SetLoops(2, LoopType::Yoyo);
    pulse.SetLink(&text->Object());
    _offerIncreaseSequence = pulse;
    pulse.Play();
}

// Runs every frame in Ready, yet the shown text changes about once a second; the comparison avoids
// setting an equal text again.
void MoneyOffersPinController::UpdateInfoText(float remainDuration) {
    Text* text = infoText.Get();
    if (text == nullptr) return;
    std::string value = CountdownText(remainDuration); // five characters: no heap use
    if (text->GetText() != value) text->SetText(std::move(value));
}

// With 15 s left of 20 the fill is 0.75. Both rings are written, as only one is visible and the
// caller need not know which.
void MoneyOffersPinController::UpdateRadialSliderFillAmount(float remainDuration, float iMaxDuration) {
    const float fill = GenericUtilities::Remap(0.f, iMaxDuration, 0.f, 1.f, remainDuration);
    if (Image* ring = radialSliderWaitInnerFillImage.Get()) ring->SetFillAmount(fill);
    if (Image* ring = radialSliderUsageInnerFillImage.Get()) ring->SetFillAmount(fill);
}

// Equal or lower offers are ignored: reports of 30, 25 and 40 leave 30, 30 and 40. Outside Ready
// only the number is stored, and Unlock reads it through CalculateProcessedAmount.
void MoneyOffersPinController::UpdateOfferAmount(int newRawOffer) {
    if (_rawOfferAmount >= newRawOffer) return;
    _rawOfferAmount = newRawOffer;
    if (_currentState == State::Ready) UpdateOfferAmountText(true);
}

// Does not check the state itself; OnTapDown does that before calling. Nothing may touch the pin
// after the raise, since a subscriber can destroy it, as MoneyOffersPinManager does.
void MoneyOffersPinController::Unlock() {
    if (OnUnlocked.HasSubscribers()) OnUnlocked.Raise(this, CalculateProcessedAmount(), OccupiedSlotController());
}

std::string MoneyOffersPinController::OfferAmountTextValue() const {
    const Text* text = offerAmountText.Get();
    return text != nullptr ? text->GetText() : std::string();
}

std::string MoneyOffersPinController::InfoTextValue() const {
    const Text* text = infoText.Get();
    return text != nullptr ? text->GetText() : std::string();
}

// A tap that lands on the UI belongs to the UI and is dropped. Taps during Appear and Ready have
// no effect.
void MoneyOffersPinController::OnTapDown(const PointerTap&) {
    if (GameManager::IsPointerOverUIObject()) return;
    if (_currentState != State::Disappear || !RewardedReady()) return;
    Unlock();
}

// The state is switched on once per frame, so the frame that ends Ready does not also use up claim
// time. With 0.01 s left and a frame of 0.016 s, the timer falls to -0.006 and the pin enters
// Disappear.
void MoneyOffersPinController::OnFrame() {
    if (!_isInitialized || !_isActive) return;
    const float delta = Time::Delta();
    switch (_currentState) {
    case State::Ready:
        if (_toBecomeReadyDurationTimer >= 0.f) _toBecomeReadyDurationTimer -= delta;
        if (_toBecomeReadyDurationTimer <= 0.f) {
            ChangeState(State::Disappear);
        } else {
            UpdateInfoText(_toBecomeReadyDurationTimer);
            UpdateRadialSliderFillAmount(_toBecomeReadyDurationTimer, _toBecomeReadyDuration);
        }
        break;
    case State::Disappear:
        // The claim time only runs while the player could watch the advertisement.
        if (_disappearanceDurationTimer < 0.f || !RewardedReady()) break;
        _disappearanceDurationTimer -= delta;
        // Once the timer is below zero the check above stops this branch, so the timeout is not
        // raised again on later frames. The fill update is in the else branch because a subscriber
        // may have destroyed the pin during the raise.
        if (_disappearanceDurationTimer <= 0.f && OnDisappeared.HasSubscribers())
            OnDisappeared.Raise(this, OccupiedSlotController());
        else
            UpdateRadialSliderFillAmount(_disappearanceDurationTimer, _disappearanceDuration);
        break;
    case State::Appear:
    case State::Any: break;
    }
}

// The sequences are stopped first because their callbacks use this pin; then the subscribers are
// released.
void MoneyOffersPinController::OnDestroy() {
    _appearSequence.Kill();
    _usageSequence.Kill();
    _offerIncreaseSequence.Kill();
    OnUnlocked.Clear();
    OnDisappeared.Clear();
}

// Assembles the whole pin in code. The collider starts as a trigger, and InitializeCommon sets the
// mode for each clone.
SceneObject* MoneyOffersPinController::CreateTemplate() {
    const int layer = TagsAndLayers::MoneyOffersPinControllerLayerIndex();
    SceneObject* root = Scene::CreateTemplate("MoneyOffersPinController");
    auto* pin = root->AddComponent<MoneyOffersPinController>();
    auto* collider = root->AddComponent<SphereCollider>();
    collider->SetRadius(BadgeWorldSize * 0.5f);
    collider->SetIsTrigger(true);
    pin->meshCollider = Ref<Collider>(collider);
    // Larger than the collider's radius of 3, so free spawns keep 0.2 units of extra clearance.
    // The manager reads it from the template.
    pin->radius = DefaultRadius;

    // The badge: a small world-space canvas just in front of the playfield, facing the camera.
    SceneObject* badge = Scene::CreateTemplate("Badge", root);
    auto* canvas = badge->AddComponent<Canvas>();
    canvas->RenderMode = CanvasRenderMode::WorldSpace;
    badge->GetTransform().SetLocalPosition({0.f, 0.f, -1.4f});
    badge->GetTransform().SetLocalScale(Vector3::One() * (BadgeWorldSize / CanvasUnits));
    RectTransform& rect = canvas->GetRectTransform();
    rect.SetSizeDelta({CanvasUnits, CanvasUnits});
    auto* group = badge->AddComponent<CanvasGroup>();
    // The badge takes no part in UI raycasts. Otherwise IsPointerOverUIObject could report the
    // badge itself, and OnTapDown would discard the taps meant for it.
    group->BlocksRaycasts = false;
    group->Interactable = false;
    pin->canvasGroup = Ref<CanvasGroup>(group);

    // The glow starts fully transparent, and the appear sequence raises its alpha.
    Image* glow = UiTheme::MakeImage(rect, "Glow", Sprites::Circle(128), UiTheme::Gold.WithAlpha(0.f));
    glow->RaycastTarget = false;
    UiTheme::AnchorCenter(RectTransform::Of(glow->Object()), {GlowSize, GlowSize});
    pin->glowImage = Ref<Image>(glow);

    Image* body = UiTheme::MakeImage(rect, "Background", Sprites::Circle(128), BodyColor);
    body->RaycastTarget = false;
    UiTheme::AnchorCenter(RectTransform::Of(body->Object()), {BodySize, BodySize});
    pin->backgroundImage = Ref<Image>(body);

    MakeRing(rect, "RingTrack", UiTheme::PanelDark.WithAlpha(0.8f), false);
    pin->radialSliderWaitInnerFillImage = Ref<Image>(MakeRing(rect, "WaitRing", UiTheme::Accent, true));
    pin->radialSliderUsageInnerFillImage = Ref<Image>(MakeRing(rect, "UsageRing", UiTheme::Gold, true));

    // The amount and the countdown given here are placeholders that InitializeCommon overwrites.
    pin->offerAmountText =
        Ref<Text>(MakeText(rect, "OfferAmount", "$200", 52.f, UiTheme::TextLight, {0.f, 18.f}, {132.f, 60.f}));
    pin->infoText = Ref<Text>(MakeText(rect, "Info", "00:20", 32.f, UiTheme::TextMuted, {0.f, -32.f}, {110.f, 40.f}));
    pin->claimText = Ref<Text>(MakeText(rect, "Claim", "CLAIM", 34.f, ClaimColor, {0.f, -32.f}, {120.f, 40.f}));

    // The particles hang from the root and not from the badge, so the badge's scale of 6 / 200 =
    // 0.03 does not apply to them.
    SceneObject* particle = AppearParticleTemplate(*root);
    pin->usageParticle = Ref<ParticleSystem>(particle->GetComponent<ParticleSystem>());

    // Comes last so that the recursion reaches all the children built above. A negative index
    // means no usable layer, and the objects then keep the one they have.
    if (layer >= 0) root->SetLayerRecursively(layer);
    return root;
}
