#pragma once
// TextLine: one line of laid-out text: its glyphs, its width without trailing blanks,
// its left edge and its baseline in the box's space.
namespace Platform {

struct TextLine {
    int FirstGlyph = 0;
    int GlyphCount = 0;
    float Width = 0.f;
    float X = 0.f;
    float Baseline = 0.f;
};

} // namespace Platform
