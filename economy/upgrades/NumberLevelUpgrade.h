#pragma once
// NumberLevelUpgrade: raises the start number of every ball (NumberLevelUpgradeMultipliers).
#include "economy/upgrades/UpgradeItemBase.h"

class NumberLevelUpgrade : public UpgradeItemBase {
public:
    std::string_view Key() const override { return "NumberLevelUpgrade"; }
    int Priority() const override { return 0; }
    bool RewardedOpen() const override;
    int GameValueIntForLevel(int level) const override;

protected:
    std::span<const int> PriceTable() const override;
};
