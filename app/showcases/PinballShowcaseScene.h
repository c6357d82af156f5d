#pragma once
// PinballShowcaseScene: the pinball showcase: two flippers on their keys push glyph balls dropped by the spouts.
#include "app/showcases/ShowcaseScene.h"

class PinballShowcaseScene {
public:
    static ShowcaseScene Describe();
};
