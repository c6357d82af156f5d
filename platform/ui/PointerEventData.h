#pragma once
// PointerEventData: what the event system tells the pointer handlers: where the pointer is
// and how far it moved since the last event, where it went down, the object under it, the
// object that took the press (the handler of the down event, or of clicks when none), the
// object being dragged, whether a drag is on, whether a release still counts as a click,
// the front-most hit at the press and now, and the frame's ray cast results (front-most
// first). A handler may mark the event used.
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RaycastResult.h"

namespace Platform {

class SceneObject;

struct PointerEventData {
    Vector2 Position;
    Vector2 Delta;
    Vector2 PressPosition;
    Ref<SceneObject> PointerEnter;     // the front-most object under the pointer
    Ref<SceneObject> PointerPress;     // took the press (gets up and click)
    Ref<SceneObject> RawPointerPress;  // the object hit at the press, handler or not
    Ref<SceneObject> PointerDrag;      // the drag handler found at the press
    bool Dragging = false;
    bool EligibleForClick = false;
    bool Pressed = false;
    RaycastResult PointerCurrentRaycast;
    RaycastResult PointerPressRaycast;
    const std::vector<RaycastResult>* RaycastResults = nullptr;
    bool Used = false;

    void Use() { Used = true; }
    bool IsPointerMoving() const { return Delta.SqrMagnitude() > 0.f; }
};

} // namespace Platform
