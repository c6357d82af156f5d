#pragma once
// Button: raises OnClick when the pointer goes down and comes up on it (no drag between),
// while it is active and interactable (its own flag and the canvas groups above).
#include "platform/events/Event.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"

namespace Platform {

class Button : public Selectable, public IPointerClickHandler {
public:
    PLATFORM_CLONEABLE(Button)

    Event<> OnClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // A click from code: the same checks, then OnClick.
    void Press();
};

} // namespace Platform
