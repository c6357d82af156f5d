#pragma once
// StartCountBoost ("SideReward_StartCount"): new balls start at SideRewardStartCountMultiplier
// times their number while it runs (the gameplay controller's start-count boost). The
// start-count perk lengthens a claimed start.
#include "economy/boosts/BoostBase.h"

class StartCountBoost : public BoostBase {
public:
    static constexpr std::string_view KeyText = "SideReward_StartCount";

    std::string_view Key() const override { return KeyText; }
    int ButtonIndex() const override { return 2; }
    bool IsEnabled() const override;
    bool ShowAtNumbo() const override { return true; }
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
    std::string_view GoldPriceListName() const override { return "SideRewardStartCountGoldPriceList"; }
};
