/*
 * Runs a placeholder rewarded advertisement through three states: hidden, waiting and shown.
 * ShowPanel only starts the wait; Update ends it, raises OnShown and then draws. Both buttons end
 * in Finish, which reports whether the reward was earned.
 */
#include "marketing/dummy/RewardedDummyPanel.h"

#include "marketing/dummy/DummyPanelDrawing.h"
#include "platform/time/Time.h"

#include <array>

namespace KaltroGames::Marketing::Ads {

RewardedDummyPanel::RewardedDummyPanel() { SetVisibility(false); }

void RewardedDummyPanel::Initialize() { _isInitialized = true; }

void RewardedDummyPanel::SetVisibility(bool visible) { _isShown = visible; }

void RewardedDummyPanel::ShowPanel() {
    if (_isDelayingShowPanel || _isShown) return;
    _isDelayingShowPanel = true;
    _delayStart = Platform::Time::UnscaledTime();
}

void RewardedDummyPanel::Close() { Finish(false); }

void RewardedDummyPanel::GetReward() { Finish(true); }

void RewardedDummyPanel::Finish(bool rewardEarned) {
    // One show gives one result: hiding comes before the event, so a Close or GetReward called
    // from a handler stops here.
    if (!_isShown) return;
    SetVisibility(false);
    OnClosed.Raise(rewardEarned);
}

void RewardedDummyPanel::Cancel() {
    _isDelayingShowPanel = false;
    SetVisibility(false);
}

Platform::Rect RewardedDummyPanel::CloseButtonRect() { return DummyPanelDrawing::ScreenRect(0.3f, 0.3f, 0.3f, 0.08f); }
// Spans 0.55 to 0.85 of the width, beside the close button's 0.15 to 0.45, so the two tap areas
// don't overlap.
Platform::Rect RewardedDummyPanel::GetRewardButtonRect() {
    return DummyPanelDrawing::ScreenRect(0.7f, 0.3f, 0.3f, 0.08f);
}

void RewardedDummyPanel::Update() {
    // Asked for at 10.0, the panel appears on the first Update at 11.5 or later.
    if (_isDelayingShowPanel && Platform::Time::UnscaledTime() - _delayStart >= ShowDelay) {
        _isDelayingShowPanel = false;
        SetVisibility(true);
        OnShown.Raise();
    }
    // Tested after the event, because an OnShown handler may already have closed or cancelled the
    // panel.
    if (!_isShown) return;
    const std::array<DummyPanelDrawing::Button, 2> buttons{{
        {CloseButtonRect(), DummyPanelDrawing::CloseColor, "Close"},
        {GetRewardButtonRect(), DummyPanelDrawing::RewardColor, "Get reward"},
    }};
    const DummyPanelDrawing::Content content{"Rewarded advertisement",
                                             "Tap Get reward to receive the reward, or Close to leave without it.", ""};
    // The index follows the order of the array above, so reordering the buttons would swap their
    // outcomes.
    const int pressed = DummyPanelDrawing::DrawAndPick(content, buttons);
    if (pressed == 0) Close();
    if (pressed == 1) GetReward();
}

} // namespace KaltroGames::Marketing::Ads
