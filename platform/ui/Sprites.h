#pragma once
// Sprites: white sprites made in code, for panels and buttons that look like a phone
// game's without image files: tint them with the image's colour. Rounded rectangles come
// with borders for sliced drawing (set the image's type to Sliced), so one small texture
// serves every panel size. Made once per shape and kept.
#include "platform/ui/Sprite.h"

namespace Platform {

class Sprites {
public:
    static Sprite White();
    // Corner radius in pixels of the sprite (1..256); at the image's 1:1 unit scale the
    // corners are that many canvas units round.
    static Sprite RoundedRect(float radius);
    // Only the border line of a rounded rectangle, thickness pixels wide.
    static Sprite RoundedRectOutline(float radius, float thickness);
    static Sprite Circle(int diameter = 128);
    // A ring (for radial timers): outer diameter and line thickness in pixels.
    static Sprite Ring(int diameter, float thickness);
    static void ClearCache();
};

} // namespace Platform
