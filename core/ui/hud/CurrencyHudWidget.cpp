/*
 * Keeps a counter's amount, its text and a pool of flying particles in step.
 * AddCurrencyWithAnimation splits an amount into shares and launches one particle for each,
 * without touching _textTarget. OnFrame moves the particles, and each arrival comes back through
 * CurrencyParticle_OnMovementFinished, which adds the share to _textTarget, rewrites the text and
 * restarts the icon pop. SetCurrencyAmount and OnDisable cut flights short: the first discards the
 * shares still in the air, the second adds them at once. The pool needs the icon and the
 * container, so EnsureCreated has to succeed before anything can fly.
 */
#include "core/ui/hud/CurrencyHudWidget.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/game/GameManager.h"
#include "core/ui/hud/CurrencyHudParticle.h"
#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/numbers/TextFormat.h"
#include "platform/render/Texture.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/TextSprites.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using Platform::Vector2;

namespace {

// Adds in 64 bits and clamps to the int range, so a full counter stays at its limit instead of
// wrapping: 2147483647 + 5 gives 2147483647.
int SaturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// ceil(numerator / denominator) for a positive denominator, exact for every int64 numerator.
int64_t CeilDiv(int64_t numerator, int64_t denominator) {
    const int64_t quotient = numerator / denominator;
    // Integer division truncates towards zero, which is already the ceiling for negative values,
    // so only a positive remainder adds one: 7 / 2 gives 4, -7 / 2 gives -3.
    return numerator % denominator > 0 ? quotient + 1 : quotient;
}

// The inline text icon as an image sprite (the region of the icon atlas).
Platform::Sprite IconSprite(int index) {
    const Platform::TextSprite* icon = Platform::TextSprites::Get(index);
    if (icon == nullptr || icon->Source == nullptr) return {};
    Platform::Sprite sprite;
    sprite.Source = icon->Source;
    sprite.Uv = icon->Uv;
    // Uv holds fractions of the atlas, so this is the icon's size in texels: a width of 0.25 in a
    // 512 wide texture gives 128. CreateParticle uses it as the native size.
    sprite.Size = {icon->Uv.width * static_cast<float>(icon->Source->Width()),
                   icon->Uv.height * static_cast<float>(icon->Source->Height())};
    return sprite;
}

} // namespace

// The list is written by hand, so a new setting has to be added here or copies fall back to its
// default. _created stays false, which lets the copy build its own pool.
CurrencyHudWidget::CurrencyHudWidget(const CurrencyHudWidget& other)
    : Platform::Component(other),
      currencyIconImage(other.currencyIconImage),
      currencyAmountText(other.currencyAmountText),
      selfCanvasGroup(other.selfCanvasGroup),
      particleContainer(other.particleContainer),
      groupParticleCount(other.groupParticleCount),
      particleScale(other.particleScale),
      maxParticleCurrencyAmount(other.maxParticleCurrencyAmount),
      particleBurstStartSpeed(other.particleBurstStartSpeed),
      particleBurstBrakeLerp(other.particleBurstBrakeLerp),
      particleBurstDuration(other.particleBurstDuration),
      particleMoveAcceleration(other.particleMoveAcceleration),
      maxParticleSpeed(other.maxParticleSpeed),
      iconPopSpeed(other.iconPopSpeed),
      iconPopScale(other.iconPopScale),
      _isSymbolIncreaseUsed(other._isSymbolIncreaseUsed) {}

// Defined here because the header only forward-declares CurrencyHudParticle, and destroying the
// pool's unique_ptrs needs the complete type.
CurrencyHudWidget::~CurrencyHudWidget() = default;

CurrencyHudWidget* CurrencyHudWidget::Create(Platform::RectTransform& parent, CurrencyKind kind,
                                             const std::string& name) {
    // Built inactive so that the widget's creation sees its parts wired.
    Platform::RectTransform& root = UiTheme::MakeRect(parent, name);
    root.Object().SetActive(false);
    UiTheme::AnchorCenter(root, {320.f, 96.f});
    auto* group = root.Object().AddComponent<Platform::CanvasGroup>();

    Platform::Image* pill = UiTheme::MakePanel(root, "Background", UiTheme::PanelDark, 48.f);
    pill->RaycastTarget = false;

    Platform::RectTransform& iconRect = UiTheme::MakeRect(root, "Icon");
    UiTheme::AnchorAt(iconRect, {0.f, 0.5f}, {84.f, 84.f}, {8.f, 0.f});
    auto* icon = iconRect.Object().AddComponent<Platform::Image>();
    icon->SetSprite(IconSprite(static_cast<int>(kind)));
    icon->SetPreserveAspect(true);
    icon->RaycastTarget = false;
    // Without a valid sprite the image is tinted in the currency's colour, so the counters can
    // still be told apart.
    if (!icon->GetSprite().IsValid()) icon->SetColor(kind == CurrencyKind::Money       ? UiTheme::Money
                                                     : kind == CurrencyKind::MineMoney ? UiTheme::Premium
                                                                                       : UiTheme::Gold);

    Platform::RectTransform& textRect = UiTheme::MakeRect(root, "Amount");
    textRect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    textRect.SetOffsetMin({104.f, 6.f});
    textRect.SetOffsetMax({-24.f, -6.f});
    Platform::Text* amount = UiTheme::MakeLabel(textRect, "Label", "0", UiTheme::FontLarge, UiTheme::TextLight,
                                                Platform::HorizontalAlignment::Left);

    // The particles fly to the icon's centre. The container is the icon's sibling (drawn over
    // the pill and the text), so the icon's pop does not scale the particles.
    Platform::RectTransform& containerRect = UiTheme::MakeRect(root, "Particles");
    // 8 is the icon's left offset and 42 half its width of 84. Change them together with the
    // icon's rectangle, or the particles miss its centre.
    UiTheme::AnchorAt(containerRect, {0.f, 0.5f}, {0.f, 0.f}, {8.f + 42.f, 0.f});
    auto* container = containerRect.Object().AddComponent<Platform::CanvasGroup>();
    container->BlocksRaycasts = false;
    container->Interactable = false;

    auto* widget = root.Object().AddComponent<CurrencyHudWidget>();
    widget->currencyIconImage = icon;
    widget->currencyAmountText = amount;
    widget->selfCanvasGroup = group;
    widget->particleContainer = container;
    // The HUD's own flight: quick enough that coins land within about a second.
    widget->particleBurstStartSpeed = 1400.f;
    widget->particleBurstDuration = 0.35f;
    // Acceleration, top speed and scale are read when a particle is created, so they must be set
    // before the pool is filled; later changes reach only new particles. The burst values are read
    // at every launch.
    widget->particleMoveAcceleration = 9000.f;
    widget->maxParticleSpeed = 3200.f;
    widget->particleScale = 0.75f;
    root.Object().SetActive(true);
    widget->SetCurrencyAmount(0);
    return widget;
}

int CurrencyHudWidget::ParticleCountFor(int addAmount, int maxAmount, int groupCount) {
    const int group = std::max(groupCount, 0);
    // Tested before the amount: with maxAmount below 1 even a zero or negative amount gets the
    // whole group.
    if (maxAmount < 1) return group;
    if (addAmount <= 0) return 0;
    if (addAmount >= maxAmount) return group;
    // The product is taken in 64 bits so it cannot overflow. With a group of 20 and maxAmount 100,
    // adding 30 gives 600 / 100 = 6 particles, and adding 1 rounds 0.2 up to 1.
    return static_cast<int>(CeilDiv(static_cast<int64_t>(addAmount) * group, maxAmount));
}

int CurrencyHudWidget::CumulativeShare(int addAmount, int k, int count) {
    const int n = std::max(count, 1);
    // For 10 over 3 particles the running totals are 4, 7 and 10, so the shares are 4, 3 and 3.
    // For 2 over 4 they are 1, 1, 2 and 2, so some particles carry 0.
    const int taken = std::clamp(k, 0, n);
    // |taken x addAmount| < 2^62, and the quotient lies between 0 and addAmount.
    return static_cast<int>(CeilDiv(static_cast<int64_t>(taken) * addAmount, n));
}

void CurrencyHudWidget::OnCreate() { EnsureCreated(); }

bool CurrencyHudWidget::EnsureCreated() {
    if (_created) return true;
    // Failing leaves _created false, so a later AddCurrencyWithAnimation tries again once the
    // references are assigned.
    if (!currencyIconImage || !particleContainer) return false;
    _canvas = GetComponentInParent<Platform::Canvas>();
    // A negative count gives an empty pool, which the first launch then grows.
    const int count = std::clamp(groupParticleCount, 0, MaxParticlesPerAdd);
    _particles.reserve(static_cast<size_t>(count));
    _created = true;
    for (int i = 0; i < count; ++i) CreateParticle();
    return true;
}

CurrencyHudParticle* CurrencyHudWidget::CreateParticle() {
    Platform::CanvasGroup* container = particleContainer.Get();
    Platform::Image* icon = currencyIconImage.Get();
    if (container == nullptr || icon == nullptr) return nullptr;
    Platform::SceneObject* object = Platform::SceneObject::Create("CurrencyHudParticle", &container->Object());
    Platform::RectTransform& rect = Platform::RectTransform::Of(*object);
    // Anchored at the container's pivot: anchored positions are then the container's local points.
    const Vector2 pivot = Platform::RectTransform::Of(container->Object()).Pivot();
    rect.SetAnchors(pivot, pivot);
    rect.SetAnchoredPosition(Vector2::Zero());
    rect.SetLocalScale(Platform::Vector3::One());
    auto* image = object->AddComponent<Platform::Image>();
    image->RaycastTarget = false;
    image->SetSprite(icon->GetSprite());
    image->SetPreserveAspect(icon->PreserveAspect());
    const Vector2 nativeSize =
        icon->GetSprite().IsValid() ? icon->GetSprite().Size : icon->GetRectTransform().Size();
    // Must come before the particle is constructed, because its constructor keeps this size as the
    // base for SetLocalScale. A 128 wide sprite at particleScale 0.75 starts from 96.
    rect.SetSizeDelta(nativeSize * particleScale);

    auto particle = std::make_unique<CurrencyHudParticle>(image, particleMoveAcceleration, maxParticleSpeed);
    // The flag is already false; this call is what makes the new image transparent.
    particle->SetActive(false);
    particle->OnMovementFinished.Subscribe(this, &CurrencyHudWidget::CurrencyParticle_OnMovementFinished);
    // The pointer outlives growth of the pool, since the vector moves the unique_ptrs and not the
    // particles.
    CurrencyHudParticle* raw = particle.get();
    _particles.push_back(std::move(particle));
    return raw;
}

std::string CurrencyHudWidget::FormatAmount(int amount) const {
    // The flag is passed on negated. Without a GameManager the static formatter is used and the
    // flag plays no part.
    if (GameManager::Instance != nullptr) return GameManager::Instance->KiloFormatNumber(amount, !_isSymbolIncreaseUsed);
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(amount));
}

void CurrencyHudWidget::UpdateCurrencyAmount(int amount) {
    _currencyAmount = amount;
    if (Platform::Text* text = currencyAmountText.Get()) text->SetText(FormatAmount(amount));
}

void CurrencyHudWidget::SetCurrencyAmount(int amount) {
    // Deactivated directly rather than through Finish, so neither the arrival event nor the
    // finished event is raised for these particles.
    for (auto& particle : _particles) particle->SetActive(false);
    _textTarget = amount;
    UpdateCurrencyAmount(amount);
}

int CurrencyHudWidget::ActiveParticleCount() const {
    int count = 0;
    for (const auto& particle : _particles)
        if (particle->IsActive) ++count;
    return count;
}

void CurrencyHudWidget::AddCurrencyWithAnimation(int addAmount, const Vector2& popScreenPosition, float extraScale,
                                                 int exactParticleCount) {
    if (!EnsureCreated()) {
        // Nothing to fly: the amount must still reach the counter.
        Platform::Log::Error("Currency Hud Widget " + Object().Name() + " has no icon or particle container");
        // With no flight to wait for, target and text change at once and no event is raised.
        _textTarget = SaturatingAdd(_textTarget, addAmount);
        UpdateCurrencyAmount(_textTarget);
        return;
    }
    // 1. The launch point in the container.
    Vector2 localPoint = Vector2::Zero();
    if (!_canvas) _canvas = GetComponentInParent<Platform::Canvas>();
    const Platform::Canvas* canvas = _canvas.Get();
    const Platform::Camera* camera = canvas != nullptr ? canvas->EventCamera() : nullptr;
    const Platform::RectTransform& containerRect = Platform::RectTransform::Of(particleContainer->Object());
    if (!Platform::RectTransform::ScreenPointToLocalPointInRectangle(containerRect, popScreenPosition, camera,
                                                                     localPoint)) {
        // The origin is also the destination, so after a failed conversion the particles burst out
        // of the counter itself and return to it.
        localPoint = Vector2::Zero();
        Platform::Log::Error(Platform::TextFormat::Format(
            "Currency Hud Widget, ScreenPointToLocalPointInRectangle failed for position {0}",
            Platform::TextFormat::Format("({0:F2}, {1:F2})", popScreenPosition.x, popScreenPosition.y)));
    }
    // 2. How many particles.
    int count = exactParticleCount > 0 ? exactParticleCount
                                       : ParticleCountFor(addAmount, maxParticleCurrencyAmount, groupParticleCount);
    // At least one always flies, so the amount is never lost (it then carries all of it).
    count = std::max(count, 1);
    if (count > MaxParticlesPerAdd) {
        Platform::Log::Warning(Platform::TextFormat::Format("Currency Hud Widget, {0} particles asked, {1} fly", count,
                                                            MaxParticlesPerAdd));
        count = MaxParticlesPerAdd;
    }
    // 3. Grow the pool when it is short.
    int inactive = 0;
    // Particles still flying from earlier launches are left alone. With 20 in the pool and 15 in
    // flight, a launch of 12 finds 5 free and creates 7 more.
    for (const auto& particle : _particles)
        if (!particle->IsActive) ++inactive;
    for (; inactive < count; ++inactive)
        if (CreateParticle() == nullptr) break;
    // 4. Launch, each with its share.
    const float scale = std::isfinite(extraScale) ? extraScale : 1.f;
    int k = 0;
    int previous = 0;
    // StartAnimation raises no event, so no handler can grow the pool while this loop iterates
    // over it.
    for (auto& particle : _particles) {
        if (k >= count) break;
        if (particle->IsActive) continue;
        ++k;
        const int cumulative = CumulativeShare(addAmount, k, count);
        particle->SetLocalScale(scale);
        // Each share is the difference between neighbouring running totals, so rounding neither
        // loses nor adds currency over the whole launch.
        particle->StartAnimation(cumulative - previous, localPoint, Vector2::Zero(), particleBurstStartSpeed,
                                 particleBurstBrakeLerp, particleBurstDuration);
        previous = cumulative;
    }
}

void CurrencyHudWidget::AddCurrencyLightMode(int addAmount) {
    // The text catches up at the next arrival, or in OnDisable once the pool exists.
    _textTarget = SaturatingAdd(_textTarget, addAmount);
    _iconPopFactor = 1.f;
}

void CurrencyHudWidget::ToggleDisplayActivateState(bool active) {
    // Only the alpha changes: particles in flight go on and their arrivals still count while the
    // counter is hidden.
    if (Platform::CanvasGroup* group = selfCanvasGroup.Get()) group->Alpha = active ? 1.f : 0.f;
}

void CurrencyHudWidget::CurrencyParticle_OnMovementFinished(int carried) {
    _textTarget = SaturatingAdd(_textTarget, carried);
    _iconPopFactor = 1.f;
    // Written before the event, so listeners already read the new amount.
    UpdateCurrencyAmount(_textTarget);
    OnCurrencyParticleMovementFinished.Raise();
    // The arriving particle is inactive by now, so 0 means it was the last. Overlapping launches
    // share one finished event, and a listener above that launches more particles postpones it.
    if (ActiveParticleCount() == 0) RaiseCurrencyAddAnimationFinished();
}

void CurrencyHudWidget::RaiseCurrencyAddAnimationFinished() { OnCurrencyAddAnimationFinished.Raise(); }

void CurrencyHudWidget::OnFrame() {
    // Index loop: an arrival handler may launch more particles (the pool may grow).
    for (size_t i = 0; i < _particles.size(); ++i) _particles[i]->Update();
    // Runs after the particles, so an arrival in this frame already shows the icon at its full pop
    // scale.
    UpdateIconPop();
}

void CurrencyHudWidget::UpdateIconPop() {
    Platform::Image* icon = currencyIconImage.Get();
    if (std::fabs(_iconPopFactor) < 1e-6f) {
        // The last pop frame left the icon a little large: back to its size.
        if (_iconScaled && icon != nullptr) icon->GetTransform().SetLocalScale(Platform::Vector3::One());
        _iconScaled = false;
        return;
    }
    // The factor falls from 1 to 0 and blends the scale down to 1. With iconPopScale 1.3 and
    // iconPopSpeed 10 the pop lasts 0.1 seconds, and at factor 0.5 the scale is 1.15.
    const float scale = 1.f + (iconPopScale - 1.f) * Platform::Mathf::Clamp01(_iconPopFactor);
    if (icon != nullptr) {
        icon->GetTransform().SetLocalScale({scale, scale, scale});
        _iconScaled = true;
    }
    // Lowered after use, so the first frame gets the full scale; the floor at 0 lets the test
    // above detect the end.
    _iconPopFactor = std::max(0.f, _iconPopFactor - iconPopSpeed * Platform::Time::Delta());
}

void CurrencyHudWidget::OnDisable() {
    // Before the pool exists nothing can be in flight, and the text keeps what it shows.
    if (!_created) return;
    for (auto& particle : _particles) {
        if (!particle->IsActive) continue;
        particle->SetActive(false);
        // The share is credited here because the particle will no longer arrive. The arrival and
        // finished events are not raised for it.
        _textTarget = SaturatingAdd(_textTarget, particle->CarriedCurrency);
    }
    UpdateCurrencyAmount(_textTarget);
}

void CurrencyHudWidget::OnDestroy() {
    // The particles' images go with the container; nothing may reach them from here on.
    for (auto& particle : _particles) particle->OnMovementFinished.Clear();
}

void CurrencyHudWidget::OnCloned(const Platform::CloneContext& context) {
    // Only the scene references need remapping: _canvas and the pool start empty in a copy, and
    // EnsureCreated fills them.
    context.Remap(currencyIconImage);
    context.Remap(currencyAmountText);
    context.Remap(selfCanvasGroup);
    context.Remap(particleContainer);
}
