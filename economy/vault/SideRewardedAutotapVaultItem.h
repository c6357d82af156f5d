#pragma once
// SideRewardedAutotapVaultItem ("Fast Finger"): seconds added to the auto-tap boost's claimed duration
// (SideRewardedAutoTapVaultItemExtraSeconds). Stored under its class name; reported as
// "SideRewardedAutoTapVaultItem".
#include "economy/vault/VaultItemBase.h"

class SideRewardedAutotapVaultItem : public VaultItemBase {
public:
    SideRewardedAutotapVaultItem();

    std::string Name() const override { return "Fast Finger"; }
    std::string_view Key() const override { return "SideRewardedAutoTapVaultItem"; }
    int Priority() const override { return 6; }
    int MaxLevel() const override;
    std::string GetIconSprite() const override;
    int GetPriceForLevel(int level) const override;
    float GetGameValueForLevel(int level) const override;
    std::string GetDescriptionText() const override;
    std::string GetUpgradeTitle() const override { return "Helper Duration"; }

protected:
    std::string GetValueTextForLevel(int level) const override;
};
