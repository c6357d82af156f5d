#include "economy/vault/AddNumberValueVaultItem.h"

#include "core/config/GameConfigs.h"

int AddNumberValueVaultItem::MaxLevel() const {
    return GameConfigs::Instance != nullptr ? GameConfigs::Instance->AddNumberValueVaultItemMaxLevel : 1;
}

float AddNumberValueVaultItem::GetGameValueForLevel(int level) const {
    return TableValue(GameConfigs::Current().AddNumberValueVaultItemChances, level, 0.f, "AddNumberValueVaultItemChances");
}

int AddNumberValueVaultItem::GetPriceForLevel(int level) const {
    return TablePrice(GameConfigs::Current().AddNumberValueVaultItemPriceList, level, "AddNumberValueVaultItemPriceList");
}

std::string AddNumberValueVaultItem::GetIconSprite() const { return GameConfigs::Current().AddNumberValueVaultItemIcon; }
