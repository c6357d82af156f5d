#pragma once
// CannonShowcaseScene: the cannon showcase: a cannon that follows the pointer, bouncy walls and a piggy bank that swallows the balls.
#include "app/showcases/ShowcaseScene.h"

class CannonShowcaseScene {
public:
    static ShowcaseScene Describe();
};
