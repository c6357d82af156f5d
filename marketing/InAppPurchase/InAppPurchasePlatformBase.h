#pragma once
// InAppPurchasePlatformBase: the base of the store adapters the purchase manager drives. The
// adapter gives every product its store data (IAPProduct::Initialize) and answers each
// purchase request exactly once through PurchaseResult; results it delivers on its own
// (restores, purchases approved later or finished after a restart) go through PurchaseResult
// too. A result answers the waiting request only when it is for the identifier that request
// sent; any other result leaves the wait alone.
#include "marketing/InAppPurchase/IAPProduct.h"
#include "marketing/PlatformBase.h"
#include "platform/events/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace KaltroGames::Marketing::InAppPurchase {

class InAppPurchasePlatformBase : public PlatformBase {
public:
    bool IsPurchaseWaiting() const { return _isPurchaseWaiting; }
    // The product asked for (nullptr when none is waiting or it is gone).
    IAPProduct *AwaitingPurchaseProduct() const { return _awaitingPurchaseProduct.lock().get(); }
    // The identifier the waiting request sent (the product's ProductID at the request).
    const std::string &AwaitingPurchaseProductID() const { return _awaitingPurchaseProductID; }
    const std::string &AwaitingPurchaseSource() const { return _awaitingPurchaseSource; }

    // (productID, isFromRestore, success, error)
    Platform::Event<std::string, bool, bool, std::string> OnPurchaseResult;

    void InitializeProductData(IAPProduct &product);
    // Marks the request as waiting, then OnPurchaseProduct.
    void PurchaseProduct(IAPProduct &product, std::string_view source);

    // A store result. For the waiting request's identifier it answers that request (not from
    // a restore) and ends the wait; any other result is raised as a restore and leaves the
    // wait alone.
    void PurchaseResult(const std::string &productID, bool success, const std::string &error = "");
    // The same with the store saying whether a result that answers no request is a restore
    // (false: a purchase finished later, e.g. an approved pending one or one completed at
    // the next start).
    void PurchaseResult(const std::string &productID, bool isFromRestore, bool success, const std::string &error);

protected:
    virtual void OnInitializeProductData(IAPProduct &product) = 0;
    virtual void OnPurchaseProduct(IAPProduct &product, const std::string &source) = 0;

private:
    bool _isPurchaseWaiting = false;
    std::weak_ptr<IAPProduct> _awaitingPurchaseProduct;
    std::string _awaitingPurchaseProductID;
    std::string _awaitingPurchaseSource;
};

} // namespace KaltroGames::Marketing::InAppPurchase
