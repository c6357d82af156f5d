/*
 * Runs a tap hint whose overlay is switched by a canvas group instead of by deactivating its
 * object. SetActiveState sets the group, the label and the label's strip together; OnFrame then
 * waits for a press and hides only the label and strip, so the overlay still counts as active
 * afterwards.
 */
#include "core/ui/panels/BonusLevelPanel.h"

#include "core/ui/kit/UiTheme.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

BonusLevelPanel* BonusLevelPanel::Create(Platform::RectTransform& parent) {
    Platform::RectTransform& root = UiTheme::MakeRect(parent, "BonusLevelPanel");
    UiTheme::Stretch(root);
    auto* panel = root.Object().AddComponent<BonusLevelPanel>();
    Platform::RectTransform& strip = UiTheme::MakeRect(root, "Hint");
    UiTheme::AnchorAt(strip, {0.5f, 0.3f}, {900.f, 180.f});
    Platform::Image* back = UiTheme::MakePanel(strip, "Background", UiTheme::PanelDark, UiTheme::RadiusLarge);
    back->RaycastTarget = false;
    panel->hintText = UiTheme::MakeLabel(strip, "HintText", "Tap to drop the ball!", UiTheme::FontLarge);
    // This hides the new overlay at once and also makes its canvas group.
    panel->SetActiveState(false);
    return panel;
}

// The hint's own strip (its background) goes with the label; the overlay's object never does.
void BonusLevelPanel::SetHintStripActive(Platform::Text& hint, bool active) {
    Platform::SceneObject* strip = hint.Object().Parent();
    // A label placed directly under the overlay has the overlay itself as parent. Switching that
    // off would take the whole overlay with it, so then only the label changes.
    if (strip != nullptr && strip != &Object()) strip->SetActive(active);
}

Platform::CanvasGroup* BonusLevelPanel::Group() {
    if (Platform::CanvasGroup* group = _canvasGroup.Get()) return group;
    Platform::CanvasGroup* group = GetComponent<Platform::CanvasGroup>();
    if (group == nullptr) group = Object().AddComponent<Platform::CanvasGroup>();
    _canvasGroup = group;
    return group;
}

void BonusLevelPanel::SetActiveState(bool active) {
    _isActive = active;
    Platform::CanvasGroup* group = Group();
    group->Alpha = active ? 1.f : 0.f;
    group->Interactable = active;
    // An active overlay blocks raycasts even after its hint is gone; an inactive one lets them
    // through.
    group->BlocksRaycasts = active;
    if (Platform::Text* hint = hintText.Get()) {
        hint->SetEnabled(active);
        SetHintStripActive(*hint, active);
    }
}

void BonusLevelPanel::OnFrame() {
    if (!_isActive) return;
    Platform::Text* hint = hintText.Get();
    // Once the hint is hidden, later presses do nothing here until SetActiveState(true) shows it
    // again.
    if (hint == nullptr || !hint->Enabled()) return;
    if (!Platform::Input::GetPointerDown()) return;
    hint->SetEnabled(false);
    SetHintStripActive(*hint, false);
}
