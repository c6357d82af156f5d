/*
 * Stores a mesh as parallel vertex channels plus triangle indices, with a cached box and a version
 * that goes up on each change. Normals, UVs and colours are optional: a channel is either empty or
 * as long as the vertices, which the setters do not enforce and IsValid checks. Setting vertices
 * refreshes the box but not the normals, so RecalculateNormals has to run after both vertices and
 * indices are in place.
 */
#include "platform/render/Mesh.h"

#include <atomic>

namespace Platform {
namespace {
uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}
} // namespace

Mesh::Mesh() : _id(NextMeshId()) {}

// The box is copied along with the vertices it was measured from, while the id is new so that the
// two meshes can be told apart.
Mesh::Mesh(const Mesh& other)
    : Name(other.Name), _vertices(other._vertices), _normals(other._normals), _uvs(other._uvs), _colors(other._colors),
      _indices(other._indices), _bounds(other._bounds), _dynamic(other._dynamic), _id(NextMeshId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    Name = other.Name;
    _vertices = other._vertices;
    _normals = other._normals;
    _uvs = other._uvs;
    _colors = other._colors;
    _indices = other._indices;
    _bounds = other._bounds;
    _dynamic = other._dynamic;
    ++_version;
    return *this;
}

Mesh::~Mesh() = default;

void Mesh::SetVertices(const std::vector<Vector3>& vertices) {
    _vertices.assign(vertices.begin(), vertices.end());
    RecalculateBounds();
    ++_version;
}
void Mesh::SetNormals(const std::vector<Vector3>& normals) {
    _normals.assign(normals.begin(), normals.end());
    ++_version;
}
void Mesh::SetUvs(const std::vector<Vector2>& uvs) {
    _uvs.assign(uvs.begin(), uvs.end());
    ++_version;
}
void Mesh::SetColors(const std::vector<Color>& colors) {
    _colors.assign(colors.begin(), colors.end());
    ++_version;
}
void Mesh::SetIndices(const std::vector<uint32_t>& indices) {
    _indices.assign(indices.begin(), indices.end());
    ++_version;
}

// Name, id and the dynamic flag survive, so the same mesh can be refilled.
void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uvs.clear();
    _colors.clear();
    _indices.clear();
    _bounds = Bounds();
    ++_version;
}

void Mesh::Append(const Mesh& other, const Matrix4x4& transform) {
    // Appending a mesh to itself would grow the vectors while they are being read, which breaks
    // the loops below, so it reads from a copy.
    if (&other == this) {
        const Mesh copy(other);
        Append(copy, transform);
        return;
    }
    // Taken before any vertex is added: it is both the length the older channels are filled up to
    // and the offset for the new indices.
    const size_t base = _vertices.size();
    const bool hadNormals = !_normals.empty() || base == 0;
    const bool hadUvs = !_uvs.empty() || base == 0;
    // With no vertices yet there is nothing to fill, so an empty mesh simply takes on the channels
    // of the other one.
    const bool hadColors = !_colors.empty() || base == 0;
    // Channels present on one side only are filled so every channel stays complete.
    if (!other._normals.empty() && !hadNormals) _normals.resize(base, Vector3::Zero());
    if (!other._uvs.empty() && !hadUvs) _uvs.resize(base, Vector2::Zero());
    if (!other._colors.empty() && !hadColors) _colors.resize(base, Color::White());

    // Normals go through the inverse transpose so that scaled meshes keep true normals.
    const Matrix4x4 normalMatrix = transform.Inverse().Transposed();
    for (const Vector3& v : other._vertices) _vertices.push_back(transform.MultiplyPoint3x4(v));
    if (!other._normals.empty()) {
        // Normalized again because the matrix changes lengths: a scale of 2 would leave normals
        // half as long.
        for (const Vector3& n : other._normals) _normals.push_back(normalMatrix.MultiplyVector(n).Normalized());
    } else if (!_normals.empty()) {
        // The opposite case: this mesh has normals and the other has none, so the new vertices get
        // zero normals to keep the lengths equal.
        _normals.resize(_vertices.size(), Vector3::Zero());
    }
    if (!other._uvs.empty()) {
        _uvs.insert(_uvs.end(), other._uvs.begin(), other._uvs.end());
    } else if (!_uvs.empty()) {
        _uvs.resize(_vertices.size(), Vector2::Zero());
    }
    if (!other._colors.empty()) {
        _colors.insert(_colors.end(), other._colors.begin(), other._colors.end());
    } else if (!_colors.empty()) {
        _colors.resize(_vertices.size(), Color::White());
    }
    // With 4 vertices already here, index 2 of the other mesh becomes 6.
    for (uint32_t i : other._indices) _indices.push_back(static_cast<uint32_t>(base) + i);
    RecalculateBounds();
    ++_version;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starts from a real vertex, not from zero, so a mesh far from the origin does not get a box
    // stretched back to it.
    Vector3 lo = _vertices[0], hi = _vertices[0];
    for (const Vector3& v : _vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    _bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    _normals.assign(_vertices.size(), Vector3::Zero());
    const size_t n = _vertices.size();
    // Stops before an incomplete last triple: with 7 indices, two triangles are read and the
    // seventh is ignored.
    for (size_t t = 0; t + 2 < _indices.size(); t += 3) {
        const uint32_t a = _indices[t], b = _indices[t + 1], c = _indices[t + 2];
        // A triangle pointing past the vertices is skipped whole, as reading it would run off the
        // array.
        if (a >= n || b >= n || c >= n) continue;
        // Front faces wind counter-clockwise to the viewer in our left-handed space,
        // so the outward normal is (c - a) x (b - a); its length weighs by area.
        const Vector3 face = Vector3::Cross(_vertices[c] - _vertices[a], _vertices[b] - _vertices[a]);
        // Summing gives smooth shading where triangles share a vertex. A hard edge needs its
        // vertices doubled, one set for each side.
        _normals[a] += face;
        _normals[b] += face;
        _normals[c] += face;
    }
    for (Vector3& v : _normals) v = v.Normalized();
    ++_version;
}

bool Mesh::IsValid() const {
    const size_t n = _vertices.size();
    if (_indices.size() % 3 != 0) return false;
    if (!_normals.empty() && _normals.size() != n) return false;
    if (!_uvs.empty() && _uvs.size() != n) return false;
    if (!_colors.empty() && _colors.size() != n) return false;
    for (uint32_t i : _indices)
        if (i >= n) return false;
    return true;
}

} // namespace Platform
