/*
 * Builds a fresh shop world before each test and takes it apart afterwards, because much of what
 * the shop relies on is shared by the whole process: the time scale and its holds, tweens,
 * haptics, the marketing facade and the configuration instance. SetUp resets that state first,
 * then loads the configuration, builds the products, starts marketing over them and makes the game
 * manager and canvas. Tests wrap products with Item, build widgets under the canvas and move time
 * on with Frames. TearDown clears the scene before it frees the items, marketing and wallet that
 * the widgets are subscribed to.
 */
#pragma once
// Shared set-up for the shop screens' tests: the 1080 x 1920 interface scene, a published
// configuration, the marketing facade on its test platforms (the Dummy store: ready at once,
// every purchase bought a frame later) with a small catalogue (two gold packs, a no-ads product,
// three bundles holding gold, money, a bumper and a wheel), a game manager with its money and
// gold wallets, shop items over the catalogue, and a canvas; the shipped tuning values.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/game/TimeScaleHolds.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/shop/BumperIAPProduct.h"
#include "economy/shop/GoldIAPProduct.h"
#include "economy/shop/MoneyIAPProduct.h"
#include "economy/shop/ShopItemBase.h"
#include "economy/shop/WheelIAPProduct.h"
#include "marketing/InAppPurchase/IAPBundle.h"
#include "marketing/InAppPurchase/NonConsumableIAPProduct.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/MarketingTestState.h"
#include "tests/support/ScreenTestServices.h"
#include "tests/support/UiTestSetup.h"

// A new object is built for each test, so its fields start from their initializers; only the
// process-wide state has to be reset by hand.
class ShopScreensTest : public ::testing::Test {
protected:
    using IAPProduct = KaltroGames::Marketing::InAppPurchase::IAPProduct;
    using IAPBundle = KaltroGames::Marketing::InAppPurchase::IAPBundle;
    using NonConsumable = KaltroGames::Marketing::InAppPurchase::NonConsumableIAPProduct;

    void SetUp() override {
        MarketingTestState::Reset();
        UiTestSetup::Begin();
        Platform::Tweens::ResetForTests();
        Platform::Haptics::ResetForTests();
        // The player captures this fixture and must not be called once it is gone, so TearDown
        // resets the haptics again.
        Platform::Haptics::SetPlayer([this](Platform::HapticPreset) { ++haptics; });
        TimeScaleHolds::ResetForTests();
        Platform::Time::SetTimeScale(1.f);
        // The shipped tuning values (bumper texts, table continuation).
        GameConfigs::LoadFromFile(config, GAME_DATA_DIR "/GameConfigs.json");
        config.Initialize();

        goldPack1 = Make<GoldIAPProduct>("test.gold.1", "Pile of Gold", "gold_pack_1", 1.99f, 200);
        goldPack2 = Make<GoldIAPProduct>("test.gold.2", "Bag of Gold", "gold_pack_2", 4.99f, 500);
        noAds = Make<NonConsumable>("test.noads", "No Ads", "no_ads", 2.99f);
        // Products sold inside a bundle cost nothing by themselves; the bundle carries the price.
        bundleGold = Make<GoldIAPProduct>("test.bundle.gold", "Gold", "gold", 0.f, 100);
        bundleMoney = Make<MoneyIAPProduct>("test.bundle.money", "Money", "money", 0.f, 1000);
        bundleBumper = Make<BumperIAPProduct>("test.bundle.bumper", "Bumper", "bumper", 0.f);
        bundleWheel = Make<WheelIAPProduct>("test.bundle.wheel", "Wheel", "wheel", 0.f);
        for (int i = 0; i < 3; ++i) {
            // Index and ID differ by one: bundles[0] is "test.bundle.1" and bundles[2] is
            // "test.bundle.3".
            auto bundle = Make<IAPBundle>("test.bundle." + std::to_string(i + 1), "Bundle " + std::to_string(i + 1),
                                          "bundle", 2.99f);
            bundles.push_back(bundle);
        }
        // The same bundleGold object sits in all three bundles, so a test that changes it changes
        // it for each of them. The order here is also the order of the cards.
        bundles[0]->SetSubProducts({bundleGold, bundleMoney, bundleBumper});
        bundles[1]->SetSubProducts({bundleGold, bundleWheel});
        bundles[2]->SetSubProducts({bundleGold});

        // The lists must be complete before StartMarketing receives them.
        marketingConfigs.NoAdsProduct = noAds;
        marketingConfigs.IAPProducts = {goldPack1, goldPack2};
        marketingConfigs.IAPBundles = {bundles[0], bundles[1], bundles[2]};
        marketingConfigs.IAPSubProducts = {bundleGold, bundleMoney, bundleBumper, bundleWheel};
        marketing = ScreenTestServices::StartMarketing(marketingConfigs);

        // The gold pointer is still empty here and is filled by this call; the tests use it as the
        // gold wallet.
        manager = ScreenTestServices::MakeGameManager(&config, gold);
        canvas = UiTestSetup::MakeCanvas();
        // Product updates arrive at the end of a frame, so those from start-up are delivered
        // before the test body starts watching.
        Frames(2);
    }
    void TearDown() override {
        // Comes first because entries and panels are subscribed to items, products, wallets and
        // the purchase manager, and must let go while those still exist.
        Platform::Scene::Clear(true);
        Platform::Tweens::ResetForTests();
        Platform::Haptics::ResetForTests();
        items.clear();
        marketing.reset();
        gold.reset();
        MarketingTestState::Clear();
        UiTestSetup::End();
        TimeScaleHolds::ResetForTests();
        Platform::Time::SetTimeScale(1.f);
        // The configuration is a member of this fixture, so a static pointer left to it would
        // dangle in the next test.
        GameConfigs::Instance = nullptr;
    }

    template <typename T>
    static std::shared_ptr<T> Make(const std::string& id, const std::string& title, const std::string& icon, float usd,
                                   int count = 0) {
        auto product = std::make_shared<T>();
        product->SetProductID(id);
        product->SetTitle(title);
        product->SetDescription(title + " for the test");
        product->SetIconName(icon);
        product->SetOriginalUSDPrice(usd);
        // Decided at compile time: for a type that is not a consumable, such as a bundle or the
        // no-ads product, the count is ignored.
        if constexpr (std::is_base_of_v<KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct, T>)
            product->SetCount(count);
        return product;
    }

    static KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager* Purchases() {
        return KaltroGames::Marketing::MarketingManager::InAppPurchase();
    }
    static void Frames(int count) { UiTestSetup::Frames(count); }
    static bool Shown(const Platform::SceneObject& object) { return object.ActiveSelf(); }
    static bool Logged(std::initializer_list<const char*> parts, const Platform::LogCapture& log) {
        return ScreenTestServices::Logged(parts, log);
    }
    // Each call makes a new item, even for a product that already has one. The copy in items keeps
    // it alive until TearDown, so a test may pass the result on without holding it.
    std::shared_ptr<ShopItemBase> Item(const std::shared_ptr<IAPProduct>& product, int priority = 1) {
        items.push_back(std::make_shared<ShopItemBase>(product, priority));
        return items.back();
    }

    GameConfigs config;
    KaltroGames::Marketing::MarketingConfigs marketingConfigs;
    std::unique_ptr<KaltroGames::Marketing::MarketingManager> marketing;
    GameManager* manager = nullptr;
    std::unique_ptr<PlayerWallet> gold;
    Platform::Canvas* canvas = nullptr;
    int haptics = 0;

    std::shared_ptr<GoldIAPProduct> goldPack1, goldPack2, bundleGold;
    std::shared_ptr<MoneyIAPProduct> bundleMoney;
    std::shared_ptr<BumperIAPProduct> bundleBumper;
    std::shared_ptr<WheelIAPProduct> bundleWheel;
    std::shared_ptr<NonConsumable> noAds;
    std::vector<std::shared_ptr<IAPBundle>> bundles;
    std::vector<std::shared_ptr<ShopItemBase>> items;
};
