#pragma once
// SpecialBumperBoost ("SideReward_SpecialBumper"): a special bumper in the first empty socket
// that takes one, above the highest level of its operation by SideRewardBoostBumperLevelIncrement,
// never saved, destroying itself when the boost's effect time is over. Available while such a
// socket exists (and between maps, where the start places nothing). No perk lengthens it.
#include "economy/boosts/BoostBase.h"

class SlotManagerBase;

class SpecialBumperBoost : public BoostBase {
public:
    static constexpr std::string_view KeyText = "SideReward_SpecialBumper";

    std::string_view Key() const override { return KeyText; }
    int ButtonIndex() const override { return 3; }
    bool IsEnabled() const override;
    bool ShowAtNumbo() const override { return true; }
    bool ShowAtWheel() const override { return false; }
    float CooldownTotalDuration() const override;
    float EffectBaseTotalDuration() const override;
    float EffectGiftTotalDuration() const override;
    std::span<const int> GoldPriceList() const override;
    void OnInitialize() override {}
    void OnUpdate() override {}
    bool CheckAvailableCondition() override;
    void OnStartBoost() override;
    void OnEndBoost() override;

protected:
    std::string_view GoldPriceListName() const override { return "SideRewardBoostBumperGoldPriceList"; }

public:
    // The level of the special bumper over a highest level: highest + increment, saturating,
    // not below 0.
    static int SpecialBumperLevel(int highestLevel, int increment);

private:
    // The current normal map's initialised socket manager; none between maps or on a bonus map.
    SlotManagerBase* CurrentSocketManager() const;
};
