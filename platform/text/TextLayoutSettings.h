#pragma once
// TextLayoutSettings: how a text is laid out: size (or a range to shrink it in so that it
// fits its box), wrapping, alignment, spacing, base colour and weight, mark-up on or off.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/text/TextAlignment.h"

namespace Platform {

class Font;

struct TextLayoutSettings {
    float FontSize = 36.f;          // em height in pixels (or canvas units)
    // Auto-size: the largest size from MinFontSize to MaxFontSize at which the text fits
    // its box; MinFontSize when it fits at none.
    bool AutoSize = false;
    float MinFontSize = 18.f;
    float MaxFontSize = 72.f;
    bool WordWrap = true;
    // The box laid out into; a side of 0 or less is unlimited (no wrapping, no fitting).
    Vector2 BoxSize;
    HorizontalAlignment AlignH = HorizontalAlignment::Left;
    VerticalAlignment AlignV = VerticalAlignment::Top;
    float LineSpacing = 0.f;        // extra space between lines, in em
    float CharacterSpacing = 0.f;   // extra space after every sign, in em
    Color BaseColor = Color::White();
    bool Bold = false;
    bool RichText = true;
    const Font* RegularFont = nullptr;  // null: Font::Regular()
    const Font* BoldFont = nullptr;     // null: Font::Bold()
};

} // namespace Platform
