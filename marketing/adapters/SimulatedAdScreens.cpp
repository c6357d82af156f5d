/*
 * Draws the test banner strip and the full-screen test advertisement, each on a canvas of its own,
 * and reports taps on them through OnTapped. It keeps no time and decides nothing: the caller sets
 * the texts, says when the close button works and hides the screen. Each canvas is built when
 * first shown, kept hidden between uses, and built again if its root object is gone.
 * _bannerVisible and _kind remember what was asked for, separately from the objects, which is how
 * a screen lost with its scene is told from one that was hidden.
 */
#include "marketing/adapters/SimulatedAdScreens.h"

#include "marketing/adapters/OverlayUi.h"

#include "platform/math/Color.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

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
// SetCloseButton switches between these fill and text colours, so that a disabled button looks
// disabled.
const Color CloseOn{0.93f, 0.94f, 0.96f, 1.f};
const Color CloseOff{0.38f, 0.40f, 0.45f, 1.f};
const Color CloseTextOn{0.10f, 0.11f, 0.14f, 1.f};
const Color CloseTextOff{0.70f, 0.72f, 0.76f, 1.f};

using UI = Marketing::OverlayUi;

void MakeBadge(RectTransform& parent, const Vector2& anchor, const Vector2& position) {
    RectTransform& badge = UI::MakeRect(parent, "AdBadge");
    UI::Place(badge, anchor, {30.f, 18.f}, position);
    // Does not take taps itself, so a tap on the badge in the banner still counts as one on the
    // strip.
    UI::MakePanel(badge, BadgeColor, 5.f, false);
    RectTransform& label = UI::MakeRect(badge, "Label");
    label.StretchToParent();
    UI::MakeLabel(label, 12.f, BadgeText, true, false)->SetText("Ad");
}

} // namespace

SimulatedAdScreens::~SimulatedAdScreens() { Destroy(); }

void SimulatedAdScreens::Destroy() {
    // The handlers capture this, so they are removed before the objects are destroyed. Buttons
    // already gone read as null and are skipped.
    for (Button* button : {_bannerButton.Get(), _closeButton.Get(), _adButton.Get()})
        if (button != nullptr) button->OnClick.Unsubscribe(this);
    if (SceneObject* root = _bannerRoot.Get()) root->Destroy();
    if (SceneObject* root = _fullscreenRoot.Get()) root->Destroy();
    _bannerRoot.Reset();
    _fullscreenRoot.Reset();
}

void SimulatedAdScreens::EnsureBannerBuilt() {
    // The root stands for the whole strip; once it is gone, everything is built again, with new
    // click handlers.
    if (_bannerRoot) return;
    SceneObject* object = UI::MakeCanvas("SimulatedAdBanner", ReferenceResolution, BannerSortOrder);
    _bannerRoot = object;
    RectTransform& screen = RectTransform::Of(*object);

    RectTransform& strip = UI::MakeRect(screen, "Strip");
    // Anchored along the whole bottom edge. The width comes from the anchors, so the size delta
    // adds 0 to it and gives the height alone.
    strip.SetAnchors({0.f, 0.f}, {1.f, 0.f});
    strip.SetPivot({0.5f, 0.f});
    strip.SetSizeDelta({0.f, BannerHeight});
    strip.SetAnchoredPosition({0.f, 0.f});
    Image* fill = UI::MakePanel(strip, BannerColor, 0.f, true);
    auto* button = strip.Object().AddComponent<Button>();
    button->TargetGraphic = Ref<Graphic>(fill);
    button->OnClick.Subscribe(this, [this] { OnTapped.Raise(Target::Banner); });
    _bannerButton = button;

    RectTransform& line = UI::MakeRect(strip, "TopLine");
    line.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    line.SetPivot({0.5f, 1.f});
    line.SetSizeDelta({0.f, 1.f});
    line.SetAnchoredPosition({0.f, 0.f});
    UI::MakePanel(line, BannerLine, 0.f, false);

    MakeBadge(strip, {0.f, 0.5f}, {10.f, 0.f});
    RectTransform& title = UI::MakeRect(strip, "Title");
    title.StretchToParent();
    // The title and the detail line share the strip's height without overlapping: in a strip 50
    // units high the title would take 25 to 45 from the bottom and the detail 5 to 25.
    title.SetOffsetMin({48.f, 25.f});
    title.SetOffsetMax({-10.f, -5.f});
    Text* titleText = UI::MakeLabel(title, 15.f, White, true, false);
    titleText->SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
    titleText->SetText("Test banner");
    RectTransform& detail = UI::MakeRect(strip, "Detail");
    detail.StretchToParent();
    detail.SetOffsetMin({48.f, 5.f});
    detail.SetOffsetMax({-10.f, -25.f});
    Text* detailText = UI::MakeLabel(detail, 12.f, Faint, false, false);
    detailText->SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
    detailText->SetText("Simulated ad network");
    // Left inactive, as SetBannerVisible decides whether it shows.
    object->SetActive(false);
}

void SimulatedAdScreens::EnsureFullscreenBuilt() {
    // One set of objects serves both kinds of advertisement; ShowFullscreen fills in what differs
    // between them.
    if (_fullscreenRoot) return;
    SceneObject* object = UI::MakeCanvas("SimulatedAdFullscreen", ReferenceResolution, FullscreenSortOrder);
    _fullscreenRoot = object;
    RectTransform& screen = RectTransform::Of(*object);

    // The backdrop takes every tap that misses the buttons: nothing under it reacts.
    RectTransform& backdrop = UI::MakeRect(screen, "Backdrop");
    backdrop.StretchToParent();
    UI::MakePanel(backdrop, Backdrop, 0.f, true);

    MakeBadge(screen, {0.f, 1.f}, {14.f, -22.f});

    RectTransform& card = UI::MakeRect(screen, "Card");
    UI::Place(card, {0.5f, 0.5f}, CardSize, {0.f, 20.f});
    Image* cardFill = UI::MakePanel(card, InterstitialCard, 22.f, true);
    // Kept because ShowFullscreen recolours the card for each kind.
    _cardFill = cardFill;
    auto* adButton = card.Object().AddComponent<Button>();
    adButton->TargetGraphic = Ref<Graphic>(cardFill);
    adButton->OnClick.Subscribe(this, [this] { OnTapped.Raise(Target::Advertisement); });
    _adButton = adButton;

    RectTransform& title = UI::MakeRect(card, "Title");
    title.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    title.SetPivot({0.5f, 1.f});
    // With anchors stretched across the card, the size delta is what is added to its width: 300 -
    // 32 = 268. The title covers 40 to 120 units below the card's top.
    title.SetSizeDelta({-32.f, 80.f});
    title.SetAnchoredPosition({0.f, -40.f});
    _title = UI::MakeLabel(title, 28.f, White, true, true);
    RectTransform& detail = UI::MakeRect(card, "Detail");
    detail.SetAnchors({0.f, 0.5f}, {1.f, 0.5f});
    detail.SetPivot({0.5f, 0.5f});
    detail.SetSizeDelta({-40.f, 64.f});
    // Ten units above the card's middle: in a card 340 high this line covers 128 to 192 from the
    // top, clear of the title above and of the bottom line, which starts at 276.
    detail.SetAnchoredPosition({0.f, 10.f});
    // Lines as given, each shrunk to the card's width when long (item names have no spaces).
    _detail = UI::MakeLabel(detail, 17.f, Faint, false, false);
    RectTransform& more = UI::MakeRect(card, "LearnMore");
    more.SetAnchors({0.f, 0.f}, {1.f, 0.f});
    more.SetPivot({0.5f, 0.f});
    more.SetSizeDelta({-40.f, 40.f});
    more.SetAnchoredPosition({0.f, 24.f});
    UI::MakeLabel(more, 15.f, White, true, false)->SetText("Tap to learn more");

    RectTransform& countdown = UI::MakeRect(screen, "Countdown");
    // Below the card, whose lower edge is at 20 - 170 = -150; the countdown begins at -185 + 18 =
    // -167.
    UI::Place(countdown, {0.5f, 0.5f}, {300.f, 36.f}, {0.f, -185.f});
    _countdown = UI::MakeLabel(countdown, 18.f, White, true, false);

    RectTransform& close = UI::MakeRect(screen, "CloseButton");
    UI::Place(close, {1.f, 1.f}, CloseSize, {-14.f, -14.f});
    Image* closeFill = UI::MakePanel(close, CloseOff, 18.f, true);
    _closeFill = closeFill;
    auto* closeButton = close.Object().AddComponent<Button>();
    closeButton->TargetGraphic = Ref<Graphic>(closeFill);
    closeButton->OnClick.Subscribe(this, [this] {
        // The flag is read at the moment of the tap. The button itself stays active while closing
        // is not allowed, so an early tap on it is absorbed and not reported.
        if (_closeEnabled) OnTapped.Raise(Target::Close);
    });
    _closeButton = closeButton;
    RectTransform& closeLabel = UI::MakeRect(close, "Label");
    closeLabel.StretchToParent();
    closeLabel.SetOffsetMin({6.f, 4.f});
    closeLabel.SetOffsetMax({-6.f, -4.f});
    _closeLabel = UI::MakeLabel(closeLabel, 16.f, CloseTextOff, true, false);
    object->SetActive(false);
}

void SimulatedAdScreens::SetBannerVisible(bool visible) {
    // Remembers the wish even if the objects vanish later; IsBannerShown then turns false, and the
    // owner can call this again to rebuild the strip.
    _bannerVisible = visible;
    // Hiding a strip that was never built creates nothing.
    if (visible) EnsureBannerBuilt();
    if (SceneObject* root = _bannerRoot.Get()) root->SetActive(visible);
}

bool SimulatedAdScreens::IsBannerShown() const {
    const SceneObject* root = _bannerRoot.Get();
    return _bannerVisible && root != nullptr && root->ActiveSelf();
}

void SimulatedAdScreens::ShowFullscreen(Kind kind, std::string_view title, std::string_view detail) {
    // Has to come first: the references used below are null until the objects exist.
    EnsureFullscreenBuilt();
    _kind = kind;
    if (Text* t = _title.Get()) t->SetText(std::string(title));
    if (Text* t = _detail.Get()) t->SetText(std::string(detail));
    if (Image* fill = _cardFill.Get()) fill->SetColor(kind == Kind::Rewarded ? RewardedCard : InterstitialCard);
    // Clears what the previous show left in the reused objects. The close button starts disabled,
    // and the caller enables it when its time has come.
    SetCountdownText("");
    SetCloseButton("Close", false);
    // Activated last, so the screen appears with its new texts and colours in place.
    if (SceneObject* root = _fullscreenRoot.Get()) root->SetActive(true);
}

void SimulatedAdScreens::HideFullscreen() {
    // Cleared even when the objects are gone, as otherwise IsFullscreenLost would go on reporting
    // the same loss.
    _kind = Kind::None;
    if (SceneObject* root = _fullscreenRoot.Get()) root->SetActive(false);
}

bool SimulatedAdScreens::IsFullscreenShown() const {
    const SceneObject* root = _fullscreenRoot.Get();
    return _kind != Kind::None && root != nullptr && root->ActiveSelf();
}

// Asked to show, but the root no longer exists. A screen taken down by HideFullscreen has no kind
// and so does not count as lost.
bool SimulatedAdScreens::IsFullscreenLost() const { return _kind != Kind::None && !_fullscreenRoot; }

void SimulatedAdScreens::SetCountdownText(std::string_view text) {
    if (Text* t = _countdown.Get()) {
        // An unchanged text is not set again, so repeated calls leave the label alone.
        if (t->GetText() != text) t->SetText(std::string(text));
    }
}

void SimulatedAdScreens::SetCloseButton(std::string_view label, bool enabled) {
    // Set before the label and fill are looked up, so the click handler obeys it even if those are
    // missing.
    _closeEnabled = enabled;
    if (Text* t = _closeLabel.Get()) {
        if (t->GetText() != label) t->SetText(std::string(label));
        t->SetColor(enabled ? CloseTextOn : CloseTextOff);
    }
    if (Image* fill = _closeFill.Get()) fill->SetColor(enabled ? CloseOn : CloseOff);
}

// This and the next three give an empty string while the objects do not exist. Hiding does not
// clear the labels, so they still return the last texts afterwards.
std::string SimulatedAdScreens::TitleText() const { return _title ? _title->GetText() : std::string(); }
std::string SimulatedAdScreens::DetailText() const { return _detail ? _detail->GetText() : std::string(); }
std::string SimulatedAdScreens::CountdownText() const { return _countdown ? _countdown->GetText() : std::string(); }
std::string SimulatedAdScreens::CloseText() const { return _closeLabel ? _closeLabel->GetText() : std::string(); }

// Gives a button just while its screen is shown, so Press and ButtonScreenPoint cannot reach a
// hidden one. A disabled close button is still returned, and its handler ignores the press.
Button* SimulatedAdScreens::ButtonFor(Target target) const {
    switch (target) {
    case Target::Close: return IsFullscreenShown() ? _closeButton.Get() : nullptr;
    case Target::Advertisement: return IsFullscreenShown() ? _adButton.Get() : nullptr;
    case Target::Banner: return IsBannerShown() ? _bannerButton.Get() : nullptr;
    }
    return nullptr;
}

void SimulatedAdScreens::Press(Target target) {
    // Goes through the button's own Press, so a press from code runs the same handler as a tap.
    if (Button* button = ButtonFor(target); button != nullptr && button->Object().ActiveInHierarchy()) button->Press();
}

bool SimulatedAdScreens::ButtonScreenPoint(Target target, Vector2& point) const {
    Button* button = ButtonFor(target);
    // Returns before point is written, so the caller's value stays as it was.
    if (button == nullptr || !button->Object().ActiveInHierarchy()) return false;
    return UI::ScreenPoint(*button, point);
}

} // namespace KaltroGames::AdMediation
