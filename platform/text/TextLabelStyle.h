#pragma once
// TextLabelStyle: the look of a TextLabel3D in one value, so that every label of a kind
// (prices, bumper numbers, health counts) is set up alike: size and how it follows the
// distance, the text colour, and what keeps it readable over any background: an outline
// drawn around the signs and a rounded plate behind the text. Sizes are screen pixels at
// ReferenceDistance, like TextLabel3D's own fields; a clear colour or a width of 0 leaves
// the outline or the plate out.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace Platform {

struct TextLabelStyle {
    float FontSize = 36.f;
    float ReferenceDistance = 10.f;
    float MinScreenSize = 6.f;
    float MaxScreenSize = 240.f;
    float MaxWidth = 0.f;               // widest text at FontSize; longer texts are drawn smaller
    float WrapWidth = 0.f;              // wrap width at FontSize; 0: one line
    bool Bold = false;
    Color TextColor = Color::White();
    Color OutlineColor = Color::Clear();
    float OutlineWidth = 0.f;           // pixels at FontSize
    Color BackingColor = Color::Clear();
    Vector2 BackingPadding;             // pixels at FontSize, each side of the text's line box
};

} // namespace Platform
