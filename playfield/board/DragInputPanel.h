#pragma once
// DragInputPanel: the full-screen drag layer of the gameplay screen. A press on a piece (a
// board or storage cell on the interface, or a playfield socket through a physics ray) lifts
// it and shows the ghost; while held, the ghost follows the pointer and sockets under it get
// hover feedback; the release asks the place under the pointer to take the piece
// (IDraggableItem::OnDroppedOver), reports the outcome to the source, swaps when that is
// configured, or hands the piece to the trash can.
//
// The layer never catches the pointer itself. While idle it only works in the frame the
// pointer goes down; picking reuses one result list, so neither idling nor dragging
// allocates per frame.
#include <array>
#include <memory>
#include <vector>

#include "playfield/board/DragItem.h"
#include "playfield/board/UITrashCan.h"
#include "playfield/sockets/IDraggableItem.h"
#include "platform/math/Color.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RaycastResult.h"
#include "platform/ui/RectTransform.h"

class DragInputPanel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(DragInputPanel)

    static constexpr int RaycastResultCapacity = 32;
    static constexpr const char* TrashEventName = "ThrashCanUsed";

    // Set in the scene.
    Platform::Ref<DragItem> dragItem;
    Platform::Ref<UITrashCan> TrashCan;
    Platform::Ref<Platform::Canvas> canvas;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;

    bool IsInitialized = false;
    bool IsActive = false;
    bool DisableDragToSlot = false;

    DragInputPanel() = default;
    DragInputPanel(const DragInputPanel& other);

    // The layer under parent (stretched over it, a group that never blocks the pointer) with
    // its ghost; trashCan (may be null) is the screen's trash can. Not initialised yet.
    static DragInputPanel* Create(Platform::RectTransform& parent, UITrashCan* trashCan = nullptr);

    // Creates the result list (capacity 32), initialises the ghost, IsInitialized.
    void Initialize();
    // IsActive; alpha 1 or 0. The layer's group never blocks the pointer (the layer has no
    // target of its own); turning it off ends a drag in progress (the piece goes back).
    void SetActiveState(bool active);
    void SetDisableDragToSlot(bool disable) { DisableDragToSlot = disable; }
    // The ghost is visible.
    bool IsDragging() const;
    // The map's eight colours for the ghost (DragItem::ColorSet order).
    void Prepare(const std::array<Platform::Color, 8>& colorHarmony);

    // The place under the pointer: through the interface when the pointer is over it (the
    // nearest IDraggableItem up from the front-most hit), else a physics ray from the main
    // camera against "Slot" and "Obstacle" that counts only when it meets a "Slot" object.
    IDraggableItem* TryGetIDraggableItemOnPointer();
    // Tutorial completed, TrashCanEnabled on, EnableStoragePanel off, not a bonus level and
    // the item's piece recyclable. The same rule opens the trash path at the release.
    bool CanShowTrashCan(IDraggableItem* item);
    bool IsPointerOverTrashCan();
    // The place whose piece is lifted (none when idle or when it has gone).
    IDraggableItem* DraggedItem() const;

    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void IdleStep();
    void DraggingStep();
    void ReleaseStep();
    void EndDragWithoutDrop();
    void SetDragged(IDraggableItem* item);
    void ClearDragged();
    static IDraggableItem* FindDraggable(Platform::SceneObject* object);
    static std::weak_ptr<void> LifeOf(IDraggableItem* item);

    std::vector<Platform::RaycastResult> _raycastResults;
    Platform::Ref<UITrashCan> _lastTrashCan;
    IDraggableItem* _draggedItem = nullptr;
    std::weak_ptr<void> _draggedLife;
};
