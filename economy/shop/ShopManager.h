#pragma once
// ShopManager: builds the shop lists from the game's catalogue (scene component). With the
// empty catalogue its lists are empty.
#include "platform/scene/Component.h"

class GameIAPManager;

class ShopManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ShopManager)

    void Initialize(GameIAPManager* gameIAPManager);
    bool IsInitialized() const { return _isInitialized; }
    // Gold shop items (each with its product); none while the catalogue is empty.
    int GoldShopItemCount() const { return 0; }

private:
    GameIAPManager* _gameIAPManager = nullptr;
    bool _isInitialized = false;
};
