#pragma once
// QuillorSceneManager: the cannon scene's manager (spouts stopped, R restarts), as the
// billiard scene's.
#include "playfield/showcase/common/ShowcaseSceneManager.h"

class QuillorSceneManager : public ShowcaseSceneManager {
public:
    PLATFORM_CLONEABLE(QuillorSceneManager)
};
