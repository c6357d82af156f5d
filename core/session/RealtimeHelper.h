#pragma once
// RealtimeHelper: the session clock, a scene component published as RealtimeHelper::Instance.
// Once per start it asks the world-time service for the current date and time; from then on
// it knows the session's real date-time, the time the player was away since the previous
// session ended (never negative), and it keeps the overall play time in the settings store.
// Date-times and spans are tick counts (see TickTime), stored as invariant decimal text.
//
// Per frame, once initialised: the play-time countdown (unscaled time; every second the whole
// seconds of real time since start-up are added to "OverallPlaytimeKey"), then Tick (the
// session's current real time written to "OngoingSessionEndKey" once the start is known).
// Pause and quit notifications run the play-time update and Tick, initialised or not. A reply
// that fails in any way (no answer within the time-out, an error status, a bad body) deletes
// the stored session end when asked to, and the session stays without real time.
#include "core/session/CustomDateTime.h"
#include "platform/events/Event.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResult.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class RealtimeHelper : public Platform::Component {
public:
    using CustomDateTime = ::CustomDateTime;

    static RealtimeHelper* Instance;

    static constexpr float OverallPlaytimeUpdateInterval = 1.f;
    static constexpr std::string_view OngoingSessionEndKey = "OngoingSessionEndKey";
    static constexpr std::string_view OverallPlaytimeKey = "OverallPlaytimeKey";
    // The request address (WorldTimeService::SiteUrl()).
    static std::string SiteUrl();

    // Singleton check: becomes Instance when none is published; when another one is, destroys
    // its own object and does nothing else. Then keeps the flag and sets IsInitialized.
    void Initialize(bool shouldWipeoutPreviousSessionEndTimeOnFail);
    bool IsInitialized() const { return _isInitialized; }

    // Sends the world-time request (refused with a warning while one is pending or once the
    // session start is known). The reply is handled in a later frame.
    void StartSession();
    bool IsRequestPending() const { return _request != nullptr; }

    // The session's current real date-time when known; otherwise false and 0.
    bool TryGetCurrentSessionNow(int64_t& now) const;
    std::optional<int64_t> CurrentSessionStart() const { return _currentSessionStart; }
    std::optional<int64_t> CurrentSessionNow() const { return _currentSessionNow; }
    // Received world time minus the stored end of the previous session; 0 when none was
    // stored or when the clock went back.
    int64_t AwayTime() const { return _awayTime; }
    // CurrentSessionStart - AwayTime when the start is known and the away time is not 0.
    std::optional<int64_t> PreviousSessionEnd() const;
    // The stored session end; nothing when missing, empty or not a date-time (the last two
    // with an error line).
    static std::optional<int64_t> OngoingSessionEnd();
    // The stored overall play time; 0 when missing, empty or unreadable (then an error line).
    static int64_t OverallPlaytime();

    // Raised in this order when a reply has been read: away time (when not 0), previous
    // session end (when known), session start.
    Platform::Event<int64_t> OnAwayTimeCalculated;
    Platform::Event<int64_t> OnPreviousSessionEndTimeCalculated;
    Platform::Event<int64_t> OnCurrentSessionStartTimeObtained;

    // Reads a delivered reply: success dates the session; any failure deletes the stored
    // session end when the wipe flag is set. Ignored once the session start is known.
    void HandleWebRequestResult(const Platform::HttpResult& result);
    // AwayTime from a received date-time and the stored session end.
    void TryCalculateAwayTime(int64_t receivedDateTime);
    // Writes the session's current real time (start + real time since start-up).
    void Tick();
    // Adds the whole seconds of real time since the last update to the stored play time.
    void UpdateOverallPlaytime();

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void ProcessOverallPlaytimeUpdateIntervalCountdown();
    void Application_OnPause(bool paused);
    void Application_OnQuit();
    void SaveOnLeaving();

    std::optional<int64_t> _currentSessionStart;
    std::optional<int64_t> _currentSessionNow;
    int64_t _awayTime = 0;
    int64_t _previousFrameTicks = 0;
    int64_t _currentFrameTicks = 0;
    float _playtimeCountdown = OverallPlaytimeUpdateInterval;
    bool _isInitialized = false;
    bool _wipeOnFail = false;
    bool _subscribed = false;
    std::shared_ptr<Platform::HttpRequest> _request;
};
