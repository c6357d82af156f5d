/*
 * Turns the catalogue's product lists into sorted lists of display items. Initialize empties the
 * four lists, then sends each catalogue list through CreateShopItemsForProductList, which gives
 * every product a priority, applies the disabled table and sorts. The config tables are read only
 * during that call, since an item keeps its own priority and enabled flag.
 */
#include "economy/shop/ShopManager.h"

#include <algorithm>

#include "core/config/GameConfigs.h"
#include "economy/shop/GameIAPManager.h"

ShopManager* ShopManager::Instance = nullptr;

namespace {
// A vector of derived pointers does not convert to a vector of base pointers, so the elements are
// converted one by one. The products themselves stay shared with the catalogue.
template <class T>
std::vector<std::shared_ptr<KaltroGames::Marketing::InAppPurchase::IAPProduct>>
AsProducts(const std::vector<std::shared_ptr<T>>& list) {
    return {list.begin(), list.end()};
}
} // namespace

void ShopManager::OnCreate() {
    if (Instance == nullptr) Instance = this;
}

void ShopManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ShopManager::Initialize(GameIAPManager* gameIAPManager) {
    _gameIAPManager = gameIAPManager;
    if (Instance == nullptr) Instance = this;
    BundleShopItems.clear();
    GoldShopItems.clear();
    BumperShopItems.clear();
    WheelShopItems.clear();
    if (gameIAPManager != nullptr) {
        const GameConfigs& configs = GameConfigs::Current();
        BundleShopItems =
            CreateShopItemsForProductList(AsProducts(gameIAPManager->bundleProducts),
                                          &configs.ShopBundleOrderPriorities, &configs.ShopDisabledBundleIDs);
        GoldShopItems = CreateShopItemsForProductList(AsProducts(gameIAPManager->goldProducts), nullptr, nullptr);
        BumperShopItems = CreateShopItemsForProductList(AsProducts(gameIAPManager->bumperProducts), nullptr, nullptr);
        WheelShopItems = CreateShopItemsForProductList(AsProducts(gameIAPManager->wheelProducts), nullptr, nullptr);
    }
    // Set for a null catalogue too, which leaves four empty lists.
    _isInitialized = true;
}

ShopManager::ShopItemList
ShopManager::CreateShopItemsForProductList(const std::vector<std::shared_ptr<IAPProduct>>& productList,
                                           const std::vector<int>* orderPriority, const std::vector<int>* disabledIDs) {
    ShopItemList items(productList.size());
    for (std::size_t i = 0; i < productList.size(); ++i) {
        const int position = static_cast<int>(i);
        // A table of n entries serves the first n - 1 items only.
        int priority = UnlistedPriorityBase + position;
        // With the table {30, 10, 20} and three products, the first two get 30 and 10 and the
        // third gets 1001 + 2 = 1003, so they end up as second, first, third.
        if (orderPriority != nullptr && i + 1 < orderPriority->size()) priority = (*orderPriority)[i];
        items[i] = std::make_shared<ShopItemBase>(productList[i], priority);
        // IDs count from 1 in catalogue order, so they must be matched before the sort: ID 2
        // disables the product at position 1.
        if (disabledIDs != nullptr &&
            std::find(disabledIDs->begin(), disabledIDs->end(), position + 1) != disabledIDs->end())
            items[i]->SetEnabledState(false);
    }
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return SortShopItemByOrderPriority(*a, *b) < 0; });
    return items;
}

int ShopManager::SortShopItemByOrderPriority(const ShopItemBase& item1, const ShopItemBase& item2) {
    if (item1.OrderPriority < item2.OrderPriority) return -1;
    if (item1.OrderPriority > item2.OrderPriority) return 1;
    return 0;
}
