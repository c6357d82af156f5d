// The shop items and the shop manager's lists: priorities from the table (its last entry never
// read), the disabled bundles, the texts of an item with and without a product, the relay of
// product updates and the end of it when the item goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "economy/shop/GameIAPManager.h"
#include "economy/shop/ShopItemBase.h"
#include "economy/shop/ShopManager.h"
#include "marketing/InAppPurchase/IAPBundle.h"
#include "marketing/InAppPurchase/NonConsumableIAPProduct.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace {

using KaltroGames::Marketing::InAppPurchase::IAPBundle;
using KaltroGames::Marketing::InAppPurchase::IAPProduct;
using KaltroGames::Marketing::InAppPurchase::IAPProductPtr;
using KaltroGames::Marketing::InAppPurchase::NonConsumableIAPProduct;

// IDs count from 1, so "bundle_1" is the first entry, and the numbers in a table of disabled
// bundles match the places in this list. The pointers have the base type that
// CreateShopItemsForProductList takes, but each object is an IAPBundle, so a caller may cast it
// back.
std::vector<IAPProductPtr> Bundles(int count) {
    std::vector<IAPProductPtr> list;
    for (int i = 1; i <= count; ++i) {
        auto bundle = std::make_shared<IAPBundle>();
        bundle->SetProductID("bundle_" + std::to_string(i));
        list.push_back(bundle);
    }
    return list;
}

// Writes each item as "id@priority", so one comparison checks the sequence and the numbers
// together. Each item needs a product, because its ID is read without a null check.
std::vector<std::string> Order(const ShopManager::ShopItemList& items) {
    std::vector<std::string> ids;
    for (const auto& item : items)
        ids.push_back(item->Product->ProductID() + "@" + std::to_string(item->OrderPriority));
    return ids;
}

TEST(ShopManager, PrioritiesComeFromTheTableExceptItsLastEntry) {
    struct Case {
        std::vector<int> Table;
        int Count;
        std::vector<std::string> Expected;
    };
    // An item outside the used part of the table gets 1000 plus its place counted from 1, then the
    // list is sorted upwards. With {3, 1, 2} and four bundles, the first takes 3 and the second
    // takes 1. The third does not take the 2 but becomes 1003, and the fourth becomes 1004, so
    // bundle_2 leads. With six entries for six bundles the sixth still becomes 1006.
    const Case cases[] = {
        {{3, 1, 2}, 4, {"bundle_2@1", "bundle_1@3", "bundle_3@1003", "bundle_4@1004"}},
        {{}, 3, {"bundle_1@1001", "bundle_2@1002", "bundle_3@1003"}},
        {{1, 2, 3, 4, 5, 6},
         6,
         {"bundle_1@1", "bundle_2@2", "bundle_3@3", "bundle_4@4", "bundle_5@5", "bundle_6@1006"}},
        {{1, 2, 3}, 0, {}},
    };
    for (const Case& c : cases) {
        const auto items = ShopManager::CreateShopItemsForProductList(Bundles(c.Count), &c.Table, nullptr);
        EXPECT_EQ(Order(items), c.Expected);
    }
    // Without a table every item keeps its place.
    EXPECT_EQ(Order(ShopManager::CreateShopItemsForProductList(Bundles(2), nullptr, nullptr)),
              (std::vector<std::string>{"bundle_1@1001", "bundle_2@1002"}));
}

TEST(ShopManager, ListedBundleIDsStartDisabledWithoutAnUpdate) {
    // 2 names the second bundle, found at items[1] because no table reorders the list here. 9
    // matches none of the three bundles and must have no effect.
    const std::vector<int> disabled = {2, 9};
    const auto items = ShopManager::CreateShopItemsForProductList(Bundles(3), nullptr, &disabled);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0]->IsEnabled);
    EXPECT_FALSE(items[1]->IsEnabled);
    EXPECT_TRUE(items[2]->IsEnabled);
    int updates = 0;
    // The counter sees only what happens from here on: setting the state it already has stays
    // silent, and a real change is reported once.
    items[1]->OnUpdate.Subscribe([&updates](ShopItemBase*) { ++updates; });
    items[1]->SetEnabledState(false); // equal: nothing
    EXPECT_EQ(updates, 0);
    items[1]->SetEnabledState(true);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(items[1]->IsEnabled);
}

TEST(ShopItemBase, ReadsTheProductNowAndNAWithoutOne) {
    ShopItemBase none(nullptr, 1);
    EXPECT_EQ(none.Title(), "NA");
    EXPECT_EQ(none.Description(), "NA");
    EXPECT_EQ(none.PriceText(), "NA");
    EXPECT_EQ(none.CountText(), "");
    EXPECT_EQ(none.Icon(), "");
    EXPECT_FALSE(none.IsConsumable());

    auto gold = std::make_shared<GoldIAPProduct>();
    gold->SetProductID("gold_pack_3");
    gold->SetTitle("Pile of gold");
    gold->SetDescription("Lots");
    gold->SetIconName("gold_pack_3");
    ShopItemBase item(gold, 1);
    // Set after the item was built, so the "2.5k" below proves that the item asks its product at
    // each call and keeps no copy of the count.
    gold->SetOverrideCount(2500);
    EXPECT_EQ(item.Title(), "Pile of gold");
    EXPECT_EQ(item.Description(), "Lots");
    EXPECT_EQ(item.PriceText(), "***"); // no store data yet
    EXPECT_EQ(item.CountText(), "2.5k");
    EXPECT_EQ(item.Icon(), "gold_pack_3");
    EXPECT_TRUE(item.IsConsumable());
    // The override wins over the icon name set earlier, again through the existing item.
    gold->SetOverrideIcon("gold_pack_2");
    EXPECT_EQ(item.Icon(), "gold_pack_2");

    // A product is present here, so the empty count comes from its being non-consumable and not
    // from the null case tested above.
    auto noAds = std::make_shared<NonConsumableIAPProduct>();
    ShopItemBase owned(noAds, 1);
    EXPECT_EQ(owned.CountText(), "");
    EXPECT_FALSE(owned.IsConsumable());
}

TEST(ShopItemBase, PassesProductUpdatesOnUntilItGoes) {
    auto gold = std::make_shared<GoldIAPProduct>();
    gold->SetProductID("gold_pack_1");
    std::vector<ShopItemBase*> updates;
    // Held by a unique_ptr so that the test can end the item while the product lives on.
    auto item = std::make_unique<ShopItemBase>(gold, 1);
    item->OnUpdate.Subscribe([&updates](ShopItemBase* updated) { updates.push_back(updated); });
    // Marking and handling go together: the mark notes the change and HandleDirtyState raises the
    // update. It is called by hand because this test runs no frames.
    gold->MarkAsDirty();
    gold->HandleDirtyState();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0], item.get());
    // The product outlives the item, so the item has to unsubscribe as it is destroyed. Otherwise
    // the next update would call into freed memory.
    item.reset();
    EXPECT_EQ(gold->OnUpdate.SubscriberCount(), 0);
    gold->MarkAsDirty();
    gold->HandleDirtyState(); // reaches no item that is gone
    EXPECT_EQ(updates.size(), 1u);
}

TEST(ShopManager, BuildsFourListsFromTheCatalogue) {
    GameConfigs configs;
    configs.ShopBundleOrderPriorities = {3, 1, 2};
    // Bundle 3 keeps third place after sorting, so the disabled item is looked for at index 2
    // below.
    configs.ShopDisabledBundleIDs = {3};
    configs.Initialize();
    Platform::SceneObject* object = Platform::SceneObject::Create("Shop");
    auto* catalogue = object->AddComponent<GameIAPManager>();
    for (const auto& bundle : Bundles(4))
        catalogue->bundleProducts.push_back(std::static_pointer_cast<IAPBundle>(bundle));
    for (int i = 1; i <= 3; ++i) {
        auto gold = std::make_shared<GoldIAPProduct>();
        gold->SetProductID("gold_pack_" + std::to_string(i));
        catalogue->goldProducts.push_back(gold);
    }
    catalogue->bumperProducts.push_back(std::make_shared<BumperIAPProduct>());
    auto* shop = object->AddComponent<ShopManager>();
    // The instance is already set once the component is added, before Initialize runs.
    EXPECT_EQ(ShopManager::Instance, shop);
    shop->Initialize(catalogue);
    EXPECT_TRUE(shop->IsInitialized());
    EXPECT_EQ(shop->IAPManager(), catalogue);
    EXPECT_EQ(Order(shop->BundleShopItems),
              (std::vector<std::string>{"bundle_2@1", "bundle_1@3", "bundle_3@1003", "bundle_4@1004"}));
    EXPECT_FALSE(shop->BundleShopItems[2]->IsEnabled); // bundle 3
    // The configured table 3, 1, 2 applies to the bundles only; the gold packs keep their
    // catalogue order with 1001 to 1003.
    EXPECT_EQ(Order(shop->GoldShopItems),
              (std::vector<std::string>{"gold_pack_1@1001", "gold_pack_2@1002", "gold_pack_3@1003"}));
    EXPECT_EQ(shop->BumperShopItems.size(), 1u);
    // No wheel product was added to the catalogue, and that gives an empty list rather than an
    // error.
    EXPECT_TRUE(shop->WheelShopItems.empty());
    // Clearing the scene destroys the shop, which must then withdraw its instance. The
    // configuration is a local of this test, so its global pointer is reset before the function
    // returns.
    Platform::Scene::Clear(true);
    EXPECT_EQ(ShopManager::Instance, nullptr);
    GameConfigs::Instance = nullptr;
}

} // namespace
