#include "marketing/InAppPurchase/InAppPurchasePlatformBase.h"

namespace KaltroGames::Marketing::InAppPurchase {

void InAppPurchasePlatformBase::InitializeProductData(IAPProduct &product) { OnInitializeProductData(product); }

void InAppPurchasePlatformBase::PurchaseProduct(IAPProduct &product, std::string_view source) {
    _isPurchaseWaiting = true;
    _awaitingPurchaseProduct = product.weak_from_this();
    _awaitingPurchaseProductID = product.ProductID();
    _awaitingPurchaseSource = std::string(source);
    OnPurchaseProduct(product, _awaitingPurchaseSource);
}

void InAppPurchasePlatformBase::PurchaseResult(const std::string &productID, bool success, const std::string &error) {
    // Without the store's word, a result that answers no request counts as a restore.
    PurchaseResult(productID, true, success, error);
}

void InAppPurchasePlatformBase::PurchaseResult(const std::string &productID, bool isFromRestore, bool success,
                                               const std::string &error) {
    const bool answersRequest = _isPurchaseWaiting && productID == _awaitingPurchaseProductID;
    if (!answersRequest) {
        OnPurchaseResult.Raise(productID, isFromRestore, success, error);
        return;
    }
    _isPurchaseWaiting = false;
    OnPurchaseResult.Raise(productID, false, success, error);
    // A new request made while the result was raised keeps its own data.
    if (!_isPurchaseWaiting) {
        _awaitingPurchaseProduct.reset();
        _awaitingPurchaseProductID.clear();
        _awaitingPurchaseSource.clear();
    }
}

} // namespace KaltroGames::Marketing::InAppPurchase
