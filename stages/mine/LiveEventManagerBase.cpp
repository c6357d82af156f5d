/*
 * Runs a timed event whose on-going flag and start time live in the settings store, so both
 * outlast this object. StartEvent launches a routine that retries until the session clock gives a
 * time, then TryStartOnce stores the start and raises the event. From then on OnFrame refreshes
 * the time left at intervals and calls FinishEvent once it reaches zero. The finish time is not
 * stored; it is worked out from the start time and the configured duration on each request.
 */
#include "stages/mine/LiveEventManagerBase.h"

#include <limits>
#include <string>

#include "core/config/GameConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/session/RealtimeHelper.h"
#include "core/session/TickTime.h"
#include "platform/log/Log.h"
#include "platform/routine/Routines.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"

namespace {

// The last unreadable start text reported, so a bad text gives one error line, not one per check.
std::string& LastReportedBadStartText() {
    static std::string text;
    return text;
}

// Clamped before multiplying, because signed overflow is undefined. The limit is rounded down by
// the division, so limit times TicksPerHour still fits.
int64_t HoursToTicks(int hours) {
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / TickTime::TicksPerHour;
    int64_t h = hours;
    if (h > limit) h = limit;
    if (h < -limit) h = -limit;
    return h * TickTime::TicksPerHour;
}

} // namespace

// A copy made from a template starts afresh: not initialised, no waiting start.
LiveEventManagerBase::LiveEventManagerBase(const LiveEventManagerBase& other)
    : Platform::Component(other), cameraPoint(other.cameraPoint) {}

void LiveEventManagerBase::Initialize(GameplayController* gameplayController) {
    _gameplayController = gameplayController;
    _isAwaitingDate = true;
    _isInitialized = true;
    OnInitialize();
    // An event stored as on-going by an earlier run picks up its time left here, after
    // OnInitialize has prepared the subclass.
    if (IsLiveEventOnGoing()) UpdateTimeLeft();
}

void LiveEventManagerBase::SetActiveState(bool isActive) {
    if (_isActive == isActive) return;
    _isActive = isActive;
    OnActiveStateChanged(isActive);
}

bool LiveEventManagerBase::IsLiveEventEnabled() const { return Object().ActiveInHierarchy(); }

bool LiveEventManagerBase::IsLiveEventOnGoing() {
    return Platform::SettingsStore::GetInt(PlayerPrefKeys::IsMineEventOnGoing, 0) == 1;
}

void LiveEventManagerBase::SetIsLiveEventOnGoing(bool onGoing) {
    Platform::SettingsStore::SetInt(PlayerPrefKeys::IsMineEventOnGoing, onGoing ? 1 : 0);
}

int64_t LiveEventManagerBase::LiveEventStartTime() {
    const std::string text = Platform::SettingsStore::GetString(PlayerPrefKeys::MineEventStartTime);
    if (text.empty()) return 0;
    const std::optional<int64_t> ticks = TickTime::ParseText(text);
    // A text that parses but lies outside the valid date range is treated like an unreadable one.
    if (ticks && *ticks >= 0 && *ticks <= TickTime::MaxDateTicks) return *ticks;
    if (LastReportedBadStartText() != text) {
        LastReportedBadStartText() = text;
        Platform::Log::Error("LiveEventManagerBase: stored \"" + std::string(PlayerPrefKeys::MineEventStartTime) +
                             "\" \"" + text + "\" is not a date-time; read as tick 0");
    }
    return 0;
}

void LiveEventManagerBase::SetLiveEventStartTime(int64_t ticks) {
    Platform::SettingsStore::SetString(PlayerPrefKeys::MineEventStartTime, TickTime::ToText(ticks));
}

// Gives 0 when no event is on-going, so the flag must be set before the result means anything.
int64_t LiveEventManagerBase::LiveEventFinishTime() {
    if (!IsLiveEventOnGoing()) return 0;
    return TickTime::Add(LiveEventStartTime(), HoursToTicks(GameConfigs::Current().MineLiveEventDurationInHours));
}

// A routine still sleeping after the event has begun another way does not count as pending.
bool LiveEventManagerBase::IsStartPending() const {
    return _startRoutine.IsValid() && Platform::Routines::IsRunning(_startRoutine) && !IsLiveEventOnGoing();
}

bool LiveEventManagerBase::TryGetNow(int64_t& now) {
    now = 0;
    RealtimeHelper* clock = RealtimeHelper::Instance;
    return clock != nullptr && clock->TryGetCurrentSessionNow(now);
}

void LiveEventManagerBase::StartEvent() {
    if (IsLiveEventOnGoing()) return;
    // A switched-off event (its object inactive) never starts.
    if (!IsActiveAndEnabled()) return;
    // One waiting start is enough: every resumption re-checks the flag anyway.
    if (IsStartPending()) return;
    // The routine gets a Ref instead of a plain pointer, so it can tell when the manager was
    // destroyed during a wait.
    _startRoutine = Platform::Routines::Start(this, TryStartLiveEvent(Platform::Ref<LiveEventManagerBase>(this)));
}

Platform::Routine LiveEventManagerBase::TryStartLiveEvent(Platform::Ref<LiveEventManagerBase> self) {
    while (true) {
        LiveEventManagerBase* event = self.Get();
        if (event == nullptr || event->TryStartOnce()) co_return;
        co_await Platform::WaitSeconds(StartRetryInterval);
    }
}

// True means the retry loop can stop, either because the event already runs or because it was
// started here. False means only that the clock had no time yet.
bool LiveEventManagerBase::TryStartOnce() {
    // 1.
    if (IsLiveEventOnGoing()) return true;
    // 2.
    int64_t now = 0;
    if (!TryGetNow(now)) return false;
    // 3. - 6.
    SetIsLiveEventOnGoing(true);
    // Flag and start time must both be stored before UpdateTimeLeft, which derives the finish time
    // from them. The subclass hook and the listeners come last and see a complete state.
    SetLiveEventStartTime(now);
    UpdateTimeLeft();
    OnEventStart();
    OnLiveEventStarted.Raise();
    return true;
}

void LiveEventManagerBase::UpdateTimeLeft() {
    int64_t now = 0;
    // Without a clock the previous time left stays and no change is raised, so _isAwaitingDate
    // remains set until a real time arrives.
    if (!TryGetNow(now)) return;
    const int64_t left = TickTime::Subtract(LiveEventFinishTime(), now);
    _timeLeftToFinish = left;
    OnTimeLeftToFinishChanged.Raise(left);
    _isAwaitingDate = false;
}

void LiveEventManagerBase::OnFrame() {
    if (!IsLiveEventEnabled() || !IsLiveEventOnGoing() || !_isInitialized) return;
    const double real = Platform::Time::RealtimeSinceStartup();
    // Despite its name, the field holds the real time of the last check, and the check repeats
    // only after TimeLeftCheckInterval has passed.
    if (real - _lastTimeLeftCheckInterval < TimeLeftCheckInterval) return;
    UpdateTimeLeft();
    // Zero already counts as over: a finish at tick 500 read at tick 500 leaves 0 and ends the
    // event.
    if (_timeLeftToFinish && *_timeLeftToFinish <= 0) FinishEvent();
    _lastTimeLeftCheckInterval = real;
}

// The stored state is cleared before the hook and the listeners run, so they already see the event
// as not on-going.
void LiveEventManagerBase::FinishEvent() {
    SetIsLiveEventOnGoing(false);
    SetLiveEventStartTime(0);
    OnEventFinish();
    OnLiveEventFinished.Raise();
}

void LiveEventManagerBase::Unload() { OnUnload(); }
