#pragma once
// IPointerDownHandler: a component told when the pointer goes down on its object (the nearest handler up from the object hit).
#include "platform/ui/PointerEventData.h"

namespace Platform {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

} // namespace Platform
