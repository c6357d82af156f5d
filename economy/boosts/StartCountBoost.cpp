/*
 * Supplies the configured constants of this boost and switches the controller's start-count effect
 * on and off. Unlike the money boost, it passes no multiplier with the call.
 */
#include "economy/boosts/StartCountBoost.h"

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "economy/vault/SideRewardedStartCountVaultItem.h"

bool StartCountBoost::IsEnabled() const { return Configs().SideRewardStartCountActive; }
float StartCountBoost::CooldownTotalDuration() const { return Configs().SideRewardStartCountCooldownDuration; }
float StartCountBoost::EffectBaseTotalDuration() const { return Configs().SideRewardStartCountDuration; }
float StartCountBoost::EffectGiftTotalDuration() const {
    return Configs().GiftBoxTriggeredSideRewardStartCountDuration;
}
std::span<const int> StartCountBoost::GoldPriceList() const { return Configs().SideRewardStartCountGoldPriceList; }

float StartCountBoost::GetModifiedEffectTotalDuration(float duration) {
    // The perk's value is added to the claimed duration, so 45 with a perk of 5 gives 50, and a
    // perk not yet acquired adds 0.
    return duration + PerkValue<SideRewardedStartCountVaultItem>();
}

void StartCountBoost::OnStartBoost() {
    // Without a controller the phase still runs, but has no effect.
    if (gameplayController != nullptr) gameplayController->ActivateStartCountBoost();
}

void StartCountBoost::OnEndBoost() {
    if (gameplayController != nullptr) gameplayController->EndStartCountBoost();
}
