#include "economy/income/PreviousEarningsManager.h"

#include "core/config/GameConfigs.h"
#include "platform/time/Time.h"

namespace {
float EarningsInterval() { return GameConfigs::Current().PreviousLevelEarningsTimeInterval; }
int EarningsAmount() { return GameConfigs::Current().PreviousLevelEarningsAmount; }
} // namespace

void PreviousEarningsManager::Initialize() {
    _isInitialized = true;
    _isActive = false;
}

void PreviousEarningsManager::SetActiveState(bool isActive, bool initial) {
    if (isActive == _isActive && !initial) return;
    _isActive = isActive;
    if (_isActive) ResetTimer();
    if (!initial) OnActiveStateChanged.Raise(_isActive);
}

void PreviousEarningsManager::ResetTimer() { _timeLeftToAddMoney = EarningsInterval(); }

void PreviousEarningsManager::OnLateFrame() {
    if (!_isInitialized || !_isActive) return;
    const float interval = EarningsInterval();
    const int amount = EarningsAmount();
    // Switched on with settings that were changed since: no payment rather than a payment of
    // nothing, a negative amount or one every frame.
    if (!(interval > 0.f) || amount <= 0) return;
    _timeLeftToAddMoney -= Platform::Time::Delta();
    if (_timeLeftToAddMoney > 0.f) return;
    // One payment however long the frame was; the overshoot is dropped.
    _timeLeftToAddMoney = interval;
    OnMoneyAdd.Raise(amount);
}
