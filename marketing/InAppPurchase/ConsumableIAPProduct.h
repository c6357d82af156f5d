#pragma once
// ConsumableIAPProduct: a product that can be bought again and again (gold packs, boosts).
#include "marketing/InAppPurchase/IAPProduct.h"

namespace KaltroGames::Marketing::InAppPurchase {

class ConsumableIAPProduct : public IAPProduct {
public:
    IAPProductType Type() const override { return IAPProductType::Consumable; }
};

} // namespace KaltroGames::Marketing::InAppPurchase
