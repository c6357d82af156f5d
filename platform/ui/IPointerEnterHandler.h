#pragma once
// IPointerEnterHandler: a component told when the pointer comes over its object (or a child of it).
#include "platform/ui/PointerEventData.h"

namespace Platform {

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

} // namespace Platform
