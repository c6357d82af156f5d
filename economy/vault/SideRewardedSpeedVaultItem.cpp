/*
 * Reads a price and an extra time for a level from the config and shows the boost's base time plus
 * the extra. The base helpers turn the level into a table position, so callers pass levels counted
 * from 1 and must not subtract 1 themselves.
 */
#include "economy/vault/SideRewardedSpeedVaultItem.h"

#include "core/config/GameConfigs.h"
#include "platform/registry/TypeRegistry.h"

PLATFORM_REGISTER_TYPE(SideRewardedSpeedVaultItem, VaultItemBase)

SideRewardedSpeedVaultItem::SideRewardedSpeedVaultItem() : VaultItemBase("SideRewardedSpeedVaultItem") {}

int SideRewardedSpeedVaultItem::MaxLevel() const { return GameConfigs::Current().SideRewardedSpeedVaultItemMaxLevel; }

std::string SideRewardedSpeedVaultItem::GetIconSprite() const { return GameConfigs::Current().SideRewardedSpeedVaultItemIcon; }

int SideRewardedSpeedVaultItem::GetPriceForLevel(int level) const {
    return TablePrice(GameConfigs::Current().SideRewardedSpeedVaultItemPriceList, level, "SideRewardedSpeedVaultItemPriceList");
}

float SideRewardedSpeedVaultItem::GetGameValueForLevel(int level) const {
    // The table holds whole seconds; the result is a float to fit the value interface shared by
    // the perks.
    return PerkValue(GameConfigs::Current().SideRewardedSpeedVaultItemExtraSeconds, level, "SideRewardedSpeedVaultItemExtraSeconds");
}

std::string SideRewardedSpeedVaultItem::GetValueTextForLevel(int level) const {
    return FloatText(GameConfigs::Current().SideRewardSpeedDuration + GetGameValueForLevel(level), " secs");
}

std::string SideRewardedSpeedVaultItem::GetDescriptionText() const {
    return "2x Speed duration is " + Bold(GetPreValueText());
}
