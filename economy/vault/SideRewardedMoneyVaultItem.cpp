/*
 * Combines a base boost time from the config with a per-level extra. GetGameValueForLevel returns
 * the extra, GetValueTextForLevel adds the base to it, and GetDescriptionText puts that total for
 * the stored level into its sentence.
 */
#include "economy/vault/SideRewardedMoneyVaultItem.h"

#include "core/config/GameConfigs.h"
#include "platform/registry/TypeRegistry.h"

PLATFORM_REGISTER_TYPE(SideRewardedMoneyVaultItem, VaultItemBase)

SideRewardedMoneyVaultItem::SideRewardedMoneyVaultItem() : VaultItemBase("SideRewardedMoneyVaultItem") {}

int SideRewardedMoneyVaultItem::MaxLevel() const { return GameConfigs::Current().SideRewardedMoneyVaultItemMaxLevel; }

std::string SideRewardedMoneyVaultItem::GetIconSprite() const { return GameConfigs::Current().SideRewardedMoneyVaultItemIcon; }

int SideRewardedMoneyVaultItem::GetPriceForLevel(int level) const {
    return TablePrice(GameConfigs::Current().SideRewardedMoneyVaultItemPriceList, level, "SideRewardedMoneyVaultItemPriceList");
}

float SideRewardedMoneyVaultItem::GetGameValueForLevel(int level) const {
    return PerkValue(GameConfigs::Current().SideRewardedMoneyVaultItemExtraSeconds, level, "SideRewardedMoneyVaultItemExtraSeconds");
}

std::string SideRewardedMoneyVaultItem::GetValueTextForLevel(int level) const {
    // A base of 60 and an entry of 15 show "75 secs"; changing the base in the config shifts the
    // text of all levels alike.
    return FloatText(GameConfigs::Current().SideRewardMoneyDuration + GetGameValueForLevel(level), " secs");
}

std::string SideRewardedMoneyVaultItem::GetDescriptionText() const {
    return "2x Money duration is " + Bold(GetPreValueText());
}
