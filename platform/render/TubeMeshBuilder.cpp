/*
 * Turns a spline into the vertex, normal, texture coordinate and index arrays of a tube and hands
 * them to a mesh. Build takes its ring count from RingCount and its side count from SidesOf, the
 * same helpers VertexCount uses, so the two agree on size. It then walks the rings from start to
 * end, and each ring's normal is derived from the one before, so the rings cannot be computed out
 * of order.
 */
#include "platform/render/TubeMeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math/Mathf.h"

namespace Platform {
namespace {
constexpr int MaxSides = 256;
// With both limits reached there are 65536 x 257 = 16842752 vertices, so the counts still fit an
// int.
constexpr int RingLimit = 65536;

int SidesOf(const TubeShape& shape) { return std::clamp(shape.Sides, 3, MaxSides); }

// Some unit direction at right angles to f (f is a unit vector).
Vector3 AnyPerpendicular(const Vector3& f) {
    // Crossing with an axis nearly parallel to f would give a vector too short to normalise, so a
    // steep f (y of 0.9 or more either way) uses Right instead of Up.
    const Vector3 axis = std::fabs(f.y) < 0.9f ? Vector3::Up() : Vector3::Right();
    return Vector3::Cross(axis, f).Normalized();
}
} // namespace

int TubeMeshBuilder::RingCount(float length, const TubeShape& shape) {
    // The lower bound is settled first because std::clamp needs its bounds in order; with MinRings
    // 10 and MaxRings 5 both become 10.
    const int lowest = std::clamp(shape.MinRings, 2, RingLimit);
    const int highest = std::clamp(shape.MaxRings, lowest, RingLimit);
    double wanted = 0.0;
    if (std::isfinite(length) && length > 0.f && std::isfinite(shape.RingsPerUnit) && shape.RingsPerUnit > 0.f)
        wanted = std::ceil(static_cast<double>(length) * static_cast<double>(shape.RingsPerUnit)) + 1.0;
    // Compared as a double before the cast, since converting a value too large for int is
    // undefined. Length 2.6 at 4 rings per unit gives ceil(10.4) + 1 = 12.
    if (wanted >= static_cast<double>(highest)) return highest;
    return std::max(lowest, static_cast<int>(wanted));
}

int TubeMeshBuilder::VertexCount(float length, const TubeShape& shape) {
    return RingCount(length, shape) * (SidesOf(shape) + 1);
}

bool TubeMeshBuilder::Build(const Spline& spline, const TubeShape& shape, Mesh& out, Buffers& buffers) {
    if (spline.ControlPointCount() < 2) {
        out.Clear();
        return false;
    }
    const float length = spline.Length();
    const int rings = RingCount(length, shape);
    const int sides = SidesOf(shape);
    const int perRing = sides + 1;
    const float radius = std::isfinite(shape.Radius) ? std::max(shape.Radius, 0.f) : 0.f;
    const size_t count = static_cast<size_t>(rings) * static_cast<size_t>(perRing);
    buffers.Vertices.resize(count);
    buffers.Normals.resize(count);
    buffers.Uvs.resize(count);
    buffers.Indices.resize(static_cast<size_t>(rings - 1) * static_cast<size_t>(sides) * 6u);

    // The ring's directions, the same for every ring.
    std::array<Vector2, MaxSides + 1> round{};
    for (int j = 0; j <= sides; ++j) {
        const float a = 2.f * Mathf::PI * static_cast<float>(j) / static_cast<float>(sides);
        // The last entry repeats the first exactly instead of using a rounded cosine and sine, so
        // the two seam vertices coincide and no crack shows.
        round[static_cast<size_t>(j)] = j == sides ? Vector2(1.f, 0.f) : Vector2(std::cos(a), std::sin(a));
    }

    Vector3 normal = spline.ReferenceUp();
    size_t v = 0;
    for (int r = 0; r < rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings - 1);
        // The spline's percent need not grow evenly with distance, so the distance is converted; a
        // spline without length falls back to t.
        const float percent = length > 0.f ? spline.PercentAtDistance(length * t) : t;
        const Vector3 centre = spline.EvaluatePosition(percent);
        const Vector3 forward = spline.EvaluateForward(percent);
        // The previous ring's normal, turned onto this ring's plane (no twist).
        normal = normal - forward * Vector3::Dot(normal, forward);
        // When the path turns almost along the old normal, nothing usable is left after the
        // projection, and a fresh perpendicular is taken.
        normal = normal.SqrMagnitude() > 1e-10f ? normal.Normalized() : AnyPerpendicular(forward);
        const Vector3 binormal = Vector3::Cross(forward, normal);
        for (int j = 0; j <= sides; ++j, ++v) {
            const Vector2 c = round[static_cast<size_t>(j)];
            const Vector3 dir = normal * c.x + binormal * c.y;
            buffers.Vertices[v] = centre + dir * radius;
            buffers.Normals[v] = dir;
            buffers.Uvs[v] = Vector2(static_cast<float>(j) / static_cast<float>(sides), t);
        }
    }

    // Two triangles per quad, front faces outside.
    size_t i = 0;
    for (int r = 0; r + 1 < rings; ++r)
        for (int j = 0; j < sides; ++j) {
            // With 12 sides a ring has 13 vertices, so the first quad has a = 0, b = 1, c = 13, d
            // = 14 and gives triangles 0, 13, 1 and 1, 13, 14.
            const uint32_t a = static_cast<uint32_t>(r * perRing + j);
            const uint32_t b = a + 1u;
            const uint32_t c = a + static_cast<uint32_t>(perRing);
            const uint32_t d = c + 1u;
            buffers.Indices[i++] = a;
            buffers.Indices[i++] = c;
            buffers.Indices[i++] = b;
            buffers.Indices[i++] = b;
            buffers.Indices[i++] = c;
            buffers.Indices[i++] = d;
        }

    out.SetVertices(buffers.Vertices);
    out.SetNormals(buffers.Normals);
    out.SetUvs(buffers.Uvs);
    out.SetIndices(buffers.Indices);
    return true;
}

} // namespace Platform
