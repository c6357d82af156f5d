#pragma once
// WheelTestScene: the start and end the wheel stage and wheel grid tests share: a clean scene
// on the simulated clock with the game's routines and layers and an emptied store, a
// configuration whose wheel level n is worth n (levels 1 to 8), error lines collected, and
// everything taken down again afterwards.
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/log/Log.h"
#include "platform/routine/Routines.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/Tweens.h"
#include "tests/support/CleanTestState.h"

namespace WheelTestScene {

// The clean scene, and a fresh configuration with the wheel numbers (not yet initialised).
inline GameConfigs Start() {
    CleanTestState::ResetPlayfield();
    Platform::Routines::ResetForTests();
    Platform::Routines::Install();
    Platform::SettingsStore::DeleteAll();
    TagsAndLayers::DefineGameLayers();
    GameConfigs configs;
    // Level n is worth n (levels 1 to 8), then continued by 1 a level.
    configs.WheelSystemWheelLevelValues = {1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f};
    return configs;
}

// Error lines go to errors from now on; the sink's id for Stop.
inline int CollectErrors(std::vector<std::string>& errors) {
    return Platform::Log::AddSink([&errors](Platform::LogLevel level, const std::string& message) {
        if (level == Platform::LogLevel::Error) errors.emplace_back(message);
    });
}

inline void Stop(int logSink) {
    Platform::Log::RemoveSink(logSink);
    Platform::Routines::ResetForTests();
    Platform::Tweens::ResetForTests();
    Platform::Scene::Clear(true);
    Platform::SettingsStore::DeleteAll();
    GameConfigs::Instance = nullptr;
}

} // namespace WheelTestScene
