#pragma once
// RewardedDummyPanel: the placeholder rewarded advertisement of the test ad platform: shown
// ShowDelay seconds after it is asked for (unscaled time, so a paused game does not hold it
// back), with a close button (no reward) and a get-reward button. While shown (and a window
// exists) it draws itself on the overlay and takes pointer taps; headless runs answer it in
// code (Close(), GetReward()).
#include "platform/events/Event.h"
#include "platform/math/Rect.h"

namespace KaltroGames::Marketing::Ads {

class RewardedDummyPanel {
public:
    static constexpr float ShowDelay = 1.5f;

    RewardedDummyPanel();

    bool IsInitialized() const { return _isInitialized; }
    bool IsShown() const { return _isShown; }
    bool IsDelayingShowPanel() const { return _isDelayingShowPanel; }

    void Initialize();
    void SetVisibility(bool visible);
    // Nothing while a delayed show is pending or the panel is shown; else the panel shows
    // ShowDelay unscaled seconds later and raises OnShown.
    void ShowPanel();
    // The close button: hides, raises OnClosed(false).
    void Close();
    // The get-reward button: hides, raises OnClosed(true).
    void GetReward();
    // Drops a pending or shown panel without any event (the manager gave up on the show).
    void Cancel();

    // Counts the delay, draws and reads taps; called each frame by the platform.
    void Update();
    static Platform::Rect CloseButtonRect();
    static Platform::Rect GetRewardButtonRect();

    Platform::Event<> OnShown;
    Platform::Event<bool> OnClosed; // rewardEarned

private:
    void Finish(bool rewardEarned);

    bool _isInitialized = false;
    bool _isShown = false;
    bool _isDelayingShowPanel = false;
    double _delayStart = 0.0;
};

} // namespace KaltroGames::Marketing::Ads
