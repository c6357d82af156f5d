#pragma once
// IAPBundle: a product that grants several rewards at once.
#include "marketing/InAppPurchase/IAPProduct.h"

namespace KaltroGames::Marketing::InAppPurchase {

class IAPBundle : public IAPProduct {
public:
    IAPProductType Type() const override { return IAPProductType::Bundle; }
};

} // namespace KaltroGames::Marketing::InAppPurchase
