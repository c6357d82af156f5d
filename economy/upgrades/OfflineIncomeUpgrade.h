#pragma once
// OfflineIncomeUpgrade ("Offline Income"): the percentage factor of the money paid for the
// time away (OfflineIncomePercentageUpgradeMultipliers); its second value scales the largest
// offline amount (OfflineIncomeMaxEarnableAmountUpgradeMultipliers). Priority -1 keeps it off
// the upgrades strip: the board shows it on a card of its own while the wheel stage is on.
#include "economy/upgrades/UpgradeItemBase.h"

class OfflineIncomeUpgrade : public UpgradeItemBase {
public:
    OfflineIncomeUpgrade();

    std::string Name() const override { return "Offline Income"; }
    std::string_view Key() const override { return "OfflineIncome"; }
    int Priority() const override { return -1; }
    bool RewardedOpen() const override;
    std::string GetIconSprite() const override;
    std::string GetBackgroundSprite() const override;
    int GetPriceForLevel(int level) const override;
    std::string GetPriceText(int price) const override { return MoneyPriceText(price); }
    std::string GetGoldPriceText(int price) const override { return GoldPriceTextOf(price); }
    float GetGameValueForLevel(int level) const override;
    float GetGameValueForLevelSecondary(int level) const override;
};
