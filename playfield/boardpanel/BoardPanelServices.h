#pragma once
// BoardPanelServices: what the board's screen part and its add-number buttons need from the
// rest of the game: rewarded advertisements and button-tap reports, feedback, the money
// multiplier and the two wallets, the purchase manager's readiness, the vault perks that shape
// a bought piece, the wheel stage's switch and the offline-income upgrade. The game binds one
// implementation over its managers (GameBoardPanelServices); without one, Current() answers
// neutrally: no advertisement ready (requests complete with false), multiplier 1, no wallets,
// no perks, no wheel stage, silent feedback.
#include <functional>
#include <string_view>

#include "platform/haptics/HapticPreset.h"

class PlayerWallet;
class UpgradeItemBase;

class BoardPanelServices {
public:
    virtual ~BoardPanelServices() = default;

    // The bound services, or nullptr.
    static BoardPanelServices* Instance;
    // The bound services, or the neutral ones.
    static BoardPanelServices& Current();

    // --- Advertisements (category Upgrade, source NormalLevel) and analytics.
    virtual bool IsRewardedAdsReady() = 0;
    // The completion runs exactly once, with whether the reward was earned.
    virtual void ShowRewarded(std::string_view origin, std::function<void(bool)> completion) = 0;
    virtual void ButtonTapped(std::string_view origin) = 0;

    // --- Feedback (played dominant).
    virtual void DoHaptic(Platform::HapticPreset preset) = 0;
    virtual void PlayButtonSound() = 0;

    // --- Economy.
    virtual float SoftCurrencyMultiplierForLevel() = 0;
    virtual PlayerWallet* MoneyWallet() = 0;
    virtual PlayerWallet* GoldWallet() = 0;
    // The in-app purchase manager has started (gold purchases possible).
    virtual bool IsPurchaseManagerInitialized() = 0;
    // The multiply-chance perk's value (percentage points), 0 unless acquired.
    virtual float MultiplyChanceBonus() = 0;
    // The add-number perk's chance factor when acquired, else 0.
    virtual float AddNumberValueFactor() = 0;

    // --- Side stage and upgrades.
    virtual bool IsWheelSystemEnabled() = 0;
    // The offline-income upgrade item; nullptr when there is none.
    virtual UpgradeItemBase* OfflineIncomeUpgrade() = 0;
    // GameManager::TryUpgradeItem(item, money wallet, withRewarded, not gold).
    virtual bool TryUpgradeItem(UpgradeItemBase& item, bool withRewarded) = 0;
};
