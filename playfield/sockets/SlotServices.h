#pragma once
// SlotServices: what the playfield sockets need from the rest of the game (advertisements,
// the shop, analytics, feedback, the price multipliers and the gold wallet). The game binds
// one implementation over its managers; without one, rewarded advertisements are refused,
// the multipliers are 1 and feedback is silent.
#include <functional>
#include <string_view>

#include "platform/haptics/HapticPreset.h"

class PlayerWallet;

class SlotServices {
public:
    virtual ~SlotServices() = default;

    // The bound services, or nullptr.
    static SlotServices* Instance;

    // A rewarded advertisement (category Upgrade, source NormalLevel, origin); completion runs
    // exactly once with whether the reward was earned.
    virtual void ShowRewarded(std::string_view origin, std::function<void(bool)> completion) = 0;
    virtual bool IsRewardedAdsReady() = 0;
    virtual void RequestShopClick() = 0;
    virtual void ButtonTapped(std::string_view origin) = 0;
    virtual bool IsPointerOverUIObject() = 0;
    virtual void PlaySound(std::string_view clipName) = 0;  // dominant
    virtual void DoHaptic(Platform::HapticPreset preset) = 0; // dominant
    virtual float SoftCurrencyMultiplierForLevel() = 0;
    virtual float GoldCurrencyMultiplierForLevel() = 0;
    virtual PlayerWallet* MoneyWallet() = 0;
    virtual PlayerWallet* GoldWallet() = 0;
};
