#pragma once
// RaycastHit: where a ray met a collider.
#include "platform/math/Vector3.h"

namespace Platform {

class Collider;
class Rigidbody;

struct RaycastHit {
    Vector3 Point;
    Vector3 Normal;       // unit, on the surface that was hit
    float Distance = 0.f; // from the ray's origin
    Platform::Collider* Collider = nullptr;
    Platform::Rigidbody* Rigidbody = nullptr; // the collider's body; nullptr when static
};

} // namespace Platform
