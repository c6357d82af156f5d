#pragma once
// Shared start of the wheel stage tests: a clean scene on the simulated clock with the game's
// layers and routines, a published configuration (wheel numbers, power sources), the stage as
// the game builds it (WheelStageBuilder) and helpers to place wheels and read the saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/log/Log.h"
#include "platform/routine/Routines.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/Tweens.h"
#include "stages/wheel/WheelBoardSlotManager.h"
#include "stages/wheel/WheelItem.h"
#include "stages/wheel/WheelPowerSource.h"
#include "stages/wheel/WheelPowerSourceManager.h"
#include "stages/wheel/WheelSlotManager.h"
#include "stages/wheel/WheelStageBuilder.h"
#include "stages/wheel/WheelSystemInputHandler.h"
#include "stages/wheel/WheelSystemManager.h"
#include "stages/wheel/WheelSystemNumboSpawner.h"
#include "tests/support/WheelTestScene.h"

namespace WheelStageTesting {

using namespace Kaltro::Tallix::WheelSystem;

class WheelStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        configs = WheelTestScene::Start();
        configs.WheelSystemEnabled = true;
        // Every source open from the start, row 0 at 1.5.
        configs.WheelSystemPowerSourcesLevelBottomToTop = {1.5f, 1.2f, 1.3f, 1.4f};
        configs.WheelSystemPowerSourcesPurchaseTypes = {0, 0, 0, 0, 0};
        configs.Initialize();
        _logSink = WheelTestScene::CollectErrors(errors);
    }
    void TearDown() override { WheelTestScene::Stop(_logSink); }

    // The stage as the game builds it; initialised unless asked otherwise.
    void Build(bool initialize = true) {
        manager = WheelStageBuilder::Build();
        grid = manager->wheelSlotManager.Get();
        board = manager->wheelBoardSlotManager.Get();
        sources = manager->wheelPowerSourceManager.Get();
        spawner = manager->numboSpawner.Get();
        manager->OnWheelSystemEnabled.Subscribe([this] { ++enabledEvents; });
        manager->OnHighestLevelChanged.Subscribe([this](int level) { highestEvents.push_back(level); });
        manager->OnUnloadLevel.Subscribe([this] { ++unloadEvents; });
        if (initialize) manager->Initialize();
    }

    // A new wheel in grid cell (x, y) (saved).
    WheelItem* Put(int level, int x, int y) {
        WheelItem* wheel = manager->CreateWheelItem(level, false);
        EXPECT_TRUE(grid->AddNewWheelToSlot(wheel, x, y, true));
        return wheel;
    }
    // Levels along row y from column 0 (0 leaves the cell empty).
    void PutRow(int y, const std::vector<int>& levels) {
        for (size_t x = 0; x < levels.size(); ++x)
            if (levels[x] > 0) Put(levels[x], static_cast<int>(x), y);
    }
    int Total() const { return spawner->NumboCreateValue; }

    static std::string Stored(std::string_view key) { return Platform::SettingsStore::GetString(key, "<absent>"); }
    static void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) Platform::FrameLoop::RunFrame(1.0 / 60.0);
    }

    GameConfigs configs;
    std::vector<std::string> errors;
    WheelSystemManager* manager = nullptr;
    WheelSlotManager* grid = nullptr;
    WheelBoardSlotManager* board = nullptr;
    WheelPowerSourceManager* sources = nullptr;
    WheelSystemNumboSpawner* spawner = nullptr;
    int enabledEvents = 0;
    int unloadEvents = 0;
    std::vector<int> highestEvents;

private:
    int _logSink = -1;
};

} // namespace WheelStageTesting
