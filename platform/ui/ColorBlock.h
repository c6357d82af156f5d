#pragma once
// ColorBlock: the tints of the colour-tint transition for each selection state, a
// multiplier, and how long the tint fades (unscaled seconds).
#include "platform/math/Color.h"

namespace Platform {

struct ColorBlock {
    Color NormalColor = Color::White();
    Color HighlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color PressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float ColorMultiplier = 1.f;
    float FadeDuration = 0.1f;
};

} // namespace Platform
