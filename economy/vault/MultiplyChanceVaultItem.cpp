/*
 * Adds the level's extra points to the config's base spawn chance and shows the total as a whole
 * percent. The extra alone is the game value. Price and value share the table rule of the base
 * class, so level 1 reads the first entry of either list.
 */
#include "economy/vault/MultiplyChanceVaultItem.h"

#include "core/config/GameConfigs.h"
#include "platform/registry/TypeRegistry.h"

PLATFORM_REGISTER_TYPE(MultiplyChanceVaultItem, VaultItemBase)

MultiplyChanceVaultItem::MultiplyChanceVaultItem() : VaultItemBase("MultiplyChanceVaultItem") {}

int MultiplyChanceVaultItem::MaxLevel() const { return GameConfigs::Current().MultiplyChanceVaultItemMaxLevel; }

std::string MultiplyChanceVaultItem::GetIconSprite() const { return GameConfigs::Current().MultiplyChanceVaultItemIcon; }

int MultiplyChanceVaultItem::GetPriceForLevel(int level) const {
    return TablePrice(GameConfigs::Current().MultiplyChanceVaultItemPriceList, level, "MultiplyChanceVaultItemPriceList");
}

float MultiplyChanceVaultItem::GetGameValueForLevel(int level) const {
    return PerkValue(GameConfigs::Current().MultiplyChanceVaultItemExtraChance, level, "MultiplyChanceVaultItemExtraChance");
}

std::string MultiplyChanceVaultItem::GetValueTextForLevel(int level) const {
    const float chance = GameConfigs::Current().MultiplyOperationSpawnChance + GetGameValueForLevel(level);
    // A total of 12.4 + 3 = 15.4 shows as "15%"; FloatText would keep the fraction.
    return std::to_string(RoundToInt(static_cast<double>(chance))) + "%";
}

std::string MultiplyChanceVaultItem::GetDescriptionText() const {
    return Bold(GetPreValueText()) + " chance for getting multiply bumper";
}
