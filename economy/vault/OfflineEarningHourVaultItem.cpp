/*
 * Shows the longest paid absence in hours, though the table, the config's base and the game value
 * are all in minutes. The base and the level's extra are added for the text alone, and
 * GetDescriptionText wraps that text for the stored level.
 */
#include "economy/vault/OfflineEarningHourVaultItem.h"

#include "core/config/GameConfigs.h"
#include "platform/numbers/NumberText.h"
#include "platform/registry/TypeRegistry.h"

PLATFORM_REGISTER_TYPE(OfflineEarningHourVaultItem, VaultItemBase)

OfflineEarningHourVaultItem::OfflineEarningHourVaultItem() : VaultItemBase("OfflineEarningHourVaultItem") {}

int OfflineEarningHourVaultItem::MaxLevel() const { return GameConfigs::Current().OfflineEarningHourVaultItemMaxLevel; }

std::string OfflineEarningHourVaultItem::GetIconSprite() const { return GameConfigs::Current().OfflineEarningHourVaultItemIcon; }

int OfflineEarningHourVaultItem::GetPriceForLevel(int level) const {
    return TablePrice(GameConfigs::Current().OfflineEarningHourVaultItemPriceList, level, "OfflineEarningHourVaultItemPriceList");
}

float OfflineEarningHourVaultItem::GetGameValueForLevel(int level) const {
    return PerkValue(GameConfigs::Current().OfflineEarningHourVaultItemExtraMinutes, level, "OfflineEarningHourVaultItemExtraMinutes");
}

std::string OfflineEarningHourVaultItem::GetValueTextForLevel(int level) const {
    const float minutes =
        GetGameValueForLevel(level) + static_cast<float>(GameConfigs::Current().OfflineIncomeMaxAcceptableOfflineMinutes);
    // Dividing by 60.f keeps the fraction: 120 + 30 = 150 minutes gives 2.5 and "2.5h", where
    // integer division would give 2. With one decimal, 100 minutes shows as "1.7h".
    const float hours = static_cast<float>(RoundToInt(static_cast<double>(minutes))) / 60.f;
    return Platform::NumberText::Format(hours, "F1") + "h";
}

std::string OfflineEarningHourVaultItem::GetDescriptionText() const {
    return "Max offline earnings duration is " + Bold(GetPreValueText());
}
