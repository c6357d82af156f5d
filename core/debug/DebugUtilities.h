#pragma once
// DebugUtilities: guide shapes drawn as debug lines that last a given time (circles), for
// other parts' editor-only drawing. The circle's plane is given by its normal; its tangents
// come from the world up axis (the right axis when the normal is nearly up), so it starts
// and ends at center + second tangent x radius.
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <utility>

class DebugUtilities {
public:
    // The circle's two tangents for a normal: t1 = cross(normal, reference), t2 =
    // cross(normal, t1), each normalised (shorter than 0.00001: the zero vector).
    static std::pair<Platform::Vector3, Platform::Vector3> CircleTangents(const Platform::Vector3& normal);
    // The point of the circle at angle theta (radians).
    static Platform::Vector3 CirclePoint(const Platform::Vector3& center, const Platform::Vector3& t1,
                                         const Platform::Vector3& t2, float radius, float theta);

    // segmentCount lines, each shown for duration seconds; nothing when segmentCount < 1.
    static void DrawCircle(const Platform::Vector3& center, const Platform::Vector3& normal, float radius,
                           const Platform::Color& color, float duration, int segmentCount);
};
