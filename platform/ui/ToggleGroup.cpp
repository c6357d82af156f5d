/*
 * Holds the list of registered toggles and turns the others off when one goes on. Toggle calls in
 * from its setters and its enabling, and the group writes back into the toggles.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/scene/CloneContext.h"
#include "platform/ui/Toggle.h"

namespace Platform {

void ToggleGroup::Register(Toggle& toggle) {
    for (const auto& t : _toggles)
        if (t.Get() == &toggle) return;
    _toggles.push_back(Ref<Toggle>(&toggle));
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Entries whose toggle is gone are dropped along the way.
    std::erase_if(_toggles, [&](const Ref<Toggle>& t) { return t.Get() == nullptr || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Copies: turning toggles off raises events that may change the list.
    const std::vector<Ref<Toggle>> toggles = _toggles;
    for (const auto& t : toggles) {
        Toggle* other = t.Get();
        if (other == nullptr || other == &toggle || !other->IsOn()) continue;
        // Written directly: Toggle::Set would refuse to turn it off while AllowSwitchOff is false.
        other->_isOn = false;
        other->ShowCheckmark(!other->CheckmarkFade);
        if (notify) other->OnValueChanged.Raise(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return FirstActiveToggle() != nullptr; }

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (const auto& t : _toggles)
        if (Toggle* toggle = t.Get(); toggle && toggle->IsOn()) return toggle;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allow = AllowSwitchOff;
    // Set for the length of the loop, since Toggle::Set would otherwise keep the toggles on.
    AllowSwitchOff = true;
    const std::vector<Ref<Toggle>> toggles = _toggles;
    for (const auto& t : toggles)
        if (Toggle* toggle = t.Get()) {
            if (notify)
                toggle->SetIsOn(false);
            else
                toggle->SetIsOnWithoutNotify(false);
        }
    AllowSwitchOff = allow;
}

int ToggleGroup::ToggleCount() const {
    int n = 0;
    for (const auto& t : _toggles)
        if (t.Get()) ++n;
    return n;
}

// The copied list would name the original's toggles; toggles register themselves when enabled.
void ToggleGroup::OnCloned(const CloneContext&) { _toggles.clear(); }

} // namespace Platform
