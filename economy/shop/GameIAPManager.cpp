/*
 * Fills the shop lists, computes what each product is worth to this player, and turns finished
 * purchases into pieces, wheels and currency. Most amounts and levels come from tuning tables read
 * at a product's position in its list, so list order carries meaning. Initialize must run first:
 * it fills the lists, sets counts and offers, subscribes to the highest-level and purchase events,
 * and starts a routine that ends with OnInitialized. After that the level events recompute bundle
 * offers, while purchase results pass through PurchaseFinished to ApplyProductPurchase, which
 * picks the grant by the product's dynamic type. A missing board or wallet does not stop the flow;
 * it costs the item and writes an error line.
 */
#include "economy/shop/GameIAPManager.h"

#include <algorithm>
#include <span>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/maps/LevelManager.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "marketing/InAppPurchase/InAppPurchaseManager.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/routine/Routines.h"
#include "playfield/board/BoardSlotManagerBase.h"
#include "stages/wheel/WheelBoardSlotManager.h"
#include "stages/wheel/WheelItem.h"
#include "stages/wheel/WheelSystemManager.h"

using Kaltro::Tallix::WheelSystem::WheelBoardSlotManager;
using Kaltro::Tallix::WheelSystem::WheelSystemManager;
using KaltroGames::Marketing::MarketingConfigs;
using KaltroGames::Marketing::MarketingManager;
using KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct;
using KaltroGames::Marketing::InAppPurchase::IAPBundle;
using KaltroGames::Marketing::InAppPurchase::IAPProduct;
using KaltroGames::Marketing::InAppPurchase::ProductType;
using Platform::Log;

// A new product kind needs a line here and an entry in GAME_IAP_PRODUCT_TYPES, and also a branch
// in ApplyProductPurchase; without that branch a purchase would only be logged.
PLATFORM_REGISTER_TYPE(GoldIAPProduct, ConsumableIAPProduct)
PLATFORM_REGISTER_TYPE(MoneyIAPProduct, ConsumableIAPProduct)
PLATFORM_REGISTER_TYPE(BumperIAPProduct, ConsumableIAPProduct)
PLATFORM_REGISTER_TYPE(WheelIAPProduct, ConsumableIAPProduct)

#define GAME_IAP_PRODUCT_TYPES(X) X(GoldIAPProduct) X(MoneyIAPProduct) X(BumperIAPProduct) X(WheelIAPProduct)

namespace {
PLATFORM_DEFINE_TYPE_REGISTRATION(RegisterGameIAPProductTypeList, GAME_IAP_PRODUCT_TYPES)

const GameConfigs& Configs() { return GameConfigs::Current(); }

// Reads the integer tuning tables by position: bundle index 2 takes the entry for index 2, so
// reordering bundleProducts also moves amounts and levels to other bundles. The index is passed on
// unchecked; the helper decides what an index beyond the table gives.
int TableAt(const std::vector<int>& table, int index) {
    return GenericUtilities::GetContinousData(std::span<const int>(table.data(), table.size()), index);
}

bool IsConsumableProduct(const IAPProduct& product) { return product.productType() == ProductType::Consumable; }

// The configuration the game runs on: the facade's working copy, else the published one.
const MarketingConfigs* RunningMarketingConfigs() {
    // The result can be null when neither the facade nor a published configuration exists, so
    // callers test it before use.
    if (const MarketingManager* facade = MarketingManager::Instance()) return &facade->Configs();
    return MarketingConfigs::Instance;
}
} // namespace

GameIAPManager* GameIAPManager::Instance = nullptr;

void GameIAPManager::RegisterProductTypes() {
    // With the marketing library's own kinds (their bases) first; idempotent.
    MarketingConfigs::RegisterProductKinds(&RegisterGameIAPProductTypeList);
}

// The first instance created takes the global pointer, but Initialize later claims it
// unconditionally, so the catalogue that is initialized is the one others find.
void GameIAPManager::OnCreate() {
    if (Instance == nullptr) Instance = this;
}

void GameIAPManager::OnDestroy() {
    OnInitialized.Clear();
    // The neighbours normally share the scene's life; whichever is still here lets go of us.
    if (GameplayController* controller = _controllerLife.Get()) controller->OnHighestLevelChanged.Unsubscribe(this);
    if (WheelSystemManager* wheels = _subscribedWheels.Get()) wheels->OnHighestLevelChanged.Unsubscribe(this);
    // The stored pointer is only compared, not followed, until it is known to be the current
    // purchase manager; one that has already gone is therefore not touched.
    if (_subscribedPurchaseManager != nullptr && MarketingManager::InAppPurchase() == _subscribedPurchaseManager)
        _subscribedPurchaseManager->OnPurchaseFinished.Unsubscribe(this);
    _subscribedPurchaseManager = nullptr;
    // Another catalogue may have taken over Instance in the meantime, and its pointer must survive
    // this one's end.
    if (Instance == this) Instance = nullptr;
}

// Works in two passes over the bundles. The first collects every sub-product and fallback, the
// second builds the lists, because a fallback may be listed before the bundle that refers to it.
// Clearing first means a repeated call rebuilds the lists and adds no duplicates.
void GameIAPManager::FillProductListsFromConfigs(const MarketingConfigs& configs) {
    bundleProducts.clear();
    bumperProducts.clear();
    wheelProducts.clear();
    goldProducts.clear();
    // What the listed bundles hold or fall back to is not sold by itself.
    std::vector<const IAPProduct*> contained;
    std::vector<const IAPProduct*> fallbacks;
    for (const auto& entry : configs.IAPBundles) {
        const auto* bundle = dynamic_cast<const IAPBundle*>(entry.get());
        if (bundle == nullptr) continue;
        for (const auto& sub : bundle->OwnSubProducts())
            if (sub) contained.push_back(sub.get());
        // A fallback's own sub-products count as contained too, so they stay out of the
        // single-product lists even though the fallback itself is not shown.
        for (const auto& fallback : bundle->FallbackBundles()) {
            if (fallback) {
                fallbacks.push_back(fallback.get());
                for (const auto& sub : fallback->OwnSubProducts())
                    if (sub) contained.push_back(sub.get());
            }
        }
    }
    // Membership is by object identity, not by product id: two separate objects with the same id
    // are different products here.
    const auto listed = [](const std::vector<const IAPProduct*>& list, const IAPProduct* product) {
        return std::find(list.begin(), list.end(), product) != list.end();
    };
    for (const auto& entry : configs.IAPBundles) {
        auto bundle = std::dynamic_pointer_cast<IAPBundle>(entry);
        // An empty entry is passed over silently, while a real product of the wrong kind is named
        // in the log. Neither takes a position, so the bundles after it move up and bundle ids
        // stay without gaps.
        if (!bundle) {
            if (entry)
                Log::Error("GameIAPManager: " + std::string(entry->ProductID()) +
                           " is listed with the bundles but is no bundle");
            continue;
        }
        if (!listed(fallbacks, bundle.get())) bundleProducts.push_back(std::move(bundle));
    }
    // List order within each kind is kept, which later decides the gold amounts. A product
    // matching none of the three casts, such as a money product, is dropped without a log line.
    for (const auto& entry : configs.IAPProducts) {
        if (!entry || listed(contained, entry.get())) continue;
        if (auto gold = std::dynamic_pointer_cast<GoldIAPProduct>(entry))
            goldProducts.push_back(std::move(gold));
        else if (auto bumper = std::dynamic_pointer_cast<BumperIAPProduct>(entry))
            bumperProducts.push_back(std::move(bumper));
        else if (auto wheel = std::dynamic_pointer_cast<WheelIAPProduct>(entry))
            wheelProducts.push_back(std::move(wheel));
    }
}

void GameIAPManager::Initialize(GameplayController* gameplayController) {
    // Stored ahead of the once-only guard, so that a later call still updates the controller that
    // offers and grants use.
    _gameplayController = gameplayController;
    if (_initializeCalled) return;
    _initializeCalled = true;
    Instance = this;
    // One filled list is enough to keep the scene's own set; the configuration is then not mixed
    // in, even for the lists that are empty.
    if (bundleProducts.empty() && bumperProducts.empty() && wheelProducts.empty() && goldProducts.empty()) {
        if (const MarketingConfigs* configs = RunningMarketingConfigs()) FillProductListsFromConfigs(*configs);
    }
    // Gold packs: the amount of their position.
    const GameConfigs& c = Configs();
    for (std::size_t i = 0; i < goldProducts.size(); ++i)
        if (goldProducts[i]) goldProducts[i]->SetOverrideCount(TableAt(c.ShopGoldItemAmounts, static_cast<int>(i)));
    // Needs the filled lists and the stored controller, so it comes after both. Without a loaded
    // map the bumper offers are left alone here and are made later by the routine or a level
    // event.
    ApplyBundleContents();

    // The event's operation and level are ignored: every bundle offer is recomputed from the
    // current highest levels, so the handler does not depend on which piece rose.
    if (gameplayController != nullptr) {
        _controllerLife = Platform::Ref<GameplayController>(gameplayController);
        gameplayController->OnHighestLevelChanged.Subscribe(
            this, [this](MathOperationType, int) { UpdateBundleBumperOffers(); });
    }
    if (WheelSystemManager* wheels = wheelSystemManager.Get()) {
        _subscribedWheels = Platform::Ref<WheelSystemManager>(wheels);
        wheels->OnHighestLevelChanged.Subscribe(this, [this](int) { UpdateBundleWheelOffers(); });
    }
    // Tried now so that an early purchase result is heard if the manager already exists;
    // DelayedInitialization tries again for one that appears later.
    SubscribePurchaseManager();
    // If the routine cannot start, the owned products are applied and OnInitialized is raised at
    // once, without the waits, so listeners are not left waiting for an event that would not come.
    if (!Platform::Routines::Start(this, DelayedInitialization()).IsValid()) {
        Log::Error("GameIAPManager: the delayed start-up could not start; the catalogue starts now");
        ReapplyOwnedProducts();
        FinishInitialization();
    }
}

// May be called repeatedly. A missing manager leaves the state unchanged for a later attempt, and
// an existing subscription is not doubled, which would grant each purchase twice.
void GameIAPManager::SubscribePurchaseManager() {
    auto* purchases = MarketingManager::InAppPurchase();
    if (purchases == nullptr || purchases == _subscribedPurchaseManager) return;
    if (_subscribedPurchaseManager != nullptr) return; // one purchase manager per scene
    _subscribedPurchaseManager = purchases;
    purchases->OnPurchaseFinished.Subscribe(
        this, [this](IAPProduct* product, bool isFromRestore, bool success, const std::string& error) {
            PurchaseFinished(product, isFromRestore, success, error);
        });
}

Platform::Routine GameIAPManager::DelayedInitialization() {
    co_await Platform::WaitSeconds(1.f);
    // The singletons are looked up again at each check rather than captured, since they may not
    // exist yet when the routine begins.
    co_await Platform::WaitUntil([] {
        const MarketingManager* facade = MarketingManager::Instance();
        return facade != nullptr && facade->IsInitialized();
    });
    // Ownership is read only after the purchase manager reports that it is initialized;
    // ReapplyOwnedProducts below relies on this order.
    co_await Platform::WaitUntil([] {
        const auto* purchases = MarketingManager::InAppPurchase();
        return purchases != nullptr && purchases->IsInitialized();
    });
    SubscribePurchaseManager();
    // The map is normally there by now: the bundles' bumper cards show the offer of the
    // player's pieces from the start, not only from the first rise of a highest level.
    UpdateBundleBumperOffers();
    ReapplyOwnedProducts();
    FinishInitialization();
}

// Passes reapply as true, so owned consumables go no further than the check in
// ApplyProductPurchase. Without a configuration nothing is applied, yet start-up still finishes.
void GameIAPManager::ReapplyOwnedProducts() {
    const MarketingConfigs* configs = RunningMarketingConfigs();
    if (configs == nullptr) return;
    // A copy: a grant may not change the list, but the list must not move under us.
    const std::vector<MarketingConfigs::IAPProductPtr> all = configs->AllIAPProducts;
    for (const auto& product : all)
        if (product && product->IsPurchased()) ApplyProductPurchase(product.get(), true);
}

// The flag is set before the event, so a listener that asks IsInitialized sees true, and a second
// call raises nothing.
void GameIAPManager::FinishInitialization() {
    if (_isInitialized) return;
    _isInitialized = true;
    OnInitialized.Raise();
}

// Id 1 is position 0; with three bundles, ids 1 to 3 are valid, while 0 and 4 give null.
IAPBundle* GameIAPManager::GetBundleWithID(int bundleID) const {
    if (bundleID < 1 || bundleID > static_cast<int>(bundleProducts.size())) return nullptr;
    return bundleProducts[static_cast<std::size_t>(bundleID - 1)].get();
}

int GameIAPManager::BundleIndexOf(const IAPProduct* bundle) const {
    if (bundle == nullptr) return -1;
    for (std::size_t i = 0; i < bundleProducts.size(); ++i)
        if (bundleProducts[i].get() == bundle) return static_cast<int>(i);
    return -1;
}

// Finds the first bundle that holds the product, or -1. EnsureBumperOffer uses this to tell a
// bundle's bumper from one sold by itself.
int GameIAPManager::BundleIndexOfSubProduct(const IAPProduct* product) const {
    if (product == nullptr) return -1;
    for (std::size_t b = 0; b < bundleProducts.size(); ++b) {
        if (!bundleProducts[b]) continue;
        for (const auto& sub : bundleProducts[b]->SubProducts())
            if (sub.get() == product) return static_cast<int>(b);
    }
    return -1;
}

// The table is indexed from 0 but the error line counts from 1, like the bundle ids: a missing
// entry for index 2 is reported as bundle 3.
MathOperationType GameIAPManager::BundleBumperOperation(int bundleIndex) {
    const std::vector<std::string>& table = Configs().ShopBundleBumperOperationTypes;
    if (bundleIndex < 0 || bundleIndex >= static_cast<int>(table.size())) {
        Log::Error("GameIAPManager: ShopBundleBumperOperationTypes has no entry for bundle " +
                   std::to_string(bundleIndex + 1) + "; its bumper is an Addition bumper");
        return MathOperationType::Addition;
    }
    return table[static_cast<std::size_t>(bundleIndex)] == "*" ? MathOperationType::Multiplication
                                                               : MathOperationType::Addition;
}

// Everything in one bundle uses the bundle's index, not the sub-product's own place, so two gold
// parts in the same bundle would get the same amount.
void GameIAPManager::ApplyBundleContents() {
    const GameConfigs& c = Configs();
    for (std::size_t b = 0; b < bundleProducts.size(); ++b) {
        if (!bundleProducts[b]) continue;
        const int index = static_cast<int>(b);
        // A copy: setting a count marks the bundle dirty, never changes its contents.
        const auto subProducts = bundleProducts[b]->SubProducts();
        for (const auto& sub : subProducts) {
            if (!sub) continue;
            if (auto* gold = dynamic_cast<GoldIAPProduct*>(sub.get()))
                gold->SetOverrideCount(TableAt(c.ShopBundleGoldItemAmounts, index));
            else if (auto* money = dynamic_cast<MoneyIAPProduct*>(sub.get()))
                money->SetOverrideCount(TableAt(c.ShopBundleMoneyItemAmounts, index));
            else if (auto* bumper = dynamic_cast<BumperIAPProduct*>(sub.get()))
                UpdateBumperOffer(*bumper, index, true);
            else if (auto* wheel = dynamic_cast<WheelIAPProduct*>(sub.get()))
                UpdateWheelOffer(*wheel, index);
        }
    }
}

// With no map loaded the offers keep their earlier values. An empty sub-product needs no test of
// its own, since dynamic_cast of a null pointer gives null.
void GameIAPManager::UpdateBundleBumperOffers() {
    for (std::size_t b = 0; b < bundleProducts.size(); ++b) {
        if (!bundleProducts[b]) continue;
        const auto subProducts = bundleProducts[b]->SubProducts();
        for (const auto& sub : subProducts)
            if (auto* bumper = dynamic_cast<BumperIAPProduct*>(sub.get()))
                UpdateBumperOffer(*bumper, static_cast<int>(b), true);
    }
}

void GameIAPManager::UpdateBundleWheelOffers() {
    for (std::size_t b = 0; b < bundleProducts.size(); ++b) {
        if (!bundleProducts[b]) continue;
        const auto subProducts = bundleProducts[b]->SubProducts();
        for (const auto& sub : subProducts)
            if (auto* wheel = dynamic_cast<WheelIAPProduct*>(sub.get())) UpdateWheelOffer(*wheel, static_cast<int>(b));
    }
}

void GameIAPManager::UpdateBumperOffer(BumperIAPProduct& product, int bundleIndex, bool requireMap) {
    GameplayController* controller = _gameplayController;
    // The tests run from left to right and stop at the first null, so each pointer is followed
    // only once it is known to exist.
    const bool hasMap = controller != nullptr && controller->levelManager != nullptr &&
                        controller->levelManager->CurrentLevelInstanceAsLevel != nullptr;
    if (requireMap && !hasMap) return;
    const MathOperationType operation = BundleBumperOperation(bundleIndex);
    // The operation must be set before the level, because the level setter builds the offer text
    // from the current operation.
    product.SetBumperOperationType(operation);
    // The highest level is that of the bundle's own operation; no controller counts as -1, one
    // below the lowest level.
    const int highest = controller != nullptr ? controller->GetHighestItemLevelForOperation(operation) : -1;
    const GameConfigs& c = Configs();
    // The offer is the highest level plus the extra, but not less than the minimum. With minimum 3
    // and extra 2, a highest level of 5 gives max(3, 7) = 7, and a highest level of -1 gives
    // max(3, 1) = 3.
    const int level =
        std::max(TableAt(c.ShopBundleBumperMinLevels, bundleIndex),
                 GameplayController::SaturatingAdd(highest, TableAt(c.ShopBundleBumperExtraLevels, bundleIndex)));
    product.SetBumperProductOfferLevel(level);
}

// The same rule as for bumpers, but it does not depend on a loaded map. With minimum 2 and extra
// 1, a highest wheel of 4 gives max(2, 5) = 5.
void GameIAPManager::UpdateWheelOffer(WheelIAPProduct& product, int bundleIndex) {
    const WheelSystemManager* wheels = wheelSystemManager.Get();
    const int highest = wheels != nullptr ? wheels->GetHighestWheelItemLevel() : -1;
    const GameConfigs& c = Configs();
    const int level =
        std::max(TableAt(c.ShopBundleWheelMinLevels, bundleIndex),
                 GameplayController::SaturatingAdd(highest, TableAt(c.ShopBundleWheelExtraLevels, bundleIndex)));
    product.SetWheelProductOfferLevel(level, wheels);
}

// An offer that already exists is kept as it is, so the buyer gets the level that was offered
// rather than one recomputed at the time of the grant.
void GameIAPManager::EnsureBumperOffer(BumperIAPProduct& product) {
    if (product.HasOffer()) return;
    const int bundleIndex = BundleIndexOfSubProduct(&product);
    if (bundleIndex >= 0) {
        // The bundle's own rule, now, whether or not a map is loaded.
        UpdateBumperOffer(product, bundleIndex, false);
        return;
    }
    // A bumper sold by itself: an Addition piece of the highest Addition level.
    product.SetBumperOperationType(MathOperationType::Addition);
    const int highest = _gameplayController != nullptr
                            ? _gameplayController->GetHighestItemLevelForOperation(MathOperationType::Addition)
                            : -1;
    // Without a controller the highest level is -1, which is raised to level 0, the lowest piece.
    product.SetBumperProductOfferLevel(std::max(0, highest));
}

// The restore flag is handed on as reapply, so restored consumables are skipped and only a fresh
// purchase grants them. A bundle is opened here and each part is granted by its own kind.
void GameIAPManager::PurchaseFinished(IAPProduct* product, bool isFromRestore, bool success, const std::string&) {
    if (!success || product == nullptr) return;
    if (auto* bundle = dynamic_cast<IAPBundle*>(product)) {
        const auto subProducts = bundle->SubProducts();
        for (const auto& sub : subProducts)
            ApplyProductPurchase(sub.get(), isFromRestore);
        return;
    }
    ApplyProductPurchase(product, isFromRestore);
}

// Does not open bundles; that happens in PurchaseFinished. A product that fits none of the four
// branches changes nothing and only gets the log line.
void GameIAPManager::ApplyProductPurchase(IAPProduct* product, bool reapply) {
    if (product == nullptr) return;
    if (reapply && IsConsumableProduct(*product)) return;
    if (auto* bumper = dynamic_cast<BumperIAPProduct*>(product)) {
        // Must come before the two fields are read as arguments below, since it may fill them in:
        // a purchase can finish before any map has given the bumper an offer.
        EnsureBumperOffer(*bumper);
        GiveBumperProduct(bumper->BumperOperationType, bumper->BumperOfferLevel);
    } else if (auto* wheel = dynamic_cast<WheelIAPProduct*>(product)) {
        GiveWheelProduct(wheel->WheelOfferLevel);
    } else if (auto* gold = dynamic_cast<GoldIAPProduct*>(product)) {
        // Gold goes through the controller's services and money through the GameManager, so one
        // wallet can be missing while the other still works.
        PlayerWallet* wallet = _gameplayController != nullptr && _gameplayController->services != nullptr
                                   ? _gameplayController->services->GoldCurrencyWallet()
                                   : nullptr;
        if (wallet != nullptr)
            wallet->AddCurrency(gold->Count(), TransactionSource);
        else
            Log::Error("GameIAPManager: no gold wallet; " + std::to_string(gold->Count()) + " gold of " +
                       std::string(product->ProductID()) + " is lost");
    } else if (auto* money = dynamic_cast<MoneyIAPProduct*>(product)) {
        GameManager* manager = GameManager::Instance;
        if (manager != nullptr && manager->PlayerWallet)
            manager->PlayerWallet->AddCurrency(money->Count(), TransactionSource);
        else
            Log::Error("GameIAPManager: no money wallet; " + std::to_string(money->Count()) + " money of " +
                       std::string(product->ProductID()) + " is lost");
    }
    Log::Info(std::string(AppliedLogPrefix) + std::string(product->ProductID()));
}

void GameIAPManager::GiveBumperProduct(MathOperationType operation, int bumperLevel) {
    BoardSlotManagerBase* board = _gameplayController != nullptr && _gameplayController->services != nullptr
                                      ? _gameplayController->services->MainBoardSlotManager()
                                      : nullptr;
    // The board must exist and be initialized before room is made on it; otherwise the grant ends
    // here, with nothing removed.
    if (board == nullptr || !board->IsInitialized) {
        Log::Error("GameIAPManager: no merge board; the bought bumper piece is lost");
        return;
    }
    // Grants from ApplyProductPurchase arrive with an operation, because EnsureBumperOffer sets
    // one; this covers direct callers of this public method.
    if (operation == MathOperationType::None) {
        Log::Error("GameIAPManager: a bumper piece without an operation is given as an Addition piece");
        operation = MathOperationType::Addition;
    }
    // Room first: the scan prefers a low Addition piece whatever the bought operation.
    board->ForceEmptySlotWithRemovingLowest(MathOperationType::Addition);
    // Comes after the slot has been freed, so that a full board does not stand in the way of the
    // bought piece. A negative level becomes 0.
    board->CreateDraggableNumber(operation, std::max(0, bumperLevel), false);
}

void GameIAPManager::GiveWheelProduct(int wheelLevel) {
    WheelSystemManager* wheels = wheelSystemManager.Get();
    WheelBoardSlotManager* board = wheels != nullptr ? wheels->wheelBoardSlotManager.Get() : nullptr;
    // A non-null board also proves that wheels is non-null, which is why wheels is used below
    // without a test of its own.
    if (board == nullptr) {
        Log::Error("GameIAPManager: no spare-wheel board; the bought wheel is lost");
        return;
    }
    // Room is made before the wheel is created, so the new wheel has a slot to go to when it is
    // added at the end.
    board->ForceEmptySlotWithRemovingLowest();
    // Wheel levels start at 1: a lower offer (no wheel yet) gives the first level.
    WheelItem* item = wheels->CreateWheelItem(std::max(1, wheelLevel), false);
    if (item == nullptr) return; // the manager said why
    board->AddNewWheelToBoard(item, true);
}
