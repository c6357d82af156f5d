#pragma once
// Ray: an origin and a unit direction (pointer rays, ray casts).
#include "platform/math/Vector3.h"

namespace Platform {

struct Ray {
    Vector3 Origin;
    Vector3 Direction = Vector3::Forward();

    Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction) : Origin(origin), Direction(direction.Normalized()) {}
    Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

} // namespace Platform
