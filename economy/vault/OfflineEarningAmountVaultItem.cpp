/*
 * Shows the offline income cap that a level gives: the config's base amount plus the level's table
 * entry, in the game manager's number format. The game value is the extra amount alone. The text
 * needs GameManager::Instance; the price and value methods do not.
 */
#include "economy/vault/OfflineEarningAmountVaultItem.h"

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/utilities/Mathd.h"
#include "platform/numbers/Decimal.h"
#include "platform/registry/TypeRegistry.h"

PLATFORM_REGISTER_TYPE(OfflineEarningAmountVaultItem, VaultItemBase)

OfflineEarningAmountVaultItem::OfflineEarningAmountVaultItem() : VaultItemBase("OfflineEarningAmountVaultItem") {}

int OfflineEarningAmountVaultItem::MaxLevel() const { return GameConfigs::Current().OfflineEarningAmountVaultItemMaxLevel; }

std::string OfflineEarningAmountVaultItem::GetIconSprite() const { return GameConfigs::Current().OfflineEarningAmountVaultItemIcon; }

int OfflineEarningAmountVaultItem::GetPriceForLevel(int level) const {
    return TablePrice(GameConfigs::Current().OfflineEarningAmountVaultItemPriceList, level, "OfflineEarningAmountVaultItemPriceList");
}

float OfflineEarningAmountVaultItem::GetGameValueForLevel(int level) const {
    return PerkValue(GameConfigs::Current().OfflineEarningAmountVaultItemExtraEarnableAmounts, level, "OfflineEarningAmountVaultItemExtraEarnableAmounts");
}

// The addition is done in Decimal because two int amounts can pass the int limit: 2,000,000,000 +
// 500,000,000 is above 2,147,483,647.
std::string OfflineEarningAmountVaultItem::GetValueTextForLevel(int level) const {
    // Both parts are whole numbers; their sum is kept within the integer range.
    const Platform::Decimal sum = Platform::Decimal(RoundToInt(static_cast<double>(GetGameValueForLevel(level)))) +
                                  Platform::Decimal(GameConfigs::Current().OfflineIncomeMaxEarnableAmount);
    const GameManager* manager = GameManager::Instance;
    // Without a game manager the text is empty, and the description then ends in an empty bold
    // tag.
    return manager != nullptr ? manager->KiloFormatNumber(Mathd::ConvertToIntSafe(sum)) : std::string();
}

std::string OfflineEarningAmountVaultItem::GetDescriptionText() const {
    return "Max offline earnings amount is " + Bold(GetPreValueText());
}
