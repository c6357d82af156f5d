/*
 * Prices and describes a perk whose table holds chance factors rather than plain percentages.
 * BoardPanel splits a factor into a power text and a percent, and the two text methods use
 * different parts of that split. Nothing read from the config is kept here.
 */
#include "economy/vault/AddNumberValueVaultItem.h"

#include "core/config/GameConfigs.h"
#include "platform/registry/TypeRegistry.h"
#include "playfield/boardpanel/BoardPanel.h"

PLATFORM_REGISTER_TYPE(AddNumberValueVaultItem, VaultItemBase)

AddNumberValueVaultItem::AddNumberValueVaultItem() : VaultItemBase("AddNumberValueVaultItem") {}

int AddNumberValueVaultItem::MaxLevel() const { return GameConfigs::Current().AddNumberValueVaultItemMaxLevel; }

std::string AddNumberValueVaultItem::GetIconSprite() const { return GameConfigs::Current().AddNumberValueVaultItemIcon; }

int AddNumberValueVaultItem::GetPriceForLevel(int level) const {
    return TablePrice(GameConfigs::Current().AddNumberValueVaultItemPriceList, level, "AddNumberValueVaultItemPriceList");
}

float AddNumberValueVaultItem::GetGameValueForLevel(int level) const {
    return PerkValue(GameConfigs::Current().AddNumberValueVaultItemChances, level, "AddNumberValueVaultItemChances");
}

std::string AddNumberValueVaultItem::GetValueTextForLevel(int level) const {
    std::string text;
    float chance = 0.f;
    BoardPanel::GetUpgradableLevelChanceInfo(GetGameValueForLevel(level), text, chance);
    // The power in text is dropped, so the popup's before and after values show the percent alone.
    return FloatText(chance, "%");
}

std::string AddNumberValueVaultItem::GetDescriptionText() const {
    std::string text;
    float chance = 0.f;
    // Uses the stored level, as GetPreValueText does, so the percent and the power in the sentence
    // belong together.
    BoardPanel::GetUpgradableLevelChanceInfo(GetGameValueForLevel(Level()), text, chance);
    return Bold(GetPreValueText()) + " chance for getting bumper with power " + Bold(text);
}
