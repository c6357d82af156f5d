#pragma once
// SpeedBoost ("SideReward_Speed"): the spouts of the current map drop faster while it runs:
// each of the map's n spouts is boosted by SideRewardSpeedMultiplier / n. The speed perk
// lengthens a claimed start.
#include "economy/boosts/BoostBase.h"

class SpeedBoost : public BoostBase {
public:
    static constexpr std::string_view KeyText = "SideReward_Speed";

    std::string_view Key() const override { return KeyText; }
    int ButtonIndex() const override { return 0; }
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
    std::string_view GoldPriceListName() const override { return "SideRewardSpeedGoldPriceList"; }
};
