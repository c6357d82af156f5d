/*
 * Reads one price table and two effect tables from the current configuration, all indexed by the
 * same stored level. One purchase therefore moves both effects together.
 */
#include "economy/upgrades/OfflineIncomeUpgrade.h"

#include "core/config/GameConfigs.h"
#include "platform/registry/TypeRegistry.h"

PLATFORM_REGISTER_TYPE(OfflineIncomeUpgrade, UpgradeItemBase)

OfflineIncomeUpgrade::OfflineIncomeUpgrade() : UpgradeItemBase("OfflineIncomeUpgrade") {}

bool OfflineIncomeUpgrade::RewardedOpen() const { return GameConfigs::Current().EnabledRewardedForOfflineIncomeUpgrade; }

std::string OfflineIncomeUpgrade::GetIconSprite() const { return GameConfigs::Current().OfflineIncomeIcon; }

std::string OfflineIncomeUpgrade::GetBackgroundSprite() const { return GameConfigs::Current().OfflineIncomeBackground; }

int OfflineIncomeUpgrade::GetPriceForLevel(int level) const {
    // An empty price table makes the upgrade unbuyable, whereas an empty effect table below falls
    // back to 1.
    return TablePrice(GameConfigs::Current().OfflineIncomeUpgradePriceMultiplier, level,
                      "OfflineIncomeUpgradePriceMultiplier");
}

float OfflineIncomeUpgrade::GetGameValueForLevel(int level) const {
    return TableValue(GameConfigs::Current().OfflineIncomePercentageUpgradeMultipliers, level, 1.f,
                      "OfflineIncomePercentageUpgradeMultipliers");
}

float OfflineIncomeUpgrade::GetGameValueForLevelSecondary(int level) const {
    // This table may differ in length from the percentage table; each continues past its own last
    // entry.
    return TableValue(GameConfigs::Current().OfflineIncomeMaxEarnableAmountUpgradeMultipliers, level, 1.f,
                      "OfflineIncomeMaxEarnableAmountUpgradeMultipliers");
}
