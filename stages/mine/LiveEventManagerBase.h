#pragma once
// LiveEventManagerBase: a real-time live event of fixed length (scene component). The base
// keeps the initialise and active flags and the events; each kind answers whether it can run
// and does its own start, finish and unload in the On... hooks.
#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class GameplayController;

class LiveEventManagerBase : public Platform::Component {
public:
    // Scene reference: the camera's point for the event's stage (x and height are used).
    Platform::Ref<Platform::SceneObject> cameraPoint;

    void Initialize(GameplayController* gameplayController);
    bool IsInitialized() const { return _isInitialized; }
    void SetActiveState(bool isActive);
    bool IsActive() const { return _isActive; }

    // Starts the event when it is not running. Returns false, with a log line saying why,
    // when it cannot start (already running, not enabled, or the kind cannot run).
    bool StartEvent();
    bool IsEventRunning() const { return _isRunning; }
    // The event's scene object is active (the event is enabled for this map).
    bool IsLiveEventEnabled() const;

    Platform::Event<> OnLiveEventStarted;
    Platform::Event<> OnLiveEventFinished;
    // (seconds left)
    Platform::Event<double> OnTimeLeftToFinishChanged;

protected:
    virtual void OnInitialize() {}
    virtual void OnUnload() {}
    // Why the kind cannot start now; empty when it can.
    virtual std::string CannotStartReason() const { return {}; }
    virtual void OnEventStart() {}
    virtual void OnEventFinish() {}
    virtual void OnActiveStateChanged(bool isActive) {}

    GameplayController* _gameplayController = nullptr;
    bool _isRunning = false;

private:
    bool _isInitialized = false;
    bool _isActive = false;
};
