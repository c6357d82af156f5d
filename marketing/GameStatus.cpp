/*
 * Tracks play time and the phase of the current level, and raises events for both. The total is
 * the stored time read at construction plus the seconds since then, so the regular saves never
 * feed back into the sum. LevelPrepared records the level and should come before the other level
 * reports, whose log lines compute the session level from what it stored. The tick saves the total
 * and raises the play-time events.
 */
#include "marketing/GameStatus.h"

#include "marketing/Utilities/SDKLog.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace KaltroGames::Marketing {

using Utilities::SDKLog;

std::string_view GameStatus::GameStateName(GameState state) {
    switch (state) {
    case GameState::None: return "None";
    case GameState::Menu: return "Menu";
    case GameState::Gameplay: return "Gameplay";
    case GameState::FinishSuccess: return "FinishSuccess";
    case GameState::FinishFail: return "FinishFail";
    case GameState::Unload: return "Unload";
    }
    // Reached when the value matches none of the enumerators, for example after a cast from an
    // int.
    return "None";
}

double GameStatus::Now() { return Platform::Time::RealtimeSinceStartup(); }

GameStatus::GameStatus() {
    // Minus one lies below any minute count, so the first check in OnUpdate raises the minutes
    // event even at minute 0.
    _lastCheckedTimeInMinutes = -1;
    SDKLog::Info("Game status created.");
    _sessionStartTime = Now();
    _previousTotalPlayTime = TotalPlayTimeSave();
}

// The subtraction is done in double and narrowed afterwards, so a short session keeps its
// precision when the clock value is large.
float GameStatus::CurrentSessionTime() const { return static_cast<float>(Now() - _sessionStartTime); }

// Returns the clock itself, without taking off the time at which this object was created as
// CurrentSessionTime does.
float GameStatus::SessionRealtimeDuration() const { return static_cast<float>(Now()); }

float GameStatus::TotalPlayTime() const { return _previousTotalPlayTime + CurrentSessionTime(); }

int GameStatus::TotalPlayTimeInMinutes() const {
    // Whole minutes, rounded down: 119.9 seconds give 1 and 120 give 2. The limits below are
    // needed because casting a double outside the int range is undefined.
    const double minutes = std::floor(static_cast<double>(TotalPlayTime()) / 60.0);
    if (!(minutes >= 0.0)) return 0; // negative or not a number
    if (minutes >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(minutes);
}

int GameStatus::CurrentReadableLevelIndexForSession() const {
    // With 12 as the first prepared level and 14 as the current one, this is 14 - 12 + 1 = 3.
    // Computing in 64 bits keeps extreme indices from overflowing before the result is clamped.
    // Before any level is prepared it gives 1.
    const int64_t value =
        static_cast<int64_t>(_currentReadableLevelIndex) - _sessionStartingReadableLevelIndex + 1;
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

float GameStatus::TotalPlayTimeSave() const {
    const float stored = Platform::SettingsStore::GetFloat(TotalPlayTimeSaveKey, 0.f);
    // A damaged value must not poison every later total.
    return std::isfinite(stored) && stored >= 0.f ? stored : 0.f;
}

void GameStatus::SetTotalPlayTimeSave(float seconds) { Platform::SettingsStore::SetFloat(TotalPlayTimeSaveKey, seconds); }

void GameStatus::LogLevelLine(std::string_view verb, int readableLevelIndex) const {
    SDKLog::Info("Level " + std::to_string(readableLevelIndex) + " " + std::string(verb) + ". Session level " +
                 std::to_string(CurrentReadableLevelIndexForSession()) + ".");
}

void GameStatus::LevelPrepared(int readableLevelIndex, std::string_view levelUniqueID,
                               const Analytics::Parameters* parameters) {
    _currentLevelUniqueID = std::string(levelUniqueID);
    _currentReadableLevelIndex = readableLevelIndex;
    // Zero or less means not set yet, so the first level with a positive index fixes the session
    // start and later ones leave it alone.
    if (_sessionStartingReadableLevelIndex <= 0) _sessionStartingReadableLevelIndex = readableLevelIndex;
    LogLevelLine("prepared", readableLevelIndex);
    ChangeCurrentGameState(GameState::Menu, parameters, false);
}

// The index goes to the log line only and the unique ID is unused; the current level stays the one
// given to LevelPrepared.
void GameStatus::LevelStarted(int readableLevelIndex, std::string_view, const Analytics::Parameters* parameters) {
    LogLevelLine("started", readableLevelIndex);
    ChangeCurrentGameState(GameState::Gameplay, parameters, false);
}

void GameStatus::LevelContinued(int readableLevelIndex, std::string_view, const Analytics::Parameters* parameters) {
    LogLevelLine("continued", readableLevelIndex);
    // Silent, so the state becomes Gameplay but subscribers hear nothing and the parameters go
    // unused.
    ChangeCurrentGameState(GameState::Gameplay, parameters, true);
}

void GameStatus::LevelFinished(int readableLevelIndex, std::string_view, bool success,
                               const Analytics::Parameters* parameters) {
    LogLevelLine("finished", readableLevelIndex);
    ChangeCurrentGameState(success ? GameState::FinishSuccess : GameState::FinishFail, parameters, false);
}

void GameStatus::LevelUnloaded(int readableLevelIndex, std::string_view, const Analytics::Parameters* parameters) {
    LogLevelLine("unloaded", readableLevelIndex);
    ChangeCurrentGameState(GameState::Unload, parameters, false);
}

void GameStatus::ChangeCurrentGameState(GameState newState, const Analytics::Parameters* parameters, bool isSilent) {
    SDKLog::Info("Game state changed as " + std::string(GameStateName(newState)));
    // Stored before the raise, so a handler that asks for CurrentGameState already gets the new
    // one.
    _currentGameState = newState;
    if (!isSilent) OnCurrentGameStateChanged.Raise(newState, parameters);
}

void GameStatus::OnUpdate() {
    const double now = Now();
    // The last save time starts at 0, so the first save comes on the first tick at which the clock
    // has reached one second.
    if (now - _lastPlayTimeSave < PlayTimeSaveInterval) return;
    const float total = TotalPlayTime();
    SetTotalPlayTimeSave(total);
    _lastPlayTimeSave = now;
    OnTotalPlayTimeChanged.Raise(total);
    const int minutes = TotalPlayTimeInMinutes();
    // Raised only when the minute count passes the highest seen by this object. With 600 seconds
    // stored from earlier sessions, the first raise carries 10, and the minutes before it are not
    // raised.
    if (minutes > _lastCheckedTimeInMinutes) {
        _lastCheckedTimeInMinutes = minutes;
        OnTotalPlayTimeInMinutesChanged.Raise(minutes);
    }
}

} // namespace KaltroGames::Marketing
