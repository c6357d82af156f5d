/*
 * Extends a base duration in seconds by the level's table entry and shows the sum. The game value
 * is the extra time alone, so whoever applies it has to add it to a duration.
 */
#include "economy/vault/SideRewardedAutotapVaultItem.h"

#include "core/config/GameConfigs.h"
#include "platform/registry/TypeRegistry.h"

// The registered name must match the Autotap spelling in UpgradesController::CreationOrder, or the
// perk is created after the listed kinds; the config fields are spelt AutoTap.
PLATFORM_REGISTER_TYPE(SideRewardedAutotapVaultItem, VaultItemBase)

SideRewardedAutotapVaultItem::SideRewardedAutotapVaultItem() : VaultItemBase("SideRewardedAutotapVaultItem") {}

int SideRewardedAutotapVaultItem::MaxLevel() const { return GameConfigs::Current().SideRewardedAutoTapVaultItemMaxLevel; }

std::string SideRewardedAutotapVaultItem::GetIconSprite() const { return GameConfigs::Current().SideRewardedAutoTapVaultItemIcon; }

int SideRewardedAutotapVaultItem::GetPriceForLevel(int level) const {
    return TablePrice(GameConfigs::Current().SideRewardedAutoTapVaultItemPriceList, level, "SideRewardedAutoTapVaultItemPriceList");
}

float SideRewardedAutotapVaultItem::GetGameValueForLevel(int level) const {
    return PerkValue(GameConfigs::Current().SideRewardedAutoTapVaultItemExtraSeconds, level, "SideRewardedAutoTapVaultItemExtraSeconds");
}

std::string SideRewardedAutotapVaultItem::GetValueTextForLevel(int level) const {
    return FloatText(GameConfigs::Current().SideRewardAutoTapDuration + GetGameValueForLevel(level), " secs");
}

std::string SideRewardedAutotapVaultItem::GetDescriptionText() const {
    return "Helper duration is " + Bold(GetPreValueText());
}
