#pragma once
// NonConsumableIAPProduct: a product owned once for good (no ads).
#include "marketing/InAppPurchase/IAPProduct.h"

namespace KaltroGames::Marketing::InAppPurchase {

class NonConsumableIAPProduct : public IAPProduct {
public:
    ProductType productType() const override { return ProductType::NonConsumable; }
};

} // namespace KaltroGames::Marketing::InAppPurchase
