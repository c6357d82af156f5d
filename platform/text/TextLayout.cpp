/*
 * Turns parsed runs into positioned glyphs in two passes. The first moves a pen along the runs,
 * closing a line at an explicit break or when a glyph would pass the wrap width. The second, once
 * all lines are known, measures them, aligns the block in the box and gives visible glyphs their
 * quads and textures. Auto-size repeats both passes over the same runs at other sizes, so the
 * mark-up is parsed once per call. Coordinates grow upward from the box's lower-left corner. The
 * runs sit in one static list, so calls must not overlap.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/text/Font.h"
#include "platform/text/RichTextParser.h"
#include "platform/text/TextSprites.h"
#include "platform/text/Utf8.h"

namespace Platform {
namespace {

// Tolerance when the text is compared with its box, so that rounding does not make a text that
// just fits count as overflowing.
constexpr float kFitSlack = 0.01f;
constexpr float kLargestSize = 2000.f;

// Parsed runs of the text being laid out; views into that text, used only during a call.
std::vector<RichTextRun>& ScratchRuns() {
    static std::vector<RichTextRun> runs;
    return runs;
}

// Brings a size into 0 to 2000: -5 or NaN becomes 0, infinity becomes 2000.
float SaneSize(float size) {
    if (!(size > 0.f)) return 0.f; // NaN and negatives
    return std::min(size, kLargestSize);
}

// State of one layout at one size. S and Out are references and must outlive it; Run takes the
// runs in order, then Finish is called once.
struct Builder {
    const TextLayoutSettings& S;
    TextLayoutResult& Out;
    const Font* Regular;
    const Font* Bold;
    float Size;
    float MaxWidth;
    int LineStart = 0;
    int BreakAt = -1;   // first glyph after the last blank of the line: where it may wrap
    float X = 0.f;
    bool AnyContent = false;

    // Without wrapping the limit is infinity, so the width test in Add is never true and needs no
    // flag of its own.
    Builder(const TextLayoutSettings& s, TextLayoutResult& out, float size)
        : S(s), Out(out), Regular(s.RegularFont ? s.RegularFont : &Font::Regular()),
          Bold(s.BoldFont ? s.BoldFont : &Font::Bold()), Size(size),
          MaxWidth(s.WordWrap && s.BoxSize.x > 0.f ? s.BoxSize.x : std::numeric_limits<float>::infinity()) {}

    int GlyphCount() const { return static_cast<int>(Out.Glyphs.size()); }

    // Closes the line before glyph index end; glyphs from end on belong to the next line.
    void EndLine(int end) {
        TextLine line;
        line.FirstGlyph = LineStart;
        line.GlyphCount = end - LineStart;
        Out.Lines.push_back(line);
        LineStart = end;
        BreakAt = -1;
    }

    // A line of blanks alone is not wrapped, so a word or icon wider than the box does not leave
    // an empty line above it.
    bool LineHasInk() const {
        for (int i = LineStart; i < GlyphCount(); ++i)
            if (!Out.Glyphs[static_cast<size_t>(i)].Blank) return true;
        return false;
    }

    // Places a glyph at the pen (after kerning), wrapping first when it would not fit.
    void Add(LaidGlyph g, float kerning) {
        // Blanks never cause a wrap: they may run past the edge, and Finish leaves trailing ones
        // out of the width.
        if (!g.Blank) {
            const int n = GlyphCount();
            if (n > LineStart && Out.Glyphs[static_cast<size_t>(n - 1)].Blank) BreakAt = n;
            // The first round may move the current word down; if it is still too wide with this
            // glyph, the second breaks the word itself. With width 50 and every advance 10, the
            // second b of "aaa bbb" would end at 60, so the first b moves from 40 to 0 and the
            // second lands at 10.
            for (int guard = 0; guard < 2 && X + kerning + g.Advance > MaxWidth + 0.001f && LineHasInk(); ++guard) {
                if (BreakAt > LineStart && BreakAt < n) {
                    // Move the word begun after the last blank to a new line.
                    const float shift = Out.Glyphs[static_cast<size_t>(BreakAt)].PenX;
                    for (int i = BreakAt; i < n; ++i) Out.Glyphs[static_cast<size_t>(i)].PenX -= shift;
                    X -= shift;
                    EndLine(BreakAt);
                } else {
                    EndLine(n);
                    X = 0.f;
                }
                kerning = 0.f;
            }
        }
        X += kerning;
        g.PenX = X;
        X += g.Advance;
        Out.Glyphs.push_back(g);
    }

    void Run(const RichTextRun& run) {
        AnyContent = true;
        if (run.LineBreak) {
            // Closes even an empty line, so two breaks in a row leave a blank line, and a break at
            // the end of the text adds an empty last line through Finish.
            EndLine(GlyphCount());
            X = 0.f;
            return;
        }
        if (run.Sprite >= 0) {
            const TextSprite* sprite = TextSprites::Get(run.Sprite);
            const float aspect = sprite ? sprite->Aspect : 1.f;
            LaidGlyph g;
            g.Sprite = run.Sprite;
            g.Tint = run.Tint;
            // At size 100, aspect 1 and no character spacing this is 106: the icon and a gap of 6.
            // An unknown icon takes the room of a square one.
            g.Advance = Size * (TextSprites::Height * aspect + TextSprites::Spacing) + S.CharacterSpacing * Size;
            Add(g, 0.f);
            return;
        }
        const Font* font = run.Bold ? Bold : Regular;
        // Kerning applies between neighbouring signs of one run; a blank or a new run starts
        // afresh.
        char32_t previous = 0;
        for (size_t i = 0; i < run.Text.size();) {
            const char32_t raw = Utf8::Next(run.Text, i);
            LaidGlyph g;
            g.Face = font;
            g.Bold = run.Bold;
            g.Tint = run.Tint;
            float kerning = 0.f;
            if (raw == U'\t') {
                g.Codepoint = U' ';
                g.Blank = true;
                g.Advance = font->Advance(U' ', Size) * 4.f;
            } else {
                g.Codepoint = font->Resolve(raw);
                g.Blank = raw == U' ' || raw == 0x3000;
                g.Advance = font->Advance(g.Codepoint, Size) + S.CharacterSpacing * Size;
                if (previous != 0) kerning = font->Kerning(previous, g.Codepoint, Size);
            }
            previous = g.Blank ? 0 : g.Codepoint;
            Add(g, kerning);
        }
    }

    void Finish() {
        if (AnyContent) EndLine(GlyphCount());
        // The regular font sets the line metrics for bold text and icons too, so lines stay evenly
        // spaced.
        const float ascent = Regular->Ascent(Size);
        const float descent = Regular->Descent(Size);
        const float advance = Regular->LineHeight(Size) + S.LineSpacing * Size;
        const int n = static_cast<int>(Out.Lines.size());
        const float blockHeight = n > 0 ? (ascent - descent) + static_cast<float>(n - 1) * advance : 0.f;
        const float boxW = std::max(S.BoxSize.x, 0.f), boxH = std::max(S.BoxSize.y, 0.f);
        // Upper edge of the block, measured from the box's bottom. For a box 100 high and a block
        // of 40 it is 100 for top, 70 for middle and 40 for bottom.
        float top = boxH;
        if (S.AlignV == VerticalAlignment::Middle) top = (boxH + blockHeight) * 0.5f;
        if (S.AlignV == VerticalAlignment::Bottom) top = blockHeight;

        float widest = 0.f, minX = std::numeric_limits<float>::infinity();
        for (int li = 0; li < n; ++li) {
            TextLine& line = Out.Lines[static_cast<size_t>(li)];
            float width = 0.f;
            for (int k = 0; k < line.GlyphCount; ++k) {
                const LaidGlyph& g = Out.Glyphs[static_cast<size_t>(line.FirstGlyph + k)];
                if (!g.Blank) width = std::max(width, g.PenX + g.Advance);
            }
            line.Width = width;
            line.Baseline = top - ascent - static_cast<float>(li) * advance;
            line.X = 0.f;
            if (S.AlignH == HorizontalAlignment::Center) line.X = (boxW - width) * 0.5f;
            if (S.AlignH == HorizontalAlignment::Right) line.X = boxW - width;
            widest = std::max(widest, width);
            minX = std::min(minX, line.X);
            for (int k = 0; k < line.GlyphCount; ++k) {
                LaidGlyph& g = Out.Glyphs[static_cast<size_t>(line.FirstGlyph + k)];
                g.Line = li;
                // Until here PenX counts from the line's start; Place needs it in the box's space.
                g.PenX += line.X;
                g.Baseline = line.Baseline;
                Place(g);
            }
        }
        if (n == 0) minX = 0.f;
        Out.FontSize = Size;
        Out.Size = Vector2(widest, blockHeight);
        Out.Bounds = Rect(minX, top - blockHeight, widest, blockHeight);
        Out.Overflows = (boxW > 0.f && widest > boxW + kFitSlack) || (boxH > 0.f && blockHeight > boxH + kFitSlack);
    }

    // Source is a plain pointer, so the result does not keep the texture alive.
    void Place(LaidGlyph& g) const {
        if (g.Blank) return;
        if (g.Sprite >= 0) {
            const TextSprite* sprite = TextSprites::Get(g.Sprite);
            if (sprite == nullptr) return; // space kept, nothing drawn
            const float h = Size * TextSprites::Height;
            g.Quad = Rect(g.PenX, g.Baseline + TextSprites::BaselineOffset * Size, h * sprite->Aspect, h);
            g.Uv = sprite->Uv;
            g.Source = sprite->Source.get();
            return;
        }
        Rect quad, uv;
        if (g.Face != nullptr && g.Face->GlyphQuad(g.Codepoint, Size, quad, uv)) {
            g.Quad = Rect(g.PenX + quad.x, g.Baseline + quad.y, quad.width, quad.height);
            g.Uv = uv;
            g.Source = g.Face->Atlas().get();
        }
    }
};

void LayoutRunsAt(const std::vector<RichTextRun>& runs, const TextLayoutSettings& settings, float size,
                  TextLayoutResult& out) {
    out.Glyphs.clear();
    out.Lines.clear();
    Builder b(settings, out, SaneSize(size));
    for (const RichTextRun& r : runs) b.Run(r);
    b.Finish();
}

} // namespace

void TextLayout::Layout(std::string_view text, const TextLayoutSettings& settings, TextLayoutResult& out) {
    std::vector<RichTextRun>& runs = ScratchRuns();
    RichTextParser::Parse(text, settings.BaseColor, settings.Bold, settings.RichText, runs);
    if (!settings.AutoSize) {
        LayoutRunsAt(runs, settings, settings.FontSize, out);
        runs.clear();
        return;
    }
    float lo = SaneSize(std::min(settings.MinFontSize, settings.MaxFontSize));
    float hi = SaneSize(std::max(settings.MinFontSize, settings.MaxFontSize));
    // The largest size comes first: a text that fits there needs no search.
    LayoutRunsAt(runs, settings, hi, out);
    if (out.Overflows && hi > lo) {
        // If the text overflows here too, this layout stands, with Overflows set.
        LayoutRunsAt(runs, settings, lo, out);
        if (!out.Overflows) {
            // lo fits, hi does not: narrow down to a hundredth of a unit.
            for (int i = 0; i < 24 && hi - lo > 0.01f; ++i) {
                // A range of 18 to 72 gets below 0.01 after 13 halvings.
                const float mid = (lo + hi) * 0.5f;
                LayoutRunsAt(runs, settings, mid, out);
                if (out.Overflows)
                    hi = mid;
                else
                    lo = mid;
            }
            // The last size tried may have overflowed, so the result is laid out again at the
            // largest size known to fit.
            LayoutRunsAt(runs, settings, lo, out);
        }
    }
    runs.clear();
}

Vector2 TextLayout::Measure(std::string_view text, const TextLayoutSettings& settings) {
    static TextLayoutResult scratch;
    TextLayoutSettings s = settings;
    s.AutoSize = false;
    Layout(text, s, scratch);
    return scratch.Size;
}

} // namespace Platform
