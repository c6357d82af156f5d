#pragma once
// MultiplyChanceVaultItem: percentage points added to the multiplication chance of the
// add-number buttons (MultiplyChanceVaultItemExtraChance).
#include "economy/vault/VaultItemBase.h"

class MultiplyChanceVaultItem : public VaultItemBase {
public:
    MultiplyChanceVaultItem() : VaultItemBase("MultiplyChanceVaultItem") {}
    std::string_view Key() const override { return "MultiplyChanceVaultItem"; }
    int Priority() const override { return 1; }
    int MaxLevel() const override;
    std::string GetIconSprite() const override;
    int GetPriceForLevel(int level) const override;
    int GetGoldPriceForLevel(int level) const override { return GetPriceForLevel(level); }
    float GetGameValueForLevel(int level) const override;
};
