// Advertisements in a headless game as an ordinary run has them: from the simulated
// advertisement service through the publisher adapter, on its own screens, with the pointer.
// The banner strip comes once the service is ready; a rewarded advertisement watched to the
// end through the random add-number button's watch part buys the offered piece ("rw_successful");
// the next one skipped counts as watched but buys nothing; one that fails to play buys nothing
// ("rw_failed").
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/ui/buttons/CurrencyOrRewardedButton.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/UIManager.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingManager.h"
#include "marketing/adapters/OlvastMaxAdPlatform.h"
#include "marketing/adapters/SimulatedAdMediationService.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Vector2.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "playfield/board/BoardSlotManager.h"
#include "playfield/boardpanel/AddNumberButton.h"
#include "playfield/boardpanel/AddNumberRewardedButton.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "playfield/mysterybox/MysteryBoxGenerator.h"
#include "tests/e2e/GameSession.h"

namespace {

using KaltroGames::AdMediation::SimulatedAdMediationService;
using KaltroGames::AdMediation::SimulatedAdScreens;
using Platform::Vector2;

BoardPanel* Board() { return UIManager::Instance->gameplayPanel->boardPanel.Get(); }
// The pieces on the board, without a mystery box: one can land on the board at any time (also
// while the game waits behind an advertisement, once its countdown has run out), and the random
// seed decides when, so counting it would make the purchases below depend on the draw.
int Pieces() {
    const MysteryBoxGenerator* boxes = Platform::Scene::FindComponent<MysteryBoxGenerator>(true);
    const int box = boxes != nullptr && boxes->Box() != nullptr ? 1 : 0;
    return Board()->boardSlotManager->GetActiveBoardSlotCount() - box;
}
SimulatedAdMediationService& Service() { return SimulatedAdMediationService::Instance(); }

bool TapScreen(SimulatedAdScreens::Target target) {
    Vector2 point;
    return Service().Screens().ButtonScreenPoint(target, point) && GameSession::Tap(point);
}
int CountLines(const std::vector<std::string>& lines, const char* part) {
    int count = 0;
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos && line.find("AddNumber_RandomRewarded") != std::string::npos) ++count;
    return count;
}

class PublisherAdsPlay : public ::testing::Test {
protected:
    void SetUp() override {
        // The service's settings: quick and without load failures, the rewarded one 4 s long.
        _settings = std::filesystem::temp_directory_path() / ("numberdrop_ad_service_" + std::to_string(::getpid()) + ".json");
        std::ofstream(_settings) << R"({"InitializeDelay": 1, "LoadDelay": 1, "LoadFailureRate": 0, "RewardedDuration": 4,
                                        "RewardedPlayFailureRate": 0, "InterstitialCloseDelay": 2})";
        ::setenv("NUMBERDROP_AD_SERVICE", _settings.c_str(), 1);
        _session.UseSimulatedAdService(true);
        ASSERT_TRUE(_session.Start("publisher_ads", {{"IsTutorialCompleted", 1}, {"PlayerCurrencyAmount", 5000}}));
    }
    void TearDown() override {
        _session.Stop();
        ::unsetenv("NUMBERDROP_AD_SERVICE");
        std::error_code error;
        std::filesystem::remove(_settings, error);
    }

    // Taps the random offer's watch part once it can be bought and the service's rewarded
    // screen comes up.
    ::testing::AssertionResult AskForTheRewarded() {
        AddNumberRewardedButton* random = Board()->addNumberRewardedButton.Get();
        Platform::Button* watch = random->currencyOrRewardedButton->rewardedPart.button.Get();
        if (!GameSession::RunUntil([&] { return watch->IsInteractable() && watch->Object().ActiveInHierarchy(); }, 60.0))
            return ::testing::AssertionFailure() << "the watch part never became usable";
        if (!GameSession::Tap(GameSession::ScreenPointOf(watch->Object())))
            return ::testing::AssertionFailure() << "the tap did not play";
        return ::testing::AssertionSuccess();
    }

    std::filesystem::path _settings;
    GameSession _session;
};

TEST_F(PublisherAdsPlay, WatchedToTheEndBuysThePieceSkippedOrFailedBuysNothing) {
    auto* ads = KaltroGames::Marketing::MarketingManager::Ads();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(GameSession::RunUntil([&] { return ads->IsRewardedAdsReady(); }, 30.0)) << "a rewarded advertisement ready";
    ASSERT_NE(dynamic_cast<KaltroGames::Marketing::Ads::OlvastMaxAdPlatform*>(ads->AdPlatform()), nullptr)
        << "an ordinary run uses the publisher adapter";
    EXPECT_TRUE(Service().Screens().IsBannerShown()) << "the banner strip";
    // The screens keep clear of the strip (75 pixels at 540 x 960): the board stands above it.
    EXPECT_FLOAT_EQ(ads->BannerScreenHeight(), 75.f);
    EXPECT_GE(Platform::RectTransform::Of(Board()->Object()).ScreenRect().y, 74.5f);

    // A piece on the board, so that the random offer has something to go by.
    ASSERT_TRUE(GameSession::RunUntil([] { return GameManager::Instance->CurrentGameState == GameState::Gameplay; }, 10.0));
    Platform::Button* add = Board()->addNumberButton->addNumberButton.Get();
    ASSERT_TRUE(GameSession::RunUntil([&] { return add->IsInteractable(); }, 5.0));
    const int empty = Pieces();
    ASSERT_TRUE(GameSession::Tap(GameSession::ScreenPointOf(add->Object())));
    ASSERT_EQ(Pieces(), empty + 1) << "a piece bought with money";

    // Watched to the end: the reward buys the offered piece.
    int before = Pieces();
    ASSERT_TRUE(AskForTheRewarded());
    ASSERT_TRUE(GameSession::RunUntil([&] { return Service().Screens().IsFullscreenShown(); }, 2.0)) << "the rewarded screen";
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 0.f) << "the game waits behind the advertisement";
    ASSERT_TRUE(GameSession::RunUntil([&] { return Service().Screens().CountdownText() == "Reward earned"; }, 6.0));
    EXPECT_EQ(Pieces(), before) << "nothing before the close";
    ASSERT_TRUE(TapScreen(SimulatedAdScreens::Target::Close));
    ASSERT_TRUE(GameSession::RunUntil([&] { return Pieces() == before + 1; }, 2.0)) << "the offered piece bought";
    EXPECT_FALSE(Service().Screens().IsFullscreenShown());
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.f);
    std::vector<std::string> lines = _session.AnalyticsLines();
    EXPECT_EQ(CountLines(lines, "rw_successful"), 1);
    EXPECT_EQ(CountLines(lines, "rw_tapped"), 1);
    EXPECT_EQ(ads->TotalWatchedRewardedCount(), 1);

    // Skipped after a second: counted as watched, nothing bought.
    before = Pieces();
    ASSERT_TRUE(AskForTheRewarded());
    ASSERT_TRUE(GameSession::RunUntil([&] { return Service().Screens().IsFullscreenShown(); }, 2.0));
    GameSession::RunUntil([] { return false; }, 1.0);
    EXPECT_EQ(Service().Screens().CloseText(), "Skip");
    ASSERT_TRUE(TapScreen(SimulatedAdScreens::Target::Close));
    GameSession::RunUntil([] { return false; }, 1.0);
    EXPECT_EQ(Pieces(), before) << "a skipped advertisement buys nothing";
    EXPECT_FALSE(ads->IsRewardedOnShow());
    lines = _session.AnalyticsLines();
    EXPECT_EQ(CountLines(lines, "rw_successful"), 2) << "a skipped one still counts as shown";
    EXPECT_EQ(ads->TotalWatchedRewardedCount(), 2);

    // Failing to play: nothing bought, "rw_failed".
    KaltroGames::AdMediation::SimulatedAdServiceSettings failing = Service().Settings();
    failing.RewardedPlayFailureRate = 1.f;
    Service().UseSettings(failing);
    ASSERT_TRUE(AskForTheRewarded());
    GameSession::RunUntil([] { return false; }, 1.0);
    EXPECT_FALSE(Service().Screens().IsFullscreenShown());
    EXPECT_EQ(Pieces(), before);
    EXPECT_FALSE(ads->IsRewardedOnShow());
    lines = _session.AnalyticsLines();
    EXPECT_EQ(CountLines(lines, "rw_failed"), 1);
    EXPECT_EQ(ads->TotalWatchedRewardedCount(), 2);
}

} // namespace
