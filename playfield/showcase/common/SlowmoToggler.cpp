#include "playfield/showcase/common/SlowmoToggler.h"

#include "core/game/TimeScaleHolds.h"
#include "core/ui/kit/ImageToggle.h"
#include "core/ui/kit/ToggleKnob.h"
#include "core/ui/kit/UiTheme.h"
#include "core/ui/panels/GameScreens.h"
#include "core/ui/panels/GameplayPanel.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

// The labelled switch in canvas units: the label over the toggle on a dark rounded card, in the
// upper left corner right under the HUD's info row, beside the playfield's frame.
constexpr Vector2 CardSize{250.f, 190.f};
constexpr float LabelHeight = 64.f;
constexpr float KnobInset = 12.f;

} // namespace

void SlowmoToggler::Slowmo(bool on) {
    _on = on;
    // Under the holds: while one stops time the new speed waits for the last release.
    TimeScaleHolds::SetRunningScale(on ? SlowTimeScale : 1.f);
    Log::Info(on ? "Slow motion on" : "Slow motion off");
}

void SlowmoToggler::OnDestroy() {
    // The scene goes (R or the end of the run): game time runs at full speed again.
    if (_on) {
        _on = false;
        TimeScaleHolds::SetRunningScale(1.f);
    }
}

SlowmoToggler* SlowmoToggler::CreateToggle(GameplayPanel* gameplay) {
    if (gameplay == nullptr) {
        Log::Warning("SlowmoToggler: no gameplay screen; slow motion has no toggle");
        return SceneObject::Create("SlowmoToggler")->AddComponent<SlowmoToggler>();
    }
    // One toggle per screen: a second call gives the first one's toggler.
    if (auto* existing = gameplay->GetComponentInChildren<SlowmoToggler>(true)) return existing;
    // In the upper left corner under the level and the money limit, far from the money counter
    // in the top bar and left of the map's frame.
    RectTransform& root = RectTransform::Of(gameplay->Object());
    RectTransform& row = UiTheme::MakeRect(root, "SlowmoToggle");
    UiTheme::AnchorAt(row, {0.f, 1.f}, CardSize, {UiTheme::Margin, -(GameScreens::HudTopHeight + UiTheme::Spacing)});
    UiTheme::MakePanel(row, "Background", UiTheme::PanelDark, UiTheme::RadiusMedium)->RaycastTarget = false;

    RectTransform& labelRect = UiTheme::MakeRect(row, "Label");
    UiTheme::AnchorTop(labelRect, LabelHeight, UiTheme::Spacing, UiTheme::Spacing);
    UiTheme::MakeLineLabel(labelRect, "Text", "SLOW-MO", UiTheme::FontSmall, UiTheme::TextLight);

    ImageToggle* toggle = UiTheme::MakeToggle(row, "SlowmoToggleSwitch");
    UiTheme::AnchorAt(RectTransform::Of(toggle->Object()), {0.5f, 0.f}, UiTheme::ToggleSize, {0.f, UiTheme::Padding});
    ToggleKnob::Create(*toggle, KnobInset);

    auto* toggler = row.Object().AddComponent<SlowmoToggler>();
    const Ref<SlowmoToggler> target(toggler);
    toggle->OnValueChanged.Subscribe(toggler, [target](bool on) {
        if (SlowmoToggler* t = target.Get()) t->Slowmo(on);
    });
    return toggler;
}
