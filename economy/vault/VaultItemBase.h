#pragma once
// VaultItemBase: a permanent perk bought with gold. It is an upgrade item (level under its
// class name, default 1) with an acquired flag under that name + "_AcquiredState" and a
// maximum level; its values are 0 until it is acquired, and it is never opened by an
// advertisement.
#include <string>

#include "economy/upgrades/UpgradeItemBase.h"

class VaultItemBase : public UpgradeItemBase {
public:
    explicit VaultItemBase(std::string savePrefKey) : UpgradeItemBase(std::move(savePrefKey)) {}

    virtual int MaxLevel() const = 0;

    // The settings-store integer SavePrefKey() + "_AcquiredState" is above 0.
    bool IsAcquired() const;
    void SetAcquired(bool acquired);
    std::string AcquiredStateKey() const;

    std::string Name() const override { return std::string(Key()); }
    bool RewardedOpen() const override { return false; }
    float GameValueFloat() const override;
    int GameValueInt() const override;
    std::string GetBackgroundSprite() const override { return {}; }
    std::string GetPriceText(int price) const override { return GoldPriceTextOf(price); }
    std::string GetGoldPriceText(int price) const override { return GoldPriceTextOf(price); }
};
