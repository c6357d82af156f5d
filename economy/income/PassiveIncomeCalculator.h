#pragma once
// PassiveIncomeCalculator: measures the player's income per second from the grinder money
// (before boosts) reported by the game manager, and writes it as the player's average
// offline income (GameManager::PlayerAverageOfflineIncomeAmount) every
// OfflineIncomeSecondsIntervalToRecalculate seconds of game time while active.
#include <cstdint>

#include "platform/numbers/Decimal.h"
#include "platform/scene/Component.h"

class GameplayController;

class PassiveIncomeCalculator : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PassiveIncomeCalculator)

    // Starts listening to GameManager::OnRawMoneyCollectedFromGrinder (needs a game manager).
    void Initialize(GameplayController* gameplayController);
    bool IsInitialized() const { return _isInitialized; }
    void SetActiveState(bool isActive);
    bool IsActive() const { return _isActive; }
    // Restarts the recalculation timer and drops the money counted so far.
    void ResetTimerAndSaveIndex();

    // Money counted in the current interval.
    const Platform::Decimal& CollectedInInterval() const { return _collected; }
    float TimeLeftToRecalculate() const { return _timer; }

    void OnFrame() override;
    void OnDestroy() override;

private:
    void GameManager_OnRawMoneyCollectedFromGrinder(int amount);
    static float Interval();
    void Recalculate();

    GameplayController* _gameplayController = nullptr;
    Platform::Decimal _collected;
    float _timer = 0.f;
    float _elapsed = 0.f;
    bool _isInitialized = false;
    bool _isActive = false;
};
