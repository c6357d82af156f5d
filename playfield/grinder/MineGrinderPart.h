#pragma once
// MineGrinderPart: a rotating piece of the mine stage's grinder; its rotation carries the
// persistent tween id 5 so it survives the tween clean-up of a map change.
#include "playfield/grinder/GrinderPart.h"

class MineGrinderPart : public GrinderPart {
public:
    PLATFORM_CLONEABLE(MineGrinderPart)

    static constexpr int PersistentTweenId = 5;

protected:
    int RotationTweenId() const override { return PersistentTweenId; }
};
