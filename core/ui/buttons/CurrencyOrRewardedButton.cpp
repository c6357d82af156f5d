/*
 * Runs a two-part button in which a tap either widens the narrow part or reports the choice of the
 * wide one. Create builds the look, and Initialize then measures the rectangle, derives both part
 * widths, binds the taps and follows the advertisement readiness. SetActivePart starts each swap:
 * it records the new wide part, blocks the whole button and either plays a sequence or ends at
 * once. Each way out of a swap leads to FinishSwitch, which writes the end values and restores the
 * interactable state last asked for. The _switching flag ties these steps together, so the order
 * in which it is set and cleared matters.
 */
#include "core/ui/buttons/CurrencyOrRewardedButton.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UIUtilities.h"
#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/tween/Tweens.h"

namespace {

using Platform::CanvasGroup;
using Platform::RectTransform;
using Platform::Vector2;

// floor(width x percentage / 100), computed wide, saturated to what a float width can be,
// never negative (a negative or non-finite width gives 0).
float FloorShare(float width, int percentage) {
    if (!std::isfinite(width) || width <= 0.f) return 0.f;
    // A width of 333 at 75 percent is 249.75 and gives 249. A percentage of 0 or less ends at the
    // next test.
    const double share = std::floor(static_cast<double>(width) * static_cast<double>(percentage) / 100.0);
    if (share <= 0.0) return 0.f;
    // A percentage above 100 can push a huge width past the float range, and converting such a
    // double to float is undefined, so it is cut to the largest float first.
    const double maxFloat = static_cast<double>(std::numeric_limits<float>::max());
    return static_cast<float>(share > maxFloat ? maxFloat : share);
}

float SignFor(CurrencyOrRewardedButton::PartKind kind) {
    // The rewarded part hugs the button's left edge, the gold part its right edge; each is
    // anchored to its edge, so its centre lies half its width inside from there.
    return kind == CurrencyOrRewardedButton::PartKind::Rewarded ? 1.f : -1.f;
}

CurrencyOrRewardedButton::PartKind Other(CurrencyOrRewardedButton::PartKind kind) {
    return kind == CurrencyOrRewardedButton::PartKind::Rewarded ? CurrencyOrRewardedButton::PartKind::Currency
                                                                : CurrencyOrRewardedButton::PartKind::Rewarded;
}

void SetAlpha(const Platform::Ref<CanvasGroup>& group, float alpha) {
    if (CanvasGroup* g = group.Get()) g->Alpha = alpha;
}

// Animates the width and keeps the height found at the start. The lambdas hold the reference and
// test it on each call, because the rectangle may be gone while the tween still runs; the getter
// then answers with the start value.
Platform::TweenHandle SizeTween(const Platform::Ref<RectTransform>& rect, float width, float duration) {
    const Vector2 start = rect ? rect->SizeDelta() : Vector2{};
    return Platform::Tweens::To(
        [rect, start] { return rect ? rect->SizeDelta() : start; },
        [rect](Vector2 v) {
            if (RectTransform* r = rect.Get()) r->SetSizeDelta(v);
        },
        Vector2{width, start.y}, duration);
}

// The counterpart of SizeTween for the position: x moves and y keeps its start value. Both must
// run together, since a part's centre has to shift by half of its width change to stay on its
// edge.
Platform::TweenHandle MoveXTween(const Platform::Ref<RectTransform>& rect, float x, float duration) {
    const Vector2 start = rect ? rect->AnchoredPosition() : Vector2{};
    return Platform::Tweens::To(
        [rect, start] { return rect ? rect->AnchoredPosition() : start; },
        [rect](Vector2 v) {
            if (RectTransform* r = rect.Get()) r->SetAnchoredPosition(v);
        },
        Vector2{x, start.y}, duration);
}

} // namespace

float CurrencyOrRewardedButton::ActiveWidthFor(float width, int activePercentage) {
    return FloorShare(width, activePercentage);
}

float CurrencyOrRewardedButton::DeactiveWidthFor(float width, int activePercentage, int overlapPercentage) {
    // With the defaults this is 5 - 75 + 100 = 30 percent, so a width of 400 gives 120 beside an
    // active part of 300. The sum is made in 64 bits because two extreme int settings would
    // overflow 32, and is then clamped for FloorShare.
    const int64_t percentage = static_cast<int64_t>(overlapPercentage) - activePercentage + 100;
    return FloorShare(width, Platform::NumberConvert::ClampToInt32(percentage));
}

// The sprite tag is markup, so the label that shows this text needs rich text on, as MakePart sets
// it.
std::string CurrencyOrRewardedButton::PriceText(int price) {
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(price), 0) + " <sprite=2>";
}

std::string CurrencyOrRewardedButton::CollapsedPriceText(int price) {
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(price), 0) + "\n<sprite=2>";
}

float CurrencyOrRewardedButton::OverlapWidth() const {
    // Taken from the floored widths, not from overlapPercentage. A width of 400 gives 300 + 120 -
    // 400 = 20; a width of 333 gives 249 + 99 - 333 = 15, a little under 5 percent.
    const float overlap = _activePartWidth + _deactivePartWidth - _buttonWidth;
    return overlap > 0.f ? overlap : 0.f;
}

// Needs the three widths, so Initialize calls it after computing them. It changes the horizontal
// offsets and keeps the vertical ones the builder chose.
void CurrencyOrRewardedButton::KeepCollapsedFaceUncovered(Part& part, PartKind kind) {
    Platform::CanvasGroup* face = part.deactiveContent.Get();
    if (face == nullptr) return;
    // The collapsed face sits in the strip the wide part leaves visible: the wide part lies
    // over the narrow one's inner edge (the right edge of the rewarded part, the left edge of
    // the gold part) by the overlap.
    Platform::RectTransform& rect = Platform::RectTransform::Of(face->Object());
    // At a width of 400 this is 12 + 20 = 32. The narrow rewarded part is 120 wide and the gold
    // part covers it from 100 on, so its face runs from 12 to 88 and keeps 12 units clear of the
    // cover. The cap stops the inset from exceeding the part itself.
    const float inner = std::min(CollapsedFaceInset + OverlapWidth(), _deactivePartWidth);
    if (kind == PartKind::Rewarded) {
        rect.SetOffsetMin({CollapsedFaceInset, rect.OffsetMin().y});
        rect.SetOffsetMax({-inner, rect.OffsetMax().y});
    } else {
        rect.SetOffsetMin({inner, rect.OffsetMin().y});
        rect.SetOffsetMax({-CollapsedFaceInset, rect.OffsetMax().y});
    }
}

// Call it once the rectangle has its real width: the widths are taken here and do not follow a
// later resize. The parts' references must be filled in as well, because taps are bound here to
// the buttons present.
void CurrencyOrRewardedButton::Initialize() {
    if (IsInitialized) return;
    Platform::CanvasGroup* group = GetComponent<Platform::CanvasGroup>();
    // Create has already added a group; this serves an object put together without one.
    if (group == nullptr) group = Object().AddComponent<Platform::CanvasGroup>();
    CanvasGroup = group;
    Platform::RectTransform& rect = Platform::RectTransform::Of(Object());
    RectTransform = &rect;

    const float width = rect.Size().x;
    // Uses the same test as FloorShare, so an unusable width makes all three widths 0 and the
    // overlap 0 too.
    _buttonWidth = std::isfinite(width) && width > 0.f ? width : 0.f;
    _activePartWidth = ActiveWidthFor(width, activePartPercentage);
    _deactivePartWidth = DeactiveWidthFor(width, activePartPercentage, overlapPercentage);
    KeepCollapsedFaceUncovered(rewardedPart, PartKind::Rewarded);
    KeepCollapsedFaceUncovered(currencyPart, PartKind::Currency);

    BindTaps();
    // ActivePart is still None, so this counts as a change and runs through FinishSwitch, which
    // gives both parts their first size, position and faces.
    SetActivePart(PartKind::Rewarded, true);

    _ads = KaltroGames::Marketing::MarketingManager::Ads();
    // The state is read once here because the subscription below reports later changes. Without an
    // advertisement manager the rewarded part stays disabled.
    const bool ready = _ads != nullptr && _ads->IsRewardedAdsReady();
    if (Platform::Button* b = rewardedPart.button.Get()) b->SetInteractable(ready);
    if (_ads != nullptr)
        _readySubscription = _ads->OnRewardedReadyStateChanged.Subscribe(
            this, [this](bool isReady) { RewardedReadyStateChanged(isReady); });

    // The instant swap above left the group with the old IsActive, so the button becomes usable
    // here. IsInitialized comes last, and TapPart ignores taps until it is set.
    SetActiveState(true);
    IsInitialized = true;
}

// Changes the rewarded part's button alone. The parts do not swap, so a wide rewarded part stays
// wide while it is disabled.
void CurrencyOrRewardedButton::RewardedReadyStateChanged(bool ready) {
    if (Platform::Button* b = rewardedPart.button.Get()) b->SetInteractable(ready);
}

// Works before Initialize too: the price is stored for the next tap, and a label that is not set
// is skipped.
void CurrencyOrRewardedButton::SetCurrencyPrice(int price) {
    CurrencyPrice = price;
    if (Platform::Text* t = currencyPriceText.Get()) t->SetText(PriceText(price));
    if (Platform::Text* t = currencyCollapsedPriceText.Get()) t->SetText(CollapsedPriceText(price));
}

void CurrencyOrRewardedButton::SetActiveState(bool isActive) {
    IsActive = isActive;
    if (_switching) return; // the swap's end applies it
    if (Platform::CanvasGroup* g = CanvasGroup.Get()) g->Interactable = isActive;
}

bool CurrencyOrRewardedButton::IsSwitching() const { return _switching; }

void CurrencyOrRewardedButton::BindTaps() {
    // Keeps each button at one subscription, so one tap is not handled twice. The flag is set even
    // when a button reference is empty, so a button assigned later is not picked up by another
    // call.
    if (_tapsBound) return;
    if (Platform::Button* b = currencyPart.button.Get())
        b->OnClick.Subscribe(this, [this] { TapPart(PartKind::Currency); });
    if (Platform::Button* b = rewardedPart.button.Get())
        b->OnClick.Subscribe(this, [this] { TapPart(PartKind::Rewarded); });
    _tapsBound = true;
}

void CurrencyOrRewardedButton::UnbindTaps() {
    if (!_tapsBound) return;
    if (Platform::Button* b = currencyPart.button.Get()) b->OnClick.Unsubscribe(this);
    if (Platform::Button* b = rewardedPart.button.Get()) b->OnClick.Unsubscribe(this);
    _tapsBound = false;
}

void CurrencyOrRewardedButton::TapPart(PartKind part) {
    // GetPart answers with the rewarded part for None, so None has to be turned away first.
    if (part == PartKind::None || !IsInitialized) return;
    Part& p = GetPart(part);
    Platform::Button* b = p.button.Get();
    // This comes before the swap test, so without a ready advertisement a narrow rewarded part
    // cannot be widened by a tap either.
    if (b == nullptr || !b->IsInteractable()) return;
    // SetActivePart turns the group off for the length of a swap, so taps made meanwhile are
    // dropped, not queued.
    if (Platform::CanvasGroup* g = CanvasGroup.Get(); g != nullptr && !g->Interactable) return;
    if (part != ActivePart) {
        SetActivePart(part, false);
        return;
    }
    // The listener gets the price stored at the moment of the tap. Nothing is paid or shown here.
    if (part == PartKind::Currency) OnCurrencyButtonClicked.Raise(CurrencyPrice);
    else OnRewardedButtonClicked.Raise();
}

// Writes absolute end values, so the result is the same from any point of a half-played swap.
void CurrencyOrRewardedButton::ApplyTargets(PartKind active) {
    const PartKind deactive = Other(active);
    Part& a = GetPart(active);
    Part& d = GetPart(deactive);
    if (Platform::RectTransform* r = a.container.Get()) {
        r->SetSizeDelta({_activePartWidth, r->SizeDelta().y});
        // The position is the centre's distance from the part's own edge. At a width of 400 a wide
        // rewarded part sits at +150 from the left and the narrow gold part at -60 from the right.
        r->SetAnchoredPosition({SignFor(active) * 0.5f * _activePartWidth, r->AnchoredPosition().y});
        // The last sibling is drawn on top, which puts the wide part over the narrow one's inner
        // edge. In an animated swap this happens at the end, with the other targets.
        r->GetTransform().SetAsLastSibling();
    }
    if (Platform::RectTransform* r = d.container.Get()) {
        r->SetSizeDelta({_deactivePartWidth, r->SizeDelta().y});
        r->SetAnchoredPosition({SignFor(deactive) * 0.5f * _deactivePartWidth, r->AnchoredPosition().y});
    }
    SetAlpha(a.deactiveContent, 0.f);
    SetAlpha(a.activeContent, 1.f);
    SetAlpha(d.deactiveContent, 1.f);
    SetAlpha(d.activeContent, 0.f);
}

void CurrencyOrRewardedButton::FinishSwitch() {
    // Makes repeated calls harmless: killing the sequence can end the swap through its callback,
    // and the callers then call this directly as well.
    if (!_switching) return;
    _switching = false;
    ApplyTargets(ActivePart);
    // Picks up a SetActiveState made during the swap, which could only store its value.
    if (Platform::CanvasGroup* g = CanvasGroup.Get()) g->Interactable = IsActive;
}

void CurrencyOrRewardedButton::SetActivePart(PartKind part, bool instant) {
    if (part == PartKind::None) return;
    // A swap still playing ends first (its targets applied), so the new one starts clean.
    if (_switching) _switchSequence.Kill(false);
    // The old sequence must be finished before _switching is set again, or its kill callback would
    // end the new swap at once.
    FinishSwitch();
    // Tested after the old swap has ended, so asking again for the part that is just widening
    // jumps to its final state.
    if (part == ActivePart) return;
    ActivePart = part;

    // ActivePart is set before this flag because FinishSwitch takes its targets from it.
    _switching = true;
    if (Platform::CanvasGroup* g = CanvasGroup.Get()) g->Interactable = false;
    if (instant || !IsActiveAndEnabled()) {
        FinishSwitch();
        return;
    }

    const PartKind deactive = Other(part);
    Part& a = GetPart(part);
    Part& d = GetPart(deactive);
    // A negative, infinite or NaN setting becomes 0 instead of reaching the tweens.
    const float duration = std::isfinite(switchDuration) && switchDuration > 0.f ? switchDuration : 0.f;
    Platform::SequenceHandle sequence = Platform::Tweens::NewSequence();
    // All eight tweens are inserted at time 0, so widths, positions and faces change together over
    // the same duration.
    sequence.Insert(0.f, SizeTween(a.container, _activePartWidth, duration));
    sequence.Insert(0.f, SizeTween(d.container, _deactivePartWidth, duration));
    sequence.Insert(0.f, MoveXTween(a.container, SignFor(part) * 0.5f * _activePartWidth, duration));
    sequence.Insert(0.f, MoveXTween(d.container, SignFor(deactive) * 0.5f * _deactivePartWidth, duration));
    sequence.Insert(0.f, UIUtilities::FadeCanvasGroup(a.deactiveContent, 0.f, duration));
    sequence.Insert(0.f, UIUtilities::FadeCanvasGroup(a.activeContent, 1.f, duration));
    sequence.Insert(0.f, UIUtilities::FadeCanvasGroup(d.deactiveContent, 1.f, duration));
    sequence.Insert(0.f, UIUtilities::FadeCanvasGroup(d.activeContent, 0.f, duration));
    // Completed or cut short (killed with the object, by a map change, by Complete): either
    // way the button ends in its final, usable state.
    std::weak_ptr<void> life = LifeToken();
    // The callback holds a plain this pointer, so it first checks through the life token that the
    // button still exists.
    sequence.OnKill([this, life] {
        if (!life.expired()) FinishSwitch();
    });
    // Ties the sequence to the object, so that it does not outlive it.
    sequence.SetLink(&Object());
    _switchSequence = sequence;
}

void CurrencyOrRewardedButton::OnDisable() {
    // A hidden button does not wait for a swap: it ends now.
    if (_switching) _switchSequence.Kill(false);
    // Does nothing when the kill above has already ended the swap through the callback, or when no
    // swap was playing.
    FinishSwitch();
}

// The swap ends first, while the parts can still take their targets; after that the taps and
// listeners are dropped, so the button raises nothing more. The stored manager pointer is compared
// with the current one before it is used.
void CurrencyOrRewardedButton::OnDestroy() {
    if (_switching) _switchSequence.Kill(false);
    FinishSwitch();
    UnbindTaps();
    OnCurrencyButtonClicked.Clear();
    OnRewardedButtonClicked.Clear();
    // The advertisement manager normally outlives the button; when it went first there is
    // nothing left to leave.
    if (_ads != nullptr && KaltroGames::Marketing::MarketingManager::Ads() == _ads)
        _ads->OnRewardedReadyStateChanged.Unsubscribe(_readySubscription);
    _ads = nullptr;
}

namespace {

// One part of the default look: a container anchored to one edge over the full height with a
// rounded button filling it and its two faces.
CurrencyOrRewardedButton::Part MakePart(RectTransform& root, const std::string& name, bool leftEdge,
                                        const Platform::Color& color, const Platform::Color& textColor,
                                        const std::string& activeText, const std::string& collapsedText,
                                        Platform::Text** activeLabel, Platform::Text** collapsedLabel) {
    CurrencyOrRewardedButton::Part part;
    RectTransform& container = UiTheme::MakeRect(root, name);
    const float edge = leftEdge ? 0.f : 1.f;
    // Both anchors share one x, so SizeDelta.x is the part's width, while the height follows the
    // root.
    container.SetAnchors({edge, 0.f}, {edge, 1.f});
    // With the pivot in the middle, AnchoredPosition.x is the distance from the edge to the
    // centre, which SignFor and ApplyTargets build on.
    container.SetPivot({0.5f, 0.5f});
    // A placeholder width; the swap made by Initialize sets the real one.
    container.SetSizeDelta({100.f, 0.f});
    container.SetAnchoredPosition({0.f, 0.f});
    part.container = &container;

    GenericButton* button = UiTheme::MakeButton(container, name + "Button", "", color, UiTheme::FontButton);
    RectTransform& buttonRect = RectTransform::Of(button->Object());
    UiTheme::Stretch(buttonRect);
    part.button = button;

    RectTransform& activeFace = UiTheme::MakeRect(buttonRect, "ActiveContent");
    UiTheme::Stretch(activeFace, UiTheme::Spacing);
    part.activeContent = activeFace.Object().AddComponent<Platform::CanvasGroup>();
    Platform::Text* label = UiTheme::MakeLineLabel(activeFace, "Label", activeText, UiTheme::FontButton, textColor);
    label->SetRichText(true);
    // The label pointers are optional: the rewarded part passes none because its texts stay fixed.
    if (activeLabel != nullptr) *activeLabel = label;

    // Inset on its inner side by Initialize, once the overlap is known.
    RectTransform& collapsedFace = UiTheme::MakeRect(buttonRect, "DeactiveContent");
    UiTheme::Stretch(collapsedFace, CurrencyOrRewardedButton::CollapsedFaceInset);
    part.deactiveContent = collapsedFace.Object().AddComponent<Platform::CanvasGroup>();
    Platform::Text* collapsed =
        UiTheme::MakeLineLabel(collapsedFace, "Icon", collapsedText, UiTheme::FontBody, textColor);
    collapsed->SetRichText(true);
    if (collapsedLabel != nullptr) *collapsedLabel = collapsed;
    return part;
}

} // namespace

// The returned button has both parts in place but placeholder sizes, and its taps do nothing until
// the owner calls Initialize.
CurrencyOrRewardedButton* CurrencyOrRewardedButton::Create(Platform::RectTransform& parent) {
    Platform::RectTransform& root = UiTheme::MakeRect(parent, "CurrencyOrRewardedButton");
    UiTheme::Stretch(root);
    // Initialize finds this group and uses it to block the whole button during a swap.
    root.Object().AddComponent<Platform::CanvasGroup>();
    auto* button = root.Object().AddComponent<CurrencyOrRewardedButton>();
    // Drawn first, the rewarded part lies under the gold part until a swap lifts one.
    button->rewardedPart =
        MakePart(root, "RewardedPart", true, UiTheme::ButtonRewarded, UiTheme::TextLight, "AD FREE", "AD", nullptr,
                 nullptr);
    Platform::Text* price = nullptr;
    Platform::Text* collapsedPrice = nullptr;
    // Both gold labels start at price 0 and are handed back here, so that SetCurrencyPrice can
    // rewrite them later.
    button->currencyPart = MakePart(root, "CurrencyPart", false, UiTheme::Gold, UiTheme::TextDark, PriceText(0),
                                    CollapsedPriceText(0), &price, &collapsedPrice);
    button->currencyPriceText = price;
    button->currencyCollapsedPriceText = collapsedPrice;
    return button;
}
