#pragma once
// BladeShowcaseScene: the blade showcase: a spinning blade cuts glyph balls into particles a pixel grinder turns into money stacks.
#include "app/showcases/ShowcaseScene.h"

class BladeShowcaseScene {
public:
    static ShowcaseScene Describe();
};
