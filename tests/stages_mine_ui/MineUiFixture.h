/*
 * Puts a running mine event with its screens under test and hands both back through short
 * accessors. SetUp resets shared network state and fills the configuration, StartMineGame builds
 * the scene from it and runs it into gameplay, and DateTheClock adds a dated session clock where a
 * test needs one. A configuration change therefore belongs between SetUp and StartMineGame.
 * MineServices is the link to the gameplay controller: the fixture stores the event and the board
 * in it, and the controller fetches them through its overrides.
 */
#pragma once
// The mine's screens and tasks in the screens' small game scene (tests/core_ui_panels/
// PanelsFixture.h): a mine event object (no field: no sockets, gems or spout) set up by the
// gameplay controller's start as the game does, the real upgrades, the main board of the
// built screens as the board of gift pieces, and the mine's screens installed as the game
// installs them. The session clock can be dated from a loopback world-time service.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core/session/RealtimeHelper.h"
#include "core/session/TickTime.h"
#include "core/session/WorldTimeAPI.h"
#include "core/session/WorldTimeService.h"
#include "core/ui/panels/GameplayPanel.h"
#include "economy/upgrades/UpgradesController.h"
#include "platform/http/HttpClient.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/SceneObject.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "playfield/board/BoardSlotManager.h"
#include "stages/mine/MineAchievementManager.h"
#include "stages/mine/MineLiveEventManager.h"
#include "stages/mine/ui/MineInstaller.h"
#include "stages/mine/ui/MineLiveEventButton.h"
#include "stages/mine/ui/MineLiveEventPopup.h"
#include "stages/mine/ui/MineLiveEventUIPanel.h"
#include "tests/core_ui_panels/PanelsFixture.h"
#include "tests/support/LoopbackHttpServer.h"

class MineServices : public AbsentServices {
public:
    Platform::Ref<MineLiveEventManager> Mine;
    // Not owned. It stays null until StartMineGame has built the screens, so MainBoardSlotManager
    // returns null before that.
    BoardSlotManagerBase* Board = nullptr;
    std::unique_ptr<UpgradesController> UpgradeItems;

    // Another call replaces the controller and destroys the previous one, so a pointer taken from
    // Upgrades() must not be kept across it.
    void InitializeEconomy(GameplayController&) override { UpgradeItems = std::make_unique<UpgradesController>(); }
    void InitializeMapManagers(GameplayController& controller) override {
        // With no event assigned the step is skipped. Otherwise the event is initialised with the
        // controller before it is made active.
        if (MineLiveEventManager* mine = Mine.Get()) {
            mine->Initialize(&controller);
            mine->SetActiveState(true);
        }
    }
    UpgradesController* Upgrades() const override { return UpgradeItems.get(); }
    BoardSlotManagerBase* MainBoardSlotManager() override { return Board; }
    Platform::Vector2 MineCameraPoint() override { return {300.f, 21.f}; }
};

class MineUiFixture : public PanelsFixture {
protected:
    static constexpr int64_t Second = TickTime::TicksPerSecond;

    void SetUp() override {
        PanelsFixture::SetUp();
        // Host and world-time state are static, so they are cleared on both sides of a test to
        // keep one test's server out of the next.
        WorldTimeService::ResetSettings();
        WorldTimeAPI::ResetForTests();
        // Network replies are handled at the start of a frame. DateTheClock depends on this,
        // because it only runs frames while it waits.
        _pollHook = Platform::FrameLoop::AddHook(Platform::LoopPhase::FrameStart, 0, [] { Platform::HttpClient::Poll(); });
        config.EnableMineLiveEvent = true;
        config.MineLiveEventDisplayOperationAsMultiply = true;
        // This list and the next hold six entries each, so an index valid in one is valid in the
        // other.
        config.MineLiveEventMultiplyDisplayList = {1.2f, 1.5f, 2.f, 2.5f, 3.f, 4.f};
        config.MineLiveEventAddOperationNumbersList = {1.f, 2.f, 4.f, 8.f, 16.f, 32.f};
        config.MineAddNumberButtonPriceMultiplier = {10, 12, 16};
        config.MineEventRateOfFireUpgradePriceMultiplier = {50, 75};
        config.MineEventRateOfFireUpgradeMultipliers = {1.f, 1.1f};
    }
    void TearDown() override {
        PanelsFixture::TearDown();
        // The upgrades are released after the base teardown, so anything that teardown still runs
        // can reach them through Upgrades().
        mineServices.UpgradeItems.reset();
        WorldTimeAPI::ResetForTests();
        Platform::FrameLoop::RemoveHook(_pollHook);
        WorldTimeService::ResetSettings();
    }

    // The scene, the mine event and its screens, into the first map.
    void StartMineGame(bool tutorialCompleted = true) {
        GameManager::SetIsTutorialCompleted(tutorialCompleted);
        const GameplayTestScene scene = GameplayTestScene::Build(mineServices, config);
        levels = scene.Levels;
        controller = scene.Controller;
        manager = scene.Manager;
        manager->specialEditorConfigs = &editor;
        mine = Platform::SceneObject::Create("MineLiveEvent")->AddComponent<MineLiveEventManager>();
        // Must be set before the frames below run, since InitializeMapManagers passes over an
        // empty reference.
        mineServices.Mine = mine;
        GameScreens::Services screens;
        screens.GoldManager = [this]() -> IAPCurrencyManager* {
            // Created on the first request made once a configuration is published; earlier
            // requests get null, later ones the same manager.
            if (!gold && GameConfigs::Instance != nullptr) gold = std::make_unique<IAPCurrencyManager>(GameCamera(), nullptr);
            return gold.get();
        };
        screens.ScreenLinks = &screenLinks;
        ui = GameScreens::Build(*manager, screens);
        // The board belongs to the built screens, so it can be looked up only after Build.
        if (BoardPanel* board = ui.Gameplay->boardPanel.Get()) mineServices.Board = board->boardSlotManager.Get();
        installed = MineInstaller::Install(*ui.Gameplay, mine);
        // Gives the start sequence time to reach gameplay, which the next line verifies.
        Seconds(3.2);
        ASSERT_EQ(manager->CurrentGameState, GameState::Gameplay);
        Frames(2);
    }

    // A session clock dated at start (from the loopback world-time service); real time then
    // moves with the frames.
    void DateTheClock() {
        ASSERT_TRUE(server.IsRunning());
        server.SetResponse(std::string(WorldTimeService::Path), LoopbackHttpServer::JsonReply(ReplyBody()));
        // The host is set before the session starts, so that the clock's request goes to the
        // loopback server.
        ASSERT_TRUE(WorldTimeService::SetHost(server.Url("")));
        clock = Platform::SceneObject::Create("RealtimeHelper")->AddComponent<RealtimeHelper>();
        clock->Initialize(false);
        clock->StartSession();
        // The limit is measured in real time because the reply crosses a real socket, whatever the
        // simulated frames say.
        const auto start = std::chrono::steady_clock::now();
        while (clock->IsRequestPending()) {
            Frame();
            const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
            ASSERT_LT(waited.count(), 10.0) << "no world-time reply handled";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The clock's current time is written at its next frame.
        Frame();
        int64_t now = 0;
        ASSERT_TRUE(clock->TryGetCurrentSessionNow(now));
    }
    static std::string ReplyBody() {
        // The year after the build year keeps the date later than the build: a build in 2030 gives
        // 2031-03-01 at 12:00, written both as separate fields and as one text.
        const std::string year = std::to_string(WorldTimeService::BuildDate().Year + 1);
        return R"({"year":)" + year + R"(,"month":3,"day":1,"hour":12,"minute":0,"seconds":0,"milliSeconds":0,)"
               R"("dateTime":")" + year + R"(-03-01T12:00:00"})";
    }

    // These accessors dereference without a check, so they may be used only after StartMineGame
    // has succeeded.
    MineAchievementManager& Tasks() { return *mine->MineAchievementManager(); }
    MineLiveEventButton& Button() { return *installed.Button; }
    MineLiveEventPopup& Popup() { return *installed.Popup; }
    MineLiveEventUIPanel& StageScreen() { return *installed.StageScreen; }

    MineServices mineServices;
    MineLiveEventManager* mine = nullptr;
    RealtimeHelper* clock = nullptr;
    MineInstaller::Installed installed;
    LoopbackHttpServer server;

private:
    uint64_t _pollHook = 0;
};
