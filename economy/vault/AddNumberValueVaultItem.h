#pragma once
// AddNumberValueVaultItem ("Horse Shoe"): the chance factor by which a bought piece can start above level 0
// (AddNumberValueVaultItemChances): every 100 is a sure level, the rest the percent chance of
// one more.
#include "economy/vault/VaultItemBase.h"

class AddNumberValueVaultItem : public VaultItemBase {
public:
    AddNumberValueVaultItem();

    std::string Name() const override { return "Horse Shoe"; }
    std::string_view Key() const override { return "AddNumberValueVaultItem"; }
    int Priority() const override { return 3; }
    int MaxLevel() const override;
    std::string GetIconSprite() const override;
    int GetPriceForLevel(int level) const override;
    float GetGameValueForLevel(int level) const override;
    std::string GetDescriptionText() const override;
    std::string GetUpgradeTitle() const override { return "Chance"; }

protected:
    std::string GetValueTextForLevel(int level) const override;
};
