#pragma once
// LiveEventManagerBase: a live event of fixed length in real (wall-clock) time (scene
// component). The event is asked to start when its map is prepared, keeps its on-going flag
// and start time in the settings store ("IsMineEventOnGoing", "MineEventStartTime" as a tick
// count; one store holds at most one live event), counts down against the session clock
// (RealtimeHelper) once per second of real time, also while the time scale is 0, and ends by
// itself when its time is up. A start that finds no real date-time waits and asks the clock
// again every 5 s of game time. Each kind answers the On... hooks.
//
// Date-times and spans are tick counts (TickTime); every sum and difference saturates.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/events/Event.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class GameplayController;

class LiveEventManagerBase : public Platform::Component {
public:
    // Seconds of real time between two checks of the time left.
    static constexpr float TimeLeftCheckInterval = 1.f;
    // Seconds of game time a waiting start waits before it asks the clock again.
    static constexpr float StartRetryInterval = 5.f;

    LiveEventManagerBase() = default;
    LiveEventManagerBase(const LiveEventManagerBase& other);
    ~LiveEventManagerBase() override = default;

    // Scene reference: the point the camera frames when the event's stage is entered.
    Platform::Ref<Platform::SceneObject> cameraPoint;

    // Once per run (the gameplay controller may be none in tests): keeps the owner, sets
    // IsAwaitingDate and IsInitialized, runs OnInitialize and, while an event is on-going,
    // UpdateTimeLeft once.
    void Initialize(GameplayController* gameplayController);
    // On a change: stores it and runs OnActiveStateChanged.
    void SetActiveState(bool isActive);
    // When no event is on-going: starts a waiting start (TryStartLiveEvent); otherwise nothing.
    void StartEvent();
    // Ends the event: flag 0, start time "0", OnEventFinish, then OnLiveEventFinished.
    void FinishEvent();
    // TimeLeftToFinish from the clock's current real date-time; nothing without one.
    void UpdateTimeLeft();
    // Runs OnUnload.
    void Unload();

    // The component's own scene object is active.
    bool IsLiveEventEnabled() const;
    // "IsMineEventOnGoing" == 1.
    static bool IsLiveEventOnGoing();
    static void SetIsLiveEventOnGoing(bool onGoing);
    // "MineEventStartTime" as ticks; empty text gives 0, text that is not a date-time gives 0
    // with one error line naming the key.
    static int64_t LiveEventStartTime();
    static void SetLiveEventStartTime(int64_t ticks);
    // While on-going: the start plus MineLiveEventDurationInHours hours; otherwise 0.
    static int64_t LiveEventFinishTime();
    // Finish time minus the real date-time of the last successful update (may be negative).
    std::optional<int64_t> TimeLeftToFinish() const { return _timeLeftToFinish; }
    bool IsAwaitingDate() const { return _isAwaitingDate; }
    bool IsInitialized() const { return _isInitialized; }
    bool IsActive() const { return _isActive; }
    // A start was asked for and waits for the real date-time.
    bool IsStartPending() const;
    GameplayController* GetGameplayController() const { return _gameplayController; }

    Platform::Event<> OnLiveEventStarted;
    Platform::Event<> OnLiveEventFinished;
    // (time left in ticks)
    Platform::Event<int64_t> OnTimeLeftToFinishChanged;

    // The per-frame step: once per second of real time, while enabled, on-going and
    // initialised, the time left is updated and the event finishes when it is 0 or less.
    void OnFrame() override;

protected:
    virtual void OnInitialize() = 0;
    virtual void OnUnload() = 0;
    virtual void OnEventStart() = 0;
    virtual void OnEventFinish() = 0;
    virtual void OnActiveStateChanged(bool isActive) = 0;

    GameplayController* _gameplayController = nullptr;

private:
    // The waiting start: each resumption checks the flag, asks the clock, and either waits
    // StartRetryInterval of game time or starts the event.
    static Platform::Routine TryStartLiveEvent(Platform::Ref<LiveEventManagerBase> self);
    // One resumption's work; true when the routine is over.
    bool TryStartOnce();
    static bool TryGetNow(int64_t& now);

    bool _isInitialized = false;
    bool _isActive = false;
    bool _isAwaitingDate = false;
    std::optional<int64_t> _timeLeftToFinish;
    double _lastTimeLeftCheckInterval = 0.0;
    Platform::RoutineHandle _startRoutine;
};
