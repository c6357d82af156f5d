#pragma once
// GameSession: the whole game started headless for an end-to-end test, on a fresh store in a
// temporary folder of its own (optionally on a given map), and stopped again; with the few
// look-ups the tests make into the running game.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {
class ScriptedInput;
}

class Level;
class SceneGameplayServices;

class GameSession {
public:
    // name keeps parallel runs apart; linearLevelIndex is stored as the saved level progress
    // before the game starts. False when that store cannot be written (the game not started).
    bool Start(const std::string& name, std::optional<int> linearLevelIndex = std::nullopt);
    // The same with whole-number values stored before the game starts (key, value).
    bool Start(const std::string& name, const std::vector<std::pair<std::string, int>>& storedInts);
    void Stop();

    // Frames of 1/60 s until the condition holds; false when it did not within the time.
    static bool RunUntil(const std::function<bool()>& condition, double seconds);
    // Plays a pointer script to its end (and one frame more); false when it did not finish.
    static bool Play(Platform::ScriptedInput& script);

    // The gameplay services of the running game; null before they exist.
    static SceneGameplayServices* Services();
    // The map being played; null outside a normal map.
    static Level* CurrentMap();

private:
    std::filesystem::path _root;
    bool _started = false;
};
