#pragma once
// NonConsumableIAPProduct: a product owned once for good (no-ads).
#include "marketing/InAppPurchase/IAPProduct.h"

namespace KaltroGames::Marketing::InAppPurchase {

class NonConsumableIAPProduct : public IAPProduct {
public:
    IAPProductType Type() const override { return IAPProductType::NonConsumable; }
};

} // namespace KaltroGames::Marketing::InAppPurchase
