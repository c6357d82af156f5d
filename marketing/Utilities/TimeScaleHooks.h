#pragma once
// TimeScaleHooks: how the marketing library stops and restarts game time around a
// full-screen advertisement. By default a pause sets the time scale to 0 and a resume sets
// it to 1; the game replaces both (MarketingManager::SetTimeScaleHooks) so that a resume
// gives back only the advertisement's hold on the pause and other holders (shop, debug
// console) keep the game stopped.
#include <functional>

namespace KaltroGames::Marketing::Utilities {

class TimeScaleHooks {
public:
    using Hook = std::function<void()>;

    // An empty hook restores the default of that side.
    static void Set(Hook pause, Hook resume);
    static void Reset();
    static void Pause();
    static void Resume();
};

} // namespace KaltroGames::Marketing::Utilities
