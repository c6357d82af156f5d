#pragma once
// RateOfFireUpgrade: speeds up the spouts. Its value is RateOfFireUpgradeMultipliers at the
// level (table-continuation rule), never above FaucetMaxAnimatorSpeed.
#include "economy/upgrades/UpgradeItemBase.h"

class RateOfFireUpgrade : public UpgradeItemBase {
public:
    std::string_view Key() const override { return "RateOfFireUpgrade"; }
    int Priority() const override { return 1; }
    bool RewardedOpen() const override;
    float GameValueFloatForLevel(int level) const override;
    int GameValueIntForLevel(int level) const override;

protected:
    std::span<const int> PriceTable() const override;
    std::span<const int> GoldPriceTable() const override;
};
