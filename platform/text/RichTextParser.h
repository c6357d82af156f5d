#pragma once
// RichTextParser: splits text with mark-up into runs. Known tags: "<sprite=N>" (also
// "<sprite index=N>"), "<color=#RRGGBB>", "<color=#RRGGBBAA>", "<color=#RGB>", "<color=#RGBA>",
// "<color=name>" (red, green, blue, yellow, orange, purple, white, black, grey, gray, cyan,
// magenta; quotes around the value are allowed), "</color>", "<b>", "</b>". Tag names are
// matched without regard to case. Colour tags nest; a colour's alpha is capped by the base
// colour's alpha, so fading a label fades its coloured parts too. Anything else between
// '<' and '>' is shown as text. A line feed, or the two signs '\' 'n', is a line break; a
// carriage return is dropped. Runs point into the parsed string, which must outlive them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/text/RichTextRun.h"

namespace Platform {

class RichTextParser {
public:
    // Replaces runs (keeping their storage). With richText false only line breaks split.
    static void Parse(std::string_view text, const Color& baseColor, bool baseBold, bool richText,
                      std::vector<RichTextRun>& runs);
    // A tag's colour value: "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a name; false otherwise.
    static bool ParseColor(std::string_view value, Color& color);
    // The text without its tags (icons dropped, line breaks as '\n').
    static std::string PlainText(std::string_view text);
};

} // namespace Platform
