/*
 * Runs the game's hook for a pause or resume, or sets the time scale directly when that side has
 * no hook.
 */
#include "marketing/Utilities/TimeScaleHooks.h"

#include "platform/time/Time.h"

#include <utility>

namespace KaltroGames::Marketing::Utilities {

namespace {

struct Hooks {
    TimeScaleHooks::Hook Pause;
    TimeScaleHooks::Hook Resume;
};

Hooks& Current() {
    static Hooks hooks;
    return hooks;
}

} // namespace

void TimeScaleHooks::Set(Hook pause, Hook resume) {
    Current().Pause = std::move(pause);
    Current().Resume = std::move(resume);
}

void TimeScaleHooks::Reset() { Set({}, {}); }

void TimeScaleHooks::Pause() {
    // Copy: a hook may replace the hooks while it runs.
    const Hook hook = Current().Pause;
    if (hook) {
        hook();
    } else {
        Platform::Time::SetTimeScale(0.f);
    }
}

void TimeScaleHooks::Resume() {
    // Without the copy, a hook that calls Set would destroy the function object it is running in.
    const Hook hook = Current().Resume;
    if (hook) {
        hook();
    } else {
        // The scale before the pause is not remembered: a game at 0.5 comes back at 1.
        Platform::Time::SetTimeScale(1.f);
    }
}

} // namespace KaltroGames::Marketing::Utilities
