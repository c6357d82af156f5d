#include "economy/nextmap/NumboAchievementManager.h"

NumboAchievementManager::NumboAchievementManager(GameplayController* gameplayController)
    : _gameplayController(gameplayController) {}

void NumboAchievementManager::Prepare(int linearLevelIndex) { _levelIndex = linearLevelIndex; }

bool NumboAchievementManager::IsAllAchievementsAchieved() const {
    // A map without tasks has nothing achieved.
    return TaskCount() > 0 && AchievedCount() == TaskCount();
}
