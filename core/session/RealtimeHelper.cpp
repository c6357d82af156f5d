/*
 * Dates the session from a network reply and keeps two stored values moving: the session end and
 * the overall play time. StartSession only sends the request; OnFrame polls it and hands the
 * finished reply to HandleWebRequestResult, which sets the start that Tick waits for. Until then
 * the stored session end belongs to the previous session; afterwards Tick overwrites it, so the
 * away time must be worked out in between. Play time needs no reply and follows the real-time
 * clock alone.
 */
#include "core/session/RealtimeHelper.h"

#include "core/session/TickTime.h"
#include "core/session/WorldTimeService.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

RealtimeHelper* RealtimeHelper::Instance = nullptr;

namespace {

// Whole seconds of real time since start-up, in ticks.
int64_t WholeSecondsSinceStartupTicks() {
    const double real = Platform::Time::RealtimeSinceStartup();
    // Written this way round it also catches NaN, which fails every such comparison.
    if (!(real > 0.0)) return 0;
    // Dropping the fraction loses nothing over time, because UpdateOverallPlaytime subtracts two
    // such readings: 1.9 s then 3.1 s read as 1 and 3, a step of 2, and the leftover 0.1 counts
    // later.
    return TickTime::FromSeconds(std::floor(real));
}

} // namespace

std::string RealtimeHelper::SiteUrl() { return WorldTimeService::SiteUrl(); }

void RealtimeHelper::Initialize(bool shouldWipeoutPreviousSessionEndTimeOnFail) {
    if (Instance == nullptr) {
        Instance = this;
    } else if (Instance != this) {
        Object().Destroy();
        return;
    }
    _wipeOnFail = shouldWipeoutPreviousSessionEndTimeOnFail;
    _isInitialized = true;
}

void RealtimeHelper::StartSession() {
    if (_request) {
        Platform::Log::Warning("RealtimeHelper: a world time request is already waiting");
        return;
    }
    if (_currentSessionStart) {
        Platform::Log::Warning("RealtimeHelper: the session is already dated");
        return;
    }
    _request = WorldTimeService::SendRequest();
}

bool RealtimeHelper::TryGetCurrentSessionNow(int64_t& now) const {
    if (_currentSessionNow) {
        now = *_currentSessionNow;
        return true;
    }
    now = 0;
    return false;
}

std::optional<int64_t> RealtimeHelper::PreviousSessionEnd() const {
    // An away time of 0 also stands for "nothing stored", so no earlier end can be derived from
    // it.
    if (!_currentSessionStart || _awayTime == 0) return std::nullopt;
    return TickTime::ClampDate(TickTime::Subtract(*_currentSessionStart, _awayTime));
}

std::optional<int64_t> RealtimeHelper::OngoingSessionEnd() {
    const std::string text = Platform::SettingsStore::GetString(OngoingSessionEndKey);
    if (text.empty()) return std::nullopt;
    const std::optional<int64_t> ticks = TickTime::ParseText(text);
    if (!ticks || *ticks < 0 || *ticks > TickTime::MaxDateTicks) {
        Platform::Log::Error("RealtimeHelper: stored session end \"" + text + "\" is not a date-time; ignored");
        return std::nullopt;
    }
    return ticks;
}

int64_t RealtimeHelper::OverallPlaytime() {
    const std::string text = Platform::SettingsStore::GetString(OverallPlaytimeKey);
    if (text.empty()) return 0;
    const std::optional<int64_t> ticks = TickTime::ParseText(text);
    if (!ticks || *ticks < 0) {
        Platform::Log::Error("RealtimeHelper: stored play time \"" + text + "\" is unreadable; counting from 0");
        return 0;
    }
    return *ticks;
}

void RealtimeHelper::HandleWebRequestResult(const Platform::HttpResult& result) {
    if (_currentSessionStart) {
        Platform::Log::Warning("RealtimeHelper: a second world time reply ignored; the session is already dated");
        return;
    }
    int64_t received = 0;
    // On failure the start stays unset, so StartSession can send another request; if the key was
    // wiped, a later success gives away time 0.
    if (!WorldTimeService::ReadReply(result, received, "RealtimeHelper")) {
        if (_wipeOnFail) Platform::SettingsStore::DeleteKey(OngoingSessionEndKey);
        return;
    }
    // This must run before the start is set, since Tick can then overwrite the stored end.
    // Listeners of the away-time event therefore still see no session start.
    TryCalculateAwayTime(received);
    _currentSessionStart = received;
    if (const std::optional<int64_t> previous = PreviousSessionEnd()) OnPreviousSessionEndTimeCalculated.Raise(*previous);
    OnCurrentSessionStartTimeObtained.Raise(received);
}

void RealtimeHelper::TryCalculateAwayTime(int64_t receivedDateTime) {
    _awayTime = 0;
    if (const std::optional<int64_t> end = OngoingSessionEnd()) {
        const int64_t away = TickTime::Subtract(receivedDateTime, *end);
        if (away < 0)
            Platform::Log::Warning("RealtimeHelper: the world time is before the stored session end; away time 0");
        else
            _awayTime = away;
    }
    if (_awayTime != 0) OnAwayTimeCalculated.Raise(_awayTime);
}

void RealtimeHelper::Tick() {
    if (!_currentSessionStart) return;
    const float real = static_cast<float>(Platform::Time::RealtimeSinceStartup());
    _currentSessionNow = TickTime::ClampDate(TickTime::Add(*_currentSessionStart, TickTime::FromSeconds(real)));
    // Written every frame: formatted in place (the same text TickTime::ToText gives).
    char text[24];
    // A clamped value has at most 19 digits, so 24 characters suffice and the conversion cannot
    // fail.
    const auto written = std::to_chars(text, text + sizeof text, *_currentSessionNow);
    Platform::SettingsStore::SetString(OngoingSessionEndKey, std::string_view(text, written.ptr - text));
}

void RealtimeHelper::UpdateOverallPlaytime() {
    _currentFrameTicks = WholeSecondsSinceStartupTicks();
    // With 3 s at the last update and 5 s now, 20,000,000 ticks are added. The previous reading
    // starts at 0, so the first update adds all whole seconds since start-up.
    int64_t step = TickTime::Subtract(_currentFrameTicks, _previousFrameTicks);
    if (step < 0) step = 0; // the real-time clock never runs back; a reset one adds nothing
    const int64_t total = TickTime::Add(OverallPlaytime(), step);
    Platform::SettingsStore::SetString(OverallPlaytimeKey, TickTime::ToText(total));
    _previousFrameTicks = _currentFrameTicks;
}

void RealtimeHelper::ProcessOverallPlaytimeUpdateIntervalCountdown() {
    if (_playtimeCountdown > 0.f) _playtimeCountdown -= Platform::Time::UnscaledDelta();
    if (_playtimeCountdown <= 0.f) {
        // Overshoot is not carried over: a 2.5 s frame runs one update, which still adds the whole
        // seconds passed because it reads the clock instead of counting intervals.
        _playtimeCountdown = OverallPlaytimeUpdateInterval;
        UpdateOverallPlaytime();
    }
}

void RealtimeHelper::OnCreate() {
    Platform::Application::OnPause().Subscribe(this, &RealtimeHelper::Application_OnPause);
    Platform::Application::OnQuit().Subscribe(this, &RealtimeHelper::Application_OnQuit);
    _subscribed = true;
}

void RealtimeHelper::OnFrame() {
    if (_isInitialized) {
        ProcessOverallPlaytimeUpdateIntervalCountdown();
        Tick();
    }
    // The reply is read after this frame's Tick, so the session end is first written next frame.
    if (_request && _request->IsDone()) {
        // Taking the request out first makes IsRequestPending false while the reply's events run,
        // and the local pointer keeps the request alive until handling ends.
        const std::shared_ptr<Platform::HttpRequest> request = std::move(_request);
        _request = nullptr;
        HandleWebRequestResult(request->Result());
    }
}

void RealtimeHelper::OnDestroy() {
    if (_request) {
        _request->Cancel();
        _request = nullptr;
    }
    if (_subscribed) {
        Platform::Application::OnPause().Unsubscribe(this);
        Platform::Application::OnQuit().Unsubscribe(this);
        _subscribed = false;
    }
    // A duplicate being destroyed must not unpublish the real instance.
    if (Instance == this) Instance = nullptr;
}

// The flag is not looked at: either value saves.
void RealtimeHelper::Application_OnPause(bool paused) { SaveOnLeaving(); }

void RealtimeHelper::Application_OnQuit() { SaveOnLeaving(); }

void RealtimeHelper::SaveOnLeaving() {
    // A second clock waiting to be destroyed must not count the same play time again.
    if (Instance != nullptr && Instance != this) return;
    UpdateOverallPlaytime();
    Tick();
}
