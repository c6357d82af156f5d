#pragma once
// Sprite: a picture for images: a texture, the part of it used (texture coordinates,
// v = 0 at the bottom), its size in pixels (the native size) and its borders in pixels
// (left, bottom, right, top) that stay unstretched when the image is drawn sliced. A sprite
// without a texture is none: images then draw their plain colour.
#include <memory>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"

namespace Platform {

class Texture;

struct Sprite {
    std::shared_ptr<Texture> Source;
    Rect Uv{0.f, 0.f, 1.f, 1.f};
    Vector2 Size;
    Vector4 Border;  // x left, y bottom, z right, w top

    bool IsValid() const { return Source != nullptr; }
    bool HasBorder() const { return Border.x > 0.f || Border.y > 0.f || Border.z > 0.f || Border.w > 0.f; }
    // The whole texture.
    static Sprite FromTexture(std::shared_ptr<Texture> texture, const Vector4& border = {});
    // A part of a texture given in pixels from its lower-left corner.
    static Sprite FromRegion(std::shared_ptr<Texture> texture, const Rect& pixels, const Vector4& border = {});

    bool operator==(const Sprite& o) const {
        return Source == o.Source && Uv == o.Uv && Size == o.Size && Border == o.Border;
    }
    bool operator!=(const Sprite& o) const { return !(*this == o); }
};

} // namespace Platform
