#pragma once
// ColorExtensionMethods: colour helpers used where a tint keeps its hue and only fades.
#include "platform/math/Color.h"

class ColorExtensionMethods {
public:
    // A copy of the colour with its alpha replaced.
    static Platform::Color A(const Platform::Color& color, float alpha);
};
