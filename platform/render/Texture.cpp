/*
 * Stores an image as tightly packed bytes, top row first, and tracks changes for the renderer.
 * Each successful pixel write raises the version, which tells the renderer that its uploaded copy
 * is stale; rejected or fully clipped writes leave it alone. The id names the object rather than
 * its contents, so copies get a new one and assignment keeps the old one. Nothing here locks the
 * pixels.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/log/Log.h"

namespace Platform {
namespace {

uint64_t NextTextureId() {
    // Atomic, so textures made on different threads still get distinct ids. The first id is 1,
    // which leaves 0 unused.
    static std::atomic<uint64_t> next{0};
    return ++next;
}

uint8_t ToByte(float v) {
    if (!(v > 0.f)) return 0; // NaN and negatives
    if (v >= 1.f) return 255;
    // Rounds to nearest: 0.5 gives 127.5, stored as 128.
    return static_cast<uint8_t>(std::lround(v * 255.f));
}

} // namespace

Texture::Texture(int width, int height, TextureFormat format)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _format(format), _id(NextTextureId()) {
    // Widening each factor before multiplying keeps large sizes from overflowing int.
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height) * static_cast<size_t>(BytesPerPixel()), 0);
}

// The GPU handle and versions are left at their defaults, so the copy starts with nothing
// uploaded.
Texture::Texture(const Texture& other)
    : Filter(other.Filter), Wrap(other.Wrap), Name(other.Name), _width(other._width), _height(other._height),
      _format(other._format), _pixels(other._pixels), _id(NextTextureId()) {}

Texture& Texture::operator=(const Texture& other) {
    if (this == &other) return *this;
    Filter = other.Filter;
    Wrap = other.Wrap;
    Name = other.Name;
    _width = other._width;
    _height = other._height;
    _format = other._format;
    _pixels = other._pixels;
    _gpu.reset();
    // Counts on from this texture's own version. Taking the other's number could land on one
    // already uploaded here, and the change would go unnoticed.
    ++_version;
    return *this;
}

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, TextureFormat format, const uint8_t* pixels,
                                             size_t byteCount) {
    // Checked before construction, because the constructor would quietly raise a bad size to 1.
    if (width < 1 || height < 1) {
        Log::Error("Texture: bad size " + std::to_string(width) + " x " + std::to_string(height));
        return nullptr;
    }
    auto t = std::make_shared<Texture>(width, height, format);
    if (!t->SetPixels(pixels, byteCount)) return nullptr;
    return t;
}

std::shared_ptr<Texture> Texture::Solid(const Color& color) {
    auto t = std::make_shared<Texture>(1, 1, TextureFormat::Rgba8);
    t->SetPixel(0, 0, color);
    return t;
}

bool Texture::SetPixels(const uint8_t* pixels, size_t byteCount) {
    if (pixels == nullptr || byteCount != _pixels.size()) {
        Log::Error("Texture: " + std::to_string(byteCount) + " bytes given for a " + std::to_string(_width) + " x " +
                   std::to_string(_height) + " texture of " + std::to_string(_pixels.size()) + " bytes");
        return false;
    }
    std::memcpy(_pixels.data(), pixels, byteCount);
    ++_version;
    return true;
}

// Clips the block to the texture, then copies it row by row. With x = -2, w = 5 and a texture 4
// wide, x0 is 0 and x1 is 3, so each row copies 3 pixels starting at the source's third.
void Texture::SetRegion(int x, int y, int w, int h, const uint8_t* pixels) {
    if (pixels == nullptr || w <= 0 || h <= 0) return;
    const int bpp = BytesPerPixel();
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // 64-bit ends: x + w cannot overflow.
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + w, _width);
    const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(y) + h, _height);
    if (x0 >= x1 || y0 >= y1) return;
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * static_cast<size_t>(bpp);
    for (int64_t row = y0; row < y1; ++row) {
        // The source steps by the full w, not the clipped width, since the caller's rows keep
        // their dropped pixels. Rows and columns cut off at the top and left are skipped through
        // row - y and x0 - x.
        const uint8_t* src = pixels + ((static_cast<size_t>(row - y) * static_cast<size_t>(w)) +
                                       static_cast<size_t>(x0 - x)) * static_cast<size_t>(bpp);
        uint8_t* dst = _pixels.data() + (static_cast<size_t>(row) * static_cast<size_t>(_width) + static_cast<size_t>(x0)) *
                                            static_cast<size_t>(bpp);
        std::memcpy(dst, src, rowBytes);
    }
    ++_version;
}

void Texture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) *
                      static_cast<size_t>(BytesPerPixel());
    // One channel keeps only the alpha; the colour's red, green and blue are lost, and GetPixel
    // reports them as 1.
    if (_format == TextureFormat::Alpha8) {
        _pixels[at] = ToByte(color.a);
    } else {
        _pixels[at] = ToByte(color.r);
        _pixels[at + 1] = ToByte(color.g);
        _pixels[at + 2] = ToByte(color.b);
        _pixels[at + 3] = ToByte(color.a);
    }
    ++_version;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) *
                      static_cast<size_t>(BytesPerPixel());
    if (_format == TextureFormat::Alpha8) return {1.f, 1.f, 1.f, _pixels[at] / 255.f};
    // Undoes ToByte up to rounding, so a value read back can differ slightly from the one set: 0.5
    // returns as 128 / 255, about 0.502.
    return {_pixels[at] / 255.f, _pixels[at + 1] / 255.f, _pixels[at + 2] / 255.f, _pixels[at + 3] / 255.f};
}

} // namespace Platform
