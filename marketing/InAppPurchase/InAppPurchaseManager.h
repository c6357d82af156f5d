#pragma once
// InAppPurchaseManager: the marketing library's purchases. It keeps the table of catalogue
// products by their own identifier, drives one store adapter (the one the platform scan
// finds; the Dummy test store in the editor, with UseDummyPlatforms or when none is found),
// lets one purchase be under way at a time, turns a store result into the product's local
// owned flag and into events for the game, and pumps the products' change notices late in
// every frame. Reached as MarketingManager::InAppPurchase().
#include "marketing/InAppPurchase/IAPProduct.h"
#include "marketing/InAppPurchase/InAppPurchasePlatformBase.h"
#include "marketing/ManagerBase.h"
#include "platform/events/Event.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace KaltroGames::Marketing::InAppPurchase {

class InAppPurchaseManager : public ManagerBase {
public:
    using PurchaseCompletion = std::function<void(bool success)>;

    // The placements the game passes as the source of a purchase.
    static constexpr std::string_view SourceShop = "shop";
    static constexpr std::string_view SourceOfferwall = "offerwall";
    static constexpr std::string_view SourceInGame = "in_game";
    static constexpr std::string_view SourceLevelEnd = "level_end";

    InAppPurchaseManager();
    // Drops the subscribers of OnInitializeStatusChanged and OnPurchaseFinished.
    ~InAppPurchaseManager() override;

    InAppPurchasePlatformBase *InAppPurchasePlatform() const { return _platform.get(); }
    bool IsPurchaseWaiting() const { return _isPurchaseWaiting; }

    // Refused with completeCallback(false) at once (nothing logged) unless the manager is
    // Done, nothing is waiting, there is a product with store data and the store can sell
    // it. Accepted: the completion runs once, when the store answers this request.
    void PurchaseProduct(const IAPProduct *iapProduct, std::string_view source, PurchaseCompletion completeCallback);

    // The product of the table with that own identifier, or nullptr.
    IAPProduct *GetProduct(std::string_view productID) const;
    const std::map<std::string, IAPProductPtr, std::less<>> &ProductIDTable() const { return _productIDTable; }

    // (product)
    Platform::Event<IAPProduct *> OnPurchaseStarted;
    // (product, isFromRestore, success, error)
    Platform::Event<IAPProduct *, bool, bool, std::string> OnPurchaseFinished;

    // The change pump: HandleDirtyState on every catalogue product in list order (while
    // Done). The facade calls it late in every frame.
    void LateUpdate();

    // Tests: the store adapter to use instead of the scan's (before Initialize).
    void SetPlatformForTests(std::unique_ptr<InAppPurchasePlatformBase> platform);

protected:
    void OnInitialize() override;

private:
    void PlatformStatusChanged(ProcessStatus status, std::string error);
    void PlatformPurchaseResult(std::string productID, bool isFromRestore, bool success, std::string error);
    void ClearRequest();

    std::unique_ptr<InAppPurchasePlatformBase> _platform;
    std::map<std::string, IAPProductPtr, std::less<>> _productIDTable;
    bool _isPurchaseWaiting = false;
    std::string _purchaseSource;
    std::string _purchaseProductID;
    PurchaseCompletion _completeCallback;
};

} // namespace KaltroGames::Marketing::InAppPurchase
