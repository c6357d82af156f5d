#include "economy/shop/ShopManager.h"

void ShopManager::Initialize(GameIAPManager* gameIAPManager) {
    _gameIAPManager = gameIAPManager;
    _isInitialized = true;
}
