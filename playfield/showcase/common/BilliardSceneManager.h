#pragma once
// BilliardSceneManager: the billiard scene's manager (spouts stopped, R restarts).
#include "playfield/showcase/common/ShowcaseSceneManager.h"

class BilliardSceneManager : public ShowcaseSceneManager {
public:
    PLATFORM_CLONEABLE(BilliardSceneManager)
};
