#pragma once
// GameManagerSceneFixture: the game manager fixture as the tests of this folder use it: game
// time at normal speed, an emptied debug console, a configuration with three level-up prices,
// no carried-money table, no starting money, no bonus levels and no mine event; the scene's two
// objects (the stand-in gameplay controller and the manager on that configuration, remote
// values off) and the game started on them.
#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "platform/debug/DebugConsole.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "tests/core_game/FakeGameplayController.h"
#include "tests/support/GameManagerFixture.h"

class GameManagerSceneFixture : public GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        Platform::Time::SetTimeScale(1.f);
        Platform::DebugConsole::ResetForTests();
        config = GameConfigs();
        config.LevelUpPriceMultiplier = {1000, 2000, 3000};
        config.NextMapMultiplierDataForTransferedMoney = "";
        config.StartingMoney = 0;
        config.BonusLevelStartAfterIndex = -1;
        config.EnableMineLiveEvent = false;
    }

    // The scene's two objects; the first frame runs the manager's start-up.
    virtual void CreateScene() {
        Platform::SceneObject* root = Platform::SceneObject::Create("Game");
        controller = root->AddComponent<GameplayController>();
        manager = root->AddComponent<GameManager>();
        manager->gameplayController = controller;
        manager->gameConfigs = &config;
        manager->disableRemoteConfig = true;
    }
    // First frame, loading finished, first map prepared.
    void StartGame() {
        CreateScene();
        Platform::FrameLoop::RunFrame(1.0 / 60.0);
        manager->InitializeAfterLoading();
        manager->PrepareGameplay();
    }

    GameplayController* controller = nullptr;
    GameManager* manager = nullptr;
};
