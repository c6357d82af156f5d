/*
 * Swells a mesh by moving vertices along their normals, always starting from a stored undeformed
 * copy. Vertices that share a place along the pipe form a band with one offset, and the bands are
 * sorted by place so that a bulge finds its own by binary search. A step is ResetMeshData, then
 * ApplyExtrusion for each bulge, then ApplyMesh. The active list holds the bands to write, so
 * untouched parts of the mesh cost nothing.
 */
#include "playfield/spouts/PipeExtrusionMesh.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/math/Mathf.h"

using namespace Platform;

PipeExtrusionMesh::PipeExtrusionMesh(std::shared_ptr<Platform::Mesh> mesh) : _mesh(std::move(mesh)) {
    RefreshMeshVertices();
}

void PipeExtrusionMesh::RefreshMeshVertices() {
    // Must run while the mesh is undeformed, or the current bulges would become part of the rest
    // shape.
    if (_mesh) {
        _origVertices.assign(_mesh->Vertices().begin(), _mesh->Vertices().end());
        _origUVs.assign(_mesh->Uvs().begin(), _mesh->Uvs().end());
        _origNormals.assign(_mesh->Normals().begin(), _mesh->Normals().end());
        _origBounds = _mesh->GetBounds();
    } else {
        _origVertices.clear();
        _origUVs.clear();
        _origNormals.clear();
        _origBounds = Bounds();
    }
    const size_t count = _origVertices.size();
    // A mesh without normals keeps its shape: every vertex moves along a zero normal.
    if (_origNormals.size() != count) _origNormals.assign(count, Vector3::Zero());
    _extrusionValue.assign(count, 0.f);
    BuildBands();
    _largestOffset = 0.f;
    IsDirty = false;
}

void PipeExtrusionMesh::BuildBands() {
    _bands.clear();
    _order.clear();
    // Without texture coordinates there is no place along the pipe: no bands, nothing moves.
    const size_t count = _origVertices.size();
    if (_origUVs.size() != count || count == 0) {
        _bandFlags.clear();
        _activeBands.clear();
        return;
    }
    // The texture's y runs against the travel: y 1 is place 0, the feed end, and y 0 is place 1,
    // the tip.
    auto place = [this](uint32_t i) { return 1.f - _origUVs[i].y; };
    _order.resize(count);
    std::iota(_order.begin(), _order.end(), 0u);
    // Groups neighbours in _order whose places are exactly equal: places 0, 0, 0.5, 0.5, 1 give
    // the bands 0 to 2, 2 to 4 and 4 to 5, the end not included.
    auto runs = [&] {
        _bands.clear();
        for (uint32_t k = 0; k < count;) {
            const float p = place(_order[k]);
            uint32_t end = k + 1;
            while (end < count && place(_order[end]) == p) ++end;
            _bands.push_back({p, k, end, 0.f});
            k = end;
        }
    };
    runs();
    auto byPlace = [](const Band& a, const Band& b) { return a.Place < b.Place; };
    // A generated tube lies ring by ring from one end: its runs are its rings, in order one way
    // or the other. Anything else is put in order first.
    if (!std::is_sorted(_bands.begin(), _bands.end(), byPlace)) {
        // Reversing the bands alone is enough, since each carries its own range into _order.
        std::reverse(_bands.begin(), _bands.end());
        if (!std::is_sorted(_bands.begin(), _bands.end(), byPlace)) {
            // Sorting changes _order, so the old ranges no longer hold and the bands are built
            // again.
            std::stable_sort(_order.begin(), _order.end(), [&](uint32_t a, uint32_t b) { return place(a) < place(b); });
            runs();
        }
    }
    _bandFlags.assign(_bands.size(), 0);
    _activeBands.clear();
    _activeBands.reserve(_bands.size());
}

void PipeExtrusionMesh::ResetMeshData() {
    for (const uint32_t b : _activeBands) {
        Band& band = _bands[b];
        if (band.Offset != 0.f)
            for (uint32_t k = band.Begin; k < band.End; ++k) _extrusionValue[_order[k]] = 0.f;
        band.Offset = 0.f;
        // Shown is kept and the band stays listed, so ApplyMesh still writes it back to rest if no
        // bulge touches it again.
        _bandFlags[b] &= static_cast<uint8_t>(~Touched);
    }
    if (!_activeBands.empty()) IsDirty = true;
    _largestOffset = 0.f;
}

void PipeExtrusionMesh::ApplyExtrusion(float origin, float length, const AnimationCurve& curve, float maxScale) {
    if (!std::isfinite(origin) || !std::isfinite(length) || !std::isfinite(maxScale) || !(length > 0.f)) return;
    // The head runs past 1 so that the bulge enters and leaves completely. With length 0.25,
    // origin 0 spans -0.25 to 0, origin 0.5 spans 0.375 to 0.625, and origin 1 spans 1 to 1.25.
    const float head = (length + 1.f) * Mathf::Clamp01(origin);
    const float tail = head - length;
    const float amplitude = maxScale - 1.f;
    const float perLength = 1.f / length;
    auto first = std::lower_bound(_bands.begin(), _bands.end(), tail,
                                  [](const Band& band, float p) { return band.Place < p; });
    for (auto it = first; it != _bands.end() && it->Place <= head; ++it) {
        Band& band = *it;
        const uint32_t b = static_cast<uint32_t>(it - _bands.begin());
        if (_bandFlags[b] == 0) _activeBands.push_back(b);
        _bandFlags[b] |= Touched;
        // In that middle case a band at place 0.5 lies halfway along the bulge; a curve value of 1
        // there and maxScale 2 give an offset of 1.
        const float offset = curve.Evaluate((band.Place - tail) * perLength) * amplitude;
        // Where bulges overlap the larger offset wins and they do not add up; negative or NaN
        // offsets are ignored, so the pipe never shrinks inwards.
        if (!(offset > band.Offset)) continue;
        band.Offset = offset;
        for (uint32_t k = band.Begin; k < band.End; ++k) _extrusionValue[_order[k]] = offset;
        _largestOffset = std::max(_largestOffset, offset);
    }
    IsDirty = true;
}

void PipeExtrusionMesh::WriteBand(const Band& band, std::vector<Vector3>& vertices) {
    for (uint32_t k = band.Begin; k < band.End; ++k) {
        const uint32_t i = _order[k];
        // Computed from the stored vertex, not the current one, so offsets do not pile up from
        // frame to frame.
        vertices[i] = _origVertices[i] + _origNormals[i] * band.Offset;
    }
}

void PipeExtrusionMesh::ApplyMesh() {
    if (!IsDirty || !_mesh) return;
    // A mesh rebuilt behind our back: its new vertices are the undeformed ones.
    if (_mesh->Vertices().size() != _origVertices.size()) {
        // Only a changed vertex count is noticed here; after a rebuild that keeps the count the
        // caller must refresh, as MoveEndTo does. The bulges of this step are skipped and show
        // again in the next.
        RefreshMeshVertices();
        return;
    }
    std::vector<Vector3>& vertices = _mesh->EditVertices();
    // Every band raised now or shown before is written; those left at 0 leave the list.
    for (const uint32_t b : _activeBands) {
        WriteBand(_bands[b], vertices);
        _bandFlags[b] = _bands[b].Offset > 0.f ? Shown : 0;
    }
    std::erase_if(_activeBands, [this](uint32_t b) { return _bandFlags[b] == 0; });
    _mesh->MarkChanged();
    Bounds bounds = _origBounds;
    // Twice the largest offset, as vertices can move out on both sides; starting from the stored
    // bounds keeps the box from growing with each step.
    bounds.Expand(2.f * _largestOffset);
    _mesh->SetBounds(bounds);
    IsDirty = false;
}
