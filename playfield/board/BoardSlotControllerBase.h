#pragma once
// BoardSlotControllerBase: one cell of a merge board (the storage's cells derive from it too):
// the single piece lying on it, the cell's side of drag and drop (source and target) and the
// events its board manager listens to (a piece to save, a piece gone, the cell pressed).
#include <functional>
#include <string>
#include <string_view>

#include "playfield/board/DraggableNumber.h"
#include "playfield/sockets/IDraggableItem.h"
#include "platform/events/Event.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class BoardSlotControllerBase : public Platform::Component, public IDraggableItem {
public:
    // Set in the scene: a DraggableNumber template (DraggableNumber::CreateTemplate).
    const Platform::SceneObject* draggableNumberTemplate = nullptr;

    Platform::Ref<DraggableNumber> ActiveDraggableObject;
    bool IsFull() const { return static_cast<bool>(ActiveDraggableObject); }
    bool IsInitialized = false;
    int SlotIndex = 0;

    // A piece was created here or force-saved: the manager lists it (when saveable) and saves.
    Platform::Event<DraggableNumber*> OnSaveDraggableData;
    // The piece left by merge, move, swap or trash: the manager unlists it and saves.
    Platform::Event<DraggableNumber*> OnDestroyDraggableData;
    Platform::Event<> OnClicked;

    BoardSlotControllerBase() = default;
    // A copy takes the scene settings only (no piece, no listeners).
    BoardSlotControllerBase(const BoardSlotControllerBase& other);

    // SlotIndex, IsInitialized, OnInitialized (the storage's form; the manager sets the same itself).
    void Initialize(int index);

    // Instantiates the template under the cell, places the piece, makes it the cell's piece,
    // runs the action, OnDraggableNumberCreated, then raises OnSaveDraggableData. A piece
    // already lying here leaves first (DestroyActiveDraggableObject). Nothing (and an error
    // line) without a usable template.
    DraggableNumber* CreateDraggableNumber(MathOperationType operation, int level,
                                           const std::function<void(DraggableNumber&)>& action = {});
    // The same with the reference's flags, gift mark and remaining time cloned.
    DraggableNumber* CreateDraggableNumber(MathOperationType operation, int level, const BumperBase& reference);
    // The piece goes; a piece (operation, level + 1) with default flags comes. Medium haptic, merge sound.
    void OnMerge(MathOperationType operation, int level);
    // Clears the reference, raises OnDestroyDraggableData, destroys the piece's object.
    void DestroyActiveDraggableObject();
    // Raises OnSaveDraggableData with the current piece (nothing when empty).
    void ForceSave();
    // Destroys the piece's object without events and clears the reference.
    void Unload();

    // The drop rule without performing it: EmptyPosition, Merge or Swap (None without an item).
    DragResult CalculateDragResult(IDraggableItem* draggedItem);

    // IDraggableItem.
    bool IsDraggable() override;
    std::string GetInfoText() override;
    bool CanAttach() const override { return _canAttach; }
    void SetCanAttach(bool canAttach) override { _canAttach = canAttach; }
    BumperBase* GetBumperItem() override;
    bool IsEmpty() override;
    MathOperationType GetMathOperationType() override;
    int GetLevel() override;
    bool GetIsNegative() override;
    bool CanBeRecycable() override;
    bool CanBeDraggedToBoard() override;
    bool CanBeMerged() override;
    bool CanBeDragged() override;
    void OnMovedToTrash() override;
    void OnClick() override;
    void OnDragStart() override;
    void OnDragPossibleDrop(IDraggableItem* draggedItem) override;
    void OnDragEnd(IDraggableItem* droppedItem) override;
    void OnSwap(BumperBase* refBumper) override;
    void OnDroppedOver(IDraggableItem* draggedItem, DragResult& result) override;

    virtual void OnInitialized() = 0;
    virtual void OnDraggableNumberCreated(DraggableNumber& piece) = 0;

    void OnDestroy() override;

protected:
    static void Feedback(Platform::HapticPreset preset, std::string_view sound);

    bool _canAttach = true;
};
