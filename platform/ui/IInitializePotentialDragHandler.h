#pragma once
// IInitializePotentialDragHandler: a drag handler told at the press that a drag may begin (e.g. a scroll view stops moving).
#include "platform/ui/PointerEventData.h"

namespace Platform {

class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

} // namespace Platform
