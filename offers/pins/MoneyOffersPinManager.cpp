#include "offers/pins/MoneyOffersPinManager.h"

#include "platform/time/Time.h"

void MoneyOffersPinManager::Initialize(GameplayController* gameplayController, SafePositionFinder* safePositionFinder) {
    _gameplayController = gameplayController;
    _safePositionFinder = safePositionFinder;
    _spawnTimer = 0.f;
    _isInitialized = true;
}

void MoneyOffersPinManager::SetActiveState(bool isActive) { _isActive = isActive; }

void MoneyOffersPinManager::Unload() { _spawnTimer = 0.f; }

void MoneyOffersPinManager::OnFrame() {
    if (!_isInitialized || !_isActive) return;
    // The pin is not built: the timer only counts.
    _spawnTimer += Platform::Time::Delta();
}
