#pragma once
// Toggle: an on/off switch. A click (while active and interactable) flips it; SetIsOn
// changes it from code. Either way OnValueChanged(isOn) is raised when the value changes;
// SetIsOnWithoutNotify changes it silently. The Checkmark graphic is shown while on (faded
// over 0.1 s of unscaled time, or at once with CheckmarkFade off). In a ToggleGroup turning
// one on turns the others off, and unless the group allows it the last one on cannot be
// switched off.
#include "platform/events/Event.h"
#include "platform/scene/Ref.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"

namespace Platform {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    PLATFORM_CLONEABLE(Toggle)

    Event<bool> OnValueChanged;
    Ref<Graphic> Checkmark;
    bool CheckmarkFade = true;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const;
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    // What a click does (flip when active and interactable), for derived toggles.
    void InternalToggle();

    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneContext& context) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowCheckmark(bool instant);

    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

} // namespace Platform
