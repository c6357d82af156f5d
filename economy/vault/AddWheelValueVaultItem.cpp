/*
 * Turns the perk's level into a price, a chance factor and the two popup texts. The factor comes
 * from the config table through PerkValue and goes to WheelSystemManager, which gives back a power
 * text and a percent.
 */
#include "economy/vault/AddWheelValueVaultItem.h"

#include "core/config/GameConfigs.h"
#include "stages/wheel/WheelSystemManager.h"
#include "platform/registry/TypeRegistry.h"

PLATFORM_REGISTER_TYPE(AddWheelValueVaultItem, VaultItemBase)

AddWheelValueVaultItem::AddWheelValueVaultItem() : VaultItemBase("AddWheelValueVaultItem") {}

int AddWheelValueVaultItem::MaxLevel() const { return GameConfigs::Current().AddWheelValueVaultItemMaxLevel; }

std::string AddWheelValueVaultItem::GetIconSprite() const { return GameConfigs::Current().AddWheelValueVaultItemIcon; }

int AddWheelValueVaultItem::GetPriceForLevel(int level) const {
    return TablePrice(GameConfigs::Current().AddWheelValueVaultItemPriceList, level, "AddWheelValueVaultItemPriceList");
}

// Gives the factor with no acquired check, so the popup can show a perk that has not been bought;
// GameValueFloat holds that check.
float AddWheelValueVaultItem::GetGameValueForLevel(int level) const {
    return PerkValue(GameConfigs::Current().AddWheelValueVaultItemChances, level, "AddWheelValueVaultItemChances");
}

std::string AddWheelValueVaultItem::GetValueTextForLevel(int level) const {
    std::string text;
    float chance = 0.f;
    Kaltro::Tallix::WheelSystem::WheelSystemManager::GetUpgradableLevelChanceInfo(GetGameValueForLevel(level), text,
                                                                                chance);
    return FloatText(chance, "%");
}

// The percent arrives through GetPreValueText, which makes the split by itself; the call here is
// made for the power in text.
std::string AddWheelValueVaultItem::GetDescriptionText() const {
    std::string text;
    float chance = 0.f;
    Kaltro::Tallix::WheelSystem::WheelSystemManager::GetUpgradableLevelChanceInfo(GetGameValueForLevel(Level()), text,
                                                                                chance);
    return Bold(GetPreValueText()) + " chance for getting wheel with power " + Bold(text);
}
