#pragma once
// TextGeometry: turns laid-out text into triangles (two per drawn glyph), grouped into
// one batch per texture (regular atlas, bold atlas, icons). Positions are
// origin + glyph position x scale; at a scale other than 1 every sign is taken again from
// the bake that suits the drawn size, so scaled labels stay crisp. Tints are multiplied by
// multiply. Appends to the given lists (their storage is reused by the caller).
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/text/TextBatch.h"
#include "platform/text/TextLayoutResult.h"
#include "platform/text/UiVertex.h"

namespace Platform {

class TextGeometry {
public:
    static void Append(const TextLayoutResult& layout, const Vector2& origin, float scale, const Color& multiply,
                       std::vector<UiVertex>& vertices, std::vector<TextBatch>& batches);
    // Appends two triangles for a quad (x right, y up) with its texture rectangle.
    static void AppendQuad(const Rect& quad, const Rect& uv, const Color& tint, std::vector<UiVertex>& vertices);
    // Appends a filled rectangle with rounded corners (radius clamped to half the shorter
    // side; 0 gives a plain quad) as a fan of untextured triangles in the tint.
    static void AppendRoundedRect(const Rect& rect, float radius, const Color& tint, std::vector<UiVertex>& vertices);
};

} // namespace Platform
