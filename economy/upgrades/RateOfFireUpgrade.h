#pragma once
// RateOfFireUpgrade ("Speed"): the drop speed of every spout and of the wheel-mode spawner.
// Its value is RateOfFireUpgradeMultipliers at the level, never above FaucetMaxAnimatorSpeed;
// it costs RateOfFireUpgradePriceMultiplier in money or RateOfFireUpgradeGoldPriceMultiplier
// in gold.
#include "economy/upgrades/UpgradeItemBase.h"

class RateOfFireUpgrade : public UpgradeItemBase {
public:
    RateOfFireUpgrade();

    std::string Name() const override { return "Speed"; }
    std::string_view Key() const override { return "Speed"; }
    int Priority() const override { return 0; }
    bool RewardedOpen() const override;
    std::string GetIconSprite() const override;
    std::string GetBackgroundSprite() const override;
    int GetPriceForLevel(int level) const override;
    int GetGoldPriceForLevel(int level) const override;
    std::string GetPriceText(int price) const override { return MoneyPriceText(price); }
    std::string GetGoldPriceText(int price) const override { return GoldPriceTextOf(price); }
    float GetGameValueForLevel(int level) const override;
};
