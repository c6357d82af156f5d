/*
 * Runs one drag at a time, from a pointer press to a drop, a swap, a trash request or a return.
 * OnFrame drives it: an idle press looks up the place under the pointer, stores it with its life
 * token and shows the ghost, and from then on the ghost's visibility is what marks a drag as
 * running. Each dragging frame either moves the ghost or ends the drag. Every ending hides the
 * ghost and clears the stored place before the places are told, so their callbacks meet an idle
 * layer. Initialize and SetActiveState(true) must both have run before frames have an effect.
 */
#include "playfield/board/DragInputPanel.h"

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/ui/kit/UiTheme.h"
#include "playfield/board/BoardServices.h"
#include "playfield/bumpers/BumperBase.h"
#include "playfield/sockets/IMergeBoardCell.h"
#include "playfield/sockets/SlotController.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiEventSystem.h"

using Platform::Ref;
using Platform::Vector2;

namespace {

const GameConfigs& Configs() { return GameConfigs::Current(); }

// A null item gives false, since dynamic_cast of a null pointer yields null; ReleaseStep counts on
// this when nothing lies under the pointer.
bool IsSocket(IDraggableItem* item) { return dynamic_cast<SlotController*>(item) != nullptr; }
bool IsBoardCell(IDraggableItem* item) { return dynamic_cast<IMergeBoardCell*>(item) != nullptr; }

// Layer 8 gives 256, while -1 or 32 gives 0 and so adds nothing to the mask. The range test comes
// first because shifting a 32-bit value by 32 or more is undefined.
uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << static_cast<uint32_t>(layer)) : 0u; }

} // namespace

// Only the scene references and the slot switch are copied. The copy starts uninitialised,
// inactive and with no lifted piece, so it needs its own Initialize and never ends a drag that
// belongs to the source.
DragInputPanel::DragInputPanel(const DragInputPanel& other)
    : Platform::Component(other), dragItem(other.dragItem), TrashCan(other.TrashCan), canvas(other.canvas),
      canvasGroup(other.canvasGroup), DisableDragToSlot(other.DisableDragToSlot) {}

void DragInputPanel::OnCloned(const Platform::CloneContext& context) {
    context.Remap(dragItem);
    context.Remap(TrashCan);
    context.Remap(canvas);
    context.Remap(canvasGroup);
}

// The layer starts at alpha 0 and canvas stays unset until Initialize finds it.
DragInputPanel* DragInputPanel::Create(Platform::RectTransform& parent, UITrashCan* trashCan) {
    Platform::RectTransform& rect = UiTheme::MakeRect(parent, "DragInputPanel");
    UiTheme::Stretch(rect);
    auto* panel = rect.Object().AddComponent<DragInputPanel>();
    auto* group = rect.Object().AddComponent<Platform::CanvasGroup>();
    group->Alpha = 0.f;
    group->Interactable = false;
    group->BlocksRaycasts = false;
    panel->canvasGroup = Ref<Platform::CanvasGroup>(group);
    panel->dragItem = Ref<DragItem>(DragItem::Create(rect));
    panel->TrashCan = Ref<UITrashCan>(trashCan);
    return panel;
}

void DragInputPanel::Initialize() {
    _raycastResults.clear();
    // Lookups clear the list but keep its storage, so up to 32 hits fit without a new allocation;
    // more hits make it grow.
    _raycastResults.reserve(RaycastResultCapacity);
    if (!canvas) canvas = Ref<Platform::Canvas>(Platform::RectTransform::Of(Object()).GetCanvas());
    if (auto* ghost = dragItem.Get()) ghost->Initialize();
    IsInitialized = true;
}

void DragInputPanel::SetActiveState(bool active) {
    IsActive = active;
    if (auto* group = canvasGroup.Get()) {
        group->Alpha = active ? 1.f : 0.f;
        group->BlocksRaycasts = active;
        group->Interactable = active;
    }
    // A layer switched off mid-drag would never see the release: the piece goes back now.
    if (!active && IsDragging()) EndDragWithoutDrop();
}

// There is no separate drag flag: ShowItem starts the state and SetVisibility(false) ends it.
// Whoever hides the ghost must also clear the stored place, or its pointer lingers.
bool DragInputPanel::IsDragging() const {
    const DragItem* ghost = dragItem.Get();
    return ghost != nullptr && ghost->IsVisible;
}

void DragInputPanel::Prepare(const std::array<Platform::Color, 8>& colorHarmony) {
    if (auto* ghost = dragItem.Get()) ghost->AssignLevelDataColorHarmony(colorHarmony);
}

// Null and items that are not components give an empty token. An empty token reads as expired, so
// callers must check that the item is a component before they trust expired().
std::weak_ptr<void> DragInputPanel::LifeOf(IDraggableItem* item) {
    if (auto* component = dynamic_cast<Platform::Component*>(item)) return component->LifeToken();
    return {};
}

void DragInputPanel::SetDragged(IDraggableItem* item) {
    _draggedItem = item;
    _draggedLife = LifeOf(item);
}

void DragInputPanel::ClearDragged() {
    _draggedItem = nullptr;
    _draggedLife.reset();
}

IDraggableItem* DragInputPanel::DraggedItem() const {
    if (_draggedItem == nullptr) return nullptr;
    // A place that is a scene component counts only while it lives.
    if (dynamic_cast<Platform::Component*>(_draggedItem) == nullptr) return _draggedItem;
    return _draggedLife.expired() ? nullptr : _draggedItem;
}

// The search goes up through the parents because the hit is often a child graphic, such as a
// piece's background inside its cell.
IDraggableItem* DragInputPanel::FindDraggable(Platform::SceneObject* object) {
    return object != nullptr ? object->GetComponentInParent<IDraggableItem>() : nullptr;
}

IDraggableItem* DragInputPanel::TryGetIDraggableItemOnPointer() {
    const Vector2 pointer = Platform::Input::PointerPosition();
    // The interface wins outright: when the pointer is over it and the front-most hit leads to no
    // draggable, the result is null and no ray is sent to the playfield behind.
    if (BoardServices::Get().IsPointerOverUIObject()) {
        _raycastResults.clear();
        Platform::UiEventSystem::RaycastAll(pointer, _raycastResults);
        if (_raycastResults.empty()) return nullptr;
        return FindDraggable(_raycastResults.front().Object.Get());
    }
    const Platform::Camera* camera = Platform::Camera::Main();
    if (camera == nullptr) return nullptr;
    const int slotLayer = TagsAndLayers::SlotLayerIndex();
    // Obstacles are part of the mask so that the ray stops at them; with sockets alone it would
    // pass through and pick the socket behind.
    const uint32_t mask = LayerBit(slotLayer) | LayerBit(TagsAndLayers::ObstacleLayerIndex());
    if (mask == 0u) return nullptr;
    Platform::RaycastHit hit;
    if (!Platform::Physics::Raycast(camera->ScreenPointToRay(pointer), hit, camera->FarClip, mask)) return nullptr;
    if (hit.Collider == nullptr) return nullptr;
    Platform::SceneObject& object = hit.Collider->Object();
    // An obstacle in front of a socket hides it.
    if (object.Layer() != slotLayer) return nullptr;
    return object.GetComponent<IDraggableItem>();
}

// The settings are read again at each call, so the release goes by their values at that moment,
// not by those at the press.
bool DragInputPanel::CanShowTrashCan(IDraggableItem* item) {
    if (item == nullptr) return false;
    BoardServices& services = BoardServices::Get();
    const GameConfigs& c = Configs();
    return services.IsTutorialCompleted() && c.TrashCanEnabled && !c.EnableStoragePanel && !services.IsBonusLevel() &&
           item->CanBeRecycable();
}

// Looks through all hits, not just the front-most, so a can below another graphic still counts.
// The can it finds is kept in _lastTrashCan, which the release uses first and which IdleStep also
// checks for an open question.
bool DragInputPanel::IsPointerOverTrashCan() {
    if (!BoardServices::Get().IsPointerOverUIObject()) return false;
    _raycastResults.clear();
    Platform::UiEventSystem::RaycastAll(Platform::Input::PointerPosition(), _raycastResults);
    for (const Platform::RaycastResult& result : _raycastResults) {
        Platform::SceneObject* object = result.Object.Get();
        UITrashCan* can = object != nullptr ? object->GetComponentInParent<UITrashCan>() : nullptr;
        if (can != nullptr) {
            _lastTrashCan = Ref<UITrashCan>(can);
            return true;
        }
    }
    return false;
}

void DragInputPanel::OnFrame() {
    if (!IsInitialized || !IsActive) return;
    // The second test is deliberately not an else: a press that lifts a piece goes on to
    // DraggingStep in the same frame, so the ghost is placed under the pointer at once.
    if (!IsDragging()) IdleStep();
    if (IsDragging()) DraggingStep();
}

void DragInputPanel::IdleStep() {
    if (!Platform::Input::GetPointerDown()) return;
    // While the trash question is open nothing else is lifted.
    if (const UITrashCan* can = TrashCan.Get(); can != nullptr && can->IsConfirmationPopupOpen()) return;
    if (const UITrashCan* can = _lastTrashCan.Get(); can != nullptr && can->IsConfirmationPopupOpen()) return;
    IDraggableItem* item = TryGetIDraggableItemOnPointer();
    if (item == nullptr) return;
    // Token and component test are both taken before OnClick, because the click may destroy the
    // place and the pointer can't be examined afterwards.
    const std::weak_ptr<void> life = LifeOf(item);
    const bool component = dynamic_cast<Platform::Component*>(item) != nullptr;
    item->OnClick();
    if (component && life.expired()) return; // the press removed the place
    // Asked after OnClick, so a click that changes the place decides whether it can still be
    // lifted. Places that can't be dragged have had their click by now.
    if (!item->IsDraggable() || !item->CanBeDragged()) return;
    DragItem* ghost = dragItem.Get();
    if (ghost == nullptr) return;
    SetDragged(item);
    // The label and operation are read before OnDragStart, so whatever the place changes there
    // does not reach the ghost.
    ghost->ShowItem(item->GetMathOperationType(), item->GetInfoText(), item->GetIsNegative());
    item->OnDragStart();
    if (CanShowTrashCan(item))
        if (UITrashCan* can = TrashCan.Get()) can->SetActiveStateTrueWithTween();
}

void DragInputPanel::DraggingStep() {
    IDraggableItem* dragged = DraggedItem();
    if (dragged == nullptr) {
        // The lifted piece's place has gone (the map unloaded under the drag).
        if (auto* ghost = dragItem.Get()) ghost->SetVisibility(false);
        ClearDragged();
        return;
    }
    // The release is tested before the held state; the other way round, a release frame in which
    // the pointer no longer counts as held would cancel the drop.
    if (Platform::Input::GetPointerUp()) {
        ReleaseStep();
        return;
    }
    // Neither released nor held means the release went unseen, so the piece goes back without
    // looking for a target.
    if (!Platform::Input::GetPointerHeld()) {
        EndDragWithoutDrop();
        return;
    }
    DragItem* ghost = dragItem.Get();
    Platform::RectTransform* ghostRect = ghost != nullptr ? ghost->Rect() : nullptr;
    Platform::RectTransform* area = ghostRect != nullptr ? ghostRect->ParentRect() : nullptr;
    if (area == nullptr) return;
    const Platform::Canvas* layerCanvas = canvas.Get();
    const Platform::Camera* camera = layerCanvas != nullptr ? layerCanvas->EventCamera() : nullptr;
    Vector2 local;
    if (!Platform::RectTransform::ScreenPointToLocalPointInRectangle(*area, Platform::Input::PointerPosition(), camera,
                                                                     local))
        return;
    // The local point is from the area's pivot; the anchored position from the ghost's anchor point.
    const Platform::Rect bounds = area->Rect();
    const Vector2 anchor = ghostRect->AnchorMin();
    // With bounds.x -960, width 1920 and anchor 0.5 the reference is 0, and a local x of 300 stays
    // 300. With anchor 0 the reference is -960 and the anchored x becomes 1260.
    const Vector2 reference{bounds.x + bounds.width * anchor.x, bounds.y + bounds.height * anchor.y};
    ghostRect->SetAnchoredPosition({local.x - reference.x, local.y - reference.y});

    IDraggableItem* target = TryGetIDraggableItemOnPointer();
    // Only sockets get hover feedback, and they get it again each frame the pointer stays on them;
    // the lifted piece's own place is left out.
    if (target == nullptr || target == dragged || !IsSocket(target)) return;
    target->OnDragPossibleDrop(dragged);
}

void DragInputPanel::EndDragWithoutDrop() {
    if (auto* ghost = dragItem.Get()) ghost->SetVisibility(false);
    // The place is read before ClearDragged wipes it, and told only afterwards.
    IDraggableItem* dragged = DraggedItem();
    ClearDragged();
    if (dragged != nullptr) dragged->OnDragEnd(nullptr);
}

void DragInputPanel::ReleaseStep() {
    if (auto* ghost = dragItem.Get()) ghost->SetVisibility(false);
    IDraggableItem* dragged = DraggedItem();
    // Copied before ClearDragged resets the member; the trash answer may come long after this drag
    // has ended.
    const std::weak_ptr<void> life = _draggedLife;
    const bool component = dynamic_cast<Platform::Component*>(dragged) != nullptr;
    ClearDragged();
    if (dragged == nullptr) return;
    IDraggableItem* target = TryGetIDraggableItemOnPointer();

    // Trash: the same rule that revealed the trash can. The piece stays lifted (hidden at its
    // place) until the answer; the answer acts on this drag's own place and piece, once.
    if (CanShowTrashCan(dragged) && IsPointerOverTrashCan()) {
        UITrashCan* can = _lastTrashCan.Get();
        if (can == nullptr) can = TrashCan.Get();
        if (can != nullptr) {
            Ref<BumperBase> piece(dragged->GetBumperItem());
            // The answer captures no panel state, only this drag's place, token and piece, so a
            // later drag can't redirect it. The component flag is needed because a plain item's
            // empty token would always look expired.
            can->TryDisplayConfirmationPopup([dragged, life, component, piece](bool confirmed) {
                if (component && life.expired()) return;
                BumperBase* held = dragged->GetBumperItem();
                if (held == nullptr || held != piece.Get()) return; // the piece has gone meanwhile
                if (confirmed) {
                    BoardServices::Get().SendEvent(TrashEventName);
                    dragged->OnMovedToTrash();
                } else {
                    dragged->OnDragEnd(nullptr);
                }
            });
            return;
        }
    }

    // The null test stands before CanAttach, which would otherwise be called on nothing. Each
    // refusal ends the same way, with the piece going back to its source.
    if ((DisableDragToSlot && IsSocket(target)) || target == nullptr ||
        (!dragged->CanBeDraggedToBoard() && IsBoardCell(target)) || target == dragged || !target->CanAttach()) {
        dragged->OnDragEnd(nullptr);
        return;
    }
    DragResult result = DragResult::None;
    target->OnDroppedOver(dragged, result);
    if (result == DragResult::Merge || result == DragResult::EmptyPosition) {
        dragged->OnDragEnd(target);
        return;
    }
    // A swap also begins by returning the piece, so the source is whole again before the two are
    // exchanged. If one of the checks below fails, this return is the final outcome.
    dragged->OnDragEnd(nullptr);
    if (result != DragResult::Swap || !Configs().EnableDragDropSwap) return;
    // The board rule in reverse: the target's piece would land in the source, so it must be
    // allowed on the board when the source is a board cell.
    if (!target->CanBeDraggedToBoard() && IsBoardCell(dragged)) return;
    if (!target->CanBeDragged()) return;
    // Both pieces are read before either place changes; a replaced piece is destroyed at the
    // end of the frame, so it still reads as it was for the second copy.
    BumperBase* a = dragged->GetBumperItem();
    BumperBase* b = target->GetBumperItem();
    if (a == nullptr || b == nullptr) return;
    dragged->OnSwap(b);
    target->OnSwap(a);
}
