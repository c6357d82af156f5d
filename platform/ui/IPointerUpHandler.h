#pragma once
// IPointerUpHandler: a component told when the pointer that went down on its object comes up (wherever it is then).
#include "platform/ui/PointerEventData.h"

namespace Platform {

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

} // namespace Platform
