#pragma once
// Test support for the marketing library: a fixture that puts every global service back to
// its start state (time with a simulated clock, the in-memory settings store, the log level,
// the time-scale hooks, the published configuration) and helpers to run frames and to
// build a facade on the Dummy platforms.
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using KaltroGames::Marketing::MarketingConfigs;

class MarketingTest : public ::testing::Test {
public:
    // Configuration on the Dummy platforms, with no interstitial safe durations or cool-downs
    // and no prelude, so that single rules can be switched on per test.
    static MarketingConfigs OpenConfigs();

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs whole frames of the given length (real time advances by the same amount).
    static void RunFrames(int frames, double seconds = 1.0 / 60.0);
    // Runs frames of 0.1 s until at least the given seconds have passed.
    static void RunSeconds(double seconds);

    // A facade over the given configuration, initialised; ticks from the frame loop.
    std::unique_ptr<KaltroGames::Marketing::MarketingManager> StartFacade(const MarketingConfigs& configs);

    // A fresh folder for this test's files.
    std::filesystem::path TempFolder();

    MarketingConfigs _configs;
    std::unique_ptr<KaltroGames::Marketing::MarketingManager> _facade;

private:
    std::filesystem::path _tempFolder;
};
