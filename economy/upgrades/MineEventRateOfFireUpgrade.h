#pragma once
// MineEventRateOfFireUpgrade ("Speed" of the mine stage): the drop speed of the mine's spout,
// MineEventRateOfFireUpgradeMultipliers at the level (no cap). It is priced in the mine's own
// money table (MineEventRateOfFireUpgradePriceMultiplier) and its price text carries the mine
// wallet's icon; while the scene has no mine wallet the text is the plain amount. A sibling of
// RateOfFireUpgrade, not derived from it: asking for the one never finds the other.
#include "economy/upgrades/UpgradeItemBase.h"

class MineEventRateOfFireUpgrade : public UpgradeItemBase {
public:
    MineEventRateOfFireUpgrade();

    std::string Name() const override { return "Speed"; }
    std::string_view Key() const override { return "MineEventSpeed"; }
    int Priority() const override { return 0; }
    bool RewardedOpen() const override;
    std::string GetIconSprite() const override;
    std::string GetBackgroundSprite() const override;
    int GetPriceForLevel(int level) const override;
    std::string GetPriceText(int price) const override;
    std::string GetGoldPriceText(int price) const override { return GoldPriceTextOf(price); }
    float GetGameValueForLevel(int level) const override;
};
