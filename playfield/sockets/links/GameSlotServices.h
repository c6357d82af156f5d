#pragma once
// GameSlotServices: the sockets' services over the game's own managers: the marketing
// library's advertisements and analytics, the game manager's shop request, pointer check,
// sounds, haptics, price multipliers and wallets. Bind() publishes one as SlotServices::Instance.
#include "playfield/sockets/SlotServices.h"

class GameSlotServices : public SlotServices {
public:
    // Publishes a process-lifetime instance.
    static void Bind();

    void ShowRewarded(std::string_view origin, std::function<void(bool)> completion) override;
    bool IsRewardedAdsReady() override;
    void RequestShopClick() override;
    void ButtonTapped(std::string_view origin) override;
    bool IsPointerOverUIObject() override;
    // "merge", "pin" and "trash": the configured clips of those kinds.
    void PlaySound(std::string_view clipName) override;
    void DoHaptic(Platform::HapticPreset preset) override;
    float SoftCurrencyMultiplierForLevel() override;
    float GoldCurrencyMultiplierForLevel() override;
    PlayerWallet* MoneyWallet() override;
    PlayerWallet* GoldWallet() override;
};
