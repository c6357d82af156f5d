#pragma once
// NumboAchievementManager: the next-map tasks. The task list of a map is not part of the game
// yet: every map has no task, so no task is ever achieved and IsAllAchievementsAchieved stays
// false (the next-map task popup never offers the move); the next-map price button is the way
// on. Its tracker still resets the task counters when a map is left.
#include "economy/nextmap/AchievementTracker.h"
#include "platform/events/Event.h"

class GameplayController;

class NumboAchievementManager {
public:
    explicit NumboAchievementManager(GameplayController* gameplayController);

    // Sets up the tasks of the map being prepared.
    void Prepare(int linearLevelIndex);
    int PreparedLevelIndex() const { return _levelIndex; }
    int TaskCount() const { return 0; }
    int AchievedCount() const { return 0; }
    // True only when the map has tasks and all of them are achieved.
    bool IsAllAchievementsAchieved() const;

    AchievementTracker& Tracker() { return _tracker; }

    // (achieved count)
    Platform::Event<int> OnTotalAchievedAchievementCountChanged;

private:
    GameplayController* _gameplayController = nullptr;
    AchievementTracker _tracker;
    int _levelIndex = -1;
};
