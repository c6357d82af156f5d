/*
 * Shows one boost as a panel button and turns its taps into OnButtonClicked. Create builds the
 * object tree with no boost attached, and Initialize then binds one by subscribing to its events
 * and drawing its current state by hand. From there the boost's events switch the visible
 * container, cover and price, while OnFrame polls the time left, which has no event here. Boost is
 * a raw pointer that this class does not own, so it must still be alive when Unbind runs, whether
 * from Initialize, OnDestroy or the destructor.
 */
#include "offers/sidepanel/SideRewardedButton.h"

#include <cmath>
#include <limits>

#include "core/ui/buttons/CurrencyOrRewardedButton.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

constexpr float ButtonHeight = 150.f;
constexpr float TitleHeight = 40.f;

void SetShown(const Ref<RectTransform>& rect, bool shown) {
    if (RectTransform* r = rect.Get()) r->Object().SetActive(shown);
}

} // namespace

// Boost, IsInitialized and the click subscriptions stay at their defaults, so OnFrame does nothing
// on a copy until its own Initialize. IsEnabled is carried over because SetEnabledState compares
// with it and skips an equal value.
SideRewardedButton::SideRewardedButton(const SideRewardedButton& other)
    : Component(other), canvasGroup(other.canvasGroup), layoutElement(other.layoutElement),
      readyStateContainer(other.readyStateContainer), readyStateDisabledImage(other.readyStateDisabledImage),
      currencyOrRewardedButton(other.currencyOrRewardedButton), cooldownStateContainer(other.cooldownStateContainer),
      cooldownFillImage(other.cooldownFillImage), cooldownInfoText(other.cooldownInfoText),
      inUseStateContainer(other.inUseStateContainer), inUseFillImage(other.inUseFillImage),
      inUseInfoText(other.inUseInfoText), IsEnabled(other.IsEnabled) {}

SideRewardedButton::~SideRewardedButton() { Unbind(); }

int SideRewardedButton::WholeSeconds(float seconds) {
    // Floor of a time held at 0 or more (not-a-number: 0), saturating at the 32-bit maximum.
    if (!(seconds > 0.f)) return 0;
    // Examples: 7.9 gives 7 and 0.4 gives 0. The work is done in double because a float cannot
    // hold 2147483647 exactly; infinity also passes the test below and gives the maximum.
    const double floored = std::floor(static_cast<double>(seconds));
    if (floored >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int>(floored);
}

std::string SideRewardedButton::TimeLeftText(float seconds) { return std::to_string(WholeSeconds(seconds)) + " s"; }

// A null boost is ignored and leaves an existing binding as it was. The events report only later
// changes, so the handlers are also called directly with the present values; without that the
// button would keep its old look until the boost next changed.
void SideRewardedButton::Initialize(BoostBase* boost) {
    if (boost == nullptr) return;
    if (Boost != boost) Unbind();
    Boost = boost;
    // 1.
    boost->OnIsAvailableChanged.Subscribe(this, &SideRewardedButton::Boost_OnIsAvailableChanged);
    boost->OnStateChanged.Subscribe(this, &SideRewardedButton::Boost_OnStateChanged);
    boost->OnGoldPriceChanged.Subscribe(this, &SideRewardedButton::Boost_OnGoldPriceChanged);
    // 2.
    Boost_OnIsAvailableChanged(boost, boost->IsAvailable);
    Boost_OnStateChanged(boost, boost->CurrentState);
    // 3.
    if (CurrencyOrRewardedButton* pay = currencyOrRewardedButton.Get()) {
        pay->SetCurrencyPrice(boost->GoldPrice);
        pay->Initialize();
        // The pay button stays the same when another boost is bound, so it is subscribed to once
        // only; a second subscription could raise OnButtonClicked twice for one tap.
        if (!_buttonSubscribed) {
            _buttonSubscribed = true;
            // The lambdas read Boost at the moment of the tap, not at subscription, so they follow
            // a rebind, and a tap after Unbind raises nothing.
            pay->OnRewardedButtonClicked.Subscribe(this, [this] {
                if (Boost != nullptr) OnButtonClicked.Raise(Boost, true);
            });
            pay->OnCurrencyButtonClicked.Subscribe(this, [this](int) {
                if (Boost != nullptr) OnButtonClicked.Raise(Boost, false);
            });
        }
    }
    // 4.
    IsInitialized = true;
    // Comes last, once the contents are drawn and IsInitialized is set, so an object that gets
    // activated here already shows the right state.
    SetEnabledState(boost->IsEnabled());
}

void SideRewardedButton::SetEnabledState(bool isEnabled) {
    // IsEnabled is a cached copy of what was last applied, so code that calls SetActive on this
    // object directly would put the two out of step.
    if (isEnabled == IsEnabled) return;
    Object().SetActive(isEnabled);
    IsEnabled = isEnabled;
}

// Independent of SetEnabledState: the object stays active here and keeps its bindings, and only
// its alpha, its input and its place in the layout change. The flag is recorded even when neither
// reference is set.
void SideRewardedButton::SetVisibility(bool isVisible) {
    _isVisible = isVisible;
    if (CanvasGroup* group = canvasGroup.Get()) {
        group->Alpha = isVisible ? 1.f : 0.f;
        group->BlocksRaycasts = isVisible;
        group->Interactable = isVisible;
    }
    if (LayoutElement* layout = layoutElement.Get()) layout->SetIgnoreLayout(!isVisible);
}

void SideRewardedButton::Boost_OnIsAvailableChanged(BoostBase*, bool available) {
    // The cover lies inside the ready container, so a change that arrives during InUse or Cooldown
    // is kept and seen once Ready returns.
    if (Image* disabled = readyStateDisabledImage.Get()) disabled->Object().SetActive(!available);
}

void SideRewardedButton::Boost_OnStateChanged(BoostBase*, BoostBase::State state) {
    // At most one container is shown, since each call compares the same state with a different
    // value.
    SetShown(readyStateContainer, state == BoostBase::State::Ready);
    SetShown(inUseStateContainer, state == BoostBase::State::InUse);
    SetShown(cooldownStateContainer, state == BoostBase::State::Cooldown);
    // Both time labels share this number. If InUse ended showing 5 and Cooldown began at 5, the
    // cooldown label would keep its old text; -1 never equals a result of WholeSeconds, so the
    // next frame writes it.
    _shownSeconds = -1;
}

void SideRewardedButton::Boost_OnGoldPriceChanged(BoostBase*, int32_t price) {
    if (CurrencyOrRewardedButton* pay = currencyOrRewardedButton.Get()) pay->SetCurrencyPrice(price);
}

void SideRewardedButton::OnFrame() {
    if (!IsInitialized || Boost == nullptr) return;
    Text* text = nullptr;
    Image* fill = nullptr;
    if (Boost->CurrentState == BoostBase::State::Cooldown) {
        text = cooldownInfoText.Get();
        fill = cooldownFillImage.Get();
    } else if (Boost->CurrentState == BoostBase::State::InUse) {
        text = inUseInfoText.Get();
        fill = inUseFillImage.Get();
    } else {
        return;
    }
    // The text only when its whole second changes (no string built every frame).
    const int seconds = WholeSeconds(Boost->CurrentStateLeftTime);
    if (text != nullptr && seconds != _shownSeconds) {
        // Stored only when there is a label to write to. Going from 4.9 to 4.1 keeps 4 and writes
        // nothing, while 3.9 writes "3 s".
        _shownSeconds = seconds;
        text->SetText(std::to_string(seconds) + " s");
    }
    // Set each frame, unlike the text, because the fill moves smoothly within a second.
    if (fill != nullptr) fill->SetFillAmount(Boost->CurrentStateLeftProgress);
}

// Can be called repeatedly: once Boost is null it does nothing. The pay button's subscriptions are
// left alone, because they belong to this object and not to the boost.
void SideRewardedButton::Unbind() {
    if (Boost != nullptr) {
        Boost->OnIsAvailableChanged.Unsubscribe(this);
        Boost->OnStateChanged.Unsubscribe(this);
        Boost->OnGoldPriceChanged.Unsubscribe(this);
    }
    Boost = nullptr;
}

// A new scene reference has to be added both here and in the copy constructor; missing here, the
// copy could go on driving the source's child objects.
void SideRewardedButton::OnCloned(const CloneContext& context) {
    context.Remap(canvasGroup);
    context.Remap(layoutElement);
    context.Remap(readyStateContainer);
    context.Remap(readyStateDisabledImage);
    context.Remap(currencyOrRewardedButton);
    context.Remap(cooldownStateContainer);
    context.Remap(cooldownFillImage);
    context.Remap(cooldownInfoText);
    context.Remap(inUseStateContainer);
    context.Remap(inUseFillImage);
    context.Remap(inUseInfoText);
}

void SideRewardedButton::OnDestroy() {
    // The boosts outlive the screen only in a restart's teardown; the pay button dies with us.
    Unbind();
    if (CurrencyOrRewardedButton* pay = currencyOrRewardedButton.Get()) {
        pay->OnRewardedButtonClicked.Unsubscribe(this);
        pay->OnCurrencyButtonClicked.Unsubscribe(this);
    }
    // Cleared together with the subscriptions, so the flag stays true to them and a later
    // Initialize would subscribe again.
    _buttonSubscribed = false;
    OnButtonClicked.Clear();
}

// Returns the component with its references filled and Ready showing, but bound to no boost: the
// caller still has to call Initialize.
SideRewardedButton* SideRewardedButton::Create(RectTransform& parent, const std::string& name, const std::string& title) {
    RectTransform& root = UiTheme::MakeRect(parent, name);
    root.SetSizeDelta({0.f, ButtonHeight});
    auto* button = root.Object().AddComponent<SideRewardedButton>();
    button->canvasGroup = root.Object().AddComponent<CanvasGroup>();
    auto* layout = root.Object().AddComponent<LayoutElement>();
    layout->SetMinHeight(ButtonHeight);
    layout->SetPreferredHeight(ButtonHeight);
    button->layoutElement = layout;
    UiTheme::MakePanel(root, "Background", UiTheme::PanelDark, UiTheme::RadiusMedium)->RaycastTarget = true;

    RectTransform& titleRect = UiTheme::MakeRect(root, "Title");
    UiTheme::AnchorTop(titleRect, TitleHeight, 6.f, UiTheme::Spacing);
    UiTheme::MakeLineLabel(titleRect, "Label", title, UiTheme::FontTiny, UiTheme::Gold);

    // 150 - 40 - 20 = 90. The 20 makes room for the insets of 6 and 8 used for the title and the
    // contents, with 6 to spare.
    const float contentHeight = ButtonHeight - TitleHeight - 20.f;
    // Ready: the pay-or-watch button with a grey cover while the boost is not available.
    RectTransform& ready = UiTheme::MakeRect(root, "Ready");
    UiTheme::AnchorBottom(ready, contentHeight, 8.f, UiTheme::Spacing);
    RectTransform& payRect = UiTheme::MakeRect(ready, "Pay");
    UiTheme::Stretch(payRect);
    button->currencyOrRewardedButton = CurrencyOrRewardedButton::Create(payRect);
    Image* disabled = UiTheme::MakePanel(ready, "Disabled", UiTheme::DisabledOverlay, UiTheme::RadiusSmall);
    // The cover takes the raycasts itself, so taps stop at it and do not reach the pay button
    // beneath.
    disabled->RaycastTarget = true;
    disabled->Object().SetActive(false);
    button->readyStateContainer = &ready;
    button->readyStateDisabledImage = disabled;

    // In use: the time left over a bar that shrinks.
    RectTransform& inUse = UiTheme::MakeRect(root, "InUse");
    UiTheme::AnchorBottom(inUse, contentHeight, 8.f, UiTheme::Spacing);
    UiTheme::MakePanel(inUse, "Track", UiTheme::PanelLight, UiTheme::RadiusSmall);
    Image* bar = UiTheme::MakePanel(inUse, "Fill", UiTheme::Money, UiTheme::RadiusSmall);
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillAmount(1.f);
    button->inUseInfoText = UiTheme::MakeLineLabel(inUse, "Time", "", UiTheme::FontSmall, UiTheme::TextLight);
    button->inUseStateContainer = &inUse;
    button->inUseFillImage = bar;
    // InUse and Cooldown start hidden, which leaves one content visible before the first state
    // arrives.
    inUse.Object().SetActive(false);

    // Cooldown: the time left beside a radial fill that shrinks.
    RectTransform& cooldown = UiTheme::MakeRect(root, "Cooldown");
    UiTheme::AnchorBottom(cooldown, contentHeight, 8.f, UiTheme::Spacing);
    UiTheme::MakePanel(cooldown, "Track", UiTheme::Panel, UiTheme::RadiusSmall);
    RectTransform& dial = UiTheme::MakeRect(cooldown, "Dial");
    // The dial is a square of 90 - 12 = 78 a side, a little smaller than the content height.
    UiTheme::AnchorAt(dial, {0.f, 0.5f}, {contentHeight - 12.f, contentHeight - 12.f}, {10.f, 0.f});
    Image* radial = UiTheme::MakeImage(dial, "Fill", Sprites::Circle(64), UiTheme::Accent);
    UiTheme::Stretch(RectTransform::Of(radial->Object()));
    radial->SetType(ImageType::Filled);
    radial->SetFillMethod(FillMethod::Radial360);
    radial->SetFillAmount(1.f);
    RectTransform& timeRect = UiTheme::MakeRect(cooldown, "TimeArea");
    UiTheme::Stretch(timeRect);
    // The left offset of 90 keeps the time text clear of the dial.
    timeRect.SetOffsetMin({contentHeight, 0.f});
    button->cooldownInfoText = UiTheme::MakeLineLabel(timeRect, "Time", "", UiTheme::FontSmall, UiTheme::TextMuted);
    button->cooldownStateContainer = &cooldown;
    button->cooldownFillImage = radial;
    cooldown.Object().SetActive(false);
    return button;
}
