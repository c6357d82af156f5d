/*
 * Computes how much of each pixel a shape covers and mixes its colour into a float picture by that
 * share. The shape methods limit their loops to the picture and pass coverage from 0 to 1 to
 * Blend(), which does the compositing, so later shapes lie over earlier ones. ToTexture() converts
 * the result to bytes at the end and leaves the picture unchanged, so painting can go on
 * afterwards.
 */
#include "platform/text/PixelPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture.h"

namespace Platform {
namespace {

float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

// Rounds to the nearest byte after clamping, so 0.5 becomes 128 and values above 1 become 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.f)); }

// Counts the edges crossed by a ray going right from the point; an odd count means inside.
bool InsidePolygon(const Vector2* p, int n, float x, float y) {
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const Vector2& a = p[i];
        const Vector2& b = p[j];
        // Counts an end point on one side only, so a ray through a shared corner is not counted
        // twice. Horizontal edges never pass, which keeps the division below from being by zero.
        if ((a.y > y) != (b.y > y)) {
            const float cross = (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x;
            if (x < cross) inside = !inside;
        }
    }
    return inside;
}

} // namespace

// Sizes are clamped to 1 to 4096, so the picture is never empty. _pixels uses the clamped members
// and must stay declared after them.
PixelPainter::PixelPainter(int width, int height, const Color& fill)
    : _width(std::clamp(width, 1, 4096)), _height(std::clamp(height, 1, 4096)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height), fill) {}

Color PixelPainter::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    return _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

void PixelPainter::Blend(int x, int y, const Color& color, float coverage) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    const float a = Clamp01(color.a * coverage);
    if (a <= 0.f) return;
    Color& d = _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
    const float outA = a + d.a * (1.f - a);
    if (outA <= 0.f) return;
    // The weight the old colour keeps. Dividing by outA returns to straight alpha: half-opaque
    // paint over a half-opaque pixel gives outA 0.75, with weights 0.5 and 0.25. Over a fully
    // transparent pixel the new colour replaces the old one.
    const float keep = d.a * (1.f - a);
    d.r = (color.r * a + d.r * keep) / outA;
    d.g = (color.g * a + d.g * keep) / outA;
    d.b = (color.b * a + d.b * keep) / outA;
    d.a = outA;
}

void PixelPainter::Disc(const Vector2& c, float radius, const Color& color) {
    const int x0 = static_cast<int>(std::floor(c.x - radius - 1.f)), x1 = static_cast<int>(std::ceil(c.x + radius + 1.f));
    const int y0 = static_cast<int>(std::floor(c.y - radius - 1.f)), y1 = static_cast<int>(std::ceil(c.y + radius + 1.f));
    for (int y = std::max(y0, 0); y <= std::min(y1, _height - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, _width - 1); ++x) {
            const float d = std::hypot(x + 0.5f - c.x, y + 0.5f - c.y);
            // The edge fades over one pixel: for radius 5, a pixel centre at distance 4.5 is fully
            // covered, at 5 half and at 5.5 not at all.
            Blend(x, y, color, Clamp01(radius - d + 0.5f));
        }
}

void PixelPainter::Ring(const Vector2& c, float outer, float inner, const Color& color) {
    const int x0 = static_cast<int>(std::floor(c.x - outer - 1.f)), x1 = static_cast<int>(std::ceil(c.x + outer + 1.f));
    const int y0 = static_cast<int>(std::floor(c.y - outer - 1.f)), y1 = static_cast<int>(std::ceil(c.y + outer + 1.f));
    for (int y = std::max(y0, 0); y <= std::min(y1, _height - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, _width - 1); ++x) {
            const float d = std::hypot(x + 0.5f - c.x, y + 0.5f - c.y);
            // The product of the outer disc's coverage and that of everything beyond the inner
            // edge. With radii 10 and 8, distance 9 gives 1 and distance 8 gives 0.5.
            Blend(x, y, color, Clamp01(outer - d + 0.5f) * Clamp01(d - inner + 0.5f));
        }
}

void PixelPainter::Polygon(const Vector2* points, int count, const Color& color) {
    if (points == nullptr || count < 3) return;
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    const int x0 = std::max(static_cast<int>(std::floor(minX)), 0), x1 = std::min(static_cast<int>(std::ceil(maxX)), _width - 1);
    const int y0 = std::max(static_cast<int>(std::floor(minY)), 0), y1 = std::min(static_cast<int>(std::ceil(maxY)), _height - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (InsidePolygon(points, count, x + (sx + 0.5f) / 4.f, y + (sy + 0.5f) / 4.f)) ++hits;
            if (hits > 0) Blend(x, y, color, hits / 16.f);
        }
}

void PixelPainter::RoundedRect(float x0, float y0, float x1, float y1, float radius, const Color& color) {
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    // Limited to half the shorter side so that opposite corners do not overlap: a 20 x 10
    // rectangle with radius 8 gets 5.
    radius = std::clamp(radius, 0.f, std::min(x1 - x0, y1 - y0) * 0.5f);
    const int ix0 = std::max(static_cast<int>(std::floor(x0)) - 1, 0), ix1 = std::min(static_cast<int>(std::ceil(x1)), _width - 1);
    const int iy0 = std::max(static_cast<int>(std::floor(y0)) - 1, 0), iy1 = std::min(static_cast<int>(std::ceil(y1)), _height - 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // Distance outside the rectangle shrunk by the radius, minus the radius.
            const float qx = std::max(std::max(x0 + radius - px, px - (x1 - radius)), 0.f);
            const float qy = std::max(std::max(y0 + radius - py, py - (y1 - radius)), 0.f);
            // Distance to the nearest straight edge, negative outside. With edges on whole pixels,
            // the first centre inside has 0.5 and full coverage, and the first outside has -0.5
            // and none.
            const float inside = std::min(std::min(px - x0, x1 - px), std::min(py - y0, y1 - py));
            float coverage;
            // Both parts are positive only in the corner squares, where the distance to the arc's
            // centre decides.
            if (qx > 0.f && qy > 0.f)
                coverage = Clamp01(radius - std::hypot(qx, qy) + 0.5f);
            else
                coverage = Clamp01(inside + 0.5f);
            Blend(x, y, color, coverage);
        }
}

void PixelPainter::Stamp(const std::vector<uint8_t>& coverage, int width, int height, int x, int y, const Color& color) {
    if (width <= 0 || height <= 0 || coverage.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const uint8_t c = coverage[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)];
            // Parts that hang over the border are dropped by Blend(), so x and y may be negative.
            if (c != 0) Blend(x + col, y + row, color, c / 255.f);
        }
}

std::shared_ptr<Texture> PixelPainter::ToTexture() const {
    std::vector<uint8_t> bytes(_pixels.size() * 4);
    for (size_t i = 0; i < _pixels.size(); ++i) {
        bytes[i * 4] = ToByte(_pixels[i].r);
        bytes[i * 4 + 1] = ToByte(_pixels[i].g);
        bytes[i * 4 + 2] = ToByte(_pixels[i].b);
        bytes[i * 4 + 3] = ToByte(_pixels[i].a);
    }
    auto texture = Texture::FromPixels(_width, _height, TextureFormat::Rgba8, bytes.data(), bytes.size());
    // FromPixels() may give null, which is passed on to the caller.
    if (texture) {
        texture->Filter = TextureFilter::Bilinear;
        texture->Wrap = TextureWrap::Clamp;
    }
    return texture;
}

} // namespace Platform
