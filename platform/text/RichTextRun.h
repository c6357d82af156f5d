#pragma once
// RichTextRun: one piece of parsed rich text: a stretch of text in one colour and weight,
// one inline icon (a sprite tag), or one line break.
#include <string_view>

#include "platform/math/Color.h"

namespace Platform {

struct RichTextRun {
    std::string_view Text;   // UTF-8 without line breaks; points into the parsed string
    Color Tint = Color::White();
    bool Bold = false;
    int Sprite = -1;         // 0 or more: the run is that inline icon (Text is empty)
    bool LineBreak = false;  // the run is one line break (Text is empty)
};

} // namespace Platform
