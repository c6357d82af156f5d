#pragma once
// ContactPoint: one point where two colliders touch, as the receiving side sees it.
#include "platform/math/Vector3.h"

namespace Platform {

struct ContactPoint {
    Vector3 Point;          // world position, midway between the two surfaces
    Vector3 Normal;         // unit, from the other collider towards this one
    float Separation = 0.f; // distance between the surfaces; negative when they overlap
    float Impulse = 0.f;    // impulse the solver applied at this point in the step
};

} // namespace Platform
