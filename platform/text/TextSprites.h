#pragma once
// TextSprites: the inline icons of rich text by index. Built in, drawn in code into one
// small RGBA texture: 0 money (a green coin with a dollar sign), 1 mine money (a purple
// gem), 2 gold (a gold coin with a star). The game may replace or add icons. An icon is
// one em high, sits slightly below the baseline like the digits' descent, and is followed
// by a small gap.
#include <memory>

#include "platform/text/TextSprite.h"

namespace Platform {

class TextSprites {
public:
    static constexpr int Money = 0;
    static constexpr int MineMoney = 1;
    static constexpr int Gold = 2;
    static constexpr int MaxCount = 64;
    // Icon placement in em units.
    static constexpr float Height = 1.0f;
    static constexpr float BaselineOffset = -0.12f;
    static constexpr float Spacing = 0.06f;

    // nullptr when no icon has that index.
    static const TextSprite* Get(int index);
    // Replaces or adds an icon; an index outside 0..MaxCount-1 or a missing texture is an
    // error line and nothing changes.
    static void Set(int index, TextSprite sprite);
    static int Count();
    static const std::shared_ptr<Texture>& BuiltInAtlas();
    static void ResetForTests(); // back to the built-in icons
};

} // namespace Platform
