#pragma once
// GameIAPManager: the game's product catalogue (scene component, GameIAPManager::Instance).
// It holds the gold packs, bundles, bumper and wheel products of the marketing configuration,
// gives the packs and every bundle's sub-products their counts and offer levels from the
// tuning tables, keeps the bundles' bumper and wheel offers in step with the player's highest
// levels, and grants what the purchase manager reports as bought: a bumper piece on the merge
// board, a wheel on the spare-wheel board, gold into the gold wallet, money into the money
// wallet (both with the source "Shop").
//
// Start-up: the gameplay controller's services call Initialize after the wheel-system manager;
// a routine then waits 1 s of game time, the marketing facade and the purchase manager, brings
// the bundles' bumper offers up to the loaded map, applies every owned product again (owned
// consumables are never granted twice) and raises OnInitialized.
#include <memory>
#include <string_view>
#include <vector>

#include "core/savedata/MathOperationType.h"
#include "economy/shop/BumperIAPProduct.h"
#include "economy/shop/GoldIAPProduct.h"
#include "economy/shop/MoneyIAPProduct.h"
#include "economy/shop/WheelIAPProduct.h"
#include "marketing/InAppPurchase/IAPBundle.h"
#include "platform/events/Event.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class GameplayController;
namespace KaltroGames::Marketing {
struct MarketingConfigs;
}
namespace Kaltro::Tallix::WheelSystem {
class WheelSystemManager;
}
namespace KaltroGames::Marketing::InAppPurchase {
class InAppPurchaseManager;
}

class GameIAPManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(GameIAPManager)

    using IAPProduct = KaltroGames::Marketing::InAppPurchase::IAPProduct;
    using IAPBundle = KaltroGames::Marketing::InAppPurchase::IAPBundle;

    static constexpr std::string_view TransactionSource = "Shop";
    static constexpr std::string_view AppliedLogPrefix = "Game IAP Manager, product purhcase applied for ";

    static GameIAPManager* Instance;

    // The catalogue's lists (shop order). Filled from the marketing configuration at
    // Initialize when the scene left them all empty (FillProductListsFromConfigs).
    std::vector<std::shared_ptr<IAPBundle>> bundleProducts;
    std::vector<std::shared_ptr<BumperIAPProduct>> bumperProducts;
    std::vector<std::shared_ptr<WheelIAPProduct>> wheelProducts;
    std::vector<std::shared_ptr<GoldIAPProduct>> goldProducts;
    // The wheel stage (set in the scene): the wheel offers' levels, texts and colours and the
    // wheel grant. Without it wheel offers stay at level 0 and a wheel grant is an error line.
    Platform::Ref<Kaltro::Tallix::WheelSystem::WheelSystemManager> wheelSystemManager;

    // The gameplay controller handed over in Initialize.
    GameplayController* Controller() const { return _gameplayController; }
    bool IsInitialized() const { return _isInitialized; }
    Platform::Event<> OnInitialized;

    // Registers the four product kinds in the type registry so that the marketing
    // configuration can create them by class name; call before the configuration is read
    // (idempotent).
    static void RegisterProductTypes();

    // The lists from the configuration's IAPBundles and IAPProducts by kind, in list order.
    // A product that is a sub-product of a listed bundle belongs to that bundle and is not
    // sold by itself; a bundle that only stands in as another bundle's fallback is not a shop
    // bundle of its own. Money products are sold only inside bundles.
    void FillProductListsFromConfigs(const KaltroGames::Marketing::MarketingConfigs& configs);

    // Counts, offers, subscriptions, then the delayed start-up. Called once (later calls only
    // hand over the controller).
    void Initialize(GameplayController* gameplayController);

    // The bundle of id bundleID (1-based position in bundleProducts); none outside 1 .. count.
    IAPBundle* GetBundleWithID(int bundleID) const;
    // The 0-based position of the bundle in bundleProducts, -1 when it is not listed.
    int BundleIndexOf(const IAPProduct* bundle) const;

    // Grants one product (reapply: an owned product applied again at start; consumables are
    // skipped then). Writes the grant log line for every product not skipped.
    void ApplyProductPurchase(IAPProduct* product, bool reapply);
    // The merge board: room is made (preferring a low Addition piece), then the piece.
    void GiveBumperProduct(MathOperationType operation, int bumperLevel);
    // The spare-wheel board: room is made (the lowest wheel goes), then the wheel.
    void GiveWheelProduct(int wheelLevel);

    // The offer updates of every bundle's bumper and wheel sub-products (also run on the
    // highest-level events).
    void UpdateBundleBumperOffers();
    void UpdateBundleWheelOffers();

    // The operation of bundle index b from ShopBundleBumperOperationTypes: "*" is
    // Multiplication, any other text Addition; a missing entry is Addition with an error line.
    static MathOperationType BundleBumperOperation(int bundleIndex);

    void OnCreate() override;
    void OnDestroy() override;

private:
    void ApplyBundleContents();
    // The bumper offer of bundle index b; requireMap: stop when no map is loaded.
    void UpdateBumperOffer(BumperIAPProduct& product, int bundleIndex, bool requireMap);
    void UpdateWheelOffer(WheelIAPProduct& product, int bundleIndex);
    // A bumper about to be granted without an offer gets one now (its bundle's, or Addition
    // at the highest Addition level for a bumper sold by itself).
    void EnsureBumperOffer(BumperIAPProduct& product);
    int BundleIndexOfSubProduct(const IAPProduct* product) const;
    void PurchaseFinished(IAPProduct* product, bool isFromRestore, bool success, const std::string& error);
    void SubscribePurchaseManager();
    void ReapplyOwnedProducts();
    void FinishInitialization();
    Platform::Routine DelayedInitialization();

    GameplayController* _gameplayController = nullptr;
    bool _isInitialized = false;
    bool _initializeCalled = false;
    Platform::Ref<GameplayController> _controllerLife;
    Platform::Ref<Kaltro::Tallix::WheelSystem::WheelSystemManager> _subscribedWheels;
    KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager* _subscribedPurchaseManager = nullptr;
};
