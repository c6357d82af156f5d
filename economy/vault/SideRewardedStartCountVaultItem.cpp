/*
 * Works out how much longer a start-count boost lasts at a level and what the popup says about it.
 * Price and extra seconds come from two config lists, each looked up on its own at the same level,
 * so the lists may differ in length: the shorter one is continued past its end.
 */
#include "economy/vault/SideRewardedStartCountVaultItem.h"

#include "core/config/GameConfigs.h"
#include "platform/registry/TypeRegistry.h"

PLATFORM_REGISTER_TYPE(SideRewardedStartCountVaultItem, VaultItemBase)

SideRewardedStartCountVaultItem::SideRewardedStartCountVaultItem() : VaultItemBase("SideRewardedStartCountVaultItem") {}

int SideRewardedStartCountVaultItem::MaxLevel() const { return GameConfigs::Current().SideRewardedStartCountVaultItemMaxLevel; }

std::string SideRewardedStartCountVaultItem::GetIconSprite() const { return GameConfigs::Current().SideRewardedStartCountVaultItemIcon; }

int SideRewardedStartCountVaultItem::GetPriceForLevel(int level) const {
    return TablePrice(GameConfigs::Current().SideRewardedStartCountVaultItemPriceList, level, "SideRewardedStartCountVaultItemPriceList");
}

float SideRewardedStartCountVaultItem::GetGameValueForLevel(int level) const {
    return PerkValue(GameConfigs::Current().SideRewardedStartCountVaultItemExtraSeconds, level, "SideRewardedStartCountVaultItemExtraSeconds");
}

std::string SideRewardedStartCountVaultItem::GetValueTextForLevel(int level) const {
    // Both parts are added before formatting: 30 + 7 gives "37 secs".
    return FloatText(GameConfigs::Current().SideRewardStartCountDuration + GetGameValueForLevel(level), " secs");
}

std::string SideRewardedStartCountVaultItem::GetDescriptionText() const {
    return "2x Start Count duration is " + Bold(GetPreValueText());
}
