#pragma once
// MoneyBoost ("SideReward_Money"): grinder money is multiplied by SideRewardMoneyMultiplier
// while it runs (the gameplay controller's money boost). The money perk lengthens a claimed start.
#include "economy/boosts/BoostBase.h"

class MoneyBoost : public BoostBase {
public:
    static constexpr std::string_view KeyText = "SideReward_Money";

    std::string_view Key() const override { return KeyText; }
    int ButtonIndex() const override { return 1; }
    bool IsEnabled() const override;
    bool ShowAtNumbo() const override { return true; }
    bool ShowAtWheel() const override { return false; }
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
    std::string_view GoldPriceListName() const override { return "SideRewardMoneyGoldPriceList"; }
};
