#pragma once
// GameplayTestScene: the game's objects for tests that run the real gameplay controller and
// map manager (maps from data/maps): a "Gameplay" object with both, behind the given
// neighbouring services, and a "GameManager" object whose manager drives that controller
// with the given configuration and no remote configuration.
class GameConfigs;
class GameManager;
class GameplayController;
class GameplayServices;
class LevelManager;

struct GameplayTestScene {
    LevelManager* Levels = nullptr;
    GameplayController* Controller = nullptr;
    GameManager* Manager = nullptr;

    static GameplayTestScene Build(GameplayServices& services, GameConfigs& config);
};
