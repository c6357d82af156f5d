/*
 * Turns a centre, a normal and a radius into a closed ring of straight debug lines. The normal
 * yields two tangents, each point of the ring is a sine and cosine mix of them, and consecutive
 * points are joined.
 */
#include "core/debug/DebugUtilities.h"

#include "platform/debug/DebugDraw.h"

#include <cmath>
#include <numbers>

using Platform::Vector3;

namespace {

// For a unit normal 0.95 is about 18 degrees from vertical; closer than that the cross product
// with up becomes short, so right takes its place.
constexpr float NearlyUp = 0.95f;
constexpr float ShortestTangent = 0.00001f;

Vector3 NormalizedOrZero(const Vector3& v) {
    const float length = v.Magnitude();
    return length < ShortestTangent ? Vector3::Zero() : v / length;
}

} // namespace

std::pair<Vector3, Vector3> DebugUtilities::CircleTangents(const Vector3& normal) {
    const Vector3 reference = std::fabs(Vector3::Dot(normal, Vector3::Up())) >= NearlyUp ? Vector3::Right() : Vector3::Up();
    const Vector3 t1 = NormalizedOrZero(Vector3::Cross(normal, reference));
    const Vector3 t2 = NormalizedOrZero(Vector3::Cross(normal, t1));
    return {t1, t2};
}

Vector3 DebugUtilities::CirclePoint(const Vector3& center, const Vector3& t1, const Vector3& t2, float radius,
                                    float theta) {
    return center + (t1 * std::sin(theta) + t2 * std::cos(theta)) * radius;
}

void DebugUtilities::DrawCircle(const Vector3& center, const Vector3& normal, float radius,
                                const Platform::Color& color, float duration, int segmentCount) {
    if (segmentCount < 1) return;
    const auto [t1, t2] = CircleTangents(normal);
    // Four segments give steps of pi/2: the points run t2, t1, -t2, -t1 and back to t2.
    const float step = 2.f * std::numbers::pi_v<float> / static_cast<float>(segmentCount);
    Vector3 previous = CirclePoint(center, t1, t2, radius, 0.f);
    for (int i = 1; i <= segmentCount; ++i) {
        const Vector3 next = CirclePoint(center, t1, t2, radius, step * static_cast<float>(i));
        Platform::DebugDraw::DrawLine(previous, next, color, duration);
        previous = next;
    }
}
