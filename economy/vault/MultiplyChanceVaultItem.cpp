#include "economy/vault/MultiplyChanceVaultItem.h"

#include "core/config/GameConfigs.h"

int MultiplyChanceVaultItem::MaxLevel() const {
    return GameConfigs::Instance != nullptr ? GameConfigs::Instance->MultiplyChanceVaultItemMaxLevel : 1;
}

float MultiplyChanceVaultItem::GetGameValueForLevel(int level) const {
    return TableValue(GameConfigs::Current().MultiplyChanceVaultItemExtraChance, level, 0.f, "MultiplyChanceVaultItemExtraChance");
}

int MultiplyChanceVaultItem::GetPriceForLevel(int level) const {
    return TablePrice(GameConfigs::Current().MultiplyChanceVaultItemPriceList, level, "MultiplyChanceVaultItemPriceList");
}

std::string MultiplyChanceVaultItem::GetIconSprite() const { return GameConfigs::Current().MultiplyChanceVaultItemIcon; }
