#pragma once
// PipeExtrusionMesh: the bulges' view of a pipe mesh. It keeps the undeformed mesh (vertices,
// normals, texture coordinates) and one outward offset per vertex; each frame the offsets are
// cleared, every bulge raises them over its stretch of the pipe, and ApplyMesh writes the
// vertices in place (undeformed vertex + normal x offset) into the mesh itself, so deforming
// allocates nothing. A vertex's place along the pipe is 1 - v (v 0 at the tip, 1 at the feed
// end), so bulges run from the feed end (0) to the tip (1). After the mesh is rebuilt
// (the pipe was dragged), RefreshMeshVertices takes it as the new undeformed mesh.
//
// The vertices are kept in bands of one place each (a tube's rings), ordered along the pipe, so
// a bulge reads its curve once per band and touches only the bands it covers, and a frame
// writes back only the bands that moved or were moved before.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

class PipeExtrusionMesh {
public:
    explicit PipeExtrusionMesh(std::shared_ptr<Platform::Mesh> mesh);

    const std::shared_ptr<Platform::Mesh>& Mesh() const { return _mesh; }
    bool IsDirty = false;

    // Every offset back to 0.
    void ResetMeshData();
    // One bulge with its head at origin (0 feed end .. 1 tip) over length (both shares of the
    // pipe's length): head = (length + 1) x origin, tail = head - length, so a bulge enters
    // whole before its head passes the tip and leaves whole at origin 1. A vertex at p between
    // tail and head gets at least curve((p - tail) / length) x (maxScale - 1); overlapping
    // bulges keep the larger offset. A bulge of no length (or values that are not finite)
    // changes nothing.
    void ApplyExtrusion(float origin, float length, const Platform::AnimationCurve& curve, float maxScale);
    // Writes the offsets into the mesh when dirty.
    void ApplyMesh();
    // The mesh as it is now becomes the undeformed mesh; the offsets follow its vertex count.
    void RefreshMeshVertices();

    int VertexCount() const { return static_cast<int>(_origVertices.size()); }
    const std::vector<float>& Offsets() const { return _extrusionValue; }

private:
    // Vertices at one place along the pipe: _order[Begin .. End).
    struct Band {
        float Place = 0.f;
        uint32_t Begin = 0, End = 0;
        float Offset = 0.f;
    };
    static constexpr uint8_t Touched = 1; // raised by a bulge since the last reset
    static constexpr uint8_t Shown = 2;   // the mesh shows an offset there

    void BuildBands();
    void WriteBand(const Band& band, std::vector<Platform::Vector3>& vertices);

    std::shared_ptr<Platform::Mesh> _mesh;
    std::vector<Platform::Vector3> _origVertices;
    std::vector<Platform::Vector3> _origNormals;
    std::vector<Platform::Vector2> _origUVs;
    std::vector<float> _extrusionValue; // outward offset per vertex
    std::vector<uint32_t> _order;       // vertex indices by place along the pipe
    std::vector<Band> _bands;           // by place, increasing
    std::vector<uint8_t> _bandFlags;
    std::vector<uint32_t> _activeBands; // bands with flags set (room for all: never grows)
    Platform::Bounds _origBounds;
    float _largestOffset = 0.f;         // the largest offset set since the last reset
};
