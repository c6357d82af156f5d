#pragma once
// Shared set-up for the upgrade strip's tests: the 1080 x 1920 interface scene, a published
// configuration with small upgrade tables, the marketing facade on its test platforms (info
// log level, so analytics calls show as log lines; rewarded readiness switched through
// suspension), a game manager with its money wallet and a gold wallet, the upgrades
// controller, and a canvas to build the widgets on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/upgrades/UpgradesController.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/MarketingTestState.h"
#include "tests/support/ScreenTestServices.h"
#include "tests/support/UiTestSetup.h"

class UpgradeWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MarketingTestState::Reset();
        UiTestSetup::Begin();
        Platform::Tweens::ResetForTests();
        config.RateOfFireUpgradePriceMultiplier = {40, 58};
        config.RateOfFireUpgradeGoldPriceMultiplier = {5, 7};
        config.RateOfFireUpgradeMultipliers = {1.f, 1.1f};
        config.NumberLevelUpgradePriceMultiplier = {20, 27};
        config.NumberLevelUpgradeMultipliers = {1, 2};
        config.OfflineIncomeUpgradePriceMultiplier = {150};
        config.OfflineIncomePercentageUpgradeMultipliers = {1.f};
        config.OfflineIncomeMaxEarnableAmountUpgradeMultipliers = {1.f};
        config.MineEventRateOfFireUpgradePriceMultiplier = {50};
        config.MineEventRateOfFireUpgradeMultipliers = {1.f, 1.1f};
        config.RateOfFireIcon = "Sprites/Upgrades/RateOfFireIcon";
        config.RateOfFireBackground = "Sprites/Upgrades/RateOfFireBackground";
        config.Initialize();

        marketingConfigs.RewardedDummyFakeLoadDuration = 0.f;
        marketingConfigs.InterstitialPreludeDuration = 0.f;
        marketing = ScreenTestServices::StartMarketing(marketingConfigs);

        // The manager without a configuration of its own.
        manager = ScreenTestServices::MakeGameManager(nullptr, gold);
        upgrades = std::make_unique<UpgradesController>();
        canvas = UiTestSetup::MakeCanvas();
        Frames(2); // readiness is cached from the first frame
    }
    void TearDown() override {
        Platform::Scene::Clear(true);
        Platform::Tweens::ResetForTests();
        upgrades.reset();
        marketing.reset();
        gold.reset();
        MarketingTestState::Clear();
        UiTestSetup::End();
        GameConfigs::Instance = nullptr;
    }

    static void Frames(int count) { UiTestSetup::Frames(count); }
    // A rectangle of the size at the canvas's centre.
    Platform::RectTransform& MakeArea(float width, float height, const char* name = "Area") {
        Platform::SceneObject* object = Platform::SceneObject::Create(name, &canvas->Object());
        Platform::RectTransform& rect = Platform::RectTransform::Of(*object);
        rect.SetSizeDelta({width, height});
        return rect;
    }
    void SetRewardedReady(bool ready) {
        Ads()->SetRewardedAdsSuspended(!ready);
        Frames(1);
    }
    static KaltroGames::Marketing::Ads::AdsManager* Ads() { return KaltroGames::Marketing::MarketingManager::Ads(); }
    int Money() const { return manager->PlayerWallet->CurrencyAmount(); }
    void SetMoney(int amount) { manager->PlayerWallet->SetExactCurrency(amount); }
    // The test rewarded panel comes up after its delay.
    void WaitForRewardedPanel() {
        for (int i = 0; i < 240 && !Ads()->RewardedPanel().IsShown(); ++i) Frames(1);
        ASSERT_TRUE(Ads()->RewardedPanel().IsShown());
    }
    static bool Logged(std::initializer_list<const char*> parts, const Platform::LogCapture& log) {
        return ScreenTestServices::Logged(parts, log);
    }

    GameConfigs config;
    KaltroGames::Marketing::MarketingConfigs marketingConfigs;
    std::unique_ptr<KaltroGames::Marketing::MarketingManager> marketing;
    GameManager* manager = nullptr;
    std::unique_ptr<PlayerWallet> gold;
    std::unique_ptr<UpgradesController> upgrades;
    Platform::Canvas* canvas = nullptr;
};
