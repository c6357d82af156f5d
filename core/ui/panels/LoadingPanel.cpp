/*
 * A routine and a per-frame update share one wait. The show hook starts the routine, which alone
 * decides when loading ends and raises the event; OnFrame adds up frame time only to move the bar.
 */
#include "core/ui/panels/LoadingPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/routine/Routines.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

void LoadingPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    // Showing the panel again during or after the wait starts no second routine.
    if (_finished || _waiting) return;
    _waiting = true;
    _elapsed = 0.f;
    if (Platform::Image* fill = progressFill.Get()) fill->SetFillAmount(0.f);
    if (!Platform::Routines::Start(this, WaitAndFinish()).IsValid()) {
        Platform::Log::Error("LoadingPanel could not start its wait; loading finishes at once");
        _waiting = false;
        _finished = true;
        OnLoadingFinished.Raise();
    }
}

Platform::Routine LoadingPanel::WaitAndFinish() {
    // A NaN, infinite or negative duration becomes a wait of zero seconds.
    const float duration = std::isfinite(loadingDuration) ? std::max(0.f, loadingDuration) : 0.f;
    co_await Platform::WaitSeconds(duration);
    _waiting = false;
    if (_finished) co_return;
    _finished = true;
    if (Platform::Image* fill = progressFill.Get()) fill->SetFillAmount(1.f);
    OnLoadingFinished.Raise();
}

void LoadingPanel::OnFrame() {
    if (!_waiting) return;
    _elapsed += Platform::Time::Delta();
    Platform::Image* fill = progressFill.Get();
    if (fill == nullptr) return;
    // The fallback of 1 keeps the division below away from zero and non-finite values.
    const float duration = loadingDuration > 0.f && std::isfinite(loadingDuration) ? loadingDuration : 1.f;
    // Eases out so the bar moves quickly at first and settles near the end of the wait.
    const float t = std::clamp(_elapsed / duration, 0.f, 1.f);
    // Halfway through, t = 0.5 gives 1 - 0.25 = 0.75.
    fill->SetFillAmount(1.f - (1.f - t) * (1.f - t));
}
