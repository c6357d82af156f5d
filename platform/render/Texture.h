#pragma once
// Texture: an image for materials, sprites and the overlay, kept in memory as 8-bit
// pixels and uploaded by the renderer when first drawn (and again after a change).
// Pixels are given top row first, as image files store them; texture coordinates have
// v = 0 at the bottom of the image. Alpha8 textures (one channel, e.g. a glyph atlas)
// sample as white with the texel as alpha.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/GpuHandle.h"

namespace Platform {

enum class TextureFormat { Rgba8, Alpha8 };
enum class TextureFilter { Point, Bilinear };
enum class TextureWrap { Clamp, Repeat };

class Texture {
public:
    // A texture of that size, every pixel transparent black. Sizes below 1 become 1.
    Texture(int width, int height, TextureFormat format = TextureFormat::Rgba8);
    // A copy has the same pixels and settings; it uploads on its own.
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    ~Texture();

    // A texture from pixels (width * height * BytesPerPixel bytes, top row first);
    // nullptr with an error line when the size does not match.
    static std::shared_ptr<Texture> FromPixels(int width, int height, TextureFormat format, const uint8_t* pixels,
                                               size_t byteCount);
    // One pixel of one colour (e.g. for untextured quads).
    static std::shared_ptr<Texture> Solid(const Color& color);

    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }
    int BytesPerPixel() const { return _format == TextureFormat::Rgba8 ? 4 : 1; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }

    // Replaces every pixel; false with an error line when the byte count is wrong.
    bool SetPixels(const uint8_t* pixels, size_t byteCount);
    // Replaces a block (x, y from the top-left pixel, rows of w pixels, top row first);
    // the part outside the texture is dropped.
    void SetRegion(int x, int y, int w, int h, const uint8_t* pixels);
    void SetPixel(int x, int y, const Color& color);   // x, y from the top-left pixel
    Color GetPixel(int x, int y) const;                // transparent black outside

    TextureFilter Filter = TextureFilter::Bilinear;
    TextureWrap Wrap = TextureWrap::Clamp;
    std::string Name;

    uint64_t Id() const { return _id; }
    // Grows with every change of the pixels; the renderer re-uploads when it moves.
    uint64_t Version() const { return _version; }

private:
    friend class GlRenderBackend;

    int _width = 1;
    int _height = 1;
    TextureFormat _format = TextureFormat::Rgba8;
    std::vector<uint8_t> _pixels;
    uint64_t _id = 0;
    uint64_t _version = 1;
    mutable std::unique_ptr<GpuHandle> _gpu;
    mutable uint64_t _gpuVersion = 0;
};

} // namespace Platform
