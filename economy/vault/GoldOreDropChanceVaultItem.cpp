/*
 * Raises a base chance from the config by the level's table entry and shows the total as a
 * percent. The value method returns the extra points alone; the base joins in for the text, so a
 * caller of the value must not expect the full chance.
 */
#include "economy/vault/GoldOreDropChanceVaultItem.h"

#include "core/config/GameConfigs.h"
#include "platform/registry/TypeRegistry.h"

PLATFORM_REGISTER_TYPE(GoldOreDropChanceVaultItem, VaultItemBase)

GoldOreDropChanceVaultItem::GoldOreDropChanceVaultItem() : VaultItemBase("GoldOreDropChanceVaultItem") {}

int GoldOreDropChanceVaultItem::MaxLevel() const { return GameConfigs::Current().GoldOreChanceVaultItemMaxLevel; }

std::string GoldOreDropChanceVaultItem::GetIconSprite() const { return GameConfigs::Current().GoldOreChanceVaultItemIcon; }

int GoldOreDropChanceVaultItem::GetPriceForLevel(int level) const {
    return TablePrice(GameConfigs::Current().GoldOreChanceVaultItemPriceList, level, "GoldOreChanceVaultItemPriceList");
}

float GoldOreDropChanceVaultItem::GetGameValueForLevel(int level) const {
    return PerkValue(GameConfigs::Current().GoldOreChanceVaultItemExtraChance, level, "GoldOreChanceVaultItemExtraChance");
}

std::string GoldOreDropChanceVaultItem::GetValueTextForLevel(int level) const {
    // With a base of 2.5 and an entry of 3 this gives "5.5%": the sum is not rounded to a whole
    // percent.
    return FloatText(GameConfigs::Current().FaucetProbabilityOfGoldOreDrop + GetGameValueForLevel(level), "%");
}

std::string GoldOreDropChanceVaultItem::GetDescriptionText() const {
    return Bold(GetPreValueText()) + " chance for pipe to drop gold ore";
}
