#include "GameSession.h"

#include <cstdlib>
#include <unistd.h>

#include "app/EngineRuntime.h"
#include "app/GameScene.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/maps/LevelManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"

namespace fs = std::filesystem;

bool GameSession::Start(const std::string& name, std::optional<int> linearLevelIndex) {
    std::vector<std::pair<std::string, int>> stored;
    if (linearLevelIndex) stored.emplace_back("LinearLevelIndex", *linearLevelIndex);
    return Start(name, stored);
}

bool GameSession::Start(const std::string& name, const std::vector<std::pair<std::string, int>>& storedInts) {
    _root = fs::temp_directory_path() / ("numberdrop_e2e_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(_root);
    fs::create_directories(_root);
    ::setenv("XDG_DATA_HOME", _root.string().c_str(), 1);
    const std::string store = (_root / "store.db").string();
    if (!storedInts.empty()) {
        if (!Platform::SettingsStore::Open(store)) return false;
        for (const auto& [key, value] : storedInts) Platform::SettingsStore::SetInt(key, value);
        Platform::SettingsStore::Flush();
        Platform::SettingsStore::Close();
    }
    EngineSettings settings;
    settings.Headless = true;
    settings.StorePath = store;
    EngineRuntime::Start(settings);
    GameScene::Register(GAME_DATA_DIR);
    Platform::Scene::Load();
    _started = true;
    return true;
}

void GameSession::Stop() {
    if (_started) {
        Platform::Scene::Clear();
        GameScene::Shutdown();
        EngineRuntime::Stop();
        _started = false;
    }
    std::error_code ec;
    fs::remove_all(_root, ec);
}

SceneGameplayServices* GameSession::Services() {
    GameManager* manager = GameManager::Instance;
    if (manager == nullptr) return nullptr;
    GameplayController* controller = manager->gameplayController.Get();
    return controller != nullptr ? dynamic_cast<SceneGameplayServices*>(controller->services) : nullptr;
}

Level* GameSession::CurrentMap() {
    GameManager* manager = GameManager::Instance;
    if (manager == nullptr) return nullptr;
    GameplayController* controller = manager->gameplayController.Get();
    if (controller == nullptr || controller->levelManager == nullptr) return nullptr;
    return controller->levelManager->CurrentLevelInstanceAsLevel;
}

bool GameSession::RunUntil(const std::function<bool()>& condition, double seconds) {
    constexpr int FramesPerSecond = 60;
    for (int frame = 0; frame < static_cast<int>(seconds * FramesPerSecond); ++frame) {
        if (condition()) return true;
        Platform::FrameLoop::RunFrame(1.0 / FramesPerSecond);
    }
    return condition();
}

bool GameSession::Play(Platform::ScriptedInput& script) {
    script.Play();
    const bool finished = RunUntil([&] { return script.Finished(); }, 10.0);
    Platform::FrameLoop::RunFrame(1.0 / 60.0); // what the last step set off (destroyed pieces, panels)
    script.Stop();
    return finished && !script.TimedOut();
}
