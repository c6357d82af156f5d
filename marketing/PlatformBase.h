#pragma once
// PlatformBase: the base of every marketing platform adapter (one per outside service, or a
// Dummy stand-in): its start-up status, the configuration it was started with and the
// status-change event its manager listens to.
#include "marketing/ProcessStatus.h"
#include "platform/events/Event.h"

#include <string>

namespace KaltroGames::Marketing {

struct MarketingConfigs;

class PlatformBase {
public:
    virtual ~PlatformBase() = default;

    virtual bool IsDummy() const { return false; }

    ProcessStatus InitializeStatus() const { return _initializeStatus; }
    bool IsInitialized() const { return _initializeStatus == ProcessStatus::Done; }
    const MarketingConfigs* Configs() const { return _configs; }

    // Raised with the new status and an error text (empty when none).
    Platform::Event<ProcessStatus, std::string> OnInitializeStatusChanged;

    // Stores the configuration and runs OnInitialize.
    void Initialize(const MarketingConfigs& configs);
    void ChangeInitializeStatus(ProcessStatus newStatus, const std::string& error = "");
    void InitializeCompleted(bool success, const std::string& error = "");

protected:
    virtual void OnInitialize() = 0;

private:
    ProcessStatus _initializeStatus = ProcessStatus::None;
    const MarketingConfigs* _configs = nullptr;
};

} // namespace KaltroGames::Marketing
