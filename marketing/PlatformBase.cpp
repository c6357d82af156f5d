/*
 * Keeps an adapter's start-up status and raises an event when it changes.
 */
#include "marketing/PlatformBase.h"

namespace KaltroGames::Marketing {

void PlatformBase::Initialize(const MarketingConfigs& configs) {
    // Only the address is kept, so the configuration must outlive its use by the adapter.
    _configs = &configs;
    OnInitialize();
}

void PlatformBase::ChangeInitializeStatus(ProcessStatus newStatus, const std::string& error) {
    // Reporting Failed twice raises one event, and the second error text is dropped.
    if (newStatus == _initializeStatus) return;
    _initializeStatus = newStatus;
    OnInitializeStatusChanged.Raise(newStatus, error);
}

void PlatformBase::InitializeCompleted(bool success, const std::string& error) {
    ChangeInitializeStatus(success ? ProcessStatus::Done : ProcessStatus::Failed, error);
}

} // namespace KaltroGames::Marketing
