/*
 * Builds a one-line label on a dark plate and switches it on and off as a whole. Initialize hides
 * the widget, so its owner has to call SetActiveState(true) afterwards; SetMoneyLimit can fill the
 * label in either state.
 */
#include "core/ui/hud/LevelMoneyLimitWidget.h"

#include "core/ui/kit/UiTheme.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

LevelMoneyLimitWidget::LevelMoneyLimitWidget(const LevelMoneyLimitWidget& other)
    : Platform::Component(other), limitText(other.limitText) {}

LevelMoneyLimitWidget* LevelMoneyLimitWidget::Create(Platform::RectTransform& parent, const std::string& name) {
    Platform::RectTransform& rect = UiTheme::MakeRect(parent, name);
    UiTheme::AnchorCenter(rect, {420.f, 72.f});
    Platform::Image* plate = UiTheme::MakePanel(rect, "Background", UiTheme::PanelDark, UiTheme::RadiusMedium);
    plate->RaycastTarget = false;
    Platform::RectTransform& textRect = UiTheme::MakeRect(rect, "Text");
    // Clear of the rounded ends; the label stays on one line and shrinks to fit.
    UiTheme::Stretch(textRect, 8.f);
    // Replaces the even inset set by Stretch with a wider one at the sides and keeps 8 units above
    // and below.
    textRect.SetOffsetMin({UiTheme::RadiusMedium * 0.75f, 8.f});
    textRect.SetOffsetMax({-UiTheme::RadiusMedium * 0.75f, -8.f});
    Platform::Text* text =
        UiTheme::MakeLineLabel(textRect, "Label", std::string(LimitPrefix), UiTheme::FontSmall, UiTheme::TextLight);
    auto* widget = rect.Object().AddComponent<LevelMoneyLimitWidget>();
    widget->limitText = text;
    return widget;
}

void LevelMoneyLimitWidget::Initialize() {
    SetActiveState(false);
    if (Platform::Text* text = limitText.Get()) text->RaycastTarget = false;
    _isInitialized = true;
}

// _isActive records the last request made here; it does not follow a parent being switched off.
void LevelMoneyLimitWidget::SetActiveState(bool active) {
    _isActive = active;
    Object().SetActive(active);
}

// The whole line is rebuilt, so repeated calls do not pile up prefixes: "10M" gives "Limit : 10M".
// Without a label the call does nothing.
void LevelMoneyLimitWidget::SetMoneyLimit(std::string_view text) {
    if (Platform::Text* label = limitText.Get()) {
        std::string line(LimitPrefix);
        line += text;
        label->SetText(std::move(line));
    }
}

void LevelMoneyLimitWidget::OnCloned(const Platform::CloneContext& context) {
    context.Remap(limitText);
    _isInitialized = false;
}
