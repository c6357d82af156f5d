#pragma once
// IPointerClickHandler: a component told when the pointer went down and came up on its object without a drag in between.
#include "platform/ui/PointerEventData.h"

namespace Platform {

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

} // namespace Platform
