#pragma once
// AutoTapBoost ("SideReward_AutoTap"): automatic tapping on the wheel stage while it runs.
// Never a gift. The auto-tap perk lengthens a claimed start. The wheel stage has no input
// handler yet, so its hooks switch nothing; the boost still runs its cycle.
#include "economy/boosts/BoostBase.h"

class AutoTapBoost : public BoostBase {
public:
    static constexpr std::string_view KeyText = "SideReward_AutoTap";

    std::string_view Key() const override { return KeyText; }
    int ButtonIndex() const override { return 4; }
    bool IsEnabled() const override;
    bool ShowAtNumbo() const override { return false; }
    bool ShowAtWheel() const override { return true; }
    float CooldownTotalDuration() const override;
    float EffectBaseTotalDuration() const override;
    float EffectGiftTotalDuration() const override;
    std::span<const int> GoldPriceList() const override;
    void OnInitialize() override {}
    void OnUpdate() override {}
    float GetModifiedEffectTotalDuration(float duration) override;
    void OnStartBoost() override;
    void OnEndBoost() override;

protected:
    std::string_view GoldPriceListName() const override { return "SideRewardAutoTapGoldPriceList"; }
};
