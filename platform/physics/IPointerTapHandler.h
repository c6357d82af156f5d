#pragma once
// IPointerTapHandler: a component that also derives from this interface hears the pointer
// on the colliders of its object (and, for colliders of a body, on the body's object).
// When the pointer goes down, a ray from the main camera through the pointer picks the
// nearest collider (triggers included, Physics::TapLayerMask); OnTapDown goes to it, then
// OnTapDrag every later frame while the pointer is held and OnTapUp when it is released,
// both to the collider that got the press, wherever the pointer is by then. Presses over
// the interface (Physics::SetPointerBlockedQuery) reach no collider.
#include "platform/physics/PointerTap.h"

namespace Platform {

class IPointerTapHandler {
public:
    virtual ~IPointerTapHandler() = default;
    virtual void OnTapDown(const PointerTap& tap) {}
    virtual void OnTapDrag(const PointerTap& tap) {}
    virtual void OnTapUp(const PointerTap& tap) {}
};

} // namespace Platform
