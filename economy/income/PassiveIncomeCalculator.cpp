/*
 * Turns grinder payouts into an average income per second. The game manager's event writes payouts
 * into a ring, and the frame countdown periodically sums the recent ones and blends the rate into
 * the stored player average. Initialize must run before frames count, and SetActiveState must
 * switch the calculation on.
 */
#include "economy/income/PassiveIncomeCalculator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/utilities/Mathd.h"
#include "platform/log/Log.h"
#include "platform/numbers/Decimal.h"
#include "platform/time/Time.h"

bool PassiveIncomeCalculator::CurrencyChangedData::IsTimeStampAlmostZero() const {
    const float t = std::fabs(TimeStamp);
    // For a stamp of 0 the second bound is the larger, so the test holds; for a stamp of 1 the
    // bound is 0.000001 and it fails.
    return t < std::max(0.000001f * t, std::numeric_limits<float>::denorm_min() * 8.f);
}

// Only the component base is copied: the new object is inactive and unsubscribed until its own
// Initialize.
PassiveIncomeCalculator::PassiveIncomeCalculator(const PassiveIncomeCalculator& other)
    : Platform::Component(other) {}

int PassiveIncomeCalculator::IntervalSeconds() {
    return GameConfigs::Instance != nullptr ? GameConfigs::Instance->OfflineIncomeSecondsIntervalToRecalculate : 5;
}

void PassiveIncomeCalculator::Initialize(GameplayController* gameplayController) {
    _gameplayController = gameplayController;
    _timer = static_cast<float>(IntervalSeconds());
    _saveIndex = 1;
    _currentIndex = 0;
    _datas.fill({});
    // The flag keeps a repeated Initialize from subscribing twice, while one made before the game
    // manager existed can be made up for later.
    if (GameManager* manager = GameManager::Instance; manager != nullptr && !_subscribed) {
        manager->OnRawMoneyCollectedFromGrinder.Subscribe(this, &PassiveIncomeCalculator::RawMoneyCollected);
        _subscribed = true;
    }
    _isInitialized = true;
}

void PassiveIncomeCalculator::SetActiveState(bool active) {
    if (_isActive != active) _isActive = active;
}

void PassiveIncomeCalculator::ResetTimerAndSaveIndex() {
    _saveIndex = 1;
    _timer = static_cast<float>(IntervalSeconds());
}

void PassiveIncomeCalculator::ResetPlayerAverageOfflineIncomeAmount() {
    GameManager::SetPlayerAverageOfflineIncomeAmount(Platform::Decimal::Zero);
}

void PassiveIncomeCalculator::RawMoneyCollected(int rawAmount) {
    _datas[static_cast<size_t>(_currentIndex)] = {rawAmount, Platform::Time::GameTime()};
    // Wraps from 99 to 0, so the oldest payout is overwritten and a sum covers at most the last
    // 100.
    _currentIndex = (_currentIndex + 1) % ARRAY_SIZE;
}

void PassiveIncomeCalculator::OnFrame() {
    if (!_isInitialized || !_isActive) return;
    // A countdown at or below 0 at this point means stopped; Initialize or ResetTimerAndSaveIndex
    // starts it again.
    if (!(_timer > 0.f)) return;
    _timer -= Platform::Time::Delta();
    if (_timer > 0.f) return;
    const GameplayController* controller = _gameplayController;
    const bool boosted =
        controller != nullptr && (controller->IsMoneyMultiplyBoostActive || controller->IsStartCountBoostActive);
    if (!boosted) CalculateAverageOfflineIncome();
    // Read again each time, so a changed interval applies from the next countdown.
    _timer = static_cast<float>(IntervalSeconds());
}

int PassiveIncomeCalculator::CalculateAverageOfflineIncome() {
    const int interval = IntervalSeconds();
    // At clock 102 with an interval of 5, the window starts at 97, and a payout stamped exactly 97
    // still counts.
    const float windowStart = Platform::Time::GameTime() - static_cast<float>(interval);
    Platform::Decimal sum = Platform::Decimal::Zero;
    for (const CurrencyChangedData& data : _datas) {
        if (data.IsAmountZero() || data.IsTimeStampAlmostZero() || data.IsTimeStampValueLowerThan(windowStart)) continue;
        sum = sum + Platform::Decimal(data.Amount);
    }
    // A zero or negative interval has no rate (and the countdown stops after this one).
    const int average =
        interval > 0 ? Mathd::ConvertToIntSafe(Mathd::Round(sum / Platform::Decimal(interval))) : 0;
    OnIntervalAverageIncomeCalculated.Raise(average);
    // An interval without income is reported to listeners but does not pull the stored average
    // down.
    if (average >= 1) TryUpdatePlayerAverageOfflineIncome(average);
    return average;
}

void PassiveIncomeCalculator::TryUpdatePlayerAverageOfflineIncome(int newAverage) {
    const Platform::Decimal old = GameManager::PlayerAverageOfflineIncomeAmount();
    const Platform::Decimal weight(_saveIndex);
    // With weight 3, an old average of 10 and a new 18, this gives (30 + 18) / 4 = 12. Right after
    // a reset the weight is 1, so old and new count equally.
    const Platform::Decimal updated =
        Mathd::Round((weight * old + Platform::Decimal(newAverage)) / (weight + Platform::Decimal::One));
    GameManager::SetPlayerAverageOfflineIncomeAmount(updated);
    // The weight stops at the int maximum instead of overflowing.
    if (_saveIndex < std::numeric_limits<int>::max()) ++_saveIndex;
    Platform::Log::Info("Passive income calculated => Old <color=red>" + old.ToString() + "</color>, New <color=green>" +
                        updated.ToString() + "</color>");
}

void PassiveIncomeCalculator::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    if (GameManager::Instance != nullptr) GameManager::Instance->OnRawMoneyCollectedFromGrinder.Unsubscribe(this);
}

void PassiveIncomeCalculator::OnDestroy() { Unsubscribe(); }
