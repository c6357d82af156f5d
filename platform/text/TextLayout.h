#pragma once
// TextLayout: lays out (rich) text with a font: UTF-8 decoding, kerning, inline icons,
// word wrap at blanks within the box's width (a word wider than the box is broken between
// signs), explicit line breaks, alignment, and auto-size. The height of n lines is the
// ascent less the descent plus n - 1 line advances; an empty text has no lines and size 0.
#include <string_view>

#include "platform/math/Vector2.h"
#include "platform/text/TextLayoutResult.h"
#include "platform/text/TextLayoutSettings.h"

namespace Platform {

class TextLayout {
public:
    static void Layout(std::string_view text, const TextLayoutSettings& settings, TextLayoutResult& out);
    // The size of the text at settings.FontSize (auto-size ignored), wrapped at the box's
    // width when wrapping is on.
    static Vector2 Measure(std::string_view text, const TextLayoutSettings& settings);
};

} // namespace Platform
