#pragma once
// TextSprite: an inline icon of rich text ("<sprite=N>"): a texture, the icon's place in it
// (texture coordinates, v = 0 at the bottom) and its width over its height.
#include <memory>

#include "platform/math/Rect.h"

namespace Platform {

class Texture;

struct TextSprite {
    std::shared_ptr<Texture> Source;
    Rect Uv{0.f, 0.f, 1.f, 1.f};
    float Aspect = 1.f;
};

} // namespace Platform
