#include "stages/mine/LiveEventManagerBase.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

void LiveEventManagerBase::Initialize(GameplayController* gameplayController) {
    if (_isInitialized) return;
    _gameplayController = gameplayController;
    OnInitialize();
    _isInitialized = true;
}

void LiveEventManagerBase::SetActiveState(bool isActive) {
    if (_isActive == isActive) return;
    _isActive = isActive;
    OnActiveStateChanged(isActive);
}

bool LiveEventManagerBase::IsLiveEventEnabled() const { return Object().ActiveInHierarchy(); }

bool LiveEventManagerBase::StartEvent() {
    if (_isRunning) {
        Platform::Log::Info(TypeName() + ": the live event is already running");
        return false;
    }
    if (!_isInitialized) {
        Platform::Log::Warning(TypeName() + ": the live event cannot start before it is initialised");
        return false;
    }
    const std::string reason = CannotStartReason();
    if (!reason.empty()) {
        Platform::Log::Warning(TypeName() + ": the live event cannot start: " + reason);
        return false;
    }
    _isRunning = true;
    OnEventStart();
    OnLiveEventStarted.Raise();
    return true;
}
