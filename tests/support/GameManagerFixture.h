#pragma once
// GameManagerFixture: what a test of the game manager starts from: the clean test state, no
// time-scale holds, no published game configuration, a configuration to fill in and the
// marketing facade (info log level, so the analytics calls show as log lines). TearDown clears
// the scene, drops the facade and puts the time scale, the published configuration, the
// settings store and the clock back.
#include <gtest/gtest.h>

#include <memory>

#include "core/config/GameConfigs.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"

class GameManagerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    GameConfigs config;
    KaltroGames::Marketing::MarketingConfigs marketingAsset;
    std::unique_ptr<KaltroGames::Marketing::MarketingManager> marketing;
};
