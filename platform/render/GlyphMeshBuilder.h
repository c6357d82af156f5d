#pragma once
// GlyphMeshBuilder: solid 3D glyphs for numbers shown in the scene (balls, wheels):
// the numerals, ". , - + x %", the currency signs $ € £ ¥ and the quantity letters
// k M B t q Q s S o n d u D T. Each glyph is an extruded mesh made once from the
// outlines of a TrueType font (DejaVu Sans Bold by default), with its advance width.
// Glyph meshes are centred on x = 0 and on z = 0 (Depth deep); in y the numerals span
// -Height/2 .. Height/2 and every glyph keeps its place against the common baseline.
// Plane XY: the glyph faces -z (a camera on the -z side reads it). Plane XZ: it lies
// in x-z with its top toward +z and its face toward +y, to be stood up by a local
// rotation of (-90, 0, 0) degrees. Lay a row out with Layout() (one shared mesh per
// glyph, drawn batched) or merge it into one mesh with BuildText(). Glyphs that never
// turn away from the camera can leave their back face out and cut their curves coarser
// (Options): a fraction of the triangles for the same look.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"

namespace Platform {

enum class GlyphPlane { XY, XZ };
enum class TextAlign { Left, Center, Right };

struct Glyph {
    char32_t Character = 0;
    std::shared_ptr<Mesh> Shape;
    float Advance = 0.f; // from this glyph's origin to the next one's
    float Bearing = 0.f; // from the origin to the left edge of the mesh
    float Width = 0.f;   // x size of the mesh's bounds
};

struct GlyphPlacement {
    const Glyph* Item = nullptr;
    float X = 0.f; // where the centre of the glyph's mesh goes along the row
};

class GlyphMeshBuilder {
public:
    static constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    struct Options {
        std::string FontPath = DefaultFontPath;
        float Height = 1.f;    // height of the numerals
        float Depth = 0.25f;   // extrusion
        int CurveSteps = 6;    // most straight pieces per curve of the outline (1 to 32);
                               // gentle curves get fewer
        // How far (a share of Height) a straight piece may stray from its curve: glyphs
        // that stay small on screen need no finer curves than a fraction of a pixel.
        float CurveTolerance = 0.004f;
        // false: no face on the back (glyphs that always face the camera and never turn);
        // the walls stay for the 3D look.
        bool BackFace = true;
        GlyphPlane Plane = GlyphPlane::XY;
    };

    // The options for glyphs that always face the camera and stay small on screen (ball
    // numbers): no back face, curves cut to about a hundredth of the glyph's height. The
    // same bounds, advances and front as the default glyphs, in about half the triangles.
    static Options Facing(GlyphPlane plane = GlyphPlane::XY);

    // Every character with a glyph (U+20AC is the euro sign).
    static const std::u32string& Characters();

    GlyphMeshBuilder();
    explicit GlyphMeshBuilder(const Options& options);
    // The builder with the default options, made on first use.
    static GlyphMeshBuilder& Shared();

    const Options& GetOptions() const { return _options; }
    // False when the font could not be read: every glyph is then a plain block (with an
    // error line at construction).
    bool FromFont() const { return _fromFont; }

    // nullptr when the character has no glyph. Code 128 is taken as the euro sign
    // (one-byte currency texts).
    const Glyph* Find(char32_t c) const;
    // The same, with an error line when missing.
    const Glyph* Get(char32_t c) const;

    // The glyphs of a UTF-8 text along a row, each after the previous one's advance
    // plus spacing, aligned on x = 0 by the extent of the glyph meshes (Left: starts
    // there, Center: centred on it, Right: ends there). Spaces only advance; other
    // characters without a glyph are left out with an error line. Returns the row's
    // width (from the left edge of the first glyph mesh to the right edge of the last).
    // `out` is cleared and refilled (no allocation once it has grown).
    float Layout(std::string_view text, std::vector<GlyphPlacement>& out, TextAlign align = TextAlign::Center,
                 float spacing = 0.f) const;
    float MeasureText(std::string_view text, float spacing = 0.f) const;
    // The row as one mesh (cleared first); returns its width.
    float BuildText(std::string_view text, Mesh& out, TextAlign align = TextAlign::Center, float spacing = 0.f) const;

    // UTF-8 to code points; bytes that are not valid UTF-8 read as Latin-1 characters.
    static void DecodeUtf8(std::string_view text, std::u32string& out);

private:
    void Build();
    void BuildBlocks();
    int IndexOf(char32_t c) const;

    Options _options;
    bool _fromFont = false;
    std::vector<Glyph> _glyphs;      // in the order of Characters()
    float _spaceAdvance = 0.3f;
    mutable std::u32string _decoded; // reused by Layout
    mutable std::vector<GlyphPlacement> _scratch;
};

} // namespace Platform
