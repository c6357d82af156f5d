#pragma once
// PixelPainter: draws simple anti-aliased shapes (discs, rings, polygons, rounded
// rectangles, glyph coverage) into an RGBA picture in memory, for icons and interface
// sprites made in code. Coordinates are pixels from the top-left corner, y down, with
// pixel centres at +0.5. Colours blend "over" with straight alpha.
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace Platform {

class Texture;

class PixelPainter {
public:
    // Every pixel starts as fill (usually a colour with alpha 0, so filtering at the
    // shapes' edges does not darken them).
    PixelPainter(int width, int height, const Color& fill = Color(1.f, 1.f, 1.f, 0.f));

    int Width() const { return _width; }
    int Height() const { return _height; }
    Color Get(int x, int y) const;                      // transparent outside
    void Blend(int x, int y, const Color& color, float coverage);

    void Disc(const Vector2& centre, float radius, const Color& color);
    void Ring(const Vector2& centre, float outerRadius, float innerRadius, const Color& color);
    // Any simple polygon (even-odd rule), 4 x 4 samples per pixel.
    void Polygon(const Vector2* points, int count, const Color& color);
    // The rectangle [x0, x1] x [y0, y1] with corners rounded by radius.
    void RoundedRect(float x0, float y0, float x1, float y1, float radius, const Color& color);
    // Coverage bytes (0..255, rows of width, top row first) placed with their top-left at x, y.
    void Stamp(const std::vector<uint8_t>& coverage, int width, int height, int x, int y, const Color& color);

    std::shared_ptr<Texture> ToTexture() const;  // RGBA8, bilinear, clamped

private:
    int _width;
    int _height;
    std::vector<Color> _pixels;
};

} // namespace Platform
