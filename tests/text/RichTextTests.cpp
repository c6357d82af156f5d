/*
 * Follows text from mark-up to pixels: tags split into runs, colour values, UTF-8 decoding, the
 * font atlas with its disk cache, and the built-in icons. The parser tests mostly go through
 * ParseRich and compare colours with Near. The cache test loads one font again and again from a
 * temporary folder, and ExpectSameAtlas compares each result with the first bake. The font tests
 * need the font files installed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/text/Font.h"
#include "platform/text/RichTextParser.h"
#include "platform/text/TextSprites.h"
#include "platform/text/Utf8.h"

using namespace Platform;

namespace {

// The two flags are the base weight (not bold) and mark-up on; LineBreaksAndPlainMode passes them
// the other way round.
std::vector<RichTextRun> ParseRich(std::string_view text, Color base = Color::White()) {
    std::vector<RichTextRun> runs;
    RichTextParser::Parse(text, base, false, true, runs);
    return runs;
}

// The limit is just under one step of an 8-bit channel (1/255 is about 0.0039), so a colour one
// step off fails.
bool Near(const Color& a, const Color& b) {
    auto n = [](float x, float y) { return std::abs(x - y) < 0.003f; };
    return n(a.r, b.r) && n(a.g, b.g) && n(a.b, b.b) && n(a.a, b.a);
}

} // namespace

TEST(RichTextParser, SpriteColourAndBoldTagsMakeRuns) {
    const std::string text = "1.25k <sprite=2> <color=#FF8000>hot</color> <b>bold</b>";
    auto runs = ParseRich(text);
    // The blank between </color> and <b> is a run of its own, runs[4], which is why there are six
    // and why it can show the state between the two tags.
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].Text, "1.25k ");
    EXPECT_EQ(runs[1].Sprite, 2);
    EXPECT_TRUE(runs[1].Text.empty());
    EXPECT_EQ(runs[2].Text, " ");
    EXPECT_EQ(runs[3].Text, "hot");
    EXPECT_TRUE(Near(runs[3].Tint, Color::FromHex(0xFF8000)));
    EXPECT_TRUE(Near(runs[4].Tint, Color::White())) << "</color> goes back to the base colour";
    EXPECT_EQ(runs[5].Text, "bold");
    EXPECT_TRUE(runs[5].Bold);
    EXPECT_FALSE(runs[4].Bold);
}

TEST(RichTextParser, ColourForms) {
    struct Case {
        const char* Value;
        bool Ok;
        Color Expected;
    };
    // A short form doubles each digit: the 8 in #0F08 becomes 0x88, 136 of 255, while the 80 in
    // #FF000080 is 128. Names match in either case, and five digits are neither a short nor a long
    // form.
    const Case cases[] = {
        {"#00FF00", true, Color(0, 1, 0, 1)},
        {"#FF000080", true, Color(1, 0, 0, 128 / 255.f)},
        {"#f00", true, Color(1, 0, 0, 1)},
        {"#0F08", true, Color(0, 1, 0, 136 / 255.f)},
        {"red", true, Color(1, 0, 0, 1)},
        {"Green", true, Color(0, 1, 0, 1)},
        {"\"yellow\"", false, Color()},   // quotes are taken off by the tag parser, not here
        {"#GG0000", false, Color()},
        {"#12345", false, Color()},
        {"chartreuse", false, Color()},
        {"", false, Color()},
    };
    for (const Case& c : cases) {
        Color got;
        // The colour is compared only for accepted values, so the test says nothing about what a
        // refused value leaves in got.
        EXPECT_EQ(RichTextParser::ParseColor(c.Value, got), c.Ok) << c.Value;
        if (c.Ok) {
            EXPECT_TRUE(Near(got, c.Expected)) << c.Value;
        }
    }
    // The parser takes the quotes off before it reads the colour, and tag names match in capitals
    // too.
    auto runs = ParseRich("<color=\"blue\">x</color><COLOR=#00000080>y</COLOR>");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(Near(runs[0].Tint, Color::Blue()));
    EXPECT_NEAR(runs[1].Tint.a, 128 / 255.f, 0.003f);
}

TEST(RichTextParser, NestedColoursPopAndAlphaIsCappedByTheBase) {
    const Color base(1, 1, 1, 0.5f);
    // Colours nest like a stack: closing the blue returns to red for c, and only the second
    // closing tag returns to the base for d. The tags give an alpha of 1, yet each run comes out
    // at the base's 0.5.
    auto runs = ParseRich("<color=red>a<color=#0000FF>b</color>c</color>d", base);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(Near(runs[0].Tint, Color(1, 0, 0, 0.5f))) << "a half-faded label fades its red part too";
    EXPECT_TRUE(Near(runs[1].Tint, Color(0, 0, 1, 0.5f)));
    EXPECT_TRUE(Near(runs[2].Tint, Color(1, 0, 0, 0.5f)));
    EXPECT_TRUE(Near(runs[3].Tint, base));
    // A stray closing tag is consumed and changes nothing.
    runs = ParseRich("</color></b>x");
    // Closing tags with nothing open leave no empty runs behind, so x is the only one.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Text, "x");
    EXPECT_FALSE(runs[0].Bold);
}

TEST(RichTextParser, UnknownOrBadTagsAreShownAsText) {
    // These cover unknown names, values that do not parse, a tag that is never closed and plain
    // comparison signs. Each must come back sign for sign, so that a player sees the text and not
    // a gap.
    const char* cases[] = {"<i>x</i>", "<size=40>", "<sprite=abc>", "<sprite=>", "<color=#XYZ>", "a < b", "<b", "<>", "1<2>3"};
    for (const char* c : cases) {
        EXPECT_EQ(RichTextParser::PlainText(c), c) << c;
    }
    // A known tag after a stray '<' still works.
    auto runs = ParseRich("a<<b>c");
    // The parser must give up on the first '<' without swallowing the second, which opens the real
    // tag.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Text, "a<");
    EXPECT_EQ(runs[1].Text, "c");
    EXPECT_TRUE(runs[1].Bold);
    EXPECT_EQ(ParseRich("<sprite index=1>")[0].Sprite, 1);
    EXPECT_EQ(ParseRich("<SPRITE=0>")[0].Sprite, 0);
}

TEST(RichTextParser, LineBreaksAndPlainMode) {
    auto runs = ParseRich("Reach Map 3 to Unlock\nSpecial\\nEvent\r\n");
    // The carriage return leaves no trace: "Event" ends without it, and "\r\n" makes one break. No
    // empty run follows the final break.
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].Text, "Reach Map 3 to Unlock");
    EXPECT_TRUE(runs[1].LineBreak);
    EXPECT_EQ(runs[2].Text, "Special");
    EXPECT_TRUE(runs[3].LineBreak) << "the two signs backslash-n also break the line";
    EXPECT_EQ(runs[4].Text, "Event");
    EXPECT_TRUE(runs[5].LineBreak);

    std::vector<RichTextRun> plain;
    // With mark-up off the tags stay in the text, but a line feed still breaks it, which gives
    // three runs: text, break, text.
    RichTextParser::Parse("<b>x</b>\ny", Color::White(), true, false, plain);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0].Text, "<b>x</b>");
    EXPECT_TRUE(plain[0].Bold) << "the base weight applies without mark-up";
    EXPECT_EQ(plain[2].Text, "y");
}

TEST(Utf8, DecodesCurrencySignsAndReplacesBadBytes) {
    // Eight bytes for four signs: one for the dollar, three for the euro, two each for the pound
    // and the yen.
    const std::string text = "$\xE2\x82\xAC\xC2\xA3\xC2\xA5";  // $ € £ ¥
    std::vector<char32_t> cps;
    // Next moves i past the bytes it has read, so the loop has no step of its own.
    for (size_t i = 0; i < text.size();) cps.push_back(Utf8::Next(text, i));
    EXPECT_EQ(cps, (std::vector<char32_t>{U'$', 0x20AC, 0xA3, 0xA5}));

    const std::string bad = "a\xFF\xE2\x82";  // a stray byte, then a cut-off euro
    cps.clear();
    for (size_t i = 0; i < bad.size();) cps.push_back(Utf8::Next(bad, i));
    // A bad sequence is given up one byte at a time: 0xE2 and 0x82 each give a replacement instead
    // of sharing one, so four bytes make four results.
    ASSERT_EQ(cps.size(), 4u);
    EXPECT_EQ(cps[0], U'a');
    EXPECT_EQ(cps[1], Utf8::Replacement);
    EXPECT_EQ(cps[2], Utf8::Replacement);
    EXPECT_EQ(cps[3], Utf8::Replacement);
    size_t at = 0;
    // Taken bit by bit, C0 AF would give 0x2F, a slash, which has a one-byte form; UTF-8 forbids
    // the longer one.
    EXPECT_EQ(Utf8::Next("\xC0\xAF", at), Utf8::Replacement) << "overlong form";

    std::string round;
    for (char32_t c : {U'$', char32_t{0x20AC}, char32_t{0xA3}, char32_t{0x1F600}}) Utf8::Append(round, c);
    // The signs take 1, 3, 2 and 4 bytes, so ten bytes must count as four.
    EXPECT_EQ(Utf8::CountCodepoints(round), 4u);
}

TEST(Font, CurrencySignsAreBakedIntoAnAlphaAtlas) {
    Font& font = Font::Regular();
    ASSERT_TRUE(font.IsLoaded()) << "fonts-dejavu-core must be installed";
    ASSERT_TRUE(Font::Bold().IsLoaded());
    ASSERT_NE(font.Atlas(), nullptr);
    EXPECT_EQ(font.Atlas()->Format(), TextureFormat::Alpha8);
    for (char32_t c : {U'$', char32_t{0x20AC}, char32_t{0xA3}, char32_t{0xA5}}) {
        EXPECT_TRUE(font.HasGlyph(c)) << static_cast<uint32_t>(c);
        Rect quad, uv;
        for (float size : {20.f, 36.f, 60.f}) {
            ASSERT_TRUE(font.GlyphQuad(c, size, quad, uv));
            // The limits catch a quad left at the baked size instead of the asked one: at size 20
            // the height must lie between 10 and 26.
            EXPECT_GT(quad.height, size * 0.5f);
            EXPECT_LT(quad.height, size * 1.3f);
            EXPECT_GT(uv.width, 0.f);
            EXPECT_GE(uv.y, 0.f);
            EXPECT_LE(uv.y + uv.height, 1.f);
        }
    }
    EXPECT_EQ(font.Resolve(0x80), char32_t{0x20AC}) << "the old code-page euro shows as the euro sign";
    // A sign the font lacks, here a Chinese one, turns into a question mark.
    EXPECT_EQ(font.Resolve(0x4E2D), U'?');
    Rect quad, uv;
    // A blank has nothing to draw, so false here is no error; its width comes from Advance.
    EXPECT_FALSE(font.GlyphQuad(U' ', 30.f, quad, uv));
    EXPECT_NEAR(font.Advance(U'M', 40.f), 2.f * font.Advance(U'M', 20.f), 1e-3f) << "metrics are exact at every size";
    EXPECT_GT(font.Ascent(30.f), 0.f);
    EXPECT_LT(font.Descent(30.f), 0.f);
}

// The cached atlas is the baked one: same pixels and the same glyph places at every size.
void ExpectSameAtlas(const Font& a, const Font& b) {
    // A failed ASSERT leaves only this helper, so the calling test goes on to its next check.
    ASSERT_NE(a.Atlas(), nullptr);
    ASSERT_NE(b.Atlas(), nullptr);
    EXPECT_EQ(a.Atlas()->Width(), b.Atlas()->Width());
    EXPECT_EQ(a.Atlas()->Height(), b.Atlas()->Height());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole pixel array.
    EXPECT_TRUE(a.Atlas()->Pixels() == b.Atlas()->Pixels());
    for (char32_t c : {U'A', U'g', U'7', U'$', char32_t{0x20AC}, char32_t{0x2605}})
        for (float size : {12.f, 20.f, 33.f, 64.f, 140.f}) {
            Rect qa, ua, qb, ub;
            ASSERT_EQ(a.GlyphQuad(c, size, qa, ua), b.GlyphQuad(c, size, qb, ub));
            // Exact equality, with no tolerance: the cache must give back the glyph places without
            // rounding.
            EXPECT_EQ(qa, qb) << static_cast<uint32_t>(c) << " at " << size;
            EXPECT_EQ(ua, ub) << static_cast<uint32_t>(c) << " at " << size;
        }
}

TEST(Font, TheBakedAtlasIsCachedAndABadCacheIsBakedAgain) {
    namespace fs = std::filesystem;
    // The process id keeps test programs that run at the same time apart, and removing the folder
    // first clears what an earlier run with the same id left. Load then has to create the folder
    // itself.
    const fs::path folder = fs::temp_directory_path() / ("font_cache_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    auto baked = Font::Load(Font::BoldPath, folder.string());
    ASSERT_TRUE(baked->IsLoaded());
    EXPECT_FALSE(baked->AtlasFromCache());
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u) << "one cache file, no temporary left behind";

    auto cached = Font::Load(Font::BoldPath, folder.string());
    ASSERT_TRUE(cached->IsLoaded());
    EXPECT_TRUE(cached->AtlasFromCache());
    ExpectSameAtlas(*baked, *cached);

    // Cut short, then filled with other bytes: each is baked again and the file mended.
    const auto size = fs::file_size(files[0]);
    for (const char* damage : {"short", "garbled"}) {
        if (std::string(damage) == "short") {
            fs::resize_file(files[0], size / 2);
        } else {
            // The garbled file keeps its exact length, so a check of the size alone would not find
            // the damage.
            std::ofstream(files[0], std::ios::binary | std::ios::trunc) << std::string(size, 'x');
        }
        auto rebaked = Font::Load(Font::BoldPath, folder.string());
        ASSERT_TRUE(rebaked->IsLoaded()) << damage;
        EXPECT_FALSE(rebaked->AtlasFromCache()) << damage;
        ExpectSameAtlas(*baked, *rebaked);
        EXPECT_EQ(fs::file_size(files[0]), size) << damage;
        // A further load must take the atlas from the file, which shows that the mended cache can
        // be read and not just that it has the right size.
        EXPECT_TRUE(Font::Load(Font::BoldPath, folder.string())->AtlasFromCache()) << damage;
    }

    // Another font has a file of its own; no folder means no cache.
    auto regular = Font::Load(Font::RegularPath, folder.string());
    EXPECT_FALSE(regular->AtlasFromCache());
    // Bold and regular must not share a file name, or the count would stay at one and each would
    // overwrite the other.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    EXPECT_FALSE(Font::Load(Font::BoldPath, "")->AtlasFromCache());
    fs::remove_all(folder);
}

TEST(Font, MissingFileIsAnErrorAndMeasuresWithoutDrawing) {
    auto font = Font::Load("/nonexistent/font.ttf");
    EXPECT_FALSE(font->IsLoaded());
    EXPECT_EQ(font->Atlas(), nullptr);
    // A font that did not load still gives an advance above zero, so a layout can give the text a
    // width.
    EXPECT_GT(font->Advance(U'a', 20.f), 0.f);
    Rect q, uv;
    EXPECT_FALSE(font->GlyphQuad(U'a', 20.f, q, uv));
}

TEST(TextSprites, BuiltInIconsHaveTheirColours) {
    TextSprites::ResetForTests();
    ASSERT_EQ(TextSprites::Count(), 3);
    const auto& atlas = TextSprites::BuiltInAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->Format(), TextureFormat::Rgba8);
    struct Probe {
        int Index;
        float X, Y;  // pixel within the icon's cell, from its top-left
        bool (*Check)(const Color&);
    };
    // The checks compare channels with each other rather than with exact values: the first icon
    // passes where green leads both red and blue by more than 0.3.
    const Probe probes[] = {
        {TextSprites::Money, 13, 32, [](const Color& c) { return c.g > c.r + 0.3f && c.g > c.b + 0.3f && c.a > 0.9f; }},
        {TextSprites::MineMoney, 32, 40, [](const Color& c) { return c.b > c.g + 0.3f && c.r > c.g + 0.2f && c.a > 0.9f; }},
        {TextSprites::Gold, 13, 32, [](const Color& c) { return c.r > 0.9f && c.g > 0.6f && c.b < 0.4f && c.a > 0.9f; }},
    };
    for (const Probe& p : probes) {
        const TextSprite* s = TextSprites::Get(p.Index);
        ASSERT_NE(s, nullptr);
        // Uv.x is a fraction of the atlas width, so multiplying by that width gives the cell's
        // left edge in pixels. The row needs no such offset.
        const int x = static_cast<int>(s->Uv.x * static_cast<float>(atlas->Width()) + p.X);
        EXPECT_TRUE(p.Check(atlas->GetPixel(x, static_cast<int>(p.Y)))) << "icon " << p.Index;
        // Taking X off again leads back to the cell's left column, and row 0 makes it the top-left
        // corner.
        EXPECT_EQ(atlas->GetPixel(x - static_cast<int>(p.X), 0).a, 0.f) << "corners stay clear";
    }
    // Three icons make 0 to 2 the valid indices; one past either end gives null.
    EXPECT_EQ(TextSprites::Get(3), nullptr);
    EXPECT_EQ(TextSprites::Get(-1), nullptr);
}
