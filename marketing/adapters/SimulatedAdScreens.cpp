#include "marketing/adapters/SimulatedAdScreens.h"

#include "platform/math/Color.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

#include <utility>

using namespace Platform;

namespace KaltroGames::AdMediation {

namespace {

// Density-independent units of a 360 x 640 portrait screen, matched by width.
constexpr Vector2 ReferenceResolution{SimulatedAdScreens::CanvasWidth, 640.f};
constexpr Vector2 CardSize{300.f, 340.f};
constexpr Vector2 CloseSize{92.f, 36.f};

const Color BannerColor{0.13f, 0.14f, 0.18f, 1.f};
const Color BannerLine{0.32f, 0.34f, 0.40f, 1.f};
const Color BadgeColor{0.98f, 0.76f, 0.18f, 1.f};
const Color BadgeText{0.12f, 0.10f, 0.05f, 1.f};
const Color Backdrop{0.04f, 0.05f, 0.08f, 1.f};
const Color InterstitialCard{0.16f, 0.42f, 0.86f, 1.f};
const Color RewardedCard{0.47f, 0.27f, 0.82f, 1.f};
const Color White{1.f, 1.f, 1.f, 1.f};
const Color Faint{1.f, 1.f, 1.f, 0.75f};
const Color CloseOn{0.93f, 0.94f, 0.96f, 1.f};
const Color CloseOff{0.38f, 0.40f, 0.45f, 1.f};
const Color CloseTextOn{0.10f, 0.11f, 0.14f, 1.f};
const Color CloseTextOff{0.70f, 0.72f, 0.76f, 1.f};

RectTransform& MakeRect(RectTransform& parent, std::string name) {
    SceneObject* object = SceneObject::Create(std::move(name), &parent.Object());
    object->SetLayer(parent.Object().Layer());
    return RectTransform::Of(*object);
}

void Place(RectTransform& rect, const Vector2& anchor, const Vector2& size, const Vector2& position) {
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
}

Image* MakePanel(RectTransform& rect, const Color& color, float radius, bool raycastTarget) {
    auto* image = rect.Object().AddComponent<Image>();
    if (radius > 0.f) {
        image->SetSprite(Sprites::RoundedRect(radius));
        image->SetType(ImageType::Sliced);
    }
    image->SetColor(color);
    image->RaycastTarget = raycastTarget;
    return image;
}

Text* MakeLabel(RectTransform& rect, float size, const Color& color, bool bold, bool wrap) {
    auto* label = rect.Object().AddComponent<Text>();
    label->SetFontSize(size);
    label->SetFontSizeRange(size * 0.5f, size);
    label->SetAutoSize(true);
    label->SetBold(bold);
    label->SetWordWrap(wrap);
    label->SetRichText(false);
    label->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    label->SetColor(color);
    label->RaycastTarget = false;
    return label;
}

SceneObject* MakeCanvas(const char* name, int sortOrder) {
    SceneObject* object = SceneObject::Create(name);
    RectTransform::Of(*object);
    auto* canvas = object->AddComponent<Canvas>();
    canvas->RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
    canvas->ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->ReferenceResolution = ReferenceResolution;
    canvas->MatchWidthOrHeight = 0.f;
    canvas->SortOrder = sortOrder;
    return object;
}

void MakeBadge(RectTransform& parent, const Vector2& anchor, const Vector2& position) {
    RectTransform& badge = MakeRect(parent, "AdBadge");
    Place(badge, anchor, {30.f, 18.f}, position);
    MakePanel(badge, BadgeColor, 5.f, false);
    RectTransform& label = MakeRect(badge, "Label");
    label.StretchToParent();
    MakeLabel(label, 12.f, BadgeText, true, false)->SetText("Ad");
}

} // namespace

SimulatedAdScreens::~SimulatedAdScreens() { Destroy(); }

void SimulatedAdScreens::Destroy() {
    for (Button* button : {_bannerButton.Get(), _closeButton.Get(), _adButton.Get()})
        if (button != nullptr) button->OnClick.Unsubscribe(this);
    if (SceneObject* root = _bannerRoot.Get()) root->Destroy();
    if (SceneObject* root = _fullscreenRoot.Get()) root->Destroy();
    _bannerRoot.Reset();
    _fullscreenRoot.Reset();
}

void SimulatedAdScreens::EnsureBannerBuilt() {
    if (_bannerRoot) return;
    SceneObject* object = MakeCanvas("SimulatedAdBanner", BannerSortOrder);
    _bannerRoot = object;
    RectTransform& screen = RectTransform::Of(*object);

    RectTransform& strip = MakeRect(screen, "Strip");
    strip.SetAnchors({0.f, 0.f}, {1.f, 0.f});
    strip.SetPivot({0.5f, 0.f});
    strip.SetSizeDelta({0.f, BannerHeight});
    strip.SetAnchoredPosition({0.f, 0.f});
    Image* fill = MakePanel(strip, BannerColor, 0.f, true);
    auto* button = strip.Object().AddComponent<Button>();
    button->TargetGraphic = Ref<Graphic>(fill);
    button->OnClick.Subscribe(this, [this] { OnTapped.Raise(Target::Banner); });
    _bannerButton = button;

    RectTransform& line = MakeRect(strip, "TopLine");
    line.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    line.SetPivot({0.5f, 1.f});
    line.SetSizeDelta({0.f, 1.f});
    line.SetAnchoredPosition({0.f, 0.f});
    MakePanel(line, BannerLine, 0.f, false);

    MakeBadge(strip, {0.f, 0.5f}, {10.f, 0.f});
    RectTransform& title = MakeRect(strip, "Title");
    title.StretchToParent();
    title.SetOffsetMin({48.f, 25.f});
    title.SetOffsetMax({-10.f, -5.f});
    Text* titleText = MakeLabel(title, 15.f, White, true, false);
    titleText->SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
    titleText->SetText("Test banner");
    RectTransform& detail = MakeRect(strip, "Detail");
    detail.StretchToParent();
    detail.SetOffsetMin({48.f, 5.f});
    detail.SetOffsetMax({-10.f, -25.f});
    Text* detailText = MakeLabel(detail, 12.f, Faint, false, false);
    detailText->SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
    detailText->SetText("Simulated ad network");
    object->SetActive(false);
}

void SimulatedAdScreens::EnsureFullscreenBuilt() {
    if (_fullscreenRoot) return;
    SceneObject* object = MakeCanvas("SimulatedAdFullscreen", FullscreenSortOrder);
    _fullscreenRoot = object;
    RectTransform& screen = RectTransform::Of(*object);

    // The backdrop takes every tap that misses the buttons: nothing under it reacts.
    RectTransform& backdrop = MakeRect(screen, "Backdrop");
    backdrop.StretchToParent();
    MakePanel(backdrop, Backdrop, 0.f, true);

    MakeBadge(screen, {0.f, 1.f}, {14.f, -22.f});

    RectTransform& card = MakeRect(screen, "Card");
    Place(card, {0.5f, 0.5f}, CardSize, {0.f, 20.f});
    Image* cardFill = MakePanel(card, InterstitialCard, 22.f, true);
    _cardFill = cardFill;
    auto* adButton = card.Object().AddComponent<Button>();
    adButton->TargetGraphic = Ref<Graphic>(cardFill);
    adButton->OnClick.Subscribe(this, [this] { OnTapped.Raise(Target::Advertisement); });
    _adButton = adButton;

    RectTransform& title = MakeRect(card, "Title");
    title.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    title.SetPivot({0.5f, 1.f});
    title.SetSizeDelta({-32.f, 80.f});
    title.SetAnchoredPosition({0.f, -40.f});
    _title = MakeLabel(title, 28.f, White, true, true);
    RectTransform& detail = MakeRect(card, "Detail");
    detail.SetAnchors({0.f, 0.5f}, {1.f, 0.5f});
    detail.SetPivot({0.5f, 0.5f});
    detail.SetSizeDelta({-40.f, 64.f});
    detail.SetAnchoredPosition({0.f, 10.f});
    // Lines as given, each shrunk to the card's width when long (item names have no spaces).
    _detail = MakeLabel(detail, 17.f, Faint, false, false);
    RectTransform& more = MakeRect(card, "LearnMore");
    more.SetAnchors({0.f, 0.f}, {1.f, 0.f});
    more.SetPivot({0.5f, 0.f});
    more.SetSizeDelta({-40.f, 40.f});
    more.SetAnchoredPosition({0.f, 24.f});
    MakeLabel(more, 15.f, White, true, false)->SetText("Tap to learn more");

    RectTransform& countdown = MakeRect(screen, "Countdown");
    Place(countdown, {0.5f, 0.5f}, {300.f, 36.f}, {0.f, -185.f});
    _countdown = MakeLabel(countdown, 18.f, White, true, false);

    RectTransform& close = MakeRect(screen, "CloseButton");
    Place(close, {1.f, 1.f}, CloseSize, {-14.f, -14.f});
    Image* closeFill = MakePanel(close, CloseOff, 18.f, true);
    _closeFill = closeFill;
    auto* closeButton = close.Object().AddComponent<Button>();
    closeButton->TargetGraphic = Ref<Graphic>(closeFill);
    closeButton->OnClick.Subscribe(this, [this] {
        if (_closeEnabled) OnTapped.Raise(Target::Close);
    });
    _closeButton = closeButton;
    RectTransform& closeLabel = MakeRect(close, "Label");
    closeLabel.StretchToParent();
    closeLabel.SetOffsetMin({6.f, 4.f});
    closeLabel.SetOffsetMax({-6.f, -4.f});
    _closeLabel = MakeLabel(closeLabel, 16.f, CloseTextOff, true, false);
    object->SetActive(false);
}

void SimulatedAdScreens::SetBannerVisible(bool visible) {
    _bannerVisible = visible;
    if (visible) EnsureBannerBuilt();
    if (SceneObject* root = _bannerRoot.Get()) root->SetActive(visible);
}

bool SimulatedAdScreens::IsBannerShown() const {
    const SceneObject* root = _bannerRoot.Get();
    return _bannerVisible && root != nullptr && root->ActiveSelf();
}

void SimulatedAdScreens::ShowFullscreen(Kind kind, std::string_view title, std::string_view detail) {
    EnsureFullscreenBuilt();
    _kind = kind;
    if (Text* t = _title.Get()) t->SetText(std::string(title));
    if (Text* t = _detail.Get()) t->SetText(std::string(detail));
    if (Image* fill = _cardFill.Get()) fill->SetColor(kind == Kind::Rewarded ? RewardedCard : InterstitialCard);
    SetCountdownText("");
    SetCloseButton("Close", false);
    if (SceneObject* root = _fullscreenRoot.Get()) root->SetActive(true);
}

void SimulatedAdScreens::HideFullscreen() {
    _kind = Kind::None;
    if (SceneObject* root = _fullscreenRoot.Get()) root->SetActive(false);
}

bool SimulatedAdScreens::IsFullscreenShown() const {
    const SceneObject* root = _fullscreenRoot.Get();
    return _kind != Kind::None && root != nullptr && root->ActiveSelf();
}

bool SimulatedAdScreens::IsFullscreenLost() const { return _kind != Kind::None && !_fullscreenRoot; }

void SimulatedAdScreens::SetCountdownText(std::string_view text) {
    if (Text* t = _countdown.Get()) {
        if (t->GetText() != text) t->SetText(std::string(text));
    }
}

void SimulatedAdScreens::SetCloseButton(std::string_view label, bool enabled) {
    _closeEnabled = enabled;
    if (Text* t = _closeLabel.Get()) {
        if (t->GetText() != label) t->SetText(std::string(label));
        t->SetColor(enabled ? CloseTextOn : CloseTextOff);
    }
    if (Image* fill = _closeFill.Get()) fill->SetColor(enabled ? CloseOn : CloseOff);
}

std::string SimulatedAdScreens::TitleText() const { return _title ? _title->GetText() : std::string(); }
std::string SimulatedAdScreens::DetailText() const { return _detail ? _detail->GetText() : std::string(); }
std::string SimulatedAdScreens::CountdownText() const { return _countdown ? _countdown->GetText() : std::string(); }
std::string SimulatedAdScreens::CloseText() const { return _closeLabel ? _closeLabel->GetText() : std::string(); }

Button* SimulatedAdScreens::ButtonFor(Target target) const {
    switch (target) {
    case Target::Close: return IsFullscreenShown() ? _closeButton.Get() : nullptr;
    case Target::Advertisement: return IsFullscreenShown() ? _adButton.Get() : nullptr;
    case Target::Banner: return IsBannerShown() ? _bannerButton.Get() : nullptr;
    }
    return nullptr;
}

void SimulatedAdScreens::Press(Target target) {
    if (Button* button = ButtonFor(target); button != nullptr && button->Object().ActiveInHierarchy()) button->Press();
}

bool SimulatedAdScreens::ButtonScreenPoint(Target target, Vector2& point) const {
    Button* button = ButtonFor(target);
    if (button == nullptr || !button->Object().ActiveInHierarchy()) return false;
    RectTransform& rect = RectTransform::Of(button->Object());
    rect.ForceUpdate();
    return rect.GetScreenPoint(point);
}

} // namespace KaltroGames::AdMediation
