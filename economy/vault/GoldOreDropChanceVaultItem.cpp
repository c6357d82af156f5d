#include "economy/vault/GoldOreDropChanceVaultItem.h"

#include "core/config/GameConfigs.h"

int GoldOreDropChanceVaultItem::MaxLevel() const {
    return GameConfigs::Instance != nullptr ? GameConfigs::Instance->GoldOreChanceVaultItemMaxLevel : 1;
}

float GoldOreDropChanceVaultItem::GetGameValueForLevel(int level) const {
    return TableValue(GameConfigs::Current().GoldOreChanceVaultItemExtraChance, level, 0.f, "GoldOreChanceVaultItemExtraChance");
}

int GoldOreDropChanceVaultItem::GetPriceForLevel(int level) const {
    return TablePrice(GameConfigs::Current().GoldOreChanceVaultItemPriceList, level, "GoldOreChanceVaultItemPriceList");
}

std::string GoldOreDropChanceVaultItem::GetIconSprite() const { return GameConfigs::Current().GoldOreChanceVaultItemIcon; }
