#include "economy/income/PassiveIncomeCalculator.h"

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "platform/time/Time.h"

float PassiveIncomeCalculator::Interval() {
    const int seconds = GameConfigs::Instance != nullptr ? GameConfigs::Instance->OfflineIncomeSecondsIntervalToRecalculate : 5;
    return seconds < 1 ? 1.f : static_cast<float>(seconds);
}

void PassiveIncomeCalculator::Initialize(GameplayController* gameplayController) {
    _gameplayController = gameplayController;
    if (GameManager::Instance != nullptr && !GameManager::Instance->OnRawMoneyCollectedFromGrinder.IsSubscribed(this))
        GameManager::Instance->OnRawMoneyCollectedFromGrinder.Subscribe(
            this, &PassiveIncomeCalculator::GameManager_OnRawMoneyCollectedFromGrinder);
    _timer = Interval();
    _collected = Platform::Decimal::Zero;
    _isInitialized = true;
}

void PassiveIncomeCalculator::SetActiveState(bool isActive) { _isActive = isActive; }

void PassiveIncomeCalculator::ResetTimerAndSaveIndex() {
    _timer = Interval();
    _collected = Platform::Decimal::Zero;
}

void PassiveIncomeCalculator::GameManager_OnRawMoneyCollectedFromGrinder(int amount) {
    if (!_isInitialized || !_isActive || amount <= 0) return;
    _collected = _collected + Platform::Decimal(amount);
}

void PassiveIncomeCalculator::OnFrame() {
    if (!_isInitialized || !_isActive) return;
    _timer -= Platform::Time::Delta();
    if (_timer > 0.f) return;
    Recalculate();
    _timer = Interval();
}

void PassiveIncomeCalculator::Recalculate() {
    // Money per second over the interval just ended.
    const Platform::Decimal average = _collected / Platform::Decimal::FromFloat(Interval());
    GameManager::SetPlayerAverageOfflineIncomeAmount(average);
    _collected = Platform::Decimal::Zero;
}

void PassiveIncomeCalculator::OnDestroy() {
    if (GameManager::Instance != nullptr) GameManager::Instance->OnRawMoneyCollectedFromGrinder.Unsubscribe(this);
}
