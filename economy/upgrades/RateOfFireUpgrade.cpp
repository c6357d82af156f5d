/*
 * Looks up money price, gold price and speed for a level in three separate configuration tables.
 * The base class calls these with the stored level and applies the currency multipliers
 * afterwards, so the prices here are unscaled.
 */
#include "economy/upgrades/RateOfFireUpgrade.h"

#include <algorithm>

#include "core/config/GameConfigs.h"
#include "platform/registry/TypeRegistry.h"

PLATFORM_REGISTER_TYPE(RateOfFireUpgrade, UpgradeItemBase)

RateOfFireUpgrade::RateOfFireUpgrade() : UpgradeItemBase("RateOfFireUpgrade") {}

bool RateOfFireUpgrade::RewardedOpen() const { return GameConfigs::Current().EnabledRewardedForSpeedUpgrade; }

std::string RateOfFireUpgrade::GetIconSprite() const { return GameConfigs::Current().RateOfFireIcon; }

std::string RateOfFireUpgrade::GetBackgroundSprite() const { return GameConfigs::Current().RateOfFireBackground; }

int RateOfFireUpgrade::GetPriceForLevel(int level) const {
    return TablePrice(GameConfigs::Current().RateOfFireUpgradePriceMultiplier, level, "RateOfFireUpgradePriceMultiplier");
}

int RateOfFireUpgrade::GetGoldPriceForLevel(int level) const {
    // Overriding this gives the kind a gold price; the base answer is -1.
    return TablePrice(GameConfigs::Current().RateOfFireUpgradeGoldPriceMultiplier, level,
                      "RateOfFireUpgradeGoldPriceMultiplier");
}

float RateOfFireUpgrade::GetGameValueForLevel(int level) const {
    const GameConfigs& configs = GameConfigs::Current();
    // Without a table the spouts keep their own speed.
    const float value = TableValue(configs.RateOfFireUpgradeMultipliers, level, 1.f, "RateOfFireUpgradeMultipliers");
    // The cap comes after the lookup, so it also holds for levels continued past the table: a
    // value of 2.5 under a cap of 2 gives 2.
    return std::min(value, configs.FaucetMaxAnimatorSpeed);
}
