#pragma once
// IDraggableWheel: the contract between the wheel stage's drag input and a wheel slot (grid
// or spare board). The drag input alone decides the order of the calls.
#include <string>

#include "stages/wheel/DragResult.h"

class WheelItem;

namespace Kaltro::Tallix::WheelSystem {

class IDraggableWheel {
public:
    virtual ~IDraggableWheel() = default;

    virtual bool IsDraggable() = 0;        // acquired, holds a wheel, pick-up not disabled
    virtual std::string GetInfoText() = 0; // the held wheel's InfoText ("" when empty)
    virtual WheelItem* GetWheelItem() = 0; // the held wheel, or none
    virtual bool IsEmpty() = 0;
    virtual int GetLevel() = 0;            // 0 when empty
    virtual void OnDragStart() = 0;
    virtual void OnDragPossibleDrop(IDraggableWheel* draggable) = 0;
    // droppedItem: the slot that took or merged the wheel, or none when it goes back.
    virtual void OnDragEnd(IDraggableWheel* droppedItem) = 0;
    virtual void OnSwap(int otherItemLevel) = 0;
    virtual void OnDroppedOver(IDraggableWheel* draggedItem, DragResult& result) = 0;
};

} // namespace Kaltro::Tallix::WheelSystem
