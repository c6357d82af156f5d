/*
 * Turns a font's outlines into extruded meshes, one per supported character, and sets text by
 * placing those meshes along the x axis. The constructor corrects the options and calls Build,
 * which flattens, centres and extrudes each outline, or falls back to plain blocks when the font
 * cannot be used. Either way the glyph list follows the order of Characters(), which the lookup by
 * index relies on. Layout decodes the text and yields placements that point into that list, so the
 * builder must outlive them. Layout, MeasureText and BuildText write to shared scratch buffers
 * although they are const, so calls on one builder must not overlap.
 */
#include "platform/render/GlyphMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/log/Log.h"
#include "platform/render/MeshFactory.h"

// The font reader, private to this file.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace Platform {
namespace {

// Encodes one code point for mesh names and log messages. U+20AC takes the three-byte branch and
// gives E2 82 AC.
std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Straight pieces for a curve that bends `deviation` away from its chord: the error of
// n pieces falls as 1 / n^2.
int Pieces(float deviation, float tolerance, int most) {
    // Written as a negation so that a NaN deviation also counts as straight.
    if (!(deviation > tolerance)) return 1;
    // A deviation of 40 with a tolerance of 10 needs sqrt(4) = 2 pieces. The limit is applied
    // while n is still a float, as a huge value would not fit an int.
    const float n = std::ceil(std::sqrt(deviation / tolerance));
    return n >= static_cast<float>(most) ? most : std::max(1, static_cast<int>(n));
}

// Turns an XY glyph into the XZ layout: (x, y, z) -> (x, -z, y).
void ToPlaneXZ(Mesh& m) {
    // This is a quarter turn about x, not a mirroring, so the triangles keep their winding and the
    // normals turn in the same way.
    for (Vector3& v : m.EditVertices()) v = {v.x, -v.z, v.y};
    for (Vector3& n : m.EditNormals()) n = {n.x, -n.z, n.y};
    m.RecalculateBounds();
    m.MarkChanged();
}

} // namespace

// A character's position here is also its index in the glyph list, so an added character gets its
// mesh from the next Build without further changes.
const std::u32string& GlyphMeshBuilder::Characters() {
    static const std::u32string set = U"0123456789.,-+x%$\u20AC\u00A3\u00A5kMBtqQsSondDTu";
    return set;
}

GlyphMeshBuilder::GlyphMeshBuilder() : GlyphMeshBuilder(Options()) {}

// Bad options are replaced rather than refused. The negated comparisons catch NaN as well; a depth
// of zero is let through, a height of zero is not.
GlyphMeshBuilder::GlyphMeshBuilder(const Options& options) : _options(options) {
    if (!(_options.Height > 0.f) || !std::isfinite(_options.Height)) _options.Height = 1.f;
    if (!(_options.Depth >= 0.f) || !std::isfinite(_options.Depth)) _options.Depth = 0.25f;
    _options.CurveSteps = std::clamp(_options.CurveSteps, 1, 32);
    if (!(_options.CurveTolerance > 0.f) || !std::isfinite(_options.CurveTolerance)) _options.CurveTolerance = 0.004f;
    _options.CurveTolerance = std::min(_options.CurveTolerance, 0.25f);
    Build();
}

// A cheaper set for glyphs seen only from the front: no back face, and at most three pieces per
// curve even where the tolerance would ask for more.
GlyphMeshBuilder::Options GlyphMeshBuilder::Facing(GlyphPlane plane) {
    Options options;
    options.Plane = plane;
    options.BackFace = false;
    options.CurveTolerance = 0.02f;
    options.CurveSteps = 3;
    return options;
}

// Built on the first call, which therefore bears the cost of reading the font and making every
// mesh.
GlyphMeshBuilder& GlyphMeshBuilder::Shared() {
    static GlyphMeshBuilder shared;
    return shared;
}

int GlyphMeshBuilder::IndexOf(char32_t c) const {
    // DecodeUtf8 passes a stray byte through as its own value, and 0x80 is the euro sign in
    // Windows-1252.
    if (c == 0x80) c = 0x20AC;
    const auto& set = Characters();
    const size_t at = set.find(c);
    return at == std::u32string::npos ? -1 : static_cast<int>(at);
}

// The index is valid because both ways of building add exactly one glyph per character, in order.
// The pointer holds as long as the list is not rebuilt.
const Glyph* GlyphMeshBuilder::Find(char32_t c) const {
    const int i = IndexOf(c);
    return i < 0 ? nullptr : &_glyphs[static_cast<size_t>(i)];
}

const Glyph* GlyphMeshBuilder::Get(char32_t c) const {
    const Glyph* g = Find(c);
    if (!g) Log::Error("GlyphMeshBuilder: no glyph for U+" + std::to_string(static_cast<uint32_t>(c)) + " \"" + Utf8(c) + "\"");
    return g;
}

void GlyphMeshBuilder::Build() {
    std::vector<unsigned char> font;
    {
        std::ifstream in(_options.FontPath, std::ios::binary);
        if (in) font.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The font info refers to the loaded bytes instead of copying them, so the buffer has to live
    // until the last outline is read.
    stbtt_fontinfo info{};
    // Index 0 takes the first font of a collection, or the font itself in a plain file. A missing
    // file leaves the buffer empty and ends in the same fallback as an unreadable one.
    const int offset = font.empty() ? -1 : stbtt_GetFontOffsetForIndex(font.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, font.data(), offset)) {
        Log::Error("GlyphMeshBuilder: cannot read the font " + _options.FontPath + "; glyphs are plain blocks");
        BuildBlocks();
        return;
    }
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!stbtt_GetCodepointBox(&info, '0', &x0, &y0, &x1, &y1) || y1 <= y0) {
        Log::Error("GlyphMeshBuilder: the font " + _options.FontPath + " has no numerals; glyphs are plain blocks");
        BuildBlocks();
        return;
    }
    // The zero sets the scale for the whole set: if its box runs from -10 to 1450, a height of 1
    // gives 1 / 1460 per font unit and the middle is 720. Other characters keep their size and
    // position relative to it, so a comma still hangs low.
    const float scale = _options.Height / static_cast<float>(y1 - y0);
    const float middle = 0.5f * static_cast<float>(y0 + y1);
    int spaceAdvance = 0, spaceBearing = 0;
    stbtt_GetCodepointHMetrics(&info, ' ', &spaceAdvance, &spaceBearing);
    _spaceAdvance = static_cast<float>(spaceAdvance) * scale;

    const int steps = _options.CurveSteps;
    // Curves are cut finer where they bend more: at most this far (font units) off.
    const float tolerance = _options.CurveTolerance * static_cast<float>(y1 - y0);
    std::vector<std::vector<Vector2>> contours;
    _glyphs.clear();
    for (char32_t c : Characters()) {
        Glyph g;
        g.Character = c;
        g.Shape = std::make_shared<Mesh>();
        g.Shape->Name = "Glyph " + Utf8(c);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(c), &advance, &bearing);
        g.Advance = static_cast<float>(advance) * scale;

        contours.clear();
        stbtt_vertex* verts = nullptr;
        // Glyph index 0 is the font's sign for a missing character. Skipping it leaves no
        // contours, and the block further down is used instead.
        const int count = stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0
                              ? stbtt_GetCodepointShape(&info, static_cast<int>(c), &verts)
                              : 0;
        float px = 0.f, py = 0.f;
        for (int i = 0; i < count; ++i) {
            const stbtt_vertex& v = verts[i];
            const float x = v.x, y = v.y;
            switch (v.type) {
            case STBTT_vmove: contours.emplace_back(); contours.back().push_back({x, y}); break;
            case STBTT_vline:
                if (contours.empty()) contours.emplace_back();
                contours.back().push_back({x, y});
                break;
            case STBTT_vcurve: {
                if (contours.empty()) contours.emplace_back();
                // A quadratic curve strays from its chord by a quarter of |p0 - 2c + p1|. From (0,
                // 0) over (50, 100) to (100, 0) that is 200 / 4 = 50; with a tolerance of 2 it
                // takes 5 pieces, if the step limit allows.
                const int n = Pieces(std::hypot(px - 2.f * v.cx + x, py - 2.f * v.cy + y) * 0.25f, tolerance, steps);
                // Starts at 1 because the curve's first point is already in the contour. The last
                // step has t = 1 and lands exactly on the end point.
                for (int k = 1; k <= n; ++k) {
                    const float t = static_cast<float>(k) / static_cast<float>(n), u = 1.f - t;
                    contours.back().push_back({u * u * px + 2.f * u * t * v.cx + t * t * x,
                                               u * u * py + 2.f * u * t * v.cy + t * t * y});
                }
                break;
            }
            case STBTT_vcubic: {
                if (contours.empty()) contours.emplace_back();
                // For a cubic, three quarters of the larger second difference is an upper bound on
                // the error of a single chord, so the curve may be cut slightly finer than needed.
                const float d = std::max(std::hypot(px - 2.f * v.cx + v.cx1, py - 2.f * v.cy + v.cy1),
                                         std::hypot(v.cx - 2.f * v.cx1 + x, v.cy - 2.f * v.cy1 + y)) * 0.75f;
                const int n = Pieces(d, tolerance, steps);
                for (int k = 1; k <= n; ++k) {
                    const float t = static_cast<float>(k) / static_cast<float>(n), u = 1.f - t;
                    contours.back().push_back(
                        {u * u * u * px + 3.f * u * u * t * v.cx + 3.f * u * t * t * v.cx1 + t * t * t * x,
                         u * u * u * py + 3.f * u * u * t * v.cy + 3.f * u * t * t * v.cy1 + t * t * t * y});
                }
                break;
            }
            default: break;
            }
            // The next curve starts where this segment ended, so the pen moves after every kind of
            // segment.
            px = x;
            py = y;
        }
        if (verts) stbtt_FreeShape(&info, verts);

        float inkMin = 1e30f, inkMax = -1e30f;
        for (const auto& contour : contours)
            for (const Vector2& p : contour) {
                inkMin = std::min(inkMin, p.x);
                inkMax = std::max(inkMax, p.x);
            }
        // Covers both a missing outline and one without width, which could not be extruded.
        if (contours.empty() || inkMax <= inkMin) {
            Log::Error("GlyphMeshBuilder: the font has no outline for \"" + Utf8(c) + "\"; a block stands in");
            const float w = _options.Height * 0.5f;
            g.Shape = MeshFactory::Box({w, _options.Height, _options.Depth});
            // The box replaced the mesh that was named above, so the name has to be set again.
            g.Shape->Name = "Glyph " + Utf8(c);
            if (_options.Plane == GlyphPlane::XZ) ToPlaneXZ(*g.Shape);
            g.Width = w;
            // Centres the block in the font's advance, but never starts it left of the pen. A
            // glyph without an advance then gets 1.2 times the block's width.
            g.Bearing = std::max(0.f, (g.Advance - w) * 0.5f);
            if (g.Advance <= 0.f) g.Advance = w * 1.2f;
            _glyphs.push_back(std::move(g));
            continue;
        }
        // Each mesh is centred on its own ink across, but on the middle of the zero in height, so
        // that the characters stay on a common line.
        const float center = 0.5f * (inkMin + inkMax);
        for (auto& contour : contours)
            for (Vector2& p : contour) p = {(p.x - center) * scale, (p.y - middle) * scale};
        // With the non-zero rule a contour wound the other way cuts a hole, as inside a zero,
        // while overlapping ones of like winding merge. A failure is only logged: the mesh is used
        // as far as it got.
        if (!MeshFactory::Extrude(contours, _options.Depth, *g.Shape, FillRule::NonZero, 30.f, Axis::Z, _options.BackFace))
            Log::Warning("GlyphMeshBuilder: the outline of \"" + Utf8(c) + "\" did not triangulate cleanly");
        g.Shape->Name = "Glyph " + Utf8(c);
        if (_options.Plane == GlyphPlane::XZ) ToPlaneXZ(*g.Shape);
        g.Width = (inkMax - inkMin) * scale;
        // Measured from the flattened outline, not taken from the font's metrics. With a scale of
        // 0.001, ink from 100 to 900 gives a bearing of 0.1 and a width of 0.8. It is negative
        // when ink starts left of the origin.
        g.Bearing = inkMin * scale;
        _glyphs.push_back(std::move(g));
    }
    _fromFont = true;
}

// Keeps text legible in layout without a font. At height 1 a digit is 0.55 wide and advances 0.71,
// which leaves 0.08 free on either side.
void GlyphMeshBuilder::BuildBlocks() {
    _fromFont = false;
    const float h = _options.Height;
    _spaceAdvance = 0.3f * h;
    _glyphs.clear();
    for (char32_t c : Characters()) {
        Glyph g;
        g.Character = c;
        Vector3 size{0.55f * h, h, _options.Depth};
        float y = 0.f;
        if (c == '.' || c == ',') {
            size = {0.2f * h, 0.2f * h, _options.Depth};
            // Puts the dot's lower edge at -0.5 h, level with the feet of the digits: its centre
            // is at -0.4 h and half its height is 0.1 h.
            y = -0.4f * h;
        } else if (c == '-') {
            size = {0.4f * h, 0.15f * h, _options.Depth};
        }
        g.Shape = std::make_shared<Mesh>();
        Mesh& m = *g.Shape;
        // The offset is along y, so it must be applied before the turn into the XZ plane.
        m.Append(*MeshFactory::Box(size), Matrix4x4::Translate({0.f, y, 0.f}));
        m.Name = "Glyph " + Utf8(c);
        if (_options.Plane == GlyphPlane::XZ) ToPlaneXZ(m);
        g.Width = size.x;
        g.Bearing = 0.08f * h;
        g.Advance = size.x + 0.16f * h;
        _glyphs.push_back(std::move(g));
    }
}

// Decoding cannot fail: a byte that starts no valid sequence becomes one character and reading
// goes on at the next byte. E2 82 AC builds up 0x2, 0x82, then 0x20AC.
void GlyphMeshBuilder::DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        int extra = 0;
        char32_t c = b;
        // Lead bytes C0 and C1 could only begin overlong forms, and those above F4 lie beyond
        // Unicode, so neither is accepted as a lead.
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            c = b & 0x07;
        }
        // The last continuation byte must lie within the text, so a sequence cut off at the end
        // falls back to single bytes. Plain ASCII has no extra bytes and takes that same path.
        bool ok = extra > 0 && i + static_cast<size_t>(extra) < n;
        if (ok) {
            for (int k = 1; k <= extra; ++k) {
                if ((s[i + static_cast<size_t>(k)] & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                c = (c << 6) | (s[i + static_cast<size_t>(k)] & 0x3F);
            }
        }
        // Overlong or out-of-range sequences are not UTF-8 either.
        if (ok && ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
                   (c >= 0xD800 && c <= 0xDFFF)))
            ok = false;
        if (ok) {
            out.push_back(c);
            i += static_cast<size_t>(extra) + 1;
        } else {
            out.push_back(static_cast<char32_t>(b)); // Latin-1
            ++i;
        }
    }
}

float GlyphMeshBuilder::Layout(std::string_view text, std::vector<GlyphPlacement>& out, TextAlign align,
                               float spacing) const {
    out.clear();
    DecodeUtf8(text, _decoded);
    float pen = 0.f;
    float inkMin = 0.f, inkMax = 0.f;
    for (char32_t c : _decoded) {
        if (c == ' ') {
            // Spaces move the pen but add no ink, so leading and trailing ones change neither the
            // alignment nor the returned width.
            pen += _spaceAdvance + spacing;
            continue;
        }
        const Glyph* g = Get(c);
        // An unsupported character is logged by Get and takes up no room.
        if (!g) continue;
        // Meshes are centred on their ink, so the placement is the ink's middle: bearing 0.1 and
        // width 0.8 at pen 0 give x = 0.5.
        const float x = pen + g->Bearing + g->Width * 0.5f;
        // The first glyph sets the extent outright; starting from 0 would count its bearing as
        // ink.
        inkMin = out.empty() ? x - g->Width * 0.5f : std::min(inkMin, x - g->Width * 0.5f);
        inkMax = out.empty() ? x + g->Width * 0.5f : std::max(inkMax, x + g->Width * 0.5f);
        out.push_back({g, x});
        pen += g->Advance + spacing;
    }
    // Aligned by the glyphs' own extent (ink), not by their advances.
    const float shift = align == TextAlign::Left ? -inkMin : (align == TextAlign::Center ? -(inkMin + inkMax) * 0.5f : -inkMax);
    // Ink from 0.1 to 0.9 moves by -0.1 for left, -0.5 for centre and -0.9 for right alignment.
    // Without glyphs the extent is 0 and so is the returned width.
    for (GlyphPlacement& p : out) p.X += shift;
    return inkMax - inkMin;
}

// Runs a full layout, logging unknown characters too. The alignment is arbitrary, as it shifts the
// glyphs without changing the width.
float GlyphMeshBuilder::MeasureText(std::string_view text, float spacing) const {
    return Layout(text, _scratch, TextAlign::Left, spacing);
}

// Merges the text into one mesh, replacing what it held. Glyphs are offset along x alone, which
// both planes share, so this works for either layout.
float GlyphMeshBuilder::BuildText(std::string_view text, Mesh& out, TextAlign align, float spacing) const {
    const float width = Layout(text, _scratch, align, spacing);
    out.Clear();
    for (const GlyphPlacement& p : _scratch) out.Append(*p.Item->Shape, Matrix4x4::Translate({p.X, 0.f, 0.f}));
    return width;
}

} // namespace Platform
