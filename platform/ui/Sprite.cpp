/*
 * Builds sprites from a whole texture or a pixel region of it; a null texture gives the default,
 * invalid sprite.
 */
#include "platform/ui/Sprite.h"

#include "platform/render/Texture.h"

namespace Platform {

Sprite Sprite::FromTexture(std::shared_ptr<Texture> texture, const Vector4& border) {
    Sprite s;
    if (!texture) return s;
    s.Size = Vector2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    s.Border = border;
    // Moved last, because the size above is still read through it.
    s.Source = std::move(texture);
    return s;
}

Sprite Sprite::FromRegion(std::shared_ptr<Texture> texture, const Rect& pixels, const Vector4& border) {
    Sprite s;
    if (!texture) return s;
    const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    // On a 256 by 128 texture, pixels (64, 32, 128, 64) become (0.25, 0.25, 0.5, 0.5).
    s.Uv = Rect(pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h);
    s.Size = pixels.Size();
    s.Border = border;
    s.Source = std::move(texture);
    return s;
}

} // namespace Platform
