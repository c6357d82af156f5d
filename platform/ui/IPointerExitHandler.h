#pragma once
// IPointerExitHandler: a component told when the pointer leaves its object and all of its children.
#include "platform/ui/PointerEventData.h"

namespace Platform {

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

} // namespace Platform
