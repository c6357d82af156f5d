#pragma once
// PointerTap: a pointer press, drag or release on a collider, as handed to IPointerTapHandler.
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Platform {

class Collider;

struct PointerTap {
    Collider* Target = nullptr;  // the collider that got the press
    Vector2 ScreenPosition;      // pointer now (pixels from the lower-left corner)
    Vector3 WorldPoint;          // where the press ray met the collider (press only; later: the press point)
};

} // namespace Platform
