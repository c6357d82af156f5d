/*
 * Keeps one table of inline icons, built on first use and shared by all callers. Building it
 * paints three 64-pixel cells side by side into one texture and points the first three entries at
 * their thirds of it. Set replaces an entry or lengthens the table; text layout calls Get once for
 * an icon's width and again for its picture. A parallel list of flags tells filled entries from
 * gaps.
 */
#include "platform/text/TextSprites.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/Texture.h"
#include "platform/text/Font.h"
#include "platform/text/PixelPainter.h"

namespace Platform {
namespace {

constexpr int kCell = 64;
constexpr int kBuiltInCount = 3;

// Paints glyph c of the bold font centred on (cx, cy) of the painter.
void StampGlyph(PixelPainter& p, char32_t c, float size, float cx, float cy, const Color& color) {
    // Centres the glyph's bitmap itself, so the font's offsets xo and yo are not used: a bitmap 20
    // wide at cx 32 starts at 22. If the font cannot draw the glyph, nothing is painted.
    std::vector<uint8_t> coverage;
    int w = 0, h = 0, xo = 0, yo = 0;
    if (!Font::Bold().Rasterize(c, size, coverage, w, h, xo, yo)) return;
    p.Stamp(coverage, w, h, static_cast<int>(std::lround(cx - w * 0.5f)), static_cast<int>(std::lround(cy - h * 0.5f)), color);
}

// ox is the left edge of the icon's cell in the shared picture; shapes are painted back to front.
void PaintMoney(PixelPainter& p, float ox) {
    const Vector2 c{ox + 32.f, 32.f};
    p.Disc(c, 29.5f, Color(0.07f, 0.42f, 0.16f));
    p.Disc(c, 26.f, Color(0.20f, 0.72f, 0.30f));
    p.Ring(c, 22.5f, 21.f, Color(0.10f, 0.52f, 0.20f));
    p.Disc({c.x - 8.f, c.y - 10.f}, 9.f, Color(1.f, 1.f, 1.f, 0.16f));
    StampGlyph(p, U'$', 34.f, c.x, c.y + 1.f, Color(0.95f, 1.f, 0.93f));
}

void PaintGem(PixelPainter& p, float ox) {
    auto at = [ox](float x, float y) { return Vector2{ox + x, y}; };
    const std::array<Vector2, 5> outline = {at(17, 12), at(47, 12), at(60, 26), at(32, 59), at(4, 26)};
    // Each later facet covers part of the earlier ones, so the order of these polygons matters.
    p.Polygon(outline.data(), 5, Color(0.36f, 0.10f, 0.62f));
    const std::array<Vector2, 5> inner = {at(18.5f, 14), at(45.5f, 14), at(56.5f, 26), at(32, 55), at(7.5f, 26)};
    p.Polygon(inner.data(), 5, Color(0.58f, 0.24f, 0.88f));
    const std::array<Vector2, 4> crown = {at(18.5f, 14), at(45.5f, 14), at(56.5f, 26), at(7.5f, 26)};
    p.Polygon(crown.data(), 4, Color(0.76f, 0.48f, 0.98f));
    const std::array<Vector2, 3> left = {at(7.5f, 26), at(21, 26), at(32, 55)};
    p.Polygon(left.data(), 3, Color(0.45f, 0.16f, 0.74f));
    const std::array<Vector2, 3> right = {at(43, 26), at(56.5f, 26), at(32, 55)};
    p.Polygon(right.data(), 3, Color(0.66f, 0.34f, 0.94f));
    const std::array<Vector2, 3> shine = {at(22, 16), at(31, 16), at(24, 23.5f)};
    p.Polygon(shine.data(), 3, Color(1.f, 1.f, 1.f, 0.6f));
}

void PaintGold(PixelPainter& p, float ox) {
    const Vector2 c{ox + 32.f, 32.f};
    p.Disc(c, 29.5f, Color(0.70f, 0.42f, 0.04f));
    p.Disc(c, 26.f, Color(1.f, 0.78f, 0.16f));
    p.Ring(c, 22.5f, 21.f, Color(0.85f, 0.58f, 0.08f));
    // A five-pointed star.
    std::array<Vector2, 10> star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting at the smallest y: even ones are tips at radius
        // 15, odd ones notches at 6.5.
        const float angle = -1.5707964f + static_cast<float>(i) * 0.62831855f;
        const float r = (i % 2 == 0) ? 15.f : 6.5f;
        star[static_cast<size_t>(i)] = {c.x + std::cos(angle) * r, c.y + 1.f + std::sin(angle) * r};
    }
    p.Polygon(star.data(), 10, Color(1.f, 0.93f, 0.55f));
    p.Disc({c.x - 9.f, c.y - 11.f}, 7.f, Color(1.f, 1.f, 1.f, 0.22f));
}

struct SpriteTable {
    std::shared_ptr<Texture> BuiltIn;
    std::vector<TextSprite> Sprites;
    std::vector<bool> Present;

    SpriteTable() { Reset(); }
    void Reset() {
        // The picture is kept across resets; if making the texture failed, the next reset tries
        // again.
        if (!BuiltIn) {
            PixelPainter p(kCell * kBuiltInCount, kCell, Color(1.f, 1.f, 1.f, 0.f));
            PaintMoney(p, 0.f);
            PaintGem(p, static_cast<float>(kCell));
            PaintGold(p, static_cast<float>(2 * kCell));
            BuiltIn = p.ToTexture();
            if (BuiltIn) BuiltIn->Name = "Inline text icons";
        }
        Sprites.assign(kBuiltInCount, TextSprite{});
        // Without the texture the built-in icons count as absent, so Get returns null for them.
        Present.assign(kBuiltInCount, BuiltIn != nullptr);
        for (int i = 0; i < kBuiltInCount; ++i) {
            TextSprite& s = Sprites[static_cast<size_t>(i)];
            s.Source = BuiltIn;
            // Icon 1 spans u from 1/3 to 2/3, which is pixels 64 to 128 of 192.
            s.Uv = Rect(static_cast<float>(i) / kBuiltInCount, 0.f, 1.f / kBuiltInCount, 1.f);
            s.Aspect = 1.f;
        }
    }
};

SpriteTable& T() {
    static SpriteTable table;
    return table;
}

} // namespace

// The pointer leads into the table, and a Set that lengthens it can move the entries, so use it at
// once and do not keep it.
const TextSprite* TextSprites::Get(int index) {
    SpriteTable& t = T();
    if (index < 0 || index >= static_cast<int>(t.Sprites.size()) || !t.Present[static_cast<size_t>(index)]) return nullptr;
    return &t.Sprites[static_cast<size_t>(index)];
}

void TextSprites::Set(int index, TextSprite sprite) {
    if (index < 0 || index >= MaxCount) {
        Log::Error("TextSprites: icon index " + std::to_string(index) + " is outside 0.." + std::to_string(MaxCount - 1));
        return;
    }
    if (!sprite.Source) {
        Log::Error("TextSprites: icon " + std::to_string(index) + " has no texture");
        return;
    }
    // The negated test also catches NaN; such a ratio falls back to a square.
    if (!(sprite.Aspect > 0.f) || sprite.Aspect > 100.f) sprite.Aspect = 1.f;
    SpriteTable& t = T();
    // Setting index 10 when there are three entries makes eleven, with 3 to 9 flagged absent, so
    // Count gives 4.
    if (index >= static_cast<int>(t.Sprites.size())) {
        t.Sprites.resize(static_cast<size_t>(index) + 1);
        t.Present.resize(static_cast<size_t>(index) + 1, false);
    }
    t.Sprites[static_cast<size_t>(index)] = std::move(sprite);
    t.Present[static_cast<size_t>(index)] = true;
}

int TextSprites::Count() {
    int n = 0;
    for (bool p : T().Present)
        if (p) ++n;
    return n;
}

const std::shared_ptr<Texture>& TextSprites::BuiltInAtlas() { return T().BuiltIn; }

void TextSprites::ResetForTests() { T().Reset(); }

} // namespace Platform
