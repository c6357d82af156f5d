#pragma once
// WheelRewardedFixture: a wheel fixture (Base: WheelInputFixture or one made from it) with the
// marketing facade started on its test platform after the base's set-up (no fake load, no
// interstitial prelude, info log level) and stopped before the base's tear-down, and Answer(),
// which waits for the test platform's rewarded panel and answers it.
#include <gtest/gtest.h>

#include <memory>

#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"
#include "marketing/Utilities/LogLevel.h"
#include "marketing/Utilities/SDKLog.h"
#include "marketing/dummy/RewardedDummyPanel.h"
#include "platform/scene/Scene.h"
#include "tests/support/MarketingTestState.h"

template <class Base>
class WheelRewardedFixture : public Base {
protected:
    void SetUp() override {
        MarketingTestState::Reset();
        Base::SetUp();
        marketingConfigs.UseDummyPlatforms = true;
        marketingConfigs.RewardedDummyFakeLoadDuration = 0.f;
        marketingConfigs.InterstitialPreludeDuration = 0.f;
        marketing = std::make_unique<KaltroGames::Marketing::MarketingManager>(marketingConfigs);
        KaltroGames::Marketing::MarketingManager::Initialize();
        KaltroGames::Marketing::Utilities::SDKLog::SetLogLevel(KaltroGames::Marketing::Utilities::LogLevel::Info);
    }
    void TearDown() override {
        Platform::Scene::Clear(true);
        marketing.reset();
        MarketingTestState::Clear();
        Base::TearDown();
    }

    static KaltroGames::Marketing::Ads::AdsManager& Ads() { return *KaltroGames::Marketing::MarketingManager::Ads(); }
    // Waits for the test platform's panel and answers it.
    void Answer(bool reward) {
        Base::Seconds(KaltroGames::Marketing::Ads::RewardedDummyPanel::ShowDelay + 0.2f);
        ASSERT_TRUE(Ads().RewardedPanel().IsShown());
        if (reward) Ads().RewardedPanel().GetReward();
        else Ads().RewardedPanel().Close();
        Base::Frames(2);
    }

    KaltroGames::Marketing::MarketingConfigs marketingConfigs;
    std::unique_ptr<KaltroGames::Marketing::MarketingManager> marketing;
};
