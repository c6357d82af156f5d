/*
 * Turns size and pivot into the quad's matrix and its matching local bounds.
 */
#include "platform/render/SpriteRenderer.h"

namespace Platform {

Matrix4x4 SpriteRenderer::QuadMatrix() const {
    // Pivot.x 0 with width 2 puts the centre at x = 1.
    const Vector3 offset{(0.5f - _pivot.x) * _size.x, (0.5f - _pivot.y) * _size.y, 0.f};
    return Matrix4x4::TRS(offset, Quaternion::Identity(), {_size.x, _size.y, 1.f});
}

Bounds SpriteRenderer::LocalBounds() const {
    const Vector3 center{(0.5f - _pivot.x) * _size.x, (0.5f - _pivot.y) * _size.y, 0.f};
    // Negative sizes still give positive bounds.
    return Bounds(center, {std::fabs(_size.x), std::fabs(_size.y), 0.f});
}

} // namespace Platform
