#pragma once
// ShowcaseScene: one demonstration scene that opens with --showcase NAME. It is the normal game
// scene (game manager, gameplay controller, camera, money counter) on a map folder of its own,
// with its configuration tuned before the map loads and its own objects built in code after.
#include <functional>
#include <string>

namespace Platform {
class Camera;
class SceneObject;
} // namespace Platform

struct GameConfigs;
class GameManager;
class GameplayController;
class GameplayPanel;
class SceneGameplayServices;

// The normal game scene, just built, handed to a showcase's Build.
struct ShowcaseSceneContext {
    std::string DataDirectory;
    Platform::SceneObject* GameplayObject = nullptr; // holds LevelManager, SceneGameplayServices, NumboManager, GameplayController
    GameManager* Manager = nullptr;
    GameplayController* Controller = nullptr;
    SceneGameplayServices* Services = nullptr;
    Platform::Camera* MainCamera = nullptr;
    GameplayPanel* Gameplay = nullptr; // the gameplay screen (money counter); may be null
};

struct ShowcaseScene {
    std::string Name;    // "billiard", "blade", "pinball", "rope", "cannon"
    std::string Summary; // one line for --help
    // Tunes the game's working configuration copy before the map loads (e.g. popups, wheel, pins off).
    std::function<void(GameConfigs&)> Configure;
    // Builds the showcase's own objects into the scene (once per build, also after R).
    std::function<void(ShowcaseSceneContext&)> Build;
};
