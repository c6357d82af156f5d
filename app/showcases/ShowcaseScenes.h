#pragma once
// ShowcaseScenes: the list of showcase scenes the game can open with --showcase NAME.
#include <string_view>
#include <vector>

#include "app/showcases/ShowcaseScene.h"

class ShowcaseScenes {
public:
    // The five showcases, in the order billiard, blade, pinball, rope, cannon.
    static const std::vector<ShowcaseScene>& All();
    // The showcase of that name, or null.
    static const ShowcaseScene* Find(std::string_view name);
};
