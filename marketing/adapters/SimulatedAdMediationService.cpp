/*
 * Plays the part of an advertisement network with timers, seeded random failures and its own test
 * screens. Calls from the game change the state at once but put their reports in _queued; Update,
 * run each frame, moves start-up, loads and the current show forward and then delivers what is
 * queued. Taps come back from _screens through ScreenTapped and join the same queue. Each format
 * goes from Idle to Loading to Loaded, and the full-screen ones on to Showing and back to Loading,
 * while _show allows one full-screen advertisement at a time. Initialize has to come first, as it
 * adds the frame hook and starts the clock.
 */
#include "marketing/adapters/SimulatedAdMediationService.h"

#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/time/Time.h"

#include <cmath>
#include <utility>

namespace KaltroGames::AdMediation {

namespace {

constexpr int FrameHookOrder = 44; // before the marketing facade's tick
constexpr const char* NoFill = "No fill (simulated network)";

std::string_view InterstitialName(InterstitialAdSource placement) {
    // Looks the placement up by value; one that is not in the table is shown as "Other".
    for (const auto& entry : InterstitialAdSourceNames())
        if (entry.Value == placement) return entry.Name;
    return "Other";
}

} // namespace

SimulatedAdMediationService& SimulatedAdMediationService::Instance() {
    // Never destroyed: a library lives until the program ends, and its screens must not be
    // torn down after the scene they live in.
    static auto* instance = new SimulatedAdMediationService();
    return *instance;
}

SimulatedAdMediationService::SimulatedAdMediationService() {
    // Subscribed once for the life of the service; Reset leaves it in place.
    _screens.OnTapped.Subscribe(this, &SimulatedAdMediationService::ScreenTapped);
}

// Unscaled time, so slowing or pausing the game's time scale does not hold up loads and
// countdowns.
double SimulatedAdMediationService::Now() { return static_cast<double>(Platform::Time::UnscaledTime()); }

void SimulatedAdMediationService::UseSettings(SimulatedAdServiceSettings settings) {
    _settings = settings;
    // Makes the next Initialize skip the settings file.
    _settingsGiven = true;
    // Seeding again makes the same settings give the same run of failures.
    _random.Seed(_settings.Seed);
}

// Puts the fields back to their starting values but keeps _frameHook, so the next Initialize does
// not add a second hook. The random stream is seeded again by UseSettings or by the next
// Initialize.
void SimulatedAdMediationService::Reset() {
    _screens.HideFullscreen();
    _screens.SetBannerVisible(false);
    _settings = {};
    _settingsGiven = false;
    _state = ServiceState::NotStarted;
    _debugMode = false;
    _banner = {};
    _interstitial = {};
    _rewarded = {};
    _bannerRequested = _bannerAutoShow = _bannerShown = false;
    _show = {};
    _queued.clear();
}

void SimulatedAdMediationService::Queue(std::function<void()> report) { _queued.push_back(std::move(report)); }

void SimulatedAdMediationService::Initialize(bool debugMode) {
    _debugMode = debugMode;
    // Zero means no hook was added yet.
    if (_frameHook == 0)
        _frameHook = Platform::FrameLoop::AddHook(Platform::LoopPhase::Frame, FrameHookOrder, [this] { Update(); });
    if (_state == ServiceState::Ready) {
        Platform::Log::Info("Ad service: already initialised");
        // Even this answer is queued, so the caller gets it from Update and not inside its own
        // call.
        Queue([this] { OnInitialized.Raise(); });
        return;
    }
    // The report still to come answers this call as well.
    if (_state == ServiceState::Starting) return;
    if (!_settingsGiven) {
        const std::string path = SimulatedAdServiceSettings::DefaultPath();
        bool loaded = false;
        _settings = SimulatedAdServiceSettings::LoadFromFile(path, &loaded);
        if (loaded) Platform::Log::Info("Ad service: settings \"" + path + "\"");
        _random.Seed(_settings.Seed);
    }
    _state = ServiceState::Starting;
    _startTime = Now();
    if (_settings.NeverInitialize) Platform::Log::Info("Ad service: set never to become ready");
    // With no delay the service becomes ready within this call, and the Update here also delivers
    // the report before Initialize returns.
    if (_settings.InitializeDelay <= 0.f) Update();
}

bool SimulatedAdMediationService::Roll(float rate) {
    // Written as a negation so that a rate that is not a number counts as zero. Rates of 0 and
    // below or 1 and above are certain and draw nothing from the random stream.
    if (!(rate > 0.f)) return false;
    if (rate >= 1.f) return true;
    return _random.Value() < rate;
}

void SimulatedAdMediationService::StartLoad(Format& format, double delay) {
    // Sets an absolute due time that UpdateLoad compares with the clock; Attempts goes up when the
    // load ends, not here.
    format.State = FormatState::Loading;
    format.DueTime = Now() + delay;
}

void SimulatedAdMediationService::UpdateLoad(Format& format, double now) {
    if (format.State != FormatState::Loading) return;
    // A clock started again (a new game in the same process) must not hold a load back.
    const double longest = static_cast<double>(_settings.RetryDelay) + _settings.LoadDelay;
    if (format.DueTime - now > longest) format.DueTime = now + _settings.LoadDelay;
    if (now < format.DueTime) return;
    ++format.Attempts;
    const bool failed = Roll(_settings.LoadFailureRate);
    if (failed) {
        // Tries again after the retry delay (the load itself takes its time again).
        format.DueTime = now + _settings.RetryDelay + _settings.LoadDelay;
    } else {
        format.State = FormatState::Loaded;
    }
    // Formats are told apart by address, so the argument has to be one of the three members and
    // not a copy.
    const char* name = &format == &_banner ? "banner" : &format == &_interstitial ? "interstitial" : "rewarded";
    Platform::Log::Info(std::string("Ad service: ") + name + (failed ? " failed to load" : " loaded"));
    if (&format == &_banner) {
        if (failed) {
            Queue([this] { OnBannerFailed.Raise(NoFill); });
        } else {
            Queue([this] { OnBannerLoaded.Raise(); });
            if (_bannerAutoShow) _bannerShown = true;
            // Needed without automatic showing too, as ShowBanner may have been called while the
            // load was running.
            ApplyBanner();
        }
    } else if (&format == &_interstitial) {
        if (failed) Queue([this] { OnInterstitialFailed.Raise(AdMediationError{NoFillErrorCode, NoFill}); });
        else Queue([this] { OnInterstitialLoaded.Raise(std::string(NetworkName)); });
    } else {
        if (failed) Queue([this] { OnRewardedFailed.Raise(AdMediationError{NoFillErrorCode, NoFill}); });
        else Queue([this] { OnRewardedLoaded.Raise(std::string(NetworkName)); });
    }
}

void SimulatedAdMediationService::Update() {
    // One reading of the clock serves the whole update, so the loads and the show are judged at
    // the same moment.
    const double now = Now();
    if (_state == ServiceState::Starting && !_settings.NeverInitialize && now - _startTime >= _settings.InitializeDelay) {
        _state = ServiceState::Ready;
        Platform::Log::Info("Ad service: initialised");
        Queue([this] { OnInitialized.Raise(); });
        if (_interstitial.State == FormatState::Idle) StartLoad(_interstitial, _settings.LoadDelay);
        if (_rewarded.State == FormatState::Idle) StartLoad(_rewarded, _settings.LoadDelay);
        // Honours a LoadBanner call made before the service was ready.
        if (_bannerRequested && _banner.State == FormatState::Idle) StartLoad(_banner, _settings.LoadDelay);
    }
    if (_state == ServiceState::Ready) {
        UpdateLoad(_banner, now);
        UpdateLoad(_interstitial, now);
        UpdateLoad(_rewarded, now);
        // A scene change takes the strip's objects: it is made again in the new scene.
        if (IsBannerVisible() && !_screens.IsBannerShown()) _screens.SetBannerVisible(true);
        UpdateShow(now);
    }
    if (_queued.empty()) return;
    // Reports run from the second list, so a handler may call the service and queue more without
    // disturbing the loop; those go out at the next Update. A handler must not call Update itself,
    // as that could swap and clear the list being walked.
    std::swap(_queued, _delivering);
    for (auto& report : _delivering) report();
    _delivering.clear();
}

bool SimulatedAdMediationService::IsBannerVisible() const {
    // Takes both a loaded banner and the wish to show it, which may come in either order.
    return _banner.State == FormatState::Loaded && _bannerShown;
}

void SimulatedAdMediationService::ApplyBanner() { _screens.SetBannerVisible(IsBannerVisible()); }

void SimulatedAdMediationService::LoadBanner(bool autoShow) {
    _bannerRequested = true;
    _bannerAutoShow = autoShow;
    if (_state != ServiceState::Ready) return; // loads once the service is ready
    if (_banner.State == FormatState::Loading) return;
    // Also replaces a banner already loaded: the state leaves Loaded, so the ApplyBanner below
    // hides the strip until the new load succeeds. _bannerShown is kept, and the strip then
    // returns by itself.
    StartLoad(_banner, _settings.LoadDelay);
    ApplyBanner();
}

void SimulatedAdMediationService::DestroyBanner() {
    // Idle also drops a running load, since UpdateLoad passes over any format that is not Loading;
    // no report comes for it.
    _banner.State = FormatState::Idle;
    _bannerRequested = false;
    _bannerShown = false;
    ApplyBanner();
}

void SimulatedAdMediationService::ShowBanner() {
    // Remembered when nothing is loaded yet; the strip then appears as soon as the load succeeds.
    _bannerShown = true;
    ApplyBanner();
}

void SimulatedAdMediationService::HideBanner() {
    _bannerShown = false;
    ApplyBanner();
}

void SimulatedAdMediationService::ShowInterstitial(InterstitialAdSource placement) {
    // Refused while any full-screen advertisement is up, a rewarded one included.
    if (_interstitial.State != FormatState::Loaded || _show.Kind != SimulatedAdScreens::Kind::None) {
        Platform::Log::Info("Ad service: no interstitial to show");
        Queue([this] { OnInterstitialShowFailed.Raise(); });
        return;
    }
    _interstitial.State = FormatState::Showing;
    // The -1 matches no displayed count, so the first UpdateShow is sure to write the countdown or
    // enable the close button.
    _show = {SimulatedAdScreens::Kind::Interstitial, Now(), false, -1};
    _screens.ShowFullscreen(SimulatedAdScreens::Kind::Interstitial, "Test interstitial",
                            "Placement:\n" + std::string(InterstitialName(placement)));
    // Fills in the countdown now, so the screen does not appear without it until the next Update.
    UpdateShow(_show.StartTime);
    Queue([this] { OnInterstitialShown.Raise(); });
}

void SimulatedAdMediationService::ShowRewarded(RewardedAdCategory, RewardedAdSource, std::string_view itemName) {
    if (_rewarded.State != FormatState::Loaded || _show.Kind != SimulatedAdScreens::Kind::None) {
        Platform::Log::Info("Ad service: no rewarded advertisement to show");
        // A refused show sends both reports, so code that waits only for the result is answered
        // too.
        Queue([this] { OnRewardedFailedToPlay.Raise(); });
        Queue([this] { OnRewardedResult.Raise(RewardedResult::Failed); });
        return;
    }
    // Rolled after the check above, so a refused show does not use up a random number.
    if (Roll(_settings.RewardedPlayFailureRate)) {
        Platform::Log::Info("Ad service: the rewarded advertisement failed to play");
        // A failed play uses up the loaded advertisement, and a new load starts.
        StartLoad(_rewarded, _settings.LoadDelay);
        Queue([this] { OnRewardedFailedToPlay.Raise(); });
        Queue([this] { OnRewardedResult.Raise(RewardedResult::Failed); });
        return;
    }
    _rewarded.State = FormatState::Showing;
    _show = {SimulatedAdScreens::Kind::Rewarded, Now(), false, -1};
    _screens.ShowFullscreen(SimulatedAdScreens::Kind::Rewarded, "Test rewarded video",
                            itemName.empty() ? std::string("Watch to the end for the reward")
                                             : "Reward for:\n" + std::string(itemName));
    UpdateShow(_show.StartTime);
    Queue([this] { OnRewardedShown.Raise(); });
}

void SimulatedAdMediationService::UpdateShow(double now) {
    if (_show.Kind == SimulatedAdScreens::Kind::None) return;
    // The screen went with its scene; closing the show here keeps the service from waiting for a
    // tap that cannot come, and its closing reports still go out.
    if (_screens.IsFullscreenLost()) {
        Platform::Log::Info("Ad service: the full-screen advertisement was taken down with its scene");
        CloseShow(true);
        return;
    }
    const bool rewarded = _show.Kind == SimulatedAdScreens::Kind::Rewarded;
    const double length = rewarded ? _settings.RewardedDuration : _settings.InterstitialCloseDelay;
    if (_show.StartTime > now) _show.StartTime = now; // the clock started again
    const double remaining = length - (now - _show.StartTime);
    if (remaining > 0.0) {
        // Rounded up, so 3.8 seconds left reads 4 and the count never shows 0 while time remains.
        // The cap at a million keeps a huge or infinite duration within the range of int.
        const int seconds = static_cast<int>(std::ceil(std::fmin(remaining, 1.0e6)));
        // The labels are touched once per displayed second, not each frame.
        if (seconds != _show.ShownSeconds) {
            _show.ShownSeconds = seconds;
            _screens.SetCountdownText((rewarded ? "Reward in " : "Close in ") + std::to_string(seconds) + " s");
            // A rewarded advertisement can be left during the countdown; an interstitial's button
            // stays disabled until the end.
            _screens.SetCloseButton(rewarded ? "Skip" : "Close", rewarded);
        }
        return;
    }
    // RewardGiven lets the reward be reported once per show, and CloseShow reads it to choose the
    // result.
    if (rewarded && !_show.RewardGiven) {
        _show.RewardGiven = true;
        Queue([this] { OnRewardedRewardReceived.Raise(); });
        _screens.SetCountdownText("Reward earned");
        _screens.SetCloseButton("Close", true);
    } else if (!rewarded && _show.ShownSeconds != 0) {
        // Zero marks the close button as enabled already; a running countdown shows at least 1, so
        // this step is not repeated each frame.
        _show.ShownSeconds = 0;
        _screens.SetCountdownText("");
        _screens.SetCloseButton("Close", true);
    }
}

void SimulatedAdMediationService::ScreenTapped(SimulatedAdScreens::Target target) {
    switch (target) {
    case SimulatedAdScreens::Target::Banner: Queue([this] { OnBannerClicked.Raise(); }); break;
    case SimulatedAdScreens::Target::Advertisement:
        if (_show.Kind == SimulatedAdScreens::Kind::Rewarded) Queue([this] { OnRewardedClicked.Raise(); });
        else if (_show.Kind == SimulatedAdScreens::Kind::Interstitial) Queue([this] { OnInterstitialClicked.Raise(); });
        break;
    case SimulatedAdScreens::Target::Close:
        if (_show.Kind == SimulatedAdScreens::Kind::None) break;
        // The countdown of this frame first: a close at the reward's moment gets the reward.
        UpdateShow(Now());
        // Asked again because the UpdateShow above may have closed a lost show, which must not be
        // closed twice.
        if (_show.Kind != SimulatedAdScreens::Kind::None) CloseShow(false);
        break;
    }
}

void SimulatedAdMediationService::CloseShow(bool lost) {
    // Copied before _show is cleared, since the kind and the reward flag are still needed below.
    const Show show = _show;
    _show = {};
    (void)lost;
    _screens.HideFullscreen(); // hides the screen, or forgets the kind of one a scene change took
    if (show.Kind == SimulatedAdScreens::Kind::Interstitial) {
        // The next advertisement starts loading as soon as this one closes, so the game does not
        // have to ask for it.
        StartLoad(_interstitial, _settings.LoadDelay);
        Queue([this] { OnInterstitialDismissed.Raise(); });
    } else if (show.Kind == SimulatedAdScreens::Kind::Rewarded) {
        StartLoad(_rewarded, _settings.LoadDelay);
        // Fixed now and captured by value, because _show may belong to another show when the
        // report is delivered.
        const RewardedResult result = show.RewardGiven ? RewardedResult::Finished : RewardedResult::Skipped;
        Queue([this] { OnRewardedClosed.Raise(); });
        Queue([this, result] { OnRewardedResult.Raise(result); });
    }
}

void SimulatedAdMediationService::QueueRewardedResult(RewardedResult result) {
    // Leaves the load and show states alone; only the report is queued.
    Queue([this, result] { OnRewardedResult.Raise(result); });
}

} // namespace KaltroGames::AdMediation
