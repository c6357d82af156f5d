/*
 * Paints white shapes into textures on first request and returns the cached sprite afterwards.
 * Each maker with parameters limits them first and builds its key from the result, so requests
 * that round to the same values share one texture. The cache is one shared map without a lock, so
 * calls must not overlap on different threads.
 */
#include "platform/ui/Sprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/Texture.h"
#include "platform/text/PixelPainter.h"

namespace Platform {
namespace {

using Key = std::tuple<int, int, int>;  // shape, size, thickness (quarter pixels)

std::map<Key, Sprite>& Cache() {
    static std::map<Key, Sprite> cache;
    return cache;
}

// Whole quarter pixels make a thickness usable as an exact key: 1.6 becomes 6, which is drawn as
// 1.5. NaN and infinity count as 1.
int Quarter(float v) { return static_cast<int>(std::lround(std::clamp(std::isfinite(v) ? v : 1.f, 0.25f, 256.f) * 4.f)); }

Sprite Made(const PixelPainter& p, float border, const char* name) {
    auto texture = p.ToTexture();
    if (texture) texture->Name = name;
    return Sprite::FromTexture(texture, Vector4(border, border, border, border));
}

} // namespace

Sprite Sprites::White() {
    const Key key{0, 4, 0};
    auto it = Cache().find(key);
    if (it != Cache().end()) return it->second;
    PixelPainter p(4, 4, Color::White());
    return Cache()[key] = Made(p, 0.f, "White sprite");
}

Sprite Sprites::RoundedRect(float radius) {
    // Rounded up to whole pixels, so 7.2 gives 8; a NaN or infinite radius counts as 1.
    const int r = std::clamp(static_cast<int>(std::ceil(std::isfinite(radius) ? radius : 1.f)), 1, 256);
    const Key key{1, r, 0};
    auto it = Cache().find(key);
    if (it != Cache().end()) return it->second;
    // Two corners plus four pixels between them for slicing to stretch: radius 8 gives a 20 pixel
    // texture with borders of 8.
    const int size = 2 * r + 4;
    PixelPainter p(size, size);
    p.RoundedRect(0.f, 0.f, static_cast<float>(size), static_cast<float>(size), static_cast<float>(r), Color::White());
    return Cache()[key] = Made(p, static_cast<float>(r), "Rounded rectangle sprite");
}

Sprite Sprites::RoundedRectOutline(float radius, float thickness) {
    const int r = std::clamp(static_cast<int>(std::ceil(std::isfinite(radius) ? radius : 1.f)), 1, 256);
    const int q = Quarter(thickness);
    const Key key{2, r, q};
    auto it = Cache().find(key);
    if (it != Cache().end()) return it->second;
    // Taken from the rounded q, not from the parameter, so the painted line matches its key.
    const float t = std::min(static_cast<float>(q) / 4.f, static_cast<float>(r));
    const int size = 2 * r + 4;
    const float s = static_cast<float>(size);
    PixelPainter outer(size, size);
    outer.RoundedRect(0.f, 0.f, s, s, static_cast<float>(r), Color::White());
    PixelPainter inner(size, size, Color(1.f, 1.f, 1.f, 0.f));
    inner.RoundedRect(t, t, s - t, s - t, std::max(static_cast<float>(r) - t, 0.f), Color::White());
    PixelPainter p(size, size);
    // The line is the outer shape minus the inner one: a pixel with outer alpha 1 and inner alpha
    // 0.25 gets 0.75, which keeps both edges smooth.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) p.Blend(x, y, Color::White(), outer.Get(x, y).a * (1.f - inner.Get(x, y).a));
    return Cache()[key] = Made(p, static_cast<float>(r), "Rounded outline sprite");
}

Sprite Sprites::Circle(int diameter) {
    const int d = std::clamp(diameter, 2, 1024);
    const Key key{3, d, 0};
    auto it = Cache().find(key);
    if (it != Cache().end()) return it->second;
    PixelPainter p(d, d);
    // A diameter of 128 gives a radius of 63.5, half a pixel clear of the texture's sides.
    p.Disc({d * 0.5f, d * 0.5f}, d * 0.5f - 0.5f, Color::White());
    return Cache()[key] = Made(p, 0.f, "Circle sprite");
}

Sprite Sprites::Ring(int diameter, float thickness) {
    const int d = std::clamp(diameter, 2, 1024);
    const int q = Quarter(thickness);
    const Key key{4, d, q};
    auto it = Cache().find(key);
    if (it != Cache().end()) return it->second;
    PixelPainter p(d, d);
    const float outer = d * 0.5f - 0.5f;
    // A line thicker than the radius stops at an inner radius of 0.
    p.Ring({d * 0.5f, d * 0.5f}, outer, std::max(outer - static_cast<float>(q) / 4.f, 0.f), Color::White());
    return Cache()[key] = Made(p, 0.f, "Ring sprite");
}

// Sprites already handed out keep their textures alive; a later request paints a new texture, so
// its sprite compares unequal to an old one.
void Sprites::ClearCache() { Cache().clear(); }

} // namespace Platform
