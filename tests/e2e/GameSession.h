#pragma once
// GameSession: the whole game started headless for an end-to-end test, on a fresh store in a
// temporary folder of its own (optionally on a given map), and stopped again; with the few
// look-ups the tests make into the running game.
//
// The session is dated by a world-time host of its own (a loopback server: no test reaches the
// internet) answering WorldTimeTicks(), or an error status after SetWorldTimeAnswers(false);
// Restart(hours) ends the game as quitting does and starts it again on the same store with
// the world time that many hours on.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Vector2.h"

namespace Platform {
class SceneObject;
class ScriptedInput;
} // namespace Platform
namespace Kaltro::Tallix::WheelSystem {
class WheelSystemManager;
}

class BoardPanel;
class GameplayController;
class GameplayPanel;
class Level;
class LoopbackHttpServer;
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
    // A showcase scene (app/showcases: "billiard", "blade", "pinball", "rope", "cannon") instead
    // of the game's maps, on the same fresh store and set-up as Start; R restarts the same
    // showcase. False (with an error line) for an unknown showcase.
    bool StartShowcase(const std::string& showcase, const std::string& name);
    // The analytics reports the game wrote so far, one JSON text per line.
    std::vector<std::string> AnalyticsLines() const;
    // Some line holds every one of the parts.
    static bool HasLine(const std::vector<std::string>& lines, std::initializer_list<const char*> parts);
    void Stop();
    // The game ended as quitting does and started again on the same store, the world time
    // hours later; false when it cannot start.
    bool Restart(double hours);
    // The game ended as quitting does, its settings store deleted (what else the session's folder
    // holds, such as the local store's purchase record, stays), the values stored into a new one,
    // and the game started again; false when it cannot start.
    bool RestartWithNewSettingsStore(const std::vector<std::pair<std::string, int>>& storedInts);
    // Before Start: the world-time host answers with an error status (the session undated).
    void SetWorldTimeAnswers(bool answers) { _worldTimeAnswers = answers; }
    // Before Start: advertisements from the simulated advertisement service through the
    // publisher adapter, as an ordinary run has them. By default a session keeps the test ad
    // platform, whose placeholder panels the tests answer in code.
    void UseSimulatedAdService(bool use) { _simulatedAds = use; }
    // Before Start: the game opens its 540 x 960 window (the screenshot tests; headless when the
    // window cannot open).
    void SetWindowed(bool windowed) { _windowed = windowed; }
    // The world time the host answers now (ticks): 1 March of the year after the build, 12:00,
    // plus the hours of the restarts so far.
    int64_t WorldTimeTicks() const;

    GameSession();
    ~GameSession();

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
    // The game manager's gameplay controller, the wheel stage's manager, the gameplay screen and
    // its board panel; null before they exist.
    static GameplayController* Controller();
    static Kaltro::Tallix::WheelSystem::WheelSystemManager* Wheels();
    static GameplayPanel* Gameplay();
    static BoardPanel* Board();
    // A normal map is played on the gameplay screen.
    static bool OnNormalMap();

    // A widget's point on the screen (its pivot).
    static Platform::Vector2 ScreenPointOf(Platform::SceneObject& object);
    // The middle of a widget on the screen (the origin when it has no corners there).
    static Platform::Vector2 MiddleOnScreen(Platform::SceneObject& object);
    // A tap at the point, three frames held; false when it did not finish.
    static bool Tap(Platform::Vector2 at);

private:
    bool StartEngine();
    void StopEngine();
    void ServeWorldTime();

    std::filesystem::path _root;
    bool _started = false;
    bool _worldTimeAnswers = true;
    bool _simulatedAds = false;
    bool _windowed = false;
    std::string _showcase; // empty: the game's own maps
    double _hoursLater = 0.0;
    std::unique_ptr<LoopbackHttpServer> _worldTime;
};
