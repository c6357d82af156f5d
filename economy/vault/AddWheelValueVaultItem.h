#pragma once
// AddWheelValueVaultItem ("Wrench"): the chance factor of the level of a wheel from the add-wheel button
// (AddWheelValueVaultItemChances), from level 1.
#include "economy/vault/VaultItemBase.h"

class AddWheelValueVaultItem : public VaultItemBase {
public:
    AddWheelValueVaultItem();

    std::string Name() const override { return "Wrench"; }
    std::string_view Key() const override { return "AddWheelValueVaultItem"; }
    int Priority() const override { return 5; }
    int MaxLevel() const override;
    std::string GetIconSprite() const override;
    int GetPriceForLevel(int level) const override;
    float GetGameValueForLevel(int level) const override;
    std::string GetDescriptionText() const override;
    std::string GetUpgradeTitle() const override { return "Chance"; }

protected:
    std::string GetValueTextForLevel(int level) const override;
};
