/*
 * Keeps an on/off value and passes each change to the group, the checkmark and the listeners. The
 * setters and the click all end in Set, which stops when the value is already the wanted one. The
 * toggle enters its group's list when enabled, or in SetGroup while active, and leaves it when
 * disabled.
 */
#include "platform/ui/Toggle.h"

#include "platform/scene/CloneContext.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace Platform {

ToggleGroup* Toggle::Group() const { return _group.Get(); }

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->Unregister(*this);
    _group = Ref<ToggleGroup>(group);
    if (group != nullptr && IsActiveAndEnabled()) {
        group->Register(*this);
        if (_isOn) group->NotifyToggleOn(*this, true);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) return;
    ToggleGroup* group = _group.Get();
    const bool grouped = group != nullptr && group->IsActiveAndEnabled() && IsActiveAndEnabled();
    // In a group one toggle stays on unless the group allows none.
    if (grouped && !on && !group->AllowSwitchOff) return;
    // Stored before the group is told, so listeners of the toggles being turned off already see
    // this one on. Their events come before this toggle's own.
    _isOn = on;
    if (grouped && on) group->NotifyToggleOn(*this, notify);
    ShowCheckmark(!CheckmarkFade);
    if (notify) OnValueChanged.Raise(_isOn);
}

void Toggle::ShowCheckmark(bool instant) {
    if (Graphic* g = Checkmark.Get()) g->CrossFadeAlpha(_isOn ? 1.f : 0.f, instant ? 0.f : 0.1f, true);
}

void Toggle::InternalToggle() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) { InternalToggle(); }

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = _group.Get()) group->Register(*this);
    // At once, so that enabling shows the present value without a fade.
    ShowCheckmark(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = _group.Get()) group->Unregister(*this);
    Selectable::OnDisable();
}

void Toggle::OnCloned(const CloneContext& context) {
    Selectable::OnCloned(context);
    context.Remap(Checkmark);
    context.Remap(_group);
}

} // namespace Platform
