/*
 * Answers the per-kind questions of UpgradeItemBase from the current game configuration, read
 * afresh on each call, so nothing is cached here. The string given to the base constructor is the
 * settings key of the level, so changing it would lose stored levels.
 */
#include "economy/upgrades/MineEventRateOfFireUpgrade.h"

#include <cstdint>

#include "core/config/GameConfigs.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "stages/mine/MineLiveEventManager.h"

PLATFORM_REGISTER_TYPE(MineEventRateOfFireUpgrade, UpgradeItemBase)

MineEventRateOfFireUpgrade::MineEventRateOfFireUpgrade() : UpgradeItemBase("MineEventRateOfFireUpgrade") {}

bool MineEventRateOfFireUpgrade::RewardedOpen() const {
    return GameConfigs::Current().EnabledRewardedForMineEventRateOfFireUpgrade;
}

std::string MineEventRateOfFireUpgrade::GetIconSprite() const { return GameConfigs::Current().MineEventRateOfFireIcon; }

std::string MineEventRateOfFireUpgrade::GetBackgroundSprite() const {
    return GameConfigs::Current().MineEventRateOfFireBackground;
}

int MineEventRateOfFireUpgrade::GetPriceForLevel(int level) const {
    // The table name only labels the error line for an empty table, which makes the level
    // unbuyable.
    return TablePrice(GameConfigs::Current().MineEventRateOfFireUpgradePriceMultiplier, level,
                      "MineEventRateOfFireUpgradePriceMultiplier");
}

std::string MineEventRateOfFireUpgrade::GetPriceText(int price) const {
    auto* mine = Platform::Scene::FindComponent<MineLiveEventManager>(true);
    // Either the manager or its wallet may be absent, and both cases end in the plain amount
    // below.
    if (PlayerWallet* wallet = mine != nullptr ? mine->PlayerWallet() : nullptr)
        return wallet->CreateTextWithIcon(price, PlayerWallet::IconPlacement::After);
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(price));
}

float MineEventRateOfFireUpgrade::GetGameValueForLevel(int level) const {
    // An empty table gives 1, a neutral speed factor.
    return TableValue(GameConfigs::Current().MineEventRateOfFireUpgradeMultipliers, level, 1.f,
                      "MineEventRateOfFireUpgradeMultipliers");
}
