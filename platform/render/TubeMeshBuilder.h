#pragma once
// TubeMeshBuilder: a round tube mesh along a spline (pipes, hoses, rails drawn in code).
// Rings of Sides + 1 vertices (the seam is doubled so a texture wraps) stand at equal
// distances along the spline; each ring is turned by a frame carried along the path from the
// spline's reference up, so the tube does not twist at bends. Texture coordinates: u runs
// round the tube (0..1), v along it: 0 at the spline's start, 1 at its end. Normals point
// away from the centre line; the ends are open. Building into a mesh of the same size again
// reuses its storage and the caller's buffers, so a rebuild allocates nothing.
#include <cstdint>
#include <vector>

#include "platform/math/Spline.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

namespace Platform {

struct TubeShape {
    float Radius = 0.5f;
    int Sides = 12;            // 3..256
    float RingsPerUnit = 4.f;  // rings per unit of the spline's length
    int MinRings = 2;          // at least 2
    int MaxRings = 1024;       // at most 65536
};

class TubeMeshBuilder {
public:
    // What a build writes before handing it to the mesh (kept by the caller between builds).
    struct Buffers {
        std::vector<Vector3> Vertices;
        std::vector<Vector3> Normals;
        std::vector<Vector2> Uvs;
        std::vector<uint32_t> Indices;
    };

    // Rings for a tube of that length: length x RingsPerUnit rounded up, plus one, held to
    // MinRings .. MaxRings (a length or density that is not finite counts as 0).
    static int RingCount(float length, const TubeShape& shape);
    static int VertexCount(float length, const TubeShape& shape);

    // Fills out (its old data replaced). A spline with fewer than two control points gives
    // an empty mesh and false. A spline of no length gives a tube of zero length (all rings at
    // the one point, v still 0 .. 1 by ring), never a NaN.
    static bool Build(const Spline& spline, const TubeShape& shape, Mesh& out, Buffers& buffers);
};

} // namespace Platform
