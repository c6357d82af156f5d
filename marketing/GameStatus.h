#pragma once
// GameStatus: the marketing library's view of the game: the current level, the phase the
// game is in (its own GameState, not the game manager's), where the session started and the
// total play time. The game reports levels here; the tracker raises state events, and once
// per second of real time (from the facade's tick) stores the total play time under
// "TotalPlayTime" and raises the play-time events. All times are real seconds: they keep
// running while the game's time scale is 0.
#include "marketing/Analytics/Parameters.h"
#include "platform/events/Event.h"

#include <string>
#include <string_view>

namespace KaltroGames::Marketing {

class GameStatus {
public:
    enum class GameState { None = 0, Menu = 1, Gameplay = 2, FinishSuccess = 3, FinishFail = 4, Unload = 5 };
    static std::string_view GameStateName(GameState state);

    static constexpr std::string_view TotalPlayTimeSaveKey = "TotalPlayTime";
    static constexpr float PlayTimeSaveInterval = 1.0f;

    // Creation: the session starts now; PreviousTotalPlayTime is read from the store.
    GameStatus();

    GameState CurrentGameState() const { return _currentGameState; }
    int CurrentReadableLevelIndex() const { return _currentReadableLevelIndex; }
    const std::string& CurrentLevelUniqueID() const { return _currentLevelUniqueID; }
    float PreviousTotalPlayTime() const { return _previousTotalPlayTime; }

    float CurrentSessionTime() const;
    float SessionRealtimeDuration() const;
    float TotalPlayTime() const;
    int TotalPlayTimeInMinutes() const;
    // Level index minus the session's first prepared level, plus 1 (saturating).
    int CurrentReadableLevelIndexForSession() const;
    float TotalPlayTimeSave() const;
    void SetTotalPlayTimeSave(float seconds);

    // Level reports (parameters may be none).
    void LevelPrepared(int readableLevelIndex, std::string_view levelUniqueID,
                       const Analytics::Parameters* parameters = nullptr);
    void LevelStarted(int readableLevelIndex, std::string_view levelUniqueID,
                      const Analytics::Parameters* parameters = nullptr);
    // Gameplay again without an event (no level-start analytics).
    void LevelContinued(int readableLevelIndex, std::string_view levelUniqueID,
                        const Analytics::Parameters* parameters = nullptr);
    void LevelFinished(int readableLevelIndex, std::string_view levelUniqueID, bool success,
                       const Analytics::Parameters* parameters = nullptr);
    void LevelUnloaded(int readableLevelIndex, std::string_view levelUniqueID,
                       const Analytics::Parameters* parameters = nullptr);

    // Stores the state and, unless silent, raises OnCurrentGameStateChanged (also when the
    // state does not change).
    void ChangeCurrentGameState(GameState newState, const Analytics::Parameters* parameters, bool isSilent);

    // Per-frame tick (from the facade once it is initialised).
    void OnUpdate();

    Platform::Event<float> OnTotalPlayTimeChanged;
    Platform::Event<int> OnTotalPlayTimeInMinutesChanged;
    // The parameters pointer is valid during the raise only (nullptr when none were given).
    Platform::Event<GameState, const Analytics::Parameters*> OnCurrentGameStateChanged;

private:
    static double Now();
    void LogLevelLine(std::string_view verb, int readableLevelIndex) const;

    GameState _currentGameState = GameState::None;
    int _currentReadableLevelIndex = 0;
    std::string _currentLevelUniqueID;
    float _previousTotalPlayTime = 0.f;
    int _sessionStartingReadableLevelIndex = 0;
    double _sessionStartTime = 0.0;
    int _lastCheckedTimeInMinutes = -1;
    double _lastPlayTimeSave = 0.0;
};

} // namespace KaltroGames::Marketing
