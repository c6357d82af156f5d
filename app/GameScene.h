#pragma once
// GameScene: builds the game's one scene: the main camera with its rig, the magnet, the sky,
// the game manager, the session clock, the marketing facade, the gameplay controller with its map
// manager and the services of a map, and the screens with the UI manager, which carries the
// game from the loading screen into play. The configuration assets
// are read once per process from the data folder; a hard restart builds the scene anew.
// With a showcase the same scene plays the showcase's own map folder (data/showcases/<name>),
// on a configuration the showcase tunes, and the showcase builds its objects into it.
#include <string>

struct ShowcaseScene;

class GameScene {
public:
    // Sets the scene builder. remoteValuesPath (optional) is the local file of remote
    // configuration values, instead of the one in the user's data folder. showcase (optional,
    // kept for the life of the process) builds that showcase instead of the game's own maps; a
    // hard restart builds it again.
    static void Register(const std::string& dataDirectory, const std::string& remoteValuesPath = "",
                         const ShowcaseScene* showcase = nullptr);
    // The maps folder the scene plays: dataDirectory/maps, or a showcase's own folder.
    static std::string MapsFolder(const std::string& dataDirectory, const ShowcaseScene* showcase);
    static void Build();
    // Drops the marketing facade before the engine services stop.
    static void Shutdown();
};
