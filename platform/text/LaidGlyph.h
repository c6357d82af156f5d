#pragma once
// LaidGlyph: one sign or inline icon of laid-out text, in the box's space (x right, y up,
// the box's lower-left corner at 0, 0).
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace Platform {

class Font;
class Texture;

struct LaidGlyph {
    Rect Quad;                        // where it is drawn (empty for blanks)
    Rect Uv;
    Color Tint = Color::White();
    const Texture* Source = nullptr;  // null: nothing to draw (a blank, or no font)
    const Font* Face = nullptr;       // the font of a sign; null for icons
    char32_t Codepoint = 0;           // the sign drawn (after fallbacks); 0 for icons
    int Sprite = -1;                  // icon index, or -1
    bool Bold = false;
    bool Blank = false;               // a space or tab: a place to wrap, no ink
    int Line = 0;
    float PenX = 0.f;                 // the pen on the baseline before the sign
    float Baseline = 0.f;
    float Advance = 0.f;
};

} // namespace Platform
