#pragma once
// IDragHandler: a component told each time the pointer moves while its object is dragged.
#include "platform/ui/PointerEventData.h"

namespace Platform {

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

} // namespace Platform
