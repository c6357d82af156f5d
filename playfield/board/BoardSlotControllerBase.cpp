/*
 * Keeps at most one piece per cell and reduces moving, merging, swapping and trashing to two
 * steps: destroy the current piece and create a new one from the template. Pieces do not travel
 * between cells: a move creates a copy in the target (OnDroppedOver) and removes the original in
 * the source (OnDragEnd). Both steps raise an event with the piece, from which the board manager
 * keeps its list and the saved text up to date. Unload is the exception: it empties the cell
 * without an event.
 */
#include "playfield/board/BoardSlotControllerBase.h"

#include <limits>

#include "playfield/board/BoardServices.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

using Platform::HapticPreset;

BoardSlotControllerBase::BoardSlotControllerBase(const BoardSlotControllerBase& other)
    : Platform::Component(other), IDraggableItem(), draggableNumberTemplate(other.draggableNumberTemplate),
      _canAttach(other._canAttach) {}

void BoardSlotControllerBase::Feedback(HapticPreset preset, std::string_view sound) {
    BoardServices& services = BoardServices::Get();
    services.DoHaptic(preset);
    services.PlaySound(sound);
}

void BoardSlotControllerBase::Initialize(int index) {
    SlotIndex = index;
    IsInitialized = true;
    OnInitialized();
}

DraggableNumber* BoardSlotControllerBase::CreateDraggableNumber(MathOperationType operation, int level,
                                                                const std::function<void(DraggableNumber&)>& action) {
    if (draggableNumberTemplate == nullptr) {
        Platform::Log::Error("BoardSlotController: cell " + std::to_string(SlotIndex) + " has no piece template");
        return nullptr;
    }
    // One piece per cell: whatever lay here leaves first (and leaves the saved list).
    if (ActiveDraggableObject) DestroyActiveDraggableObject();
    Platform::SceneObject* object = Platform::Scene::Instantiate(*draggableNumberTemplate, &Object());
    DraggableNumber* piece = object != nullptr ? object->GetComponent<DraggableNumber>() : nullptr;
    if (piece == nullptr) {
        Platform::Log::Error("BoardSlotController: the piece template has no DraggableNumber");
        // An instance without the component would remain under the cell as a useless child. The
        // old piece has already left by now, so this failure leaves the cell empty.
        if (object != nullptr) object->Destroy();
        return nullptr;
    }
    piece->Initialize(operation, level, GetTransform().Position());
    ActiveDraggableObject = Platform::Ref<DraggableNumber>(piece);
    // The action has to run before OnSaveDraggableData: the manager's handler reads IsSaveable and
    // saves at once, so flags set later would come too late for it.
    if (action) action(*piece);
    OnDraggableNumberCreated(*piece);
    OnSaveDraggableData.Raise(piece);
    return piece;
}

DraggableNumber* BoardSlotControllerBase::CreateDraggableNumber(MathOperationType operation, int level,
                                                                const BumperBase& reference) {
    // Copy what is needed first: the reference may be this cell's own piece.
    DraggableNumber carrier;
    carrier.ClonePropertiesFrom(reference);
    // Capturing carrier by reference is fine because the action runs inside this call and is not
    // kept.
    return CreateDraggableNumber(operation, level, [&carrier](DraggableNumber& p) { p.ClonePropertiesFrom(carrier); });
}

// Operation and level arrive by value, so they outlive the piece that the first step destroys.
void BoardSlotControllerBase::OnMerge(MathOperationType operation, int level) {
    DestroyActiveDraggableObject();
    // Level 3 becomes 4; the largest int stays as it is, because adding 1 would overflow.
    const int next = level < std::numeric_limits<int>::max() ? level + 1 : level;
    CreateDraggableNumber(operation, next);
    Feedback(HapticPreset::MediumImpact, "merge");
}

// The order matters: the reference is cleared first, so listeners see an empty cell, and the
// object is destroyed last, so the pointer they receive can still be read. An empty cell raises
// nothing.
void BoardSlotControllerBase::DestroyActiveDraggableObject() {
    DraggableNumber* piece = ActiveDraggableObject.Get();
    ActiveDraggableObject.Reset();
    if (piece == nullptr) return;
    OnDestroyDraggableData.Raise(piece);
    piece->Object().Destroy();
}

void BoardSlotControllerBase::ForceSave() {
    if (DraggableNumber* piece = ActiveDraggableObject.Get()) OnSaveDraggableData.Raise(piece);
}

// With no event raised, the manager neither unlists the piece nor saves; it clears
// ActiveDraggableNumbers itself after unloading its cells.
void BoardSlotControllerBase::Unload() {
    if (DraggableNumber* piece = ActiveDraggableObject.Get()) piece->Object().Destroy();
    ActiveDraggableObject.Reset();
}

DragResult BoardSlotControllerBase::CalculateDragResult(IDraggableItem* draggedItem) {
    if (draggedItem == nullptr || draggedItem->GetBumperItem() == nullptr) return DragResult::None;
    DraggableNumber* here = ActiveDraggableObject.Get();
    if (here == nullptr) return DragResult::EmptyPosition;
    // Both pieces must allow merging, and the piece lying here must accept the other's operation
    // and level. If one of these fails, the full cell falls through to Swap.
    if (here->CanBeMerged && draggedItem->CanBeMerged() &&
        here->CanMergePossibleWith(draggedItem->GetMathOperationType(), draggedItem->GetLevel()))
        return DragResult::Merge;
    return DragResult::Swap;
}

bool BoardSlotControllerBase::IsDraggable() { return IsFull(); }

std::string BoardSlotControllerBase::GetInfoText() {
    DraggableNumber* piece = ActiveDraggableObject.Get();
    return piece != nullptr ? piece->OperationString : std::string();
}

BumperBase* BoardSlotControllerBase::GetBumperItem() { return ActiveDraggableObject.Get(); }
bool BoardSlotControllerBase::IsEmpty() { return !IsFull(); }

// An empty cell answers None, level 0 and false in the getters below. Level 0 is also a real piece
// level, so ask IsEmpty or GetBumperItem to tell the two apart.
MathOperationType BoardSlotControllerBase::GetMathOperationType() {
    DraggableNumber* piece = ActiveDraggableObject.Get();
    return piece != nullptr ? piece->Operation : MathOperationType::None;
}

int BoardSlotControllerBase::GetLevel() {
    DraggableNumber* piece = ActiveDraggableObject.Get();
    return piece != nullptr ? piece->Level : 0;
}

bool BoardSlotControllerBase::GetIsNegative() {
    DraggableNumber* piece = ActiveDraggableObject.Get();
    return piece != nullptr && piece->IsNegative();
}

bool BoardSlotControllerBase::CanBeRecycable() {
    DraggableNumber* piece = ActiveDraggableObject.Get();
    return piece != nullptr && piece->CanBeRecycable;
}

bool BoardSlotControllerBase::CanBeDraggedToBoard() {
    DraggableNumber* piece = ActiveDraggableObject.Get();
    return piece != nullptr && piece->CanBeDraggedToBoard;
}

bool BoardSlotControllerBase::CanBeMerged() {
    DraggableNumber* piece = ActiveDraggableObject.Get();
    return piece != nullptr && piece->CanBeMerged;
}

bool BoardSlotControllerBase::CanBeDragged() {
    DraggableNumber* piece = ActiveDraggableObject.Get();
    return piece != nullptr && piece->CanBeDragged;
}

void BoardSlotControllerBase::OnMovedToTrash() {
    Feedback(HapticPreset::RigidImpact, "trash");
    DestroyActiveDraggableObject();
}

void BoardSlotControllerBase::OnClick() { OnClicked.Raise(); }

void BoardSlotControllerBase::OnDragStart() {
    // Inactive, the piece's countdown stands still while it is lifted.
    if (DraggableNumber* piece = ActiveDraggableObject.Get()) piece->Object().SetActive(false);
    Feedback(HapticPreset::LightImpact, "pin");
}

void BoardSlotControllerBase::OnDragPossibleDrop(IDraggableItem*) {}

// Ends what OnDragStart began. A drop target means the piece was taken over there, so the original
// goes from this cell and from the saved list; nullptr means the drag came to nothing, and the
// hidden piece is shown again.
void BoardSlotControllerBase::OnDragEnd(IDraggableItem* droppedItem) {
    if (droppedItem != nullptr) {
        DestroyActiveDraggableObject();
    } else if (DraggableNumber* piece = ActiveDraggableObject.Get()) {
        piece->Object().SetActive(true);
    }
}

void BoardSlotControllerBase::OnSwap(BumperBase* refBumper) {
    if (refBumper == nullptr) return;
    const MathOperationType operation = refBumper->Operation;
    const int level = refBumper->Level;
    // Everything needed is read before the cell is emptied; if refBumper were this cell's own
    // piece, it could no longer be relied on afterwards.
    DraggableNumber carrier;
    carrier.ClonePropertiesFrom(*refBumper);
    DestroyActiveDraggableObject();
    CreateDraggableNumber(operation, level, carrier);
}

// Carries out only the empty and merge cases. For Swap and None the cell stays untouched and the
// caller acts on result. The dragged piece still belongs to its source here, so it can serve as
// the reference for the copy.
void BoardSlotControllerBase::OnDroppedOver(IDraggableItem* draggedItem, DragResult& result) {
    result = CalculateDragResult(draggedItem);
    if (result == DragResult::EmptyPosition) {
        BumperBase* dragged = draggedItem->GetBumperItem();
        CreateDraggableNumber(dragged->Operation, dragged->Level, *dragged);
        Feedback(HapticPreset::LightImpact, "pin");
    } else if (result == DragResult::Merge) {
        DraggableNumber* here = ActiveDraggableObject.Get();
        // The new level is counted from the piece lying here: a merge onto a level 2 piece leaves
        // a level 3 piece in this cell.
        OnMerge(here->Operation, here->Level);
    }
}

void BoardSlotControllerBase::OnDestroy() {
    OnSaveDraggableData.Clear();
    OnDestroyDraggableData.Clear();
    OnClicked.Clear();
}
