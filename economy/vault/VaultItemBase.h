#pragma once
// VaultItemBase: a permanent perk bought with gold. It is an upgrade item (level under its
// key, default 1) with an acquired flag under Key() + "_AcquiredState" and a maximum level;
// its values are 0 until it is acquired.
#include <string>

#include "economy/upgrades/UpgradeItemBase.h"

class VaultItemBase : public UpgradeItemBase {
public:
    virtual int MaxLevel() const = 0;

    // The settings-store integer Key() + "_AcquiredState" is above 0.
    bool IsAcquired() const;
    void SetAcquired(bool acquired);
    std::string AcquiredStateKey() const;

    float GameValueFloat() const override;
    int GameValueInt() const override;
};
