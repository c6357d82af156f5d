#pragma once
// GameSession: the whole game started headless for an end-to-end test, on a fresh store in a
// temporary folder of its own (optionally on a given map), and stopped again; with the few
// look-ups the tests make into the running game.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {
class ScriptedInput;
}

class Level;
class SceneGameplayServices;
class TutorialControlllerPanel;

class GameSession {
public:
    // name keeps parallel runs apart; linearLevelIndex is stored as the saved level progress
    // before the game starts. False when that store cannot be written (the game not started).
    bool Start(const std::string& name, std::optional<int> linearLevelIndex = std::nullopt);
    // The same with whole-number values and texts stored before the game starts (key, value),
    // and remote values (a JSON object; empty: none) in the game's remote-values file.
    bool Start(const std::string& name, const std::vector<std::pair<std::string, int>>& storedInts,
               const std::vector<std::pair<std::string, std::string>>& storedTexts = {},
               const std::string& remoteValues = {});
    // The analytics reports the game wrote so far, one JSON text per line.
    std::vector<std::string> AnalyticsLines() const;
    // Some line holds every one of the parts.
    static bool HasLine(const std::vector<std::string>& lines, std::initializer_list<const char*> parts);
    void Stop();

    // Frames of 1/60 s until the condition holds; false when it did not within the time.
    static bool RunUntil(const std::function<bool()>& condition, double seconds);
    // Plays a pointer script to its end (and one frame more); false when it did not finish.
    static bool Play(Platform::ScriptedInput& script);

    // A new player's first-play tutorial as the hand shows it, with the pointer: the merge of
    // the two starting pieces, then the drag of the result onto the socket the hand points at.
    // False when a step did not come (the state it stopped in is printed).
    static bool PlayFirstPlayTutorial();
    // The gameplay screen's first-play tutorial; null before the screens exist.
    static TutorialControlllerPanel* Tutorial();

    // The gameplay services of the running game; null before they exist.
    static SceneGameplayServices* Services();
    // The map being played; null outside a normal map.
    static Level* CurrentMap();

private:
    std::filesystem::path _root;
    bool _started = false;
};
