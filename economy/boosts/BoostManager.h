#pragma once
// BoostManager: owner of the timed boosts (scene component). The boosts themselves (speed,
// money, start count, special bumper, auto tap) are not part of the game yet: the manager
// holds none, so no boost is ever started and a gift finds nothing to give.
#include "platform/scene/Component.h"

class GameplayController;

class BoostManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(BoostManager)

    // Keeps the gameplay controller (the boosts call its boost switches) and marks the
    // manager initialised.
    void Initialize(GameplayController* gameplayController);
    bool IsInitialized() const { return _isInitialized; }

    // Number of boosts held (0 until the boosts are built).
    int BoostCount() const { return 0; }

    // Starts one ready, enabled boost with its gift duration. With no boost to give nothing
    // is started; returns whether one was.
    bool GiveRandomBoostAsGift();

private:
    GameplayController* _gameplayController = nullptr;
    bool _isInitialized = false;
};
