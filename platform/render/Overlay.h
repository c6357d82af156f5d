#pragma once
// Overlay: the 2D drawing the interface is made of, in screen pixels from the lower-left
// corner, on top of the 3D scene. Commands are queued during the frame (before the
// renderer's Render-phase hook) and drawn after all cameras in call order, then cleared.
// A texture must stay alive until the frame is drawn. Alpha8 textures (glyph atlases)
// draw in the tint colour with the texel as alpha.
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

namespace Platform {

struct OverlayVertex { Vector2 Position; Vector2 Uv; Color Tint; };

class Overlay { public:
  // Screen-space pixels, origin lower-left. Drawn after all cameras, in call order.
  static void DrawQuad(const Rect& rect, const Color& color, const Texture* texture = nullptr, const Rect& uv = Rect(0,0,1,1));
  static void DrawQuadRotated(const Vector2& center, const Vector2& size, float degrees, const Color& color, const Texture* texture = nullptr, const Rect& uv = Rect(0,0,1,1));
  static void DrawTriangles(const OverlayVertex* vertices, int count, const Texture* texture); // count multiple of 3
  static void PushClip(const Rect& rect); static void PopClip(); // scissor
  static int QueuedCount(); // for headless checks
};

} // namespace Platform
