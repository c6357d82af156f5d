#pragma once
// ScreenshotImage: a screenshot read back from its PNG file for the window tests (RGB, top
// row first), with a pixel count by colour, and the check that a display is there to draw in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Color.h"

struct ScreenshotImage {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgb;

    // x from the left, y from the top (file order).
    const uint8_t* At(int x, int y) const { return Rgb.data() + (static_cast<size_t>(y) * Width + x) * 3; }
    // Pixels in the box (top-left origin, end exclusive) within tolerance of the colour per channel.
    int CountNear(int x0, int y0, int x1, int y1, const Platform::Color& c, int tolerance = 40) const;

    // The file's pixels into out; false when it cannot be read.
    static bool Load(const std::string& path, ScreenshotImage& out);
    // Whether DISPLAY names a display (the window tests skip without one).
    static bool HasDisplay();
};
