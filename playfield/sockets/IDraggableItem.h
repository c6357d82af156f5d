#pragma once
// IDraggableItem: the contract of every place a number piece can be dragged from or dropped
// onto (playfield sockets, merge-board cells, storage cells). The drag layer alone decides
// the order of the calls. "Piece" is the operation item the place holds.
#include <string>

#include "core/savedata/MathOperationType.h"
#include "playfield/sockets/DragResult.h"

class BumperBase;

class IDraggableItem {
public:
    virtual ~IDraggableItem() = default;

    virtual bool IsDraggable() = 0;                      // holds a piece that may be lifted now
    virtual std::string GetInfoText() = 0;               // the held piece's label
    virtual bool CanAttach() const = 0;                  // accepts drops at all
    virtual void SetCanAttach(bool canAttach) = 0;
    virtual BumperBase* GetBumperItem() = 0;             // the held piece, or none
    virtual bool IsEmpty() = 0;
    virtual MathOperationType GetMathOperationType() = 0; // None when empty
    virtual int GetLevel() = 0;                          // 0 when empty
    virtual bool GetIsNegative() = 0;                    // false when empty
    virtual bool CanBeRecycable() = 0;                   // the four flag queries: false when empty
    virtual bool CanBeDraggedToBoard() = 0;
    virtual bool CanBeMerged() = 0;
    virtual bool CanBeDragged() = 0;
    virtual void OnMovedToTrash() = 0;
    virtual void OnClick() = 0;
    virtual void OnDragStart() = 0;
    virtual void OnDragPossibleDrop(IDraggableItem* draggedItem) = 0;
    // droppedItem: the place that accepted the piece, or none when the piece stays.
    virtual void OnDragEnd(IDraggableItem* droppedItem) = 0;
    virtual void OnSwap(BumperBase* refBumper) = 0;
    virtual void OnDroppedOver(IDraggableItem* draggedItem, DragResult& result) = 0;
};
