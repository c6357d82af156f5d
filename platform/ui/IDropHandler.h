#pragma once
// IDropHandler: a component told when a drag ends with the pointer over its object.
#include "platform/ui/PointerEventData.h"

namespace Platform {

class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

} // namespace Platform
