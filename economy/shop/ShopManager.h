#pragma once
// ShopManager: the shop's four sorted lists of shop items (bundles, gold packs, bumper and
// wheel products), built once from the catalogue at start-up (scene component,
// ShopManager::Instance). The bundles take their order from ShopBundleOrderPriorities and
// start disabled when listed in ShopDisabledBundleIDs; the other lists keep catalogue order.
#include <memory>
#include <vector>

#include "economy/shop/ShopItemBase.h"
#include "platform/scene/Component.h"

class GameIAPManager;

class ShopManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ShopManager)

    using IAPProduct = KaltroGames::Marketing::InAppPurchase::IAPProduct;
    using ShopItemList = std::vector<std::shared_ptr<ShopItemBase>>;

    // The priority of an item without a table entry: 1001 + its position.
    static constexpr int UnlistedPriorityBase = 1001;

    static ShopManager* Instance;

    bool IsInitialized() const { return _isInitialized; }
    // The catalogue handed over in Initialize.
    GameIAPManager* IAPManager() const { return _gameIAPManager; }

    ShopItemList BundleShopItems;
    ShopItemList GoldShopItems;
    ShopItemList BumperShopItems;
    ShopItemList WheelShopItems;

    // Builds the four lists in order (bundles, gold, bumper, wheel), then IsInitialized.
    void Initialize(GameIAPManager* gameIAPManager);

    // One item per product: priority from the table for positions below its length - 1, else
    // 1001 + i; disabled when disabledIDs holds i + 1; sorted by priority (lowest first; equal
    // priorities in no fixed order). Null tables mean none.
    static ShopItemList CreateShopItemsForProductList(const std::vector<std::shared_ptr<IAPProduct>>& productList,
                                                      const std::vector<int>* orderPriority,
                                                      const std::vector<int>* disabledIDs);
    // Negative, zero or positive as item1's priority is below, equal to or above item2's.
    static int SortShopItemByOrderPriority(const ShopItemBase& item1, const ShopItemBase& item2);

    void OnCreate() override;
    void OnDestroy() override;

private:
    GameIAPManager* _gameIAPManager = nullptr;
    bool _isInitialized = false;
};
