#pragma once
// Font: a TrueType font read with stb_truetype. Metrics (advances, kerning, ascent) are
// exact at any pixel size; the glyphs are baked at a few pixel sizes into one Alpha8 atlas
// texture, and drawing at a size uses the nearest larger bake scaled down, so text stays
// crisp from about 16 to 100 pixels. The atlas is built headless too (only its upload
// waits for a renderer), so text sizes in tests are the real ones. A missing or bad font
// file gives an error line and a font that measures every sign as a fixed box and draws
// nothing. A size is the em height in pixels.
//
// Baking the atlas is most of a start-up's work, so a baked atlas is kept in a cache file
// (DefaultCacheFolder(); the file is named after the font and a hash of its bytes, the bake
// sizes and the signs) and read back on later starts. A cache file that does not match or
// cannot be read is baked again and rewritten (one warning line); the atlas is the same either way.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Rect.h"

namespace Platform {

class Texture;

class Font {
public:
    static constexpr const char* RegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int BakeCount = 5;

    // DejaVu Sans and DejaVu Sans Bold, loaded on first use.
    static Font& Regular();
    static Font& Bold();
    // Never null; IsLoaded() tells whether the file could be read. The atlas comes from
    // the cache in cacheFolder when it has it (an empty folder: no cache).
    static std::unique_ptr<Font> Load(const std::string& path);
    static std::unique_ptr<Font> Load(const std::string& path, const std::string& cacheFolder);
    // $XDG_CACHE_HOME/numberdrop/fonts, else ~/.cache/numberdrop/fonts (empty without either).
    static std::string DefaultCacheFolder();
    // Whether this font's atlas was read from the cache (false when it was baked).
    bool AtlasFromCache() const;
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool IsLoaded() const;
    const std::string& Path() const;

    float Ascent(float size) const;      // above the baseline, pixels
    float Descent(float size) const;     // below the baseline, negative
    float LineHeight(float size) const;  // from one baseline to the next

    // The sign drawn for c: c itself when the atlas has it, the euro sign for U+0080 (the
    // old code-page euro), '?' otherwise.
    char32_t Resolve(char32_t c) const;
    bool HasGlyph(char32_t c) const;     // in the atlas as it is
    float Advance(char32_t c, float size) const;
    float Kerning(char32_t left, char32_t right, float size) const;
    // The glyph's quad relative to the pen on the baseline (y up) and its place in the
    // atlas (texture coordinates, v = 0 at the bottom); false for blank signs.
    bool GlyphQuad(char32_t c, float size, Rect& quad, Rect& uv) const;
    const std::shared_ptr<Texture>& Atlas() const;   // null when the font is not loaded
    static const std::array<float, BakeCount>& BakeSizes();
    static int BakeIndexFor(float size);

    // One glyph's coverage (0..255, top row first) at a size, for drawing icons.
    bool Rasterize(char32_t c, float size, std::vector<uint8_t>& coverage, int& width, int& height, int& xOffset,
                   int& yOffset) const;

private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Platform
