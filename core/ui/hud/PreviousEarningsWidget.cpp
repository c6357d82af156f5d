/*
 * Builds and drives a small amount pill with a fading text widget at its centre. ShowNotification
 * feeds one payout text to both: SetAmountText updates the pill, then the fading widget floats the
 * text upwards. Create only assembles the objects and wires the references, so Initialize has to
 * follow; it leaves the whole widget inactive until SetActiveState(true).
 */
#include "core/ui/hud/PreviousEarningsWidget.h"

#include <utility>

#include "core/ui/hud/FadingNotificationWidget.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/math/Vector2.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The shown amount is copied together with the references, so repeating it on the copy does not
// set the label again. The canvas and the initialised and active flags start at their defaults.
PreviousEarningsWidget::PreviousEarningsWidget(const PreviousEarningsWidget& other)
    : Platform::Component(other), fadingNotificationWidget(other.fadingNotificationWidget), marker(other.marker),
      amountText(other.amountText), _hasAmount(other._hasAmount), _shownAmount(other._shownAmount) {}

PreviousEarningsWidget* PreviousEarningsWidget::Create(Platform::RectTransform& parent, const std::string& name) {
    Platform::RectTransform& rect = UiTheme::MakeRect(parent, name);
    UiTheme::AnchorCenter(rect, {300.f, 64.f});
    // A dark pill with a gold rim holding the amount; hidden until there is one.
    Platform::RectTransform& markerRect = UiTheme::MakeRect(rect, "Marker");
    UiTheme::Stretch(markerRect);
    UiTheme::MakePanel(markerRect, "Rim", UiTheme::Gold, UiTheme::RadiusMedium)->RaycastTarget = false;
    Platform::RectTransform& plateRect = UiTheme::MakeRect(markerRect, "Plate");
    // The inset of 4 leaves the gold panel behind visible as a rim; the plate's corner radius is
    // smaller by the same 4 so both curves run parallel.
    UiTheme::Stretch(plateRect, 4.f);
    UiTheme::MakePanel(plateRect, "Background", UiTheme::PanelDark, UiTheme::RadiusMedium - 4.f)->RaycastTarget = false;
    Platform::RectTransform& textRect = UiTheme::MakeRect(plateRect, "Amount");
    UiTheme::Stretch(textRect, 8.f);
    Platform::Text* amount = UiTheme::MakeLineLabel(textRect, "Label", "", UiTheme::FontSmall, UiTheme::Gold);
    // Needed for the sprite tag that MarkerText puts in front of the amount; as plain text the tag
    // itself would be displayed.
    amount->SetRichText(true);
    markerRect.Object().SetActive(false);
    Platform::RectTransform& fadingRect = UiTheme::MakeRect(rect, "FadingNotifications");
    UiTheme::AnchorCenter(fadingRect, {0.f, 0.f});
    FadingNotificationWidget* fading = FadingNotificationWidget::Create(fadingRect);
    // The fading widget sits on the marker's centre (Create stretches it over its parent,
    // which here has no size).
    auto* widget = rect.Object().AddComponent<PreviousEarningsWidget>();
    widget->fadingNotificationWidget = fading;
    widget->marker = &markerRect.Object();
    widget->amountText = amount;
    return widget;
}

void PreviousEarningsWidget::Initialize() {
    _canvas = GetComponentInParent<Platform::Canvas>();
    if (FadingNotificationWidget* fading = fadingNotificationWidget.Get()) fading->Initialize();
    SetActiveState(false);
    _isInitialized = true;
}

void PreviousEarningsWidget::SetActiveState(bool active) {
    _isActive = active;
    Object().SetActive(active);
}

void PreviousEarningsWidget::ShowNotification(std::string text) {
    FadingNotificationWidget* fading = fadingNotificationWidget.Get();
    if (fading == nullptr) return;
    Platform::Vector2 screen;
    // Without a screen point the text starts from the origin, that is at (0, 26.5) once the offset
    // is added.
    if (!Platform::RectTransform::Of(fading->Object()).GetScreenPoint(screen)) screen = Platform::Vector2::Zero();
    // Must come before the move below, which may leave text empty.
    SetAmountText(text);
    fading->ShowNotification(std::move(text), screen + Platform::Vector2(0.f, TextStartOffset), Platform::Vector2::Up());
}

std::string PreviousEarningsWidget::MarkerText(std::string_view text) {
    std::string line = "<sprite=0> ";
    line += text;
    return line;
}

void PreviousEarningsWidget::SetAmountText(std::string_view text) {
    _hasAmount = !text.empty();
    if (Platform::SceneObject* plate = marker.Get()) plate->SetActive(_hasAmount);
    // The same payout every few seconds: the label is laid out again only when it changes.
    if (!_hasAmount || text == _shownAmount) return;
    // Hiding the pill does not reset this. After "5", "" and "5" again, the third call only
    // reactivates the pill, as the label still holds that amount.
    _shownAmount = text;
    if (Platform::Text* label = amountText.Get()) label->SetText(MarkerText(text));
}

// The copied references still name the source's objects until they are remapped to the clone's
// own. The clone then needs its own Initialize call.
void PreviousEarningsWidget::OnCloned(const Platform::CloneContext& context) {
    context.Remap(fadingNotificationWidget);
    context.Remap(marker);
    context.Remap(amountText);
    _isInitialized = false;
}
