#pragma once
// GameScene: builds the game's one scene: the main camera with its rig, the magnet, the sky,
// the game manager, the session clock, the marketing facade, the gameplay controller with its map
// manager and the services of a map, and the screens with the UI manager, which carries the
// game from the loading screen into play. The configuration assets
// are read once per process from the data folder; a hard restart builds the scene anew.
#include <string>

class GameScene {
public:
    // Sets the scene builder. remoteValuesPath (optional) is the local file of remote
    // configuration values, instead of the one in the user's data folder.
    static void Register(const std::string& dataDirectory, const std::string& remoteValuesPath = "");
    static void Build();
    // Drops the marketing facade before the engine services stop.
    static void Shutdown();
};
