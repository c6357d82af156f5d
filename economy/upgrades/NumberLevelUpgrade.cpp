/*
 * Supplies the prices, sprites and start numbers of this kind from the current configuration,
 * while the base class keeps the level and does the table reading.
 */
#include "economy/upgrades/NumberLevelUpgrade.h"

#include "core/config/GameConfigs.h"
#include "platform/registry/TypeRegistry.h"

// The kind is also named in GAME_UPGRADE_ITEM_TYPES of the controller, so a rename must reach both
// places.
PLATFORM_REGISTER_TYPE(NumberLevelUpgrade, UpgradeItemBase)

NumberLevelUpgrade::NumberLevelUpgrade() : UpgradeItemBase("NumberLevelUpgrade") {}

bool NumberLevelUpgrade::RewardedOpen() const { return GameConfigs::Current().EnableRewardedForStartCountUpgrade; }

std::string NumberLevelUpgrade::GetIconSprite() const { return GameConfigs::Current().NumberLevelIcon; }

std::string NumberLevelUpgrade::GetBackgroundSprite() const { return GameConfigs::Current().NumberLevelBackground; }

int NumberLevelUpgrade::GetPriceForLevel(int level) const {
    // Level 1 reads the first entry, level 2 the second.
    return TablePrice(GameConfigs::Current().NumberLevelUpgradePriceMultiplier, level,
                      "NumberLevelUpgradePriceMultiplier");
}

float NumberLevelUpgrade::GetGameValueForLevel(int level) const {
    // Without a table every ball starts at 1.
    return TableValue(GameConfigs::Current().NumberLevelUpgradeMultipliers, level, 1.f, "NumberLevelUpgradeMultipliers");
}
