#pragma once
// SpriteState: the sprites of the sprite-swap transition for each selection state (none:
// the image's own sprite). Toggles show Selected while on when they swap sprites.
#include "platform/ui/Sprite.h"

namespace Platform {

struct SpriteState {
    Sprite Highlighted;
    Sprite Pressed;
    Sprite Selected;
    Sprite Disabled;
};

} // namespace Platform
