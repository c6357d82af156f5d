#include "economy/boosts/AutoTapBoost.h"

#include "core/config/GameConfigs.h"
#include "economy/vault/SideRewardedAutotapVaultItem.h"

bool AutoTapBoost::IsEnabled() const { return Configs().SideRewardAutoTapActive; }
float AutoTapBoost::CooldownTotalDuration() const { return Configs().SideRewardAutoTapCooldownDuration; }
float AutoTapBoost::EffectBaseTotalDuration() const { return Configs().SideRewardAutoTapDuration; }
float AutoTapBoost::EffectGiftTotalDuration() const { return -1.f; }
std::span<const int> AutoTapBoost::GoldPriceList() const { return Configs().SideRewardAutoTapGoldPriceList; }

float AutoTapBoost::GetModifiedEffectTotalDuration(float duration) {
    return duration + PerkValue<SideRewardedAutotapVaultItem>();
}

// The wheel stage has no input handler to tap for it yet: the effect switches nothing.
void AutoTapBoost::OnStartBoost() {}

void AutoTapBoost::OnEndBoost() {}
