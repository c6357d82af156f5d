#pragma once
// ScreenText: draws text in a screen rectangle at once, through the overlay (debug text,
// simple overlays). Lasting labels should use the interface's Text component or
// TextLabel3D, which keep their layout between frames.
#include <string_view>

#include "platform/math/Rect.h"
#include "platform/text/TextLayoutSettings.h"

namespace Platform {

class ScreenText {
public:
    // The box is in screen pixels (origin lower-left); settings.BoxSize is taken from it.
    static void Draw(std::string_view text, const Rect& box, const TextLayoutSettings& settings);
};

} // namespace Platform
