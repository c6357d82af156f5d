/*
 * Shares one configured multiplier among the spouts of the current map when the boost starts, and
 * ends the boost on whichever spouts are current when it stops. Both hooks reach the spouts
 * through the gameplay services and do nothing without them.
 */
#include "economy/boosts/SpeedBoost.h"

#include <cmath>
#include <string>

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayServices.h"
#include "economy/vault/SideRewardedSpeedVaultItem.h"
#include "platform/log/Log.h"

bool SpeedBoost::IsEnabled() const { return Configs().SideRewardSpeedActive; }
float SpeedBoost::CooldownTotalDuration() const { return Configs().SideRewardSpeedCooldownDuration; }
float SpeedBoost::EffectBaseTotalDuration() const { return Configs().SideRewardSpeedDuration; }
float SpeedBoost::EffectGiftTotalDuration() const { return Configs().GiftBoxTriggeredSideRewardSpeedDuration; }
std::span<const int> SpeedBoost::GoldPriceList() const { return Configs().SideRewardSpeedGoldPriceList; }

float SpeedBoost::GetModifiedEffectTotalDuration(float duration) {
    // Added to the base: 30 with a perk of 10 runs for 40; without a vault the duration is
    // unchanged.
    return duration + PerkValue<SideRewardedSpeedVaultItem>();
}

void SpeedBoost::OnStartBoost() {
    GameplayServices* services = Services();
    const int count = services != nullptr ? services->CurrentFaucetCount() : 0;
    // No spouts (between maps, a bonus map): nothing to speed up.
    if (count <= 0) return;
    // With a multiplier of 6, three spouts get 2 each and two get 3. The count is above 0 here,
    // which also means services is not null.
    const float multiplier = Configs().SideRewardSpeedMultiplier / static_cast<float>(count);
    // Stops NaN, infinite, zero and negative shares from reaching the spouts.
    if (!std::isfinite(multiplier) || multiplier <= 0.f) {
        Platform::Log::Error("SpeedBoost: SideRewardSpeedMultiplier gives each spout " + std::to_string(multiplier) +
                             "; the spouts keep their speed.");
        return;
    }
    services->ActivateCurrentFaucetsBoost(multiplier);
}

// The spouts current now: a map changed meanwhile has new, unboosted spouts, for which the
// end changes nothing.
void SpeedBoost::OnEndBoost() {
    if (GameplayServices* services = Services()) services->EndCurrentFaucetsBoost();
}
