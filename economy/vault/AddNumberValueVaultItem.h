#pragma once
// AddNumberValueVaultItem: the chance factor by which a bought piece can start above level 0
// (AddNumberValueVaultItemChances).
#include "economy/vault/VaultItemBase.h"

class AddNumberValueVaultItem : public VaultItemBase {
public:
    std::string_view Key() const override { return "AddNumberValueVaultItem"; }
    int Priority() const override { return 2; }
    int MaxLevel() const override;
    int GameValueIntForLevel(int level) const override;

protected:
    std::span<const int> GoldPriceTable() const override;
};
