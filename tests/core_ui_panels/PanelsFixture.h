#pragma once
// A small game scene for the screens' tests: the game manager with the real gameplay controller
// and map manager (maps from data/maps) behind neighbouring managers that are all absent, the
// gold wallet's manager, and the interface built by GameScreens. Frames are 1/60 s on the
// simulated clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/camera/GameCamera.h"
#include "core/config/GameConfigs.h"
#include "core/config/SpecialEditorConfigs.h"
#include "core/game/GameManager.h"
#include "core/game/TimeScaleHolds.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayServices.h"
#include "core/maps/LevelManager.h"
#include "core/ui/panels/GameScreens.h"
#include "core/ui/panels/GameplayScreenLinks.h"
#include "core/wallet/IAPCurrencyManager.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"
#include "marketing/Utilities/TimeScaleHooks.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/routine/Routines.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/support/GameManagerFixture.h"
#include "tests/support/GameplayTestScene.h"
#include "tests/support/NeutralGameplayServices.h"

// Neighbouring managers that are all absent, with two empty places on the board.
class AbsentServices : public NeutralGameplayServices {
public:
    AbsentServices() { EmptyPlaces = 2; }
};

// Later screens that record what the gameplay panel asks of them.
class RecordingScreenLinks : public GameplayScreenLinks {
public:
    void InitializeWheelTutorial(GameManager*) override { ++WheelTutorialInitializations; }
    Platform::Event<>* WheelTutorialCompletedEvent() override { return &WheelTutorialCompleted; }
    void SetIsWheelTutorialActive(bool active) override { WheelTutorialActiveCalls.push_back(active); }
    void SetSidePanelActive(bool active) override { SidePanelActive = active; }
    void ShowTutorial() override { ++TutorialShows; }

    Platform::Event<> WheelTutorialCompleted;
    int WheelTutorialInitializations = 0;
    std::vector<bool> WheelTutorialActiveCalls;
    std::optional<bool> SidePanelActive;
    int TutorialShows = 0;
};

class PanelsFixture : public GameManagerFixture {
protected:
    static constexpr double Step = 1.0 / 60.0;

    void SetUp() override {
        GameManagerFixture::SetUp();
        Platform::Routines::ResetForTests();
        Platform::Tweens::ResetForTests();
        Platform::UiEventSystem::ResetForTests();
        Platform::Input::ResetForTests();
        Platform::Screen::ResetForTests();
        Platform::Haptics::ResetForTests();
        SpecialEditorConfigs::Instance = nullptr;
        config.FaucetProbabilityOfGoldOreDrop = 0.f;
        config.LevelUpPriceMultiplier = {1000, 2000};
        config.BonusLevelStartAfterIndex = -1;
        config.StartingMoney = 150;
        config.StartingIAPMoney = 7;
        config.NextMapIAPCurrencyRewards = {25, 30};
        config.EnableMoneyTransferBetweenLevels = false;
    }

    void TearDown() override {
        Platform::Scene::Clear(true);
        gold.reset();
        Platform::Routines::ResetForTests();
        Platform::Tweens::ResetForTests();
        SpecialEditorConfigs::Instance = nullptr;
        GameManagerFixture::TearDown();
    }

    // The game's objects and the screens; nothing has run yet.
    void BuildScene() {
        using namespace Platform;
        const GameplayTestScene scene = GameplayTestScene::Build(services, config);
        levels = scene.Levels;
        controller = scene.Controller;
        manager = scene.Manager;
        manager->specialEditorConfigs = &editor;
        GameScreens::Services screens;
        // The gold wallet's manager exists once the configuration is published (as in the game).
        screens.GoldManager = [this]() -> IAPCurrencyManager* {
            if (!gold && GameConfigs::Instance != nullptr)
                gold = std::make_unique<IAPCurrencyManager>(GameCamera(), nullptr);
            return gold.get();
        };
        screens.ScreenLinks = &screenLinks;
        ui = GameScreens::Build(*manager, screens);
    }

    void Frame(double seconds = Step) { Platform::FrameLoop::RunFrame(seconds); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / Step + 0.5)); }
    // From a fresh start through the loading wait into the first map (and its delayed steps).
    void StartGame() {
        BuildScene();
        Seconds(3.2);
        ASSERT_EQ(manager->CurrentGameState, GameState::Gameplay);
        Frames(2);
    }

    SpecialEditorConfigs editor;
    std::unique_ptr<IAPCurrencyManager> gold;
    AbsentServices services;
    RecordingScreenLinks screenLinks;
    LevelManager* levels = nullptr;
    GameplayController* controller = nullptr;
    GameManager* manager = nullptr;
    GameScreens::Built ui;
};
