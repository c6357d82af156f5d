/*
 * Turns pointer input into wheel drags between slots. A press picks the slot under the pointer by
 * raycast, holding eases its wheel after the pointer, and letting go asks the slot under the
 * pointer what the drop means and ends the drag accordingly. The slot being carried is shared
 * state between the frame update and the cancel path, so a stage change, a disable or a vanished
 * wheel can end a drag midway. Initialize and SetActiveState(true) must both have run before any
 * frame is handled.
 */
#include "stages/wheel/WheelSystemDragInputManager.h"

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/game/GameManager.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "stages/wheel/WheelItem.h"
#include "stages/wheel/WheelSlotController.h"
#include "stages/wheel/WheelSlotControllerBase.h"

namespace Kaltro::Tallix::WheelSystem {

using Platform::Input;
using Platform::Vector3;

namespace {
const Vector3 TowardsCamera(0.f, 0.f, -1.f);
const Vector3 AwayFromCamera(0.f, 0.f, 1.f);
} // namespace

// The plane faces along z, so moving the stage later in x or y leaves it valid; only a change of
// depth would need another call.
void WheelSystemDragInputManager::Initialize() {
    _surfacePlane = Platform::Plane(TowardsCamera, GetTransform().Position());
    IsInitialized = true;
}

// While inactive, OnFrame returns at once and would never see the release, so a running drag has
// to end here.
void WheelSystemDragInputManager::SetActiveState(bool isActive) {
    // Switched off mid-drag (a stage change): the wheel goes back first.
    if (!isActive) CancelDrag();
    IsActive = isActive;
}

IDraggableWheel* WheelSystemDragInputManager::DraggedWheelSlot() const {
    WheelSlotControllerBase* slot = _draggedSlot.Get();
    return slot != nullptr && !slot->IsDestroyed() ? slot : nullptr;
}

// Used for picking up, hovering and dropping alike. Over UI the answer is null, so a wheel
// released there ends its drag without a target.
IDraggableWheel* WheelSystemDragInputManager::TryGetIDraggableWheelOnPointer() const {
    const bool overUi = pointerOverUiQuery ? pointerOverUiQuery() : GameManager::IsPointerOverUIObject();
    if (overUi) return nullptr;
    const Platform::Camera* camera = Platform::Camera::Main();
    const int layer = TagsAndLayers::WheelLayerIndex();
    // The range check keeps the shift below defined: layer 8 gives mask 256, while -1 or 32 would
    // be undefined behaviour.
    if (camera == nullptr || layer < 0 || layer >= 32) return nullptr;
    const Platform::Ray ray = camera->ScreenPointToRay(Input::PointerPosition());
    Platform::RaycastHit hit;
    if (!Platform::Physics::Raycast(ray, hit, camera->FarClip, 1u << static_cast<unsigned>(layer))) return nullptr;
    if (hit.Collider == nullptr) return nullptr;
    const Platform::SceneObject& object = hit.Collider->Object();
    if (object.Layer() != layer) return nullptr;
    return object.GetComponent<IDraggableWheel>();
}

Vector3 WheelSystemDragInputManager::InputSurfacePosition() const {
    const Platform::Camera* camera = Platform::Camera::Main();
    if (camera == nullptr) return Vector3::Zero();
    const Platform::Ray ray = camera->ScreenPointToRay(Input::PointerPosition());
    float enter = 0.f;
    if (!_surfacePlane.Raycast(ray, enter)) return Vector3::Zero();
    return ray.GetPoint(enter);
}

// Velocity carries over from frame to frame for the smoothing and is zeroed at each pick-up, so
// one drag's speed does not leak into the next.
void WheelSystemDragInputManager::DampingMovement(const Vector3& inputSurfacePosition) {
    IDraggableWheel* dragged = DraggedWheelSlot();
    WheelItem* wheel = dragged != nullptr ? dragged->GetWheelItem() : nullptr;
    if (wheel == nullptr) return;
    Platform::Transform& t = wheel->GetTransform();
    const float dt = Platform::Time::Delta();
    const Vector3 target = inputSurfacePosition + TowardsCamera * HoverHeight;
    const Vector3 position =
        Platform::Mathf::SmoothDamp(t.Position(), target, velocity, SmoothTime, Platform::Mathf::Infinity, dt);
    t.SetPosition(position);
    // Tilt towards the motion: look past the plane, away from the camera.
    const Vector3 aimAt = inputSurfacePosition + AwayFromCamera * 4.f;
    const Platform::Quaternion aim = Platform::Quaternion::LookRotation(aimAt - position, AwayFromCamera);
    t.SetRotation(Platform::Quaternion::Slerp(t.Rotation(), aim, angularSpeed * dt));
}

void WheelSystemDragInputManager::CancelDrag() {
    WheelSlotControllerBase* dragged = _draggedSlot.Get();
    // Cleared before the slot is told, so a nested or repeated cancel finds nothing to end.
    _draggedSlot.Reset();
    if (dragged == nullptr || dragged->IsDestroyed()) return;
    // A slot whose wheel is already gone only forgets the drag.
    if (dragged->GetWheelItem() == nullptr) {
        dragged->IsDragging = false;
        return;
    }
    dragged->OnDragEnd(nullptr);
}

void WheelSystemDragInputManager::OnDisable() { CancelDrag(); }

// The caller has already cleared the carried slot; each path here ends the drag once, unless the
// drop destroyed the slot.
void WheelSystemDragInputManager::Release(WheelSlotControllerBase& dragged) {
    IDraggableWheel* target = TryGetIDraggableWheelOnPointer();
    IDraggableWheel* self = &dragged;
    const bool gridTarget = dynamic_cast<WheelSlotController*>(target) != nullptr;
    if (target == nullptr || target == self || (DisableDragToSlot && gridTarget)) {
        dragged.OnDragEnd(nullptr);
        return;
    }
    // Stays None if the target does not write a result, which ends the drag without a target.
    DragResult result = DragResult::None;
    target->OnDroppedOver(self, result);
    if (dragged.IsDestroyed()) return;
    switch (result) {
    case DragResult::Merge:
    case DragResult::EmptyPosition:
        dragged.OnDragEnd(target);
        break;
    case DragResult::Swap:
        if (GameConfigs::Current().EnableDragDropSwap) {
            // Both levels are read before either slot changes: with levels 3 and 5, the dragged
            // slot receives 5 and the target 3.
            const int draggedLevel = dragged.GetLevel();
            const int targetLevel = target->GetLevel();
            dragged.OnSwap(targetLevel);
            target->OnSwap(draggedLevel);
        } else {
            dragged.OnDragEnd(nullptr);
        }
        break;
    case DragResult::None:
    default:
        dragged.OnDragEnd(nullptr);
        break;
    }
}

void WheelSystemDragInputManager::OnFrame() {
    if (!IsInitialized || !IsActive) return;
    WheelSlotControllerBase* dragged = _draggedSlot.Get();
    if (dragged != nullptr && (dragged->IsDestroyed() || dragged->GetWheelItem() == nullptr)) {
        // The slot or its wheel went away mid-drag (a reset): nothing is left to carry.
        CancelDrag();
        dragged = nullptr;
    }
    if (dragged == nullptr) {
        if (!Input::GetPointerDown()) return;
        IDraggableWheel* under = TryGetIDraggableWheelOnPointer();
        auto* slot = dynamic_cast<WheelSlotControllerBase*>(under);
        if (slot == nullptr || !slot->IsDraggable()) return;
        _draggedSlot = Platform::Ref<WheelSlotControllerBase>(slot);
        velocity = Vector3::Zero();
        slot->OnDragStart();
        // No return here: a press and release within one frame still reaches the release branch
        // below.
        dragged = slot;
    }
    const Vector3 surface = InputSurfacePosition();
    if (Input::GetPointerUp()) {
        // Forgotten before the drop handlers run, so a CancelDrag they trigger cannot end the same
        // drag twice.
        _draggedSlot.Reset();
        Release(*dragged);
    } else if (Input::GetPointerHeld()) {
        DampingMovement(surface);
        IDraggableWheel* under = TryGetIDraggableWheelOnPointer();
        if (under != nullptr && under != static_cast<IDraggableWheel*>(dragged)) under->OnDragPossibleDrop(dragged);
    }
}

} // namespace Kaltro::Tallix::WheelSystem
