#pragma once
// ManagerBase: the base of the six marketing managers: start-up status, the shared game
// status tracker and configuration, and the status-change event.
#include "marketing/ProcessStatus.h"
#include "platform/events/Event.h"

#include <string>

namespace KaltroGames::Marketing {

class GameStatus;
struct MarketingConfigs;

class ManagerBase {
public:
    ManagerBase() = default;
    ManagerBase(const ManagerBase&) = delete;
    ManagerBase& operator=(const ManagerBase&) = delete;
    // Drops every subscriber of OnInitializeStatusChanged.
    virtual ~ManagerBase();

    ProcessStatus InitializeStatus() const { return _initializeStatus; }
    bool IsInitialized() const { return _initializeStatus == ProcessStatus::Done; }
    GameStatus* Status() const { return _gameStatus; }
    const MarketingConfigs* Configs() const { return _configs; }

    Platform::Event<ProcessStatus, std::string> OnInitializeStatusChanged;

    // Stores both references, moves to Working (with an event) unless already there, then
    // runs OnInitialize. The configuration must outlive the manager.
    void Initialize(GameStatus& gameStatus, const MarketingConfigs& configs);
    void ChangeInitializeStatus(ProcessStatus newStatus, const std::string& error = "");
    void InitializeCompleted(bool success, const std::string& error = "");

    // Per-frame work; called by the facade once it is initialised.
    virtual void Update() {}

protected:
    virtual void OnInitialize() = 0;

private:
    ProcessStatus _initializeStatus = ProcessStatus::None;
    GameStatus* _gameStatus = nullptr;
    const MarketingConfigs* _configs = nullptr;
};

} // namespace KaltroGames::Marketing
