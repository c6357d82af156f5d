#include "economy/income/PreviousEarningsManager.h"

#include "core/config/GameConfigs.h"
#include "platform/time/Time.h"

namespace {
float EarningsInterval() {
    return GameConfigs::Instance != nullptr ? GameConfigs::Instance->PreviousLevelEarningsTimeInterval : 0.f;
}
int EarningsAmount() { return GameConfigs::Instance != nullptr ? GameConfigs::Instance->PreviousLevelEarningsAmount : 0; }
} // namespace

void PreviousEarningsManager::Initialize() {
    _isActive = false;
    _timer = EarningsInterval();
    _isInitialized = true;
}

void PreviousEarningsManager::SetActiveState(bool isActive, bool initial) {
    if (!initial && isActive == _isActive) return;
    _isActive = isActive;
    if (isActive) _timer = EarningsInterval();
    if (!initial) OnActiveStateChanged.Raise(isActive);
}

void PreviousEarningsManager::OnFrame() {
    if (!_isInitialized || !_isActive) return;
    const float interval = EarningsInterval();
    const int amount = EarningsAmount();
    if (!(interval > 0.f) || amount <= 0) return;
    _timer -= Platform::Time::Delta();
    if (_timer > 0.f) return;
    // At most one payout per frame; a long stall does not pay a burst.
    _timer = interval;
    OnMoneyAdd.Raise(amount);
}
