#pragma once
// WheelSlotControllerBase: one wheel slot of the wheel stage, in the grid or on the spare
// board: the single wheel it holds, its part in drag and drop (source and target: place,
// merge, swap, refuse) and its limits for the wheel tutorial. Subclasses answer the hooks.
#include <string>

#include "platform/events/Event.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "stages/wheel/IDraggableWheel.h"

class WheelItem;

namespace Kaltro::Tallix::WheelSystem {

class WheelSlotControllerBase : public Platform::Component, public IDraggableWheel {
public:
    // Set in the scene: a template with a ParticleSystem on its root, copied at the slot for a
    // merge (it destroys itself once played). None: a merge shows no effect.
    const Platform::SceneObject* mergeParticleSystemTemplate = nullptr;

    bool IsInitialized = false;
    bool IsActive = false;
    Platform::Ref<WheelItem> ActiveWheelItem;
    bool IsAcquired = false;
    bool IsDragging = false;
    bool IsDragDisabled = false;
    bool IsDropOverDisabled = false;

    // The slot's wheel was set, replaced, re-set or cleared (none).
    Platform::Event<WheelItem*> OnSlotActiveWheelItemChanged;

    bool IsFull() const { return ActiveWheelItem.Get() != nullptr; }

    // IsAcquired, IsDragging false, IsInitialized, then OnInitialize().
    void Initialize();
    // IsActive, then OnActiveStateChanged() (also when unchanged).
    void SetActiveState(bool isActive);
    // Destroys the slot's wheel without events, IsDragging false, then OnUnloadLevel().
    void UnloadLevel();
    // SetActiveWheelItem, then the wheel at the slot's world position.
    void AssignWheelItemToSlot(WheelItem* wheelItem);
    // The wheel (or none) becomes the slot's, at its position with no rotation; then
    // OnActiveWheelItemChanged and OnSlotActiveWheelItemChanged.
    void SetActiveWheelItem(WheelItem* wheelItem);
    // Clears the slot and destroys its wheel's object; no event.
    void DestroyActiveWheelItem();
    void SetDragDisabledState(bool isDisabled) { IsDragDisabled = isDisabled; }
    void SetDropOverDisabledState(bool isDisabled) { IsDropOverDisabled = isDisabled; }

    // The drop rule for draggedWheel without performing it: None when the slot is not acquired,
    // EmptyPosition when empty, Merge for equal levels, Swap otherwise.
    DragResult CalculateDragResult(IDraggableWheel* draggedWheel);

    // IDraggableWheel.
    bool IsDraggable() override;
    std::string GetInfoText() override;
    WheelItem* GetWheelItem() override;
    bool IsEmpty() override;
    int GetLevel() override;
    void OnDragStart() override;
    void OnDragPossibleDrop(IDraggableWheel* draggable) override {}
    void OnDragEnd(IDraggableWheel* droppedItem) override;
    void OnSwap(int otherItemLevel) override;
    void OnDroppedOver(IDraggableWheel* draggedItem, DragResult& result) override;

    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override {}

protected:
    virtual void OnInitialize() = 0;
    virtual void OnActiveStateChanged() = 0;
    virtual void OnUnloadLevel() = 0;
    virtual void OnActiveWheelItemChanged(WheelItem* wheelItem) = 0;
    virtual void OnDragStarted() = 0;

    // The merge effect at the slot's world position (destroys itself when played).
    void PlayMergeEffect();
};

} // namespace Kaltro::Tallix::WheelSystem
