#pragma once
// MultiplyChanceVaultItem: percentage points added to the multiplication chance of the
// add-number buttons (MultiplyChanceVaultItemExtraChance).
#include "economy/vault/VaultItemBase.h"

class MultiplyChanceVaultItem : public VaultItemBase {
public:
    std::string_view Key() const override { return "MultiplyChanceVaultItem"; }
    int Priority() const override { return 1; }
    int MaxLevel() const override;
    int GameValueIntForLevel(int level) const override;

protected:
    std::span<const int> GoldPriceTable() const override;
};
