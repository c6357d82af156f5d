#pragma once
// GameSession: the whole game started headless for an end-to-end test, on a fresh store in a
// temporary folder of its own (optionally on a given map), and stopped again; with the few
// look-ups the tests make into the running game.
#include <filesystem>
#include <optional>
#include <string>

class Level;
class SceneGameplayServices;

class GameSession {
public:
    // name keeps parallel runs apart; linearLevelIndex is stored as the saved level progress
    // before the game starts. False when that store cannot be written (the game not started).
    bool Start(const std::string& name, std::optional<int> linearLevelIndex = std::nullopt);
    void Stop();

    // The gameplay services of the running game; null before they exist.
    static SceneGameplayServices* Services();
    // The map being played; null outside a normal map.
    static Level* CurrentMap();

private:
    std::filesystem::path _root;
    bool _started = false;
};
