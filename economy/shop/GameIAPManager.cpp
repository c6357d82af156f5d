#include "economy/shop/GameIAPManager.h"

GameIAPManager* GameIAPManager::Instance = nullptr;

void GameIAPManager::OnCreate() {
    if (Instance == nullptr) Instance = this;
}

void GameIAPManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameIAPManager::Initialize(GameplayController* gameplayController) {
    _gameplayController = gameplayController;
    if (_isInitialized) return;
    _isInitialized = true;
    OnInitialized.Raise();
}
