/*
 * A group that Toggle fills and empties as toggles are enabled and disabled, so the queries see
 * registered toggles only.
 */
#pragma once
// ToggleGroup: keeps at most one of its toggles on (see Toggle).
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/ui/UiBehaviour.h"

namespace Platform {

class Toggle;

class ToggleGroup : public UiBehaviour {
public:
    PLATFORM_CLONEABLE(ToggleGroup)

    bool AllowSwitchOff = false;

    bool AnyTogglesOn() const;
    Toggle* FirstActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    int ToggleCount() const;

    void OnCloned(const CloneContext& context) override;

private:
    // Registration and the turning off of the others are private, to be reached through Toggle's
    // own methods.
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle, bool notify);

    std::vector<Ref<Toggle>> _toggles;
};

} // namespace Platform
