/*
 * Carries a manager through its start-up statuses and raises an event on each change, from Working
 * in Initialize to Done or Failed in InitializeCompleted.
 */
#include "marketing/ManagerBase.h"

namespace KaltroGames::Marketing {

ManagerBase::~ManagerBase() { OnInitializeStatusChanged.Clear(); }

void ManagerBase::Initialize(GameStatus& gameStatus, const MarketingConfigs& configs) {
    // Both pointers are set before the event and OnInitialize, which may read them.
    _gameStatus = &gameStatus;
    _configs = &configs;
    if (_initializeStatus != ProcessStatus::Working) {
        _initializeStatus = ProcessStatus::Working;
        OnInitializeStatusChanged.Raise(ProcessStatus::Working, std::string());
    }
    OnInitialize();
}

void ManagerBase::ChangeInitializeStatus(ProcessStatus newStatus, const std::string& error) {
    // Repeating the current status raises nothing, even when the error text differs.
    if (newStatus == _initializeStatus) return;
    _initializeStatus = newStatus;
    OnInitializeStatusChanged.Raise(newStatus, error);
}

void ManagerBase::InitializeCompleted(bool success, const std::string& error) {
    ChangeInitializeStatus(success ? ProcessStatus::Done : ProcessStatus::Failed, error);
}

} // namespace KaltroGames::Marketing
