// The wheel stage in a headless game through the real screens and the pointer: a returning
// player's store holds a level-1 wheel at grid cell (0, 0) and two board wheels (levels 1 and 3),
// and the remote values switch the stage on. The start-count upgrade bought earlier is refunded.
// The next ball starts at 2 (1 + the one wheel: row 0 is not full). The board's wheel button
// takes the camera to the stage; dragging the first board wheel onto (0, 0) merges them, the
// saved texts follow and the next ball starts at 3. One tap on the stage puts the spouts' tap
// multiplier at 1.2, and it falls back to 1. A press on the locked source of row 1 asks for a
// rewarded advertisement; its reward opens the source and saves it. The store and the
// analytics reports hold it all. A second player with money finds the grid's right half of
// row 0 under a locked area: a drag onto it is refused, a tap on the area buys it for 1000
// ("WheelAreaPurchase") and the wheel can then be dragged there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/wallet/PlayerWallet.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayStage.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/maps/Level.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/LoadingPanel.h"
#include "core/ui/panels/UIManager.h"
#include "marketing/MarketingManager.h"
#include "marketing/dummy/RewardedDummyPanel.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "playfield/spouts/FaucetBase.h"
#include "stages/wheel/WheelBoardSlotManager.h"
#include "stages/wheel/WheelItem.h"
#include "stages/wheel/WheelLockedArea.h"
#include "stages/wheel/WheelLockedAreaManager.h"
#include "stages/wheel/WheelPowerSource.h"
#include "stages/wheel/WheelPowerSourceManager.h"
#include "stages/wheel/WheelSlotManager.h"
#include "stages/wheel/WheelSystemManager.h"
#include "tests/e2e/GameSession.h"

namespace {

using Platform::SettingsStore;
using Kaltro::Tallix::WheelSystem::WheelSystemManager;

int NextBallStart() { return GameSession::Controller()->CalculateStartNumber(); }
// The first spout's tap multiplier (1 without a map or spout).
float SpoutTapMultiplier() {
    Level* map = GameSession::CurrentMap();
    if (map == nullptr || map->Spouts().empty()) return 1.f;
    Platform::SceneObject* spout = map->SpoutObject(map->Spouts().front().Index);
    const FaucetBase* faucet = spout != nullptr ? spout->GetComponent<FaucetBase>() : nullptr;
    return faucet != nullptr ? faucet->TapSpeedUpMultiplier : 1.f;
}
Platform::Vector2 ScreenPointOf(const Platform::Vector3& world) {
    const Platform::Vector3 p = Platform::Camera::Main()->WorldToScreenPoint(world);
    return {p.x, p.y};
}
bool Tap(const Platform::Button* button) {
    if (button == nullptr || !button->Object().ActiveInHierarchy()) return false;
    Platform::Vector2 point;
    Platform::RectTransform::Of(button->Object()).GetScreenPoint(point);
    Platform::ScriptedInput tap;
    tap.Tap(point).Wait(3);
    return GameSession::Play(tap);
}

class WheelStagePlay : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_session.Start("wheel_stage_play", {{"IsTutorialCompleted", 1}, {"NumberLevelUpgrade", 3}},
                                   {{"WheelSlotSaveData", "110#1?0*0"}, {"WheelBoardSlotSaveData", "110#1_3"}},
                                   R"({"WheelSystemEnabled": true})"));
    }
    void TearDown() override { _session.Stop(); }
    GameSession _session;
};

TEST_F(WheelStagePlay, ThePlayerMergesABoardWheelIntoTheGridAndTapsTheStage) {
    ASSERT_TRUE(GameSession::RunUntil(
        [] {
            return GameManager::Instance != nullptr && GameManager::Instance->CurrentGameState == GameState::Gameplay &&
                   GameSession::CurrentMap() != nullptr && GameSession::Board() != nullptr &&
                   GameSession::Board()->wheelSystemButton.Get() != nullptr &&
                   GameSession::Board()->wheelSystemButton->Object().ActiveInHierarchy();
        },
        30.0))
        << "the first map with the board's wheel button";
    WheelSystemManager* wheels = GameSession::Wheels();
    ASSERT_NE(wheels, nullptr);
    ASSERT_TRUE(wheels->IsWheelSystemEnabled()) << "switched on by the remote values";
    EXPECT_EQ(SettingsStore::GetInt("IsWheelSystemEverEnabled", 0), 1);
    EXPECT_EQ(SettingsStore::GetInt("NumberLevelUpgrade", 0), 1) << "the start count is refunded and reset";
    EXPECT_EQ(NextBallStart(), 2) << "1 + the wheel at (0, 0); row 0 is not full";

    // The wheel button takes the camera to the stage, above the map's top wall.
    const float stageHeight = wheels->cameraPoint->GetTransform().Position().y;
    EXPECT_GT(wheels->GetTransform().Position().y, 47.f);
    EXPECT_FLOAT_EQ(wheels->GetTransform().Position().x, 0.f);
    // The loading screen covers the game for its first seconds.
    ASSERT_TRUE(GameSession::RunUntil(
        [] { return UIManager::Instance->loadingPanel && !UIManager::Instance->loadingPanel->IsShown(); }, 10.0));
    ASSERT_TRUE(Tap(GameSession::Board()->wheelSystemButton.Get())) << "the wheel button is shown";
    ASSERT_TRUE(GameSession::RunUntil(
        [&] {
            return GameSession::Controller()->CurrentStage == GameplayStage::Wheel &&
                   std::fabs(Platform::Camera::Main()->GetTransform().Position().y - stageHeight) < 0.01f;
        },
        3.0))
        << "the camera at the wheel stage: stage " << static_cast<int>(GameSession::Controller()->CurrentStage) << ", camera height "
        << Platform::Camera::Main()->GetTransform().Position().y << ", point " << stageHeight;
    GameSession::RunUntil([] { return false; }, 0.1); // settle

    // Drag the first board wheel onto grid cell (0, 0): equal levels merge.
    auto* grid = wheels->wheelSlotManager.Get();
    auto* board = wheels->wheelBoardSlotManager.Get();
    const Platform::Vector2 from = ScreenPointOf(board->boardSlotControllers[0]->GetTransform().Position());
    const Platform::Vector2 to = ScreenPointOf(grid->GetWheelSlotControllerByIndex(0, 0)->GetTransform().Position());
    Platform::ScriptedInput drag;
    drag.Press(from).Wait(2).DragTo(to, 20).Wait(2).Release().Wait(3);
    ASSERT_TRUE(GameSession::Play(drag));
    EXPECT_EQ(SettingsStore::GetString("WheelSlotSaveData", ""), "110#2?0*0");
    EXPECT_EQ(SettingsStore::GetString("WheelBoardSlotSaveData", ""), "110#3");
    ASSERT_NE(grid->GetWheelSlotControllerByIndex(0, 0)->ActiveWheelItem.Get(), nullptr);
    EXPECT_EQ(grid->GetWheelSlotControllerByIndex(0, 0)->ActiveWheelItem->Level, 2);
    EXPECT_EQ(NextBallStart(), 3) << "1 + the level-2 wheel's 2";
    EXPECT_EQ(wheels->HighestWheelLevel, 3);

    // One tap on the stage (beside the grid, over no slot) speeds up the spouts, then it decays.
    const Platform::Vector3 beside = grid->GetWheelSlotControllerByIndex(grid->xCount - 1, 2)->GetTransform().Position() +
                                     Platform::Vector3(6.f, 0.f, 0.f);
    Platform::ScriptedInput tap;
    tap.Tap(ScreenPointOf(beside)).Wait(2);
    ASSERT_TRUE(GameSession::Play(tap));
    EXPECT_NEAR(SpoutTapMultiplier(), 1.2f, 1e-4f);
    ASSERT_TRUE(GameSession::RunUntil([] { return SpoutTapMultiplier() == 1.f; }, 2.0)) << "back to 1";

    // A press on the locked source of row 1 asks for the advertisement; its reward opens it.
    auto* sources = wheels->wheelPowerSourceManager.Get();
    auto* locked = sources->GetPowerSource(1);
    ASSERT_NE(locked, nullptr);
    ASSERT_EQ(locked->CurrentStatus, Kaltro::Tallix::WheelSystem::WheelPowerSource::Status::Watchable);
    auto* ads = KaltroGames::Marketing::MarketingManager::Ads();
    ASSERT_TRUE(GameSession::RunUntil([&] { return ads->IsRewardedAdsReady(); }, 30.0));
    Platform::ScriptedInput press;
    press.Tap(ScreenPointOf(locked->GetTransform().Position())).Wait(3);
    ASSERT_TRUE(GameSession::Play(press));
    ASSERT_TRUE(GameSession::RunUntil([&] { return ads->RewardedPanel().IsShown(); }, 5.0)) << "the rewarded panel";
    ads->RewardedPanel().GetReward();
    ASSERT_TRUE(GameSession::RunUntil(
        [&] { return locked->CurrentStatus == Kaltro::Tallix::WheelSystem::WheelPowerSource::Status::Acquired; }, 3.0));
    EXPECT_EQ(SettingsStore::GetString("AcquiredWheelPowerSourcesSaveData", ""), "110#0_1");

    std::vector<std::string> lines;
    ASSERT_TRUE(GameSession::RunUntil(
        [&] {
            lines = _session.AnalyticsLines();
            return GameSession::HasLine(lines, {"button_tapped", "WheelSystemPowerSourceUnlock"});
        },
        5.0));
    EXPECT_TRUE(GameSession::HasLine(lines, {"button_tapped", "SwitchToWheelFromNumboStage"}));
    EXPECT_TRUE(GameSession::HasLine(lines, {"\"transaction\"", "WheelSystemSwitchRefund"}));
    EXPECT_TRUE(SettingsStore::HasKey("WheelSlotSaveData"));
    EXPECT_TRUE(SettingsStore::HasKey("WheelBoardSlotSaveData"));
    EXPECT_TRUE(SettingsStore::HasKey("IsWheelSystemEverEnabled"));
}

class WheelAreasPlay : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_session.Start("wheel_areas_play", {{"IsTutorialCompleted", 1}, {"PlayerCurrencyAmount", 5000}},
                                   {{"WheelSlotSaveData", "110#1?0*0"}}, R"({"WheelSystemEnabled": true})"));
    }
    void TearDown() override { _session.Stop(); }
    GameSession _session;
};

TEST_F(WheelAreasPlay, ALockedAreaKeepsTheDragOffUntilItIsBoughtForMoney) {
    ASSERT_TRUE(GameSession::RunUntil(
        [] {
            return GameManager::Instance != nullptr && GameManager::Instance->CurrentGameState == GameState::Gameplay &&
                   GameSession::Board() != nullptr && GameSession::Board()->wheelSystemButton.Get() != nullptr &&
                   GameSession::Board()->wheelSystemButton->Object().ActiveInHierarchy() && UIManager::Instance->loadingPanel &&
                   !UIManager::Instance->loadingPanel->IsShown();
        },
        30.0));
    WheelSystemManager* wheels = GameSession::Wheels();
    ASSERT_NE(wheels, nullptr);
    auto* areas = wheels->wheelLockedAreaManager.Get();
    ASSERT_NE(areas, nullptr);
    EXPECT_EQ(SettingsStore::GetString("AcquiredWheelLockedAreasSaveData", ""), "110#0_2_4_7_9");
    const float stageHeight = wheels->cameraPoint->GetTransform().Position().y;
    ASSERT_TRUE(Tap(GameSession::Board()->wheelSystemButton.Get()));
    ASSERT_TRUE(GameSession::RunUntil(
        [&] {
            return GameSession::Controller()->CurrentStage == GameplayStage::Wheel &&
                   std::fabs(Platform::Camera::Main()->GetTransform().Position().y - stageHeight) < 0.01f;
        },
        3.0));
    GameSession::RunUntil([] { return false; }, 0.1); // settle

    auto* grid = wheels->wheelSlotManager.Get();
    const Platform::Vector2 from = ScreenPointOf(grid->GetWheelSlotControllerByIndex(0, 0)->GetTransform().Position());
    const Platform::Vector2 to = ScreenPointOf(grid->GetWheelSlotControllerByIndex(3, 0)->GetTransform().Position());
    const auto dragWheel = [&] {
        Platform::ScriptedInput drag;
        drag.Press(from).Wait(2).DragTo(to, 20).Wait(2).Release().Wait(3);
        return GameSession::Play(drag);
    };
    ASSERT_TRUE(dragWheel());
    EXPECT_EQ(SettingsStore::GetString("WheelSlotSaveData", ""), "110#1?0*0") << "the covered cell takes nothing";

    // A tap on area 1 (row 0's right half) pays its 1000.
    auto* area = areas->GetArea(1);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->AreaState, SlotState::Buyable);
    EXPECT_EQ(area->BuyPrice, 1000);
    Platform::ScriptedInput tap;
    tap.Tap(ScreenPointOf(area->GetTransform().Position())).Wait(3);
    ASSERT_TRUE(GameSession::Play(tap));
    EXPECT_EQ(area->AreaState, SlotState::Acquired);
    EXPECT_EQ(SettingsStore::GetString("AcquiredWheelLockedAreasSaveData", ""), "110#0_1_2_4_7_9");
    EXPECT_EQ(GameManager::Instance->PlayerWallet->CurrencyAmount(), 4000);

    ASSERT_TRUE(dragWheel());
    EXPECT_EQ(SettingsStore::GetString("WheelSlotSaveData", ""), "110#1?3*0") << "the opened cell takes the wheel";

    std::vector<std::string> lines;
    ASSERT_TRUE(GameSession::RunUntil(
        [&] {
            lines = _session.AnalyticsLines();
            return GameSession::HasLine(lines, {"button_tapped", "WheelSystemAreaUnlock"});
        },
        5.0));
    EXPECT_TRUE(GameSession::HasLine(lines, {"\"transaction\"", "WheelAreaPurchase"}));
}

} // namespace
