#pragma once
// Plane: the points p with Dot(Normal, p) + Distance == 0.
#include <cmath>

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace Platform {

struct Plane {
    Vector3 Normal = Vector3::Up();
    float Distance = 0.f;

    Plane() = default;
    Plane(const Vector3& normal, float distance) : Normal(normal.Normalized()), Distance(distance) {}
    Plane(const Vector3& normal, const Vector3& point)
        : Normal(normal.Normalized()), Distance(-Vector3::Dot(normal.Normalized(), point)) {}

    float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(Normal, p) + Distance; }
    bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.f; }
    Vector3 ClosestPointOnPlane(const Vector3& p) const { return p - Normal * GetDistanceToPoint(p); }
    // True with the distance along the ray when the ray meets the plane in front of its origin.
    bool Raycast(const Ray& ray, float& enter) const {
        const float denom = Vector3::Dot(ray.Direction, Normal);
        const float num = -Vector3::Dot(ray.Origin, Normal) - Distance;
        if (std::fabs(denom) < 1e-7f) {
            enter = 0.f;
            return false;
        }
        enter = num / denom;
        return enter > 0.f;
    }
};

} // namespace Platform
