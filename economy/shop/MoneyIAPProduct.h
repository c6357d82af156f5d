#pragma once
// MoneyIAPProduct: an amount of money (the soft currency), the money part of a bundle; its
// count shows as kilo text like gold.
#include <string>

#include "marketing/InAppPurchase/ConsumableIAPProduct.h"

class MoneyIAPProduct : public KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct {
public:
    std::string FormatCountText(int count) override;
};
