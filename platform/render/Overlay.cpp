/*
 * Turns 2D drawing calls into tinted triangles in the shared OverlayQueue. Quads reserve six
 * vertices there and write them directly, while ready-made triangles go through Add, which checks
 * their count. The clip in effect when a call is made applies to it, so PushClip must come before
 * the draws it should limit.
 */
#include "platform/render/Overlay.h"

#include <cmath>

#include "platform/render/OverlayQueue.h"

namespace Platform {

void Overlay::DrawQuad(const Rect& rect, const Color& color, const Texture* texture, const Rect& uv) {
    OverlayVertex* v = OverlayQueue::Get().Reserve(6, texture);
    const OverlayVertex a{{rect.XMin(), rect.YMin()}, {uv.XMin(), uv.YMin()}, color};
    const OverlayVertex b{{rect.XMax(), rect.YMin()}, {uv.XMax(), uv.YMin()}, color};
    const OverlayVertex c{{rect.XMax(), rect.YMax()}, {uv.XMax(), uv.YMax()}, color};
    const OverlayVertex d{{rect.XMin(), rect.YMax()}, {uv.XMin(), uv.YMax()}, color};
    // Two triangles share the diagonal from a to c.
    v[0] = a;
    v[1] = b;
    v[2] = c;
    v[3] = a;
    v[4] = c;
    v[5] = d;
}

void Overlay::DrawQuadRotated(const Vector2& center, const Vector2& size, float degrees, const Color& color,
                              const Texture* texture, const Rect& uv) {
    // Counter-clockwise on screen for positive angles.
    const float rad = degrees * 0.017453292519943295f;
    const float c = std::cos(rad), s = std::sin(rad);
    // hx and hy are the turned half-width and half-height. For size (4, 2) at 90 degrees they are
    // (0, 2) and (-1, 0), so corner a lands at center + (1, -2).
    const Vector2 hx = Vector2(c, s) * (size.x * 0.5f), hy = Vector2(-s, c) * (size.y * 0.5f);
    OverlayVertex* v = OverlayQueue::Get().Reserve(6, texture);
    const OverlayVertex a{center - hx - hy, {uv.XMin(), uv.YMin()}, color};
    const OverlayVertex b{center + hx - hy, {uv.XMax(), uv.YMin()}, color};
    const OverlayVertex e{center + hx + hy, {uv.XMax(), uv.YMax()}, color};
    const OverlayVertex d{center - hx + hy, {uv.XMin(), uv.YMax()}, color};
    v[0] = a;
    v[1] = b;
    v[2] = e;
    v[3] = a;
    v[4] = e;
    v[5] = d;
}

void Overlay::DrawTriangles(const OverlayVertex* vertices, int count, const Texture* texture) {
    OverlayQueue::Get().Add(vertices, count, texture);
}

void Overlay::PushClip(const Rect& rect) { OverlayQueue::Get().PushClip(rect); }
void Overlay::PopClip() { OverlayQueue::Get().PopClip(); }
int Overlay::QueuedCount() { return OverlayQueue::Get().DrawCount(); }

} // namespace Platform
