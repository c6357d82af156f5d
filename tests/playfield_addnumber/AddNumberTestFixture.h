#pragma once
// Shared set-up for the add-number tests: simulated time, an emptied settings store, a
// published configuration, the marketing facade on its test platform (rewarded readiness
// switched through suspension), test doubles of the board panel's services and of the
// gameplay controller's neighbours, and a root rectangle to build the widgets under.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayServices.h"
#include "core/wallet/PlayerWallet.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"
#include "playfield/boardpanel/BoardPanelServices.h"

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
// operation, the empty places and the placed pieces of the merge-lock check.
class FakeGameplayServices : public GameplayServices {
public:
    std::map<MathOperationType, int> Highest;
    int EmptyPlaces = 10;
    std::vector<OperationSaveEntry> Pieces;

    void InitializeEconomy(GameplayController&) override {}
    void InitializeMapManagers(GameplayController&) override {}
    float RateOfFireValue() override { return 1.f; }
    int NumberLevelValue() override { return 1; }
    float GoldOreDropChanceExtra() override { return 0.f; }
    bool IsWheelSystemEnabled() override { return false; }
    int WheelTotalCreateValue() override { return 0; }
    int PermanentStartCount() override { return 0; }
    void PrepareBonusLevel(bool) override {}
    void PrepareNormalLevel(Level&, int) override {}
    void UnloadBoardAndStorage() override {}
    void ResetMapUpgrades() override {}
    void UnloadMapManagers() override {}
    void SpawnGoldOre(int, const SpoutPoint&) override {}
    void SpawnBall(int, const SpoutPoint&) override {}
    void SetMysteryBoxesActive(bool) override {}
    void GiveRandomBoostAsGift() override {}
    void SetFieldGeneratorsActive(bool) override {}
    void SetWheelSystemActive(bool, bool) override {}
    int HighestItemLevelForOperation(MathOperationType operation) override {
        auto it = Highest.find(operation);
        return it == Highest.end() ? -1 : it->second;
    }
    int EmptyPlaceCount() override { return EmptyPlaces; }
    void CollectBoardAndSocketPieces(std::vector<OperationSaveEntry>& out) override {
        out.insert(out.end(), Pieces.begin(), Pieces.end());
    }
    void CollectStoragePieces(std::vector<OperationSaveEntry>&) override {}
    Platform::Vector2 WheelCameraPoint() override { return {}; }
    Platform::Vector2 MineCameraPoint() override { return {}; }
    void AddMoney(int, std::string_view, std::optional<Platform::Vector3>, std::optional<Platform::Vector2>) override {}
    void AddGold(int, std::string_view, const Platform::Vector3&, Platform::Vector2) override {}
    void RaiseRawMoneyCollected(int) override {}
    void PlaceCamera(const Platform::Vector3&) override {}
    void TransitionCamera(const Platform::Vector3&, float, std::function<void()> completion) override {
        if (completion) completion();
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
