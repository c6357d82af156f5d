#pragma once
// TextLayoutResult: laid-out text: the glyphs, the lines, the size used (after auto-size),
// the size of the text and its bounds in the box's space, and whether it overflows the box.
// Kept by its owner and refilled in place, so laying out again does not allocate.
#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/text/LaidGlyph.h"
#include "platform/text/TextLine.h"

namespace Platform {

struct TextLayoutResult {
    std::vector<LaidGlyph> Glyphs;
    std::vector<TextLine> Lines;
    float FontSize = 0.f;
    Vector2 Size;        // widest line, height of the block of lines
    Rect Bounds;         // the block in the box's space
    bool Overflows = false;

    int LineCount() const { return static_cast<int>(Lines.size()); }
};

} // namespace Platform
