#pragma once
// Mesh: triangles built in code: positions, normals, texture coordinates, colours and
// indices (three per triangle), with their bounds. Front faces wind counter-clockwise
// as seen by the viewer. The renderer uploads a mesh when first drawn and again after
// any change; MarkDynamic() tells it the mesh changes often (rebuilt or deformed each
// frame) so its buffers are kept for in-place updates. Setting data reuses the mesh's
// storage: rebuilding a mesh of the same size each frame does not allocate.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/GpuHandle.h"

namespace Platform {

class GlyphImpostor;

class Mesh {
public:
    Mesh();
    // A copy has the same data and a new identity; it uploads on its own.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    std::string Name;
    // Drawn in the window as this flat textured quad in the mesh's place (glyphs; see
    // GlyphImpostor). Not copied with the mesh.
    std::shared_ptr<GlyphImpostor> Impostor;

    // Setting the positions recalculates the bounds. Normals, texture coordinates and
    // colours are optional; when present they must have one entry per position.
    void SetVertices(const std::vector<Vector3>& vertices);
    void SetNormals(const std::vector<Vector3>& normals);
    void SetUvs(const std::vector<Vector2>& uvs);
    void SetColors(const std::vector<Color>& colors);
    void SetIndices(const std::vector<uint32_t>& indices);
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Vector2>& Uvs() const { return _uvs; }
    const std::vector<Color>& Colors() const { return _colors; }
    const std::vector<uint32_t>& Indices() const { return _indices; }

    // In-place editing (deforming): change the data, then call MarkChanged() (and
    // RecalculateBounds() when the positions moved).
    std::vector<Vector3>& EditVertices() { return _vertices; }
    std::vector<Vector3>& EditNormals() { return _normals; }
    std::vector<Color>& EditColors() { return _colors; }
    void MarkChanged() { ++_version; }

    // Empties the mesh (its storage is kept for a rebuild).
    void Clear();
    // Appends another mesh's triangles, its positions and normals moved by a transform.
    void Append(const Mesh& other, const Matrix4x4& transform = Matrix4x4::Identity());

    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    const Bounds& GetBounds() const { return _bounds; }
    void SetBounds(const Bounds& bounds) { _bounds = bounds; }

    void MarkDynamic() { _dynamic = true; }
    bool IsDynamic() const { return _dynamic; }

    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    int IndexCount() const { return static_cast<int>(_indices.size()); }
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }
    // Whole triangles, every index names a vertex, optional channels fully present.
    bool IsValid() const;

    uint64_t Id() const { return _id; }
    uint64_t Version() const { return _version; }

private:
    friend class GlRenderBackend;

    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uvs;
    std::vector<Color> _colors;
    std::vector<uint32_t> _indices;
    Bounds _bounds;
    bool _dynamic = false;
    uint64_t _id = 0;
    uint64_t _version = 1;
    mutable std::unique_ptr<GpuHandle> _gpu;
    mutable uint64_t _gpuVersion = 0;
};

} // namespace Platform
