#pragma once
// BilliardShowcaseScene: the billiard showcase: a cue, a ball that strikes socket bumpers and a hole that pays its value.
#include "app/showcases/ShowcaseScene.h"

class BilliardShowcaseScene {
public:
    static ShowcaseScene Describe();
};
