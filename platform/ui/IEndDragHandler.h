#pragma once
// IEndDragHandler: a component told when the pointer comes up after a drag of its object.
#include "platform/ui/PointerEventData.h"

namespace Platform {

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace Platform
