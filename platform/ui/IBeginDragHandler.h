#pragma once
// IBeginDragHandler: a component told when a drag of its object begins (the pointer moved beyond the drag threshold while down).
#include "platform/ui/PointerEventData.h"

namespace Platform {

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

} // namespace Platform
