#pragma once
// WheelSystemDragInputManager: picks up a wheel from a grid or board slot under the pointer,
// carries it on a plane in front of the grid (fixed where the manager stands at Initialize,
// facing the camera) and, on release, asks the slot under the pointer what the drop means:
// placed, merged, swapped (with EnableDragDropSwap) or refused, in which case the wheel goes
// back. Slots are found by a ray from the main camera against the "Wheel" layer; presses over
// the interface find none. Runs in the frame, before the tap handler's late work, so a press
// that starts a drag is never also a tap.
#include <functional>

#include "platform/math/Plane.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Kaltro::Tallix::WheelSystem {

class IDraggableWheel;
class WheelSlotControllerBase;

class WheelSystemDragInputManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WheelSystemDragInputManager)

    // The dragged wheel floats this far in front of the drag plane, towards the camera.
    static constexpr float HoverHeight = 1.f;
    static constexpr float SmoothTime = 0.075f;

    WheelSystemDragInputManager() = default;
    WheelSystemDragInputManager(const WheelSystemDragInputManager& other)
        : Component(other), angularSpeed(other.angularSpeed) {}

    // --- Set in the scene.
    float angularSpeed = 30.f;

    // --- State.
    bool IsInitialized = false;
    bool IsActive = false;
    bool DisableDragToSlot = false;
    Platform::Vector3 velocity;

    // The plane with normal (0, 0, -1) through the manager's world position now.
    void Initialize();
    void SetActiveState(bool isActive);
    void SetDisableDragToSlot(bool disable) { DisableDragToSlot = disable; }
    bool IsDragging() const { return DraggedWheelSlot() != nullptr; }
    // The slot whose wheel is being dragged (none when idle or once that slot is gone).
    IDraggableWheel* DraggedWheelSlot() const;
    // The slot under the pointer: none over the interface, else the IDraggableWheel of the
    // "Wheel"-layer collider the main camera's ray through the pointer meets first.
    IDraggableWheel* TryGetIDraggableWheelOnPointer() const;
    // Moves the dragged slot's wheel towards p + HoverHeight x (0, 0, -1) and tilts it.
    void DampingMovement(const Platform::Vector3& inputSurfacePosition);
    // Ends a drag at once, the wheel back to its slot (a progress reset or stage switch).
    void CancelDrag();
    const Platform::Plane& SurfacePlane() const { return _surfacePlane; }

    // Where the pointer's ray meets the drag plane (the origin when it misses).
    Platform::Vector3 InputSurfacePosition() const;

    // Test seam: whether the pointer is over the interface (none: GameManager's query).
    std::function<bool()> pointerOverUiQuery;

    void OnFrame() override;
    void OnDisable() override;

private:
    void Release(WheelSlotControllerBase& dragged);

    Platform::Ref<WheelSlotControllerBase> _draggedSlot;
    Platform::Plane _surfacePlane{Platform::Vector3(0.f, 0.f, -1.f), 0.f};
};

} // namespace Kaltro::Tallix::WheelSystem
