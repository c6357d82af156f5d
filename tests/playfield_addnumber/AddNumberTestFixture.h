#pragma once
// Shared set-up for the add-number tests: simulated time, an emptied settings store, a
// published configuration, the marketing facade on its test platform (rewarded readiness
// switched through suspension), test doubles of the board panel's services and of the
// gameplay controller's neighbours, and a root rectangle to build the widgets under.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/wallet/PlayerWallet.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"
#include "playfield/boardpanel/BoardPanelServices.h"
#include "tests/support/NeutralGameplayServices.h"

namespace Platform {
class RectTransform;
}

class FakeBoardPanelServices : public BoardPanelServices {
public:
    std::vector<std::string> Calls;
    std::vector<std::function<void(bool)>> PendingRewarded;
    bool RewardedReady = true;
    bool PurchaseManagerReady = true;
    float SoftMultiplier = 1.f;
    float MultiplyBonus = 0.f;
    float AddNumberFactor = 0.f;
    bool WheelEnabled = false;
    PlayerWallet* Money = nullptr;
    PlayerWallet* Gold = nullptr;

    bool IsRewardedAdsReady() override { return RewardedReady; }
    void ShowRewarded(std::string_view origin, std::function<void(bool)> completion) override {
        Calls.push_back("rewarded:" + std::string(origin));
        PendingRewarded.push_back(std::move(completion));
    }
    void ButtonTapped(std::string_view origin) override { Calls.push_back("tap:" + std::string(origin)); }
    void DoHaptic(Platform::HapticPreset) override { Calls.push_back("haptic"); }
    void PlayButtonSound() override { Calls.push_back("sound"); }
    float SoftCurrencyMultiplierForLevel() override { return SoftMultiplier; }
    PlayerWallet* MoneyWallet() override { return Money; }
    PlayerWallet* GoldWallet() override { return Gold; }
    bool IsPurchaseManagerInitialized() override { return PurchaseManagerReady; }
    float MultiplyChanceBonus() override { return MultiplyBonus; }
    float AddNumberValueFactor() override { return AddNumberFactor; }
    bool IsWheelSystemEnabled() override { return WheelEnabled; }
    UpgradeItemBase* OfflineIncomeUpgrade() override { return nullptr; }
    bool TryUpgradeItem(UpgradeItemBase&, bool) override { return false; }

    // Completes the oldest pending advertisement.
    void FinishRewarded(bool rewardEarned);
    bool Called(const std::string& call) const;
};

// The gameplay controller's neighbours as the board tests need them: the highest level per
// operation, the empty places (10 unless set) and the placed pieces of the merge-lock check.
class FakeGameplayServices : public NeutralGameplayServices {
public:
    FakeGameplayServices() {
        EmptyPlaces = 10;
        CameraPoint = {};
    }
};

class AddNumberTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Whole frames of 1/60 s (components, tweens, the marketing facade).
    static void RunFrames(int frames, double seconds = 1.0 / 60.0);
    // Rewarded readiness on the marketing test platform (applied on the next frame).
    void SetMarketingRewardedReady(bool ready);
    // A root rectangle of the size, in the live scene.
    Platform::RectTransform& MakeRoot(float width, float height);

    GameConfigs _configs;
    KaltroGames::Marketing::MarketingConfigs _marketingConfigs;
    std::unique_ptr<KaltroGames::Marketing::MarketingManager> _marketing;
    FakeBoardPanelServices _services;
    std::unique_ptr<PlayerWallet> _money;
    std::unique_ptr<PlayerWallet> _gold;
};
