/*
 * Answers the boost's constants from the configuration and leaves the effect itself to the
 * gameplay controller, which gets the multiplier from the start hook and is told to stop by the
 * end hook.
 */
#include "economy/boosts/MoneyBoost.h"

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "economy/vault/SideRewardedMoneyVaultItem.h"

bool MoneyBoost::IsEnabled() const { return Configs().SideRewardMoneyActive; }
float MoneyBoost::CooldownTotalDuration() const { return Configs().SideRewardMoneyCooldownDuration; }
float MoneyBoost::EffectBaseTotalDuration() const { return Configs().SideRewardMoneyDuration; }
float MoneyBoost::EffectGiftTotalDuration() const { return Configs().GiftBoxTriggeredSideRewardMoneyDuration; }
std::span<const int> MoneyBoost::GoldPriceList() const { return Configs().SideRewardMoneyGoldPriceList; }

float MoneyBoost::GetModifiedEffectTotalDuration(float duration) {
    // The perk is added, not multiplied: 60 with a perk of 15 runs for 75.
    return duration + PerkValue<SideRewardedMoneyVaultItem>();
}

void MoneyBoost::OnStartBoost() {
    if (gameplayController != nullptr)
        gameplayController->ActivateMoneyMultiplyBoost(Configs().SideRewardMoneyMultiplier);
}

void MoneyBoost::OnEndBoost() {
    if (gameplayController != nullptr) gameplayController->EndMoneyMultiplyBoost();
}
