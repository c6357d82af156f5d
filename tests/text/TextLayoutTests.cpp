/*
 * Checks how text becomes placed glyphs and then triangles: measuring, wrapping, fitting the size
 * to a box, alignment, and vertices batched by texture. Settings and Lay build the input and run
 * the layout for most tests. Expected numbers come from the font's own metrics or from a second
 * layout, not from fixed pixel values, so the tests compare results with each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/text/Font.h"
#include "platform/text/TextGeometry.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextSprites.h"

using namespace Platform;

namespace {

TextLayoutSettings Settings(float size, Vector2 box = {}) {
    TextLayoutSettings s;
    s.FontSize = size;
    s.BoxSize = box;
    return s;
}

// Layout fills a result passed to it; a fresh one for each call means no test depends on what
// happens to one already filled.
TextLayoutResult Lay(std::string_view text, const TextLayoutSettings& s) {
    TextLayoutResult r;
    TextLayout::Layout(text, s, r);
    return r;
}

} // namespace

TEST(TextLayout, SizeGrowsWithTextAndFontSize) {
    const Vector2 a = TextLayout::Measure("1", Settings(40));
    const Vector2 b = TextLayout::Measure("1,250", Settings(40));
    const Vector2 c = TextLayout::Measure("1,250,000", Settings(40));
    EXPECT_GT(a.x, 10.f);
    EXPECT_GT(b.x, a.x);
    EXPECT_GT(c.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y) << "one line high whatever its length";
    const Vector2 big = TextLayout::Measure("1,250", Settings(80));
    // Width and height must both follow the font size in proportion, since auto-sizing and scaled
    // labels rely on it.
    EXPECT_NEAR(big.x, 2.f * b.x, 0.05f);
    EXPECT_NEAR(big.y, 2.f * b.y, 0.05f);
    // Bold is wider, two lines are higher by a line advance.
    TextLayoutSettings bold = Settings(40);
    bold.Bold = true;
    EXPECT_GT(TextLayout::Measure("1,250", bold).x, b.x);
    const Vector2 two = TextLayout::Measure("1,250\n7", Settings(40));
    // The second line adds one line advance to the height. The width stays that of "1,250",
    // because the widest line decides it and "7" is narrower.
    EXPECT_NEAR(two.y - b.y, Font::Regular().LineHeight(40), 1e-3f);
    EXPECT_FLOAT_EQ(two.x, b.x);
    // Nothing has no size; an icon takes an em and a little.
    EXPECT_EQ(TextLayout::Measure("", Settings(40)), Vector2(0, 0));
    EXPECT_NEAR(TextLayout::Measure("<sprite=0>", Settings(40)).x, 40.f * (1.f + TextSprites::Spacing), 1e-3f);
    // Tags with nothing between them take no room.
    EXPECT_FLOAT_EQ(TextLayout::Measure("<b></b>", Settings(40)).x, 0.f);
}

TEST(TextLayout, WrapsAtBlanksWithinTheWidth) {
    const std::string text = "Reach Map 12 to Unlock Special Mine Event!";
    const float width = 300.f;
    TextLayoutResult r = Lay(text, Settings(40, {width, 0}));
    ASSERT_GE(r.LineCount(), 3);
    for (const TextLine& line : r.Lines) {
        // The small allowance is for rounding when many advances are added up.
        EXPECT_LE(line.Width, width + 0.01f);
        ASSERT_GT(line.GlyphCount, 0);
        EXPECT_FALSE(r.Glyphs[static_cast<size_t>(line.FirstGlyph)].Blank) << "a wrapped line starts with a word";
    }
    // Words stay whole: every line ends before a blank or at the end.
    for (size_t li = 0; li + 1 < r.Lines.size(); ++li) {
        // The blank where a line wraps stays as its last glyph, so the next line can start with a
        // word. The last line is left out because it ends with the text.
        const TextLine& line = r.Lines[li];
        EXPECT_TRUE(r.Glyphs[static_cast<size_t>(line.FirstGlyph + line.GlyphCount - 1)].Blank);
    }
    TextLayoutSettings noWrap = Settings(40, {width, 0});
    noWrap.WordWrap = false;
    EXPECT_EQ(Lay(text, noWrap).LineCount(), 1);
    // Without wrapping the text stays on one line wider than the box, and the layout reports that
    // through Overflows.
    EXPECT_TRUE(Lay(text, noWrap).Overflows);
    // A word longer than the box is broken between signs.
    TextLayoutResult longWord = Lay("WWWWWWWWWWWWWWWW", Settings(40, {100, 0}));
    // With no blank to break at, the sixteen signs are split wherever the next one would pass 100.
    EXPECT_GT(longWord.LineCount(), 3);
    for (const TextLine& line : longWord.Lines) EXPECT_LE(line.Width, 100.01f);
}

TEST(TextLayout, AutoSizeShrinksToFitBetweenMinAndMax) {
    // The font size of 0 plays no part once AutoSize is on; the result lies between the smallest
    // and largest size.
    TextLayoutSettings s = Settings(0, {200, 80});
    s.AutoSize = true;
    s.MinFontSize = 10;
    s.MaxFontSize = 60;
    s.WordWrap = false;
    const TextLayoutResult small = Lay("12", s);
    EXPECT_FLOAT_EQ(small.FontSize, 60.f) << "short text keeps the largest size";
    const TextLayoutResult wide = Lay("1,234,567,890", s);
    EXPECT_LT(wide.FontSize, 60.f);
    EXPECT_GT(wide.FontSize, 10.f);
    EXPECT_FALSE(wide.Overflows);
    // One line can come close to the full width of 200, so a search that stopped too early would
    // end below 195.
    EXPECT_GT(wide.Size.x, 195.f) << "the largest size that fits, not just any";
    s.MinFontSize = 40;
    const TextLayoutResult clamped = Lay("1,234,567,890", s);
    // The same text needed a size below 40 to fit, so the smallest size wins here and the text is
    // reported as too big.
    EXPECT_FLOAT_EQ(clamped.FontSize, 40.f);
    EXPECT_TRUE(clamped.Overflows);
    // With wrapping the height limits the size.
    s.MinFontSize = 8;
    s.WordWrap = true;
    const TextLayoutResult wrapped = Lay("one two three four five six seven", s);
    EXPECT_LE(wrapped.Size.y, 80.01f);
    EXPECT_GT(wrapped.LineCount(), 1);
    // The width still holds while the height is the tighter side: two or more lines must share the
    // 80 units.
    EXPECT_LE(wrapped.Size.x, 200.01f);
}

TEST(TextLayout, AlignmentPlacesLinesInTheBox) {
    const Vector2 box{400, 200};
    struct Case {
        HorizontalAlignment H;
        VerticalAlignment V;
    };
    // This first layout only supplies the text's size, from which the expected places below are
    // worked out.
    const TextLayoutResult left = Lay("Shop", Settings(40, box));
    const float w = left.Size.x, h = left.Size.y;
    for (Case c : {Case{HorizontalAlignment::Left, VerticalAlignment::Top}, Case{HorizontalAlignment::Center, VerticalAlignment::Middle},
                   Case{HorizontalAlignment::Right, VerticalAlignment::Bottom}}) {
        TextLayoutSettings s = Settings(40, box);
        s.AlignH = c.H;
        s.AlignV = c.V;
        const TextLayoutResult r = Lay("Shop", s);
        const float x = c.H == HorizontalAlignment::Left ? 0.f : c.H == HorizontalAlignment::Center ? (box.x - w) / 2 : box.x - w;
        // The y axis points up from the bottom of the box, so Top is 200 less the text height and
        // Bottom is 0.
        const float y = c.V == VerticalAlignment::Top ? box.y - h : c.V == VerticalAlignment::Middle ? (box.y - h) / 2 : 0.f;
        EXPECT_NEAR(r.Bounds.x, x, 1e-3f);
        EXPECT_NEAR(r.Bounds.y, y, 1e-3f);
        EXPECT_NEAR(r.Glyphs[0].PenX, x, 1e-3f);
        // The baseline lies one ascent below the top of the line, and that top is y + h.
        EXPECT_NEAR(r.Lines[0].Baseline, y + h - Font::Regular().Ascent(40), 1e-3f);
    }
}

TEST(TextLayout, IconsAndColoursReachTheGlyphs) {
    TextSprites::ResetForTests();
    const TextLayoutResult r = Lay("<color=red>5</color> <sprite=2>", Settings(30));
    // The digit, the blank and the icon make one glyph each; tags make none.
    ASSERT_EQ(r.Glyphs.size(), 3u);
    EXPECT_EQ(r.Glyphs[0].Tint, Color::FromHex(0xFF0000));
    EXPECT_EQ(r.Glyphs[0].Source, Font::Regular().Atlas().get());
    EXPECT_TRUE(r.Glyphs[1].Blank);
    EXPECT_EQ(r.Glyphs[2].Sprite, 2);
    EXPECT_EQ(r.Glyphs[2].Source, TextSprites::BuiltInAtlas().get());
    EXPECT_NEAR(r.Glyphs[2].Quad.height, 30.f, 1e-3f);
    EXPECT_LT(r.Glyphs[2].Quad.y, r.Glyphs[2].Baseline) << "icons dip below the baseline like the text";
    // An icon index with no icon keeps its place and draws nothing.
    const TextLayoutResult missing = Lay("<sprite=9>x", Settings(30));
    ASSERT_EQ(missing.Glyphs.size(), 2u);
    EXPECT_EQ(missing.Glyphs[0].Source, nullptr);
    // The pen has moved past 25 at size 30, so the missing icon still takes nearly an em or more.
    EXPECT_GT(missing.Glyphs[1].PenX, 25.f);
    const TextLayoutResult bold = Lay("a<b>b</b>", Settings(30));
    EXPECT_EQ(bold.Glyphs[1].Source, Font::Bold().Atlas().get());
}

TEST(TextGeometry, TwoTrianglesPerDrawnGlyphBatchedByTexture) {
    const TextLayoutResult r = Lay("ab <b>c</b> <sprite=0>", Settings(30));
    std::vector<UiVertex> vertices;
    std::vector<TextBatch> batches;
    TextGeometry::Append(r, {100, 50}, 1.f, Color(1, 1, 1, 0.5f), vertices, batches);
    // Four glyphs are drawn, a, b, c and the icon, at six vertices each. The two blanks add none.
    EXPECT_EQ(vertices.size(), 4u * 6u);
    // The blank between the bold c and the icon comes from the regular font but draws nothing, so
    // it must not open a fourth batch.
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].Source, Font::Regular().Atlas().get());
    EXPECT_EQ(batches[0].VertexCount, 12);
    EXPECT_EQ(batches[1].Source, Font::Bold().Atlas().get());
    EXPECT_EQ(batches[2].Source, TextSprites::BuiltInAtlas().get());
    // The tint passed to Append fades the glyphs' own white, which lets a whole text fade without
    // a new layout.
    EXPECT_FLOAT_EQ(vertices[0].Tint.a, 0.5f);
    // Glyph quads are relative to the layout's origin; Append adds the given position to them,
    // here 100 in x.
    EXPECT_NEAR(vertices[0].Position.x, 100.f + r.Glyphs[0].Quad.x, 1e-3f);
    // Doubling the scale doubles the extent (signs taken from a larger bake).
    std::vector<UiVertex> scaled;
    std::vector<TextBatch> scaledBatches;
    TextGeometry::Append(r, {0, 0}, 2.f, Color::White(), scaled, scaledBatches);
    ASSERT_EQ(scaled.size(), vertices.size());
    const float w1 = vertices[1].Position.x - vertices[0].Position.x;
    const float w2 = scaled[1].Position.x - scaled[0].Position.x;
    // The tolerance is wide because quads from two different bakes need not be in exact
    // proportion.
    EXPECT_NEAR(w2, 2.f * w1, 1.5f);
}
