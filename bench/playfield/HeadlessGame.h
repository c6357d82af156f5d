#pragma once
// HeadlessGame: the real game started headless for a playfield benchmark, once per program: a
// fresh data folder under the temporary folder (its store, analytics and optional local remote
// values; removed at exit), the game scene from the source tree's data, and frames run until
// the first map is in play. The game is shut down at exit.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/EngineRuntime.h"
#include "app/GameScene.h"
#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"

namespace HeadlessGame {

constexpr double FrameSeconds = 1.0 / 60.0;

// The gameplay services while a map is in play; none before.
inline SceneGameplayServices* Services() {
    GameManager* manager = GameManager::Instance;
    if (manager == nullptr || manager->CurrentGameState != GameState::Gameplay) return nullptr;
    GameplayController* controller = manager->gameplayController.Get();
    return controller != nullptr ? dynamic_cast<SceneGameplayServices*>(controller->services) : nullptr;
}

// Shuts the game down as the executable does, for a benchmark's exit handler: left to static
// destruction, the scene's objects would outlive the marketing services they unsubscribe from
// (a write into freed memory, seen as a corrupted heap at exit).
inline void Shutdown() {
    if (!EngineRuntime::IsStarted()) return; // shut down already
    Platform::Scene::Clear(true);
    GameScene::Shutdown();
    EngineRuntime::Stop();
}

// Starts the game in the folder "numberdrop_<name>_<pid>" with the given remote values (JSON;
// empty: none) and returns the services once map 1 is in play (none when it never got there),
// after ten more frames. With headless false it opens the game's window instead of the null
// renderer (the window benchmark).
inline SceneGameplayServices* Start(const std::string& name, const std::string& remoteValues = "",
                                    bool headless = true) {
    namespace fs = std::filesystem;
    static fs::path root;
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    root = fs::temp_directory_path() / ("numberdrop_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "numberdrop");
    ::setenv("XDG_DATA_HOME", root.string().c_str(), 1);
    if (!remoteValues.empty()) std::ofstream(root / "numberdrop" / "remote_config.json") << remoteValues;
    EngineSettings settings;
    settings.Headless = headless;
    settings.StorePath = (root / "store.db").string();
    EngineRuntime::Start(settings);
    GameScene::Register(GAME_DATA_DIR);
    Platform::Scene::Load();
    SceneGameplayServices* services = nullptr;
    for (int frame = 0; frame < 60 * 120 && services == nullptr; ++frame) {
        Platform::FrameLoop::RunFrame(FrameSeconds);
        services = Services();
    }
    for (int frame = 0; frame < 10; ++frame) Platform::FrameLoop::RunFrame(FrameSeconds);
    std::atexit([] {
        Shutdown();
        std::error_code ec;
        fs::remove_all(root, ec);
    });
    return services;
}

} // namespace HeadlessGame
