#pragma once
// UiEventSystem: the pointer's way into the interface. The platform's input gives the
// pointer with SetPointer (position in screen pixels, origin lower-left, and whether it is
// down); presses and releases between two frames are queued, so a quick tap is not lost.
// Process (a hook of the frame loop's FrameStart phase, order ProcessOrder, so input hooks
// should run before it) casts the pointer against every raycast-target graphic of every
// canvas, screen and world space, front-most first (canvas sort order, then drawing order),
// and delivers to the handler components (the I...Handler interfaces) of the objects hit:
// enter and exit, down, up and click, potential drag, begin drag, drag, end drag and drop.
// Down goes to the nearest down handler up from the front-most object (or, when there is
// none, the nearest click handler); a click needs the release on the same handler and no
// drag in between; a drag begins after DragThreshold pixels of movement and takes the
// press away from a different pressed object. In touch mode (the default, as on phones)
// objects are entered only while the pointer is down and left when it comes up.
// Pointer taps on physics colliders are not delivered here (the physics service does them);
// BlocksPointer tells whether the interface has the pointer, so they can be skipped.
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

namespace Platform {

class UiEventSystem {
public:
    static constexpr int ProcessOrder = 100;
    static constexpr int MaxRaycastResults = 32;

    static void SetPointer(const Vector2& position, bool pressed);
    static void Process();

    // Every raycast-target graphic under the point, front-most first, at most
    // MaxRaycastResults; the list's storage is reused.
    static void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results);
    // Whether any raycast-target graphic of any canvas (world-space ones too) is under the
    // pointer (or the point).
    static bool IsPointerOverUIObject();
    static bool IsPointerOverUIObject(const Vector2& screenPoint);
    // Over the interface, or held down since a press that began on it.
    static bool BlocksPointer();

    static const PointerEventData& Pointer();
    static const std::vector<RaycastResult>& LastRaycastResults();

    static float DragThreshold();
    static void SetDragThreshold(float pixels);
    static bool TouchMode();
    static void SetTouchMode(bool touch);
    static bool Enabled();
    static void SetEnabled(bool enabled);

    static void EnsureInstalled();
    static void ResetForTests();  // pointer state and settings back to the start (the hook stays)
};

} // namespace Platform
