/*
 * Gives callers of Current() a usable object at all times: the bound implementation, or a
 * stateless neutral one while Instance is null. The pointer is read again at each call, so binding
 * takes effect at once.
 */
#include "playfield/boardpanel/BoardPanelServices.h"

BoardPanelServices* BoardPanelServices::Instance = nullptr;

namespace {

// The answers without a game: nothing to pay with, no advertisements, no perks.
class NeutralBoardPanelServices final : public BoardPanelServices {
public:
    bool IsRewardedAdsReady() override { return false; }
    void ShowRewarded(std::string_view, std::function<void(bool)> completion) override {
        // Runs before ShowRewarded returns, so callers must be ready for an immediate answer.
        if (completion) completion(false);
    }
    void ButtonTapped(std::string_view) override {}
    void DoHaptic(Platform::HapticPreset) override {}
    void PlayButtonSound() override {}
    float SoftCurrencyMultiplierForLevel() override { return 1.f; }
    PlayerWallet* MoneyWallet() override { return nullptr; }
    PlayerWallet* GoldWallet() override { return nullptr; }
    // True although both wallets are null, so a caller must still check the wallet before charging
    // it.
    bool IsPurchaseManagerInitialized() override { return true; }
    float MultiplyChanceBonus() override { return 0.f; }
    float AddNumberValueFactor() override { return 0.f; }
    bool IsWheelSystemEnabled() override { return false; }
    UpgradeItemBase* OfflineIncomeUpgrade() override { return nullptr; }
    bool TryUpgradeItem(UpgradeItemBase&, bool) override { return false; }
};

} // namespace

BoardPanelServices& BoardPanelServices::Current() {
    static NeutralBoardPanelServices neutral;
    return Instance != nullptr ? *Instance : neutral;
}
