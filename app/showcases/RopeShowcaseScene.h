#pragma once
// RopeShowcaseScene: the rope showcase: drawn ropes that push balls and bulge, physics ropes that hang and tear, a pointer dragger.
#include "app/showcases/ShowcaseScene.h"

class RopeShowcaseScene {
public:
    static ShowcaseScene Describe();
};
