#pragma once
// GoldIAPProduct: a pack of gold (the premium currency). Sold by itself in the shop's gold
// tab and as the gold part of a bundle; its count shows as kilo text (2500 -> "2.5k").
#include <string>

#include "marketing/InAppPurchase/ConsumableIAPProduct.h"

class GoldIAPProduct : public KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct {
public:
    std::string FormatCountText(int count) override;
};
