/*
 * Turns a TrueType file into scaled metrics and into one atlas holding the glyphs at several pixel
 * sizes. Load() runs Impl::Open(), which parses the file, fills the glyph table and then obtains
 * the atlas from ReadCache(), or from Bake() followed by WriteCache(). Open() has to finish before
 * the lookups mean anything, so the public methods test Loaded first and fall back to fixed
 * proportions or to nothing. Measuring scales font units directly and never touches the atlas,
 * while GlyphQuad() picks a bake and scales its box. Characters pass through FindResolved(), so
 * measuring and drawing agree on the substitute sign.
 */
#include "platform/text/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <unistd.h>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/log/Log.h"
#include "platform/render/Texture.h"

namespace Platform {
namespace {

// Must stay in ascending order, because BakeIndexFor() takes the first entry that is large enough.
// The values are part of CacheKey(), so changing one leads to a different cache file.
constexpr std::array<float, Font::BakeCount> kBakeSizes = {20.f, 30.f, 44.f, 64.f, 96.f};

// Metrics of the stand-in font used when no font file could be read (em fractions).
constexpr float kFallbackAscent = 0.93f;
constexpr float kFallbackDescent = -0.24f;
constexpr float kFallbackAdvance = 0.55f;
constexpr float kFallbackSpace = 0.32f;

// The signs baked into the atlas (those the font has): ASCII, Latin-1, the rest of the
// common European letters, typographic punctuation, currency and a few symbols.
std::vector<int> WantedCodepoints() {
    // The order decides the slots in Impl::Glyphs, and the cache file stores glyph places in that
    // same order. The ranges and the extra list do not overlap, so no sign gets two slots.
    std::vector<int> cps;
    for (int c = 0x20; c <= 0x7E; ++c) cps.push_back(c);
    for (int c = 0xA0; c <= 0xFF; ++c) cps.push_back(c);
    for (int c = 0x100; c <= 0x17F; ++c) cps.push_back(c);
    const int extra[] = {0x192,  0x2C6,  0x2DC,  0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D,
                         0x201E, 0x2020, 0x2021, 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20A9, 0x20AC,
                         0x20B9, 0x20BA, 0x20BD, 0x2122, 0x2190, 0x2191, 0x2192, 0x2193, 0x221E, 0x25B2,
                         0x25B6, 0x25BC, 0x25C0, 0x25CF, 0x25CB, 0x2605, 0x2606, 0x2665, 0x2713, 0x2714,
                         0x2715, 0x2716, 0xFFFD};
    cps.insert(cps.end(), std::begin(extra), std::end(extra));
    return cps;
}

// The cache file: a header, then each glyph's packed places at every bake size, then
// the atlas pixels. Any change of the layout needs a new format number.
constexpr uint32_t kCacheMagic = 0x4E444641; // "AFDN"
constexpr uint32_t kCacheFormat = 1;

// Written and read as raw memory, so the field order and types are the file layout, in the byte
// order of the machine. The defaults fill in the magic and format on writing; ReadCache()
// overwrites them with what the file holds.
struct CacheHeader {
    uint32_t Magic = kCacheMagic;
    uint32_t Format = kCacheFormat;
    uint64_t Key = 0;
    uint32_t GlyphCount = 0;
    uint32_t BakeCount = 0;
    uint32_t Width = 0;
    uint32_t Height = 0;
};

// FNV-1a, 64 bits.
uint64_t Hash(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

// Glyphs is the central table. Ascii, Others and Question hold slots in it, with -1 for a sign the
// font lacks, so entries must not be reordered or removed once Open() has filled them.
struct Font::Impl {
    struct Glyph {
        char32_t Codepoint = 0;
        int Index = 0;
        int AdvanceUnits = 0;
        std::array<stbtt_packedchar, BakeCount> Baked{};
    };

    std::string Path;
    // The whole font file. Info keeps pointers into these bytes, so they must stay unchanged for
    // as long as kerning or rasterizing is possible.
    std::vector<unsigned char> Data;
    stbtt_fontinfo Info{};
    bool Loaded = false;
    float UnitScale = 0.f; // pixels per font unit at size 1
    int AscentUnits = 0, DescentUnits = 0, LineGapUnits = 0;
    std::vector<Glyph> Glyphs;
    std::array<int, 128> Ascii{};
    std::unordered_map<char32_t, int> Others;
    int Question = -1;
    std::shared_ptr<Texture> Atlas;
    int AtlasWidth = 0, AtlasHeight = 0;
    std::string CacheFolder;
    // Stays 0 when there is no cache folder, where no path is built from it.
    uint64_t Key = 0; // CacheKey(), once the glyphs are known
    bool FromCache = false;

    int Find(char32_t c) const {
        // Codes 0 to 127 index the array directly; U+0080 and above go to the map.
        if (c < 128) return Ascii[c];
        auto it = Others.find(c);
        return it == Others.end() ? -1 : it->second;
    }
    // The glyph drawn for c, or -1 (only when the font is not loaded).
    int FindResolved(char32_t c) const {
        // The substitution comes before the lookup, so U+0080 still ends at '?' if the font has no
        // euro sign.
        if (c == 0x80) c = 0x20AC;
        const int i = Find(c);
        return i >= 0 ? i : Question;
    }

    bool Open(const std::string& path);
    bool Bake();
    uint64_t CacheKey() const;
    std::string CachePath() const;
    bool ReadCache();
    void WriteCache() const;
};

// Covers the inputs that vary: the format number, the font bytes, the bake sizes and the signs
// found. The padding, oversampling and atlas sizes used in Bake() are not hashed, so changing one
// of those needs a new kCacheFormat, or old files would still be accepted.
uint64_t Font::Impl::CacheKey() const {
    uint64_t h = 14695981039346656037ull;
    h = Hash(h, &kCacheFormat, sizeof kCacheFormat);
    h = Hash(h, Data.data(), Data.size());
    h = Hash(h, kBakeSizes.data(), sizeof(float) * kBakeSizes.size());
    for (const Glyph& g : Glyphs) h = Hash(h, &g.Codepoint, sizeof g.Codepoint);
    return h;
}

// Joins the font's file name and the key, so a key of 0x1a2b for DejaVuSans.ttf gives
// "DejaVuSans-0000000000001a2b.atlas". An empty result tells both ReadCache() and WriteCache() to
// do nothing.
std::string Font::Impl::CachePath() const {
    if (CacheFolder.empty()) return {};
    // Sixteen hex digits and the terminating zero.
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(Key));
    return (std::filesystem::path(CacheFolder) / (std::filesystem::path(Path).stem().string() + "-" + key + ".atlas"))
        .string();
}

// Reads into local buffers and checks them before touching Glyphs, so a rejected file leaves
// nothing behind for Bake() to undo. A missing file is the normal first start and gives no
// warning.
bool Font::Impl::ReadCache() {
    const std::string path = CachePath();
    if (path.empty()) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false; // not baked yet
    CacheHeader header;
    const size_t glyphBytes = Glyphs.size() * BakeCount * sizeof(stbtt_packedchar);
    std::vector<stbtt_packedchar> placed(Glyphs.size() * BakeCount);
    std::vector<unsigned char> pixels;
    // The size limits are tested before the pixel buffer is allocated, which caps it at 4096 x
    // 4096 bytes, or 16 MiB. Bake() must not use a larger atlas side, or its own files would be
    // refused here.
    bool ok = static_cast<bool>(file.read(reinterpret_cast<char*>(&header), sizeof header)) &&
              header.Magic == kCacheMagic && header.Format == kCacheFormat && header.Key == Key &&
              header.GlyphCount == Glyphs.size() && header.BakeCount == static_cast<uint32_t>(BakeCount) &&
              header.Width > 0 && header.Width <= 4096 && header.Height > 0 && header.Height <= 4096;
    if (ok) ok = static_cast<bool>(file.read(reinterpret_cast<char*>(placed.data()), static_cast<std::streamsize>(glyphBytes)));
    if (ok) {
        pixels.resize(static_cast<size_t>(header.Width) * header.Height);
        // The peek demands that the file ends right after the pixels, so a file with extra bytes
        // is refused like a short one.
        ok = static_cast<bool>(file.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()))) &&
             file.peek() == std::char_traits<char>::eof();
    }
    // GlyphQuad() divides these corners by the atlas size, so a box outside the atlas or with
    // swapped corners would give wrong texture coordinates.
    if (ok)
        for (const stbtt_packedchar& p : placed)
            if (p.x1 > header.Width || p.y1 > header.Height || p.x0 > p.x1 || p.y0 > p.y1) ok = false;
    if (!ok) {
        Log::Warning("Font: the glyph atlas cache " + path + " does not match the font; baking it again");
        return false;
    }
    // Places are stored glyph by glyph, as WriteCache() writes them: with five bakes, glyph 2 at
    // bake 3 is entry 2 * 5 + 3 = 13.
    for (size_t g = 0; g < Glyphs.size(); ++g)
        for (size_t i = 0; i < static_cast<size_t>(BakeCount); ++i) Glyphs[g].Baked[i] = placed[g * BakeCount + i];
    const int w = static_cast<int>(header.Width), h = static_cast<int>(header.Height);
    Atlas = Texture::FromPixels(w, h, TextureFormat::Alpha8, pixels.data(), pixels.size());
    if (!Atlas) return false;
    Atlas->Name = "Glyph atlas " + Path;
    AtlasWidth = w;
    AtlasHeight = h;
    FromCache = true;
    return true;
}

// Written to a file of its own first and renamed into place, so that a reader (another
// start-up at the same time) sees either the whole file or none.
void Font::Impl::WriteCache() const {
    const std::string path = CachePath();
    if (path.empty() || !Atlas) return;
    // The error code is not tested, because a folder that could not be made shows up as a failed
    // open below.
    std::error_code ec;
    std::filesystem::create_directories(CacheFolder, ec);
    // The temporary file lies beside the final one, so the rename stays within one folder, and the
    // process id keeps two processes from writing to the same name.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return; // no cache then: the next start bakes again
        CacheHeader header;
        header.Key = Key;
        header.GlyphCount = static_cast<uint32_t>(Glyphs.size());
        header.BakeCount = BakeCount;
        header.Width = static_cast<uint32_t>(AtlasWidth);
        header.Height = static_cast<uint32_t>(AtlasHeight);
        file.write(reinterpret_cast<const char*>(&header), sizeof header);
        for (const Glyph& g : Glyphs)
            file.write(reinterpret_cast<const char*>(g.Baked.data()), sizeof(stbtt_packedchar) * BakeCount);
        const auto& pixels = Atlas->Pixels();
        file.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        // Stream errors stay set, so this one test also catches a failure in any of the writes
        // above. The enclosing block closes the file before the rename.
        if (!file.flush()) {
            file.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::filesystem::remove(temporary, ec);
}

// Returns true only with metrics, a glyph table containing '?' and an atlas. Failing to write the
// cache does not count as a failure.
bool Font::Impl::Open(const std::string& path) {
    Path = path;
    // Done before the first return, since the array starts as zeros and 0 is a valid slot.
    Ascii.fill(-1);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Font: cannot read " + path + "; text is measured with stand-in boxes and not drawn");
        return false;
    }
    Data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // The length test has to come first, because stb_truetype receives a pointer without a length.
    if (Data.size() < 12 || stbtt_GetNumberOfFonts(Data.data()) < 1) {
        Log::Error("Font: " + path + " is not a TrueType font");
        return false;
    }
    // Font 0 is the first face of a collection, and Bake() packs index 0 too, so metrics and
    // pictures come from the same face.
    const int offset = stbtt_GetFontOffsetForIndex(Data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&Info, Data.data(), offset)) {
        Log::Error("Font: " + path + " could not be opened");
        return false;
    }
    // One divided by the units per em. With 2048 units per em, an advance of 1024 units at size 32
    // becomes 1024 / 2048 * 32 = 16 pixels.
    UnitScale = stbtt_ScaleForMappingEmToPixels(&Info, 1.f);
    stbtt_GetFontVMetrics(&Info, &AscentUnits, &DescentUnits, &LineGapUnits);

    for (int cp : WantedCodepoints()) {
        const int index = stbtt_FindGlyphIndex(&Info, cp);
        // Index 0 is the font's missing-glyph box, so such signs are left out and later resolve to
        // '?'. The space is kept regardless, so that it never turns into a visible '?'.
        if (index == 0 && cp != 0x20) continue;
        Glyph g;
        g.Codepoint = static_cast<char32_t>(cp);
        g.Index = index;
        int lsb = 0;
        stbtt_GetGlyphHMetrics(&Info, index, &g.AdvanceUnits, &lsb);
        const int slot = static_cast<int>(Glyphs.size());
        Glyphs.push_back(g);
        if (cp < 128)
            Ascii[static_cast<size_t>(cp)] = slot;
        else
            Others[static_cast<char32_t>(cp)] = slot;
    }
    // FindResolved() falls back on this slot, so a font without '?' is refused and a loaded font
    // has a glyph for any character.
    Question = Find(U'?');
    if (Question < 0) {
        Log::Error("Font: " + path + " has no '?' sign");
        return false;
    }
    // Needs the finished glyph table, because the signs are part of the key. Without a folder the
    // pass over the whole font file is skipped.
    if (!CacheFolder.empty()) Key = CacheKey();
    if (ReadCache()) return true;
    if (!Bake()) return false;
    WriteCache();
    return true;
}

// Packs all bake sizes together into one atlas, trying larger sizes until everything fits. Glyphs
// receives its places only after a complete success.
bool Font::Impl::Bake() {
    std::vector<int> codepoints;
    codepoints.reserve(Glyphs.size());
    for (const Glyph& g : Glyphs) codepoints.push_back(static_cast<int>(g.Codepoint));
    const int n = static_cast<int>(codepoints.size());
    std::array<std::vector<stbtt_packedchar>, BakeCount> packed;
    const std::pair<int, int> atlasSizes[] = {{1024, 1024}, {1024, 2048}, {2048, 2048}, {2048, 4096}};
    std::vector<unsigned char> pixels;
    for (auto [w, h] : atlasSizes) {
        // Cleared on each attempt, because one that ran out of room may already have drawn some
        // glyphs.
        pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        stbtt_pack_context pack;
        // Two pixels between glyphs so that filtering at smaller sizes does not bleed.
        if (!stbtt_PackBegin(&pack, pixels.data(), w, h, 0, 2, nullptr)) continue;
        stbtt_PackSetOversampling(&pack, 1, 1);
        std::array<stbtt_pack_range, BakeCount> ranges{};
        for (int i = 0; i < BakeCount; ++i) {
            packed[static_cast<size_t>(i)].assign(static_cast<size_t>(n), stbtt_packedchar{});
            stbtt_pack_range& r = ranges[static_cast<size_t>(i)];
            // STBTT_POINT_SIZE makes stb_truetype take the size as the em height instead of the
            // ascent-to-descent height. UnitScale uses the em too, so drawn glyphs match the
            // measured advances.
            r.font_size = STBTT_POINT_SIZE(kBakeSizes[static_cast<size_t>(i)]);
            r.first_unicode_codepoint_in_range = 0;
            r.array_of_unicode_codepoints = codepoints.data();
            r.num_chars = n;
            r.chardata_for_range = packed[static_cast<size_t>(i)].data();
        }
        // Zero means that some sign found no room, and the next larger atlas is tried.
        const int ok = stbtt_PackFontRanges(&pack, Data.data(), 0, ranges.data(), BakeCount);
        stbtt_PackEnd(&pack);
        if (!ok) continue;
        // stb_truetype fills one array per size; this turns it round into one array of sizes per
        // glyph.
        for (size_t g = 0; g < Glyphs.size(); ++g)
            for (size_t i = 0; i < static_cast<size_t>(BakeCount); ++i) Glyphs[g].Baked[i] = packed[i][g];
        Atlas = Texture::FromPixels(w, h, TextureFormat::Alpha8, pixels.data(), pixels.size());
        if (!Atlas) return false;
        Atlas->Name = "Glyph atlas " + Path;
        AtlasWidth = w;
        AtlasHeight = h;
        return true;
    }
    Log::Error("Font: the glyphs of " + Path + " do not fit in an atlas");
    return false;
}

Font::Font() : _impl(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) { return Load(path, DefaultCacheFolder()); }

// Returns an object even when Open() fails; callers then get the fallback metrics and a null
// atlas.
std::unique_ptr<Font> Font::Load(const std::string& path, const std::string& cacheFolder) {
    std::unique_ptr<Font> font(new Font());
    font->_impl->CacheFolder = cacheFolder;
    font->_impl->Loaded = font->_impl->Open(path);
    if (!font->_impl->Loaded) font->_impl->Atlas.reset();
    return font;
}

std::string Font::DefaultCacheFolder() {
    namespace fs = std::filesystem;
    // A value that is not an absolute path is ignored and HOME is tried next. The empty result at
    // the end turns caching off.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg == '/')
        return (fs::path(xdg) / "numberdrop" / "fonts").string();
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        return (fs::path(home) / ".cache" / "numberdrop" / "fonts").string();
    return {};
}

bool Font::AtlasFromCache() const { return _impl->FromCache; }

Font& Font::Regular() {
    // Loaded once per process, and a failed load is kept as well, so the file is not tried again.
    static std::unique_ptr<Font> font = Load(RegularPath);
    return *font;
}

Font& Font::Bold() {
    static std::unique_ptr<Font> font = Load(BoldPath);
    return *font;
}

bool Font::IsLoaded() const { return _impl->Loaded; }
const std::string& Font::Path() const { return _impl->Path; }

float Font::Ascent(float size) const {
    return _impl->Loaded ? static_cast<float>(_impl->AscentUnits) * _impl->UnitScale * size : kFallbackAscent * size;
}

float Font::Descent(float size) const {
    return _impl->Loaded ? static_cast<float>(_impl->DescentUnits) * _impl->UnitScale * size : kFallbackDescent * size;
}

float Font::LineHeight(float size) const {
    if (!_impl->Loaded) return (kFallbackAscent - kFallbackDescent) * size;
    // DescentUnits is negative, so subtracting it adds the depth below the baseline. The fallback
    // above works the same way without a line gap: (0.93 + 0.24) * 20 = 23.4 pixels at size 20.
    return static_cast<float>(_impl->AscentUnits - _impl->DescentUnits + _impl->LineGapUnits) * _impl->UnitScale * size;
}

char32_t Font::Resolve(char32_t c) const {
    if (!_impl->Loaded) return c;
    const int i = _impl->FindResolved(c);
    return i >= 0 ? _impl->Glyphs[static_cast<size_t>(i)].Codepoint : c;
}

// Uses Find() and not FindResolved(), so a sign that would be drawn as a substitute reports false.
bool Font::HasGlyph(char32_t c) const { return _impl->Loaded && _impl->Find(c) >= 0; }

// Scales linearly without rounding to whole pixels. Without a font, size 20 gives 11 pixels for a
// letter and 6.4 for a space.
float Font::Advance(char32_t c, float size) const {
    if (!_impl->Loaded) return (c == U' ' ? kFallbackSpace : kFallbackAdvance) * size;
    const int i = _impl->FindResolved(c);
    if (i < 0) return 0.f;
    return static_cast<float>(_impl->Glyphs[static_cast<size_t>(i)].AdvanceUnits) * _impl->UnitScale * size;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    if (!_impl->Loaded) return 0.f;
    // Kerning is looked up for the glyphs really drawn, so a replaced sign is kerned as its
    // substitute.
    const int a = _impl->FindResolved(left), b = _impl->FindResolved(right);
    if (a < 0 || b < 0) return 0.f;
    const int units = stbtt_GetGlyphKernAdvance(&_impl->Info, _impl->Glyphs[static_cast<size_t>(a)].Index,
                                                _impl->Glyphs[static_cast<size_t>(b)].Index);
    return static_cast<float>(units) * _impl->UnitScale * size;
}

const std::array<float, Font::BakeCount>& Font::BakeSizes() { return kBakeSizes; }

// The 0.95 lets a bake be enlarged by about 5 percent before the next one is used: size 21 needs
// 19.95 and takes the 20 bake, while size 22 needs 20.9 and takes 30. Sizes beyond the last bake
// use 96 and are scaled up.
int Font::BakeIndexFor(float size) {
    for (int i = 0; i < BakeCount; ++i)
        if (kBakeSizes[static_cast<size_t>(i)] >= size * 0.95f) return i;
    return BakeCount - 1;
}

bool Font::GlyphQuad(char32_t c, float size, Rect& quad, Rect& uv) const {
    // Written as a negated comparison so that a NaN size is refused too; Rasterize() does the
    // same.
    if (!_impl->Loaded || !(size > 0.f)) return false;
    const int i = _impl->FindResolved(c);
    if (i < 0) return false;
    const int bake = BakeIndexFor(size);
    const stbtt_packedchar& p = _impl->Glyphs[static_cast<size_t>(i)].Baked[static_cast<size_t>(bake)];
    if (p.x1 <= p.x0 || p.y1 <= p.y0) return false;
    const float k = size / kBakeSizes[static_cast<size_t>(bake)];
    // The packed offsets run downwards from the baseline, so the quad's bottom is -yoff2. At size
    // 15 the 20 bake gives k = 0.75, and yoff -14 with yoff2 2 becomes a bottom of -1.5 and a
    // height of 12.
    quad = Rect(p.xoff * k, -p.yoff2 * k, (p.xoff2 - p.xoff) * k, (p.yoff2 - p.yoff) * k);
    const float w = static_cast<float>(_impl->AtlasWidth), h = static_cast<float>(_impl->AtlasHeight);
    // Atlas rows count from the top while v counts from the bottom, so the lower edge y1 gives the
    // starting v: y1 = 256 in an atlas 1024 high gives 0.75.
    uv = Rect(p.x0 / w, 1.f - p.y1 / h, (p.x1 - p.x0) / w, (p.y1 - p.y0) / h);
    return true;
}

const std::shared_ptr<Texture>& Font::Atlas() const { return _impl->Atlas; }

// Draws from the outline at the exact size, independent of the bakes. The outputs are cleared
// first, so a false return before the box is known leaves them empty. The offsets lead from the
// pen to the bitmap's top-left corner with y down, so yOffset is negative for ink above the
// baseline.
bool Font::Rasterize(char32_t c, float size, std::vector<uint8_t>& coverage, int& width, int& height, int& xOffset,
                     int& yOffset) const {
    width = height = xOffset = yOffset = 0;
    coverage.clear();
    if (!_impl->Loaded || !(size > 0.f) || size > 1024.f) return false;
    const int i = _impl->FindResolved(c);
    if (i < 0) return false;
    const int glyph = _impl->Glyphs[static_cast<size_t>(i)].Index;
    const float scale = _impl->UnitScale * size;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_impl->Info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return false;
    width = x1 - x0;
    height = y1 - y0;
    xOffset = x0;
    yOffset = y0;
    coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // The stride equals the width, giving the gapless rows that PixelPainter::Stamp() expects.
    stbtt_MakeGlyphBitmap(&_impl->Info, coverage.data(), width, height, width, scale, scale, glyph);
    return true;
}

} // namespace Platform
