#pragma once
// NumboGlyphLibrary: the 30 glyph templates of the ball number rows (digits, minus, the
// currency signs, the point and the quantity letters), one per glyph index, each drawing a
// glyph mesh made once and shared by every ball (drawn in the window as a quad from one
// glyph atlas, see GlyphImpostor). CharIndex maps a character of a number
// text to its glyph index.
#include <array>
#include <memory>

#include "platform/render/Mesh.h"

namespace Platform {
class SceneObject;
}

class NumboGlyphLibrary {
public:
    static constexpr int GlyphCount = 30;

    // The glyph index of a character (code point), -1 when it has none:
    // "0".."9" 0..9, "-" 10, "$" 11, euro (U+20AC or code 128) and "e" 12, pound (163) and
    // "p" 13, yen (165) and "y" 14, "." 15, "k" 16, "M" 17, "B" 18, "t" 19, "q" 20, "Q" 21,
    // "s" 22, "S" 23, "o" 24, "n" 25, "d" 26, "u" 27, "D" 28, "T" 29.
    static int CharIndex(char32_t character);

    // The shared mesh of a glyph index (lying in x-z, to be stood up by (-90, 0, 0)); null for
    // a bad index.
    static const std::shared_ptr<Platform::Mesh>& GlyphMesh(int index);
    // The glyph templates (template objects outside the live scene), made on first use.
    static const std::array<Platform::SceneObject*, GlyphCount>& Templates();
};
