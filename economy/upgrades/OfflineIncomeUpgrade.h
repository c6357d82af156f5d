#pragma once
// OfflineIncomeUpgrade: raises the share of the average income paid while away
// (OfflineIncomePercentageUpgradeMultipliers).
#include "economy/upgrades/UpgradeItemBase.h"

class OfflineIncomeUpgrade : public UpgradeItemBase {
public:
    std::string_view Key() const override { return "OfflineIncomeUpgrade"; }
    int Priority() const override { return 2; }
    bool RewardedOpen() const override;
    float GameValueFloatForLevel(int level) const override;
    int GameValueIntForLevel(int level) const override;

protected:
    std::span<const int> PriceTable() const override;
};
