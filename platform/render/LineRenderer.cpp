/*
 * Holds the points, widths and colours of a line along with a cached box around it. Edits to
 * points or widths refresh that box at once, so the bounds getters only read it, or carry it into
 * world space when the points are local. Colours leave it alone.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void LineRenderer::SetPositions(const std::vector<Vector3>& points) {
    _points.assign(points.begin(), points.end());
    UpdateBounds();
}

void LineRenderer::SetPositionCount(int count) {
    count = std::max(count, 0);
    // Growing from 2 points to 5 repeats the second one three times; a negative count has already
    // become 0 and empties the line.
    const Vector3 fill = _points.empty() ? Vector3::Zero() : _points.back();
    _points.resize(static_cast<size_t>(count), fill);
    UpdateBounds();
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index < 0 || index >= PositionCount()) return;
    _points[static_cast<size_t>(index)] = p;
    UpdateBounds();
}

void LineRenderer::AddPosition(const Vector3& p) {
    _points.push_back(p);
    // The first point takes the full pass, because growing the default box of an empty line would
    // keep that box's own place inside the result.
    if (_points.size() == 1) {
        UpdateBounds();
    } else {
        // Grow the box without a full pass.
        Bounds b = _bounds;
        const float pad = std::max(_startWidth, _endWidth) * 0.5f;
        b.Encapsulate(p - Vector3::One() * pad);
        b.Encapsulate(p + Vector3::One() * pad);
        _bounds = b;
    }
}

void LineRenderer::ClearPositions() {
    _points.clear();
    UpdateBounds();
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return Vector3::Zero();
    return _points[static_cast<size_t>(index)];
}

void LineRenderer::SetWidth(float startWidth, float endWidth) {
    // NaN and infinity become 0, since either would spread through the padding into the box.
    _startWidth = std::isfinite(startWidth) ? std::max(startWidth, 0.f) : 0.f;
    _endWidth = std::isfinite(endWidth) ? std::max(endWidth, 0.f) : 0.f;
    UpdateBounds();
}

void LineRenderer::SetColors(const Color& start, const Color& end) {
    _startColor = start;
    _endColor = end;
}

void LineRenderer::UpdateBounds() {
    if (_points.empty()) {
        _bounds = Bounds();
        return;
    }
    Vector3 lo = _points[0], hi = _points[0];
    for (const Vector3& p : _points) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    // Widths 0.2 and 0.6 push every side out by 0.3, on all axes because the strip turns with the
    // camera.
    const float pad = std::max(_startWidth, _endWidth) * 0.5f;
    _bounds.SetMinMax(lo - Vector3::One() * pad, hi + Vector3::One() * pad);
}

Bounds LineRenderer::LocalBounds() const { return _bounds; }

Bounds LineRenderer::WorldBounds() const {
    if (UseWorldSpace) return _bounds;
    return TransformBounds(_bounds, GetTransform().LocalToWorld());
}

} // namespace Platform
