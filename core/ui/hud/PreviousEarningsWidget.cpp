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

PreviousEarningsWidget::PreviousEarningsWidget(const PreviousEarningsWidget& other)
    : Platform::Component(other), fadingNotificationWidget(other.fadingNotificationWidget) {}

PreviousEarningsWidget* PreviousEarningsWidget::Create(Platform::RectTransform& parent, const std::string& name) {
    Platform::RectTransform& rect = UiTheme::MakeRect(parent, name);
    UiTheme::AnchorCenter(rect, {200.f, 24.f});
    // A thin gold marker; the texts rise from just above it.
    Platform::Image* marker = UiTheme::MakePanel(rect, "Marker", UiTheme::Gold, 12.f);
    marker->RaycastTarget = false;
    Platform::RectTransform& fadingRect = UiTheme::MakeRect(rect, "FadingNotifications");
    UiTheme::AnchorCenter(fadingRect, {0.f, 0.f});
    FadingNotificationWidget* fading = FadingNotificationWidget::Create(fadingRect);
    // The fading widget sits on the marker's centre (Create stretches it over its parent,
    // which here has no size).
    auto* widget = rect.Object().AddComponent<PreviousEarningsWidget>();
    widget->fadingNotificationWidget = fading;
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
    if (!Platform::RectTransform::Of(fading->Object()).GetScreenPoint(screen)) screen = Platform::Vector2::Zero();
    fading->ShowNotification(std::move(text), screen + Platform::Vector2(0.f, TextStartOffset), Platform::Vector2::Up());
}

void PreviousEarningsWidget::OnCloned(const Platform::CloneContext& context) {
    context.Remap(fadingNotificationWidget);
    _isInitialized = false;
}
