#include "economy/boosts/BoostManager.h"

void BoostManager::Initialize(GameplayController* gameplayController) {
    _gameplayController = gameplayController;
    _isInitialized = true;
}

bool BoostManager::GiveRandomBoostAsGift() {
    // No boost is held, so none is ready to be given.
    return false;
}
