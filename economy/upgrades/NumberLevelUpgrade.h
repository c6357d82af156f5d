#pragma once
// NumberLevelUpgrade ("Start Count"): the start number of every new ball, the whole numbers
// of NumberLevelUpgradeMultipliers at the level (handed on as a float); it costs
// NumberLevelUpgradePriceMultiplier in money and has no gold price.
#include "economy/upgrades/UpgradeItemBase.h"

class NumberLevelUpgrade : public UpgradeItemBase {
public:
    NumberLevelUpgrade();

    std::string Name() const override { return "Start Count"; }
    std::string_view Key() const override { return "StartCount"; }
    int Priority() const override { return 1; }
    bool RewardedOpen() const override;
    std::string GetIconSprite() const override;
    std::string GetBackgroundSprite() const override;
    int GetPriceForLevel(int level) const override;
    std::string GetPriceText(int price) const override { return MoneyPriceText(price); }
    std::string GetGoldPriceText(int price) const override { return GoldPriceTextOf(price); }
    float GetGameValueForLevel(int level) const override;
};
