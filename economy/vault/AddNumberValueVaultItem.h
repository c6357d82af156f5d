#pragma once
// AddNumberValueVaultItem: the chance factor by which a bought piece can start above level 0
// (AddNumberValueVaultItemChances).
#include "economy/vault/VaultItemBase.h"

class AddNumberValueVaultItem : public VaultItemBase {
public:
    AddNumberValueVaultItem() : VaultItemBase("AddNumberValueVaultItem") {}
    std::string_view Key() const override { return "AddNumberValueVaultItem"; }
    int Priority() const override { return 2; }
    int MaxLevel() const override;
    std::string GetIconSprite() const override;
    int GetPriceForLevel(int level) const override;
    int GetGoldPriceForLevel(int level) const override { return GetPriceForLevel(level); }
    float GetGameValueForLevel(int level) const override;
};
