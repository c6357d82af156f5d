/*
 * Keeps one speed multiplier that taps raise and time lowers. OnLateFrame turns presses and the
 * auto-tap timer into DoTap calls; OnFrame lowers the multiplier once taps pause and writes it
 * into the current level's faucets. Other listeners hear of it through OnTappedSpeedChange, raised
 * on each tap and each decay step. Both frame methods do nothing until Initialize has run.
 */
#include "stages/wheel/WheelSystemInputHandler.h"

#include <algorithm>
#include <cmath>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/maps/Level.h"
#include "core/maps/LevelManager.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "playfield/spouts/FaucetBase.h"
#include "stages/wheel/WheelSystemDragInputManager.h"

namespace Kaltro::Tallix::WheelSystem {

// An infinite maximum also reads as 1: taps still count and raise their events, but add no speed.
float WheelSystemInputHandler::MaxMultiplier() {
    const float max = GameConfigs::Current().WheelSystemTapMaxMultiplier;
    // A maximum below 1 (or not a number) reads as 1: the bounds never cross.
    return std::isfinite(max) && max >= 1.f ? max : 1.f;
}

void WheelSystemInputHandler::SetCurrentSpeedAdjust(float value) {
    if (std::isnan(value)) value = 1.f;
    _currentSpeedAdjust = std::clamp(value, 1.f, MaxMultiplier());
}

void WheelSystemInputHandler::Initialize(WheelSystemDragInputManager* wheelSystemDragInputManager) {
    _wheelSystemDragInputManager = Platform::Ref<WheelSystemDragInputManager>(wheelSystemDragInputManager);
    IsInitialized = true;
}

void WheelSystemInputHandler::SetActiveState(bool isActive) {
    if (IsActive != isActive) IsActive = isActive;
}

void WheelSystemInputHandler::ActivateAutoTapping() {
    IsAutoTapping = true;
    // A full interval is loaded, so the first automatic tap comes one interval later, not at once.
    autoTapDurationTimer = GameConfigs::Current().WheelSystemAutoTapDurationBetweenEachTap;
    OnAutoTapStatusChange.Raise(true);
}

void WheelSystemInputHandler::StopAutoTapping() {
    IsAutoTapping = false;
    OnAutoTapStatusChange.Raise(false);
}

void WheelSystemInputHandler::DoTap() {
    _lastTapTime = Platform::Time::GameTime();
    // The count stops at INT32_MAX, since signed overflow is undefined.
    if (TotalTapCountInSession < INT32_MAX) ++TotalTapCountInSession;
    SetCurrentSpeedAdjust(_currentSpeedAdjust + GameConfigs::Current().WheelSystemTapPower);
    OnTappedSpeedChange.Raise(_currentSpeedAdjust);
    OnTapped.Raise(TotalTapCountInSession);
}

Level* WheelSystemInputHandler::CurrentNormalLevel() {
    GameManager* game = GameManager::Instance;
    GameplayController* controller = game != nullptr ? game->gameplayController.Get() : nullptr;
    LevelManager* levels = controller != nullptr ? controller->levelManager : nullptr;
    return levels != nullptr ? levels->CurrentLevelInstanceAsLevel : nullptr;
}

void WheelSystemInputHandler::ApplyToSpouts(Level* level, float multiplier) {
    if (level == nullptr || level->IsDestroyed()) return;
    for (const SpoutPoint& spout : level->Spouts()) {
        Platform::SceneObject* object = level->SpoutObject(spout.Index);
        if (object == nullptr || object->IsDestroyed()) continue;
        if (FaucetBase* faucet = object->GetComponent<FaucetBase>()) faucet->SetTapSpeedUpMultiplier(multiplier);
    }
}

void WheelSystemInputHandler::OnFrame() {
    if (!IsInitialized) return;
    // Decay after the hold: 1 per second (WheelSystemTapCounterForce) back to 1.
    if (_currentSpeedAdjust > 1.f && Platform::Time::GameTime() - _lastTapTime > DecayDelay) {
        // The setter's lower bound ends the decay exactly: 1.01 less 0.02 gives 0.99, stored as 1.
        // That 1 is raised once, then the test above fails until the next tap.
        SetCurrentSpeedAdjust(_currentSpeedAdjust -
                              GameConfigs::Current().WheelSystemTapCounterForce * Platform::Time::Delta());
        OnTappedSpeedChange.Raise(_currentSpeedAdjust);
    }
    // The current map's spouts, found anew every frame (maps come and go).
    ApplyToSpouts(currentLevelProvider ? currentLevelProvider() : CurrentNormalLevel(), _currentSpeedAdjust);
}

void WheelSystemInputHandler::OnLateFrame() {
    if (!IsInitialized) return;
    const WheelSystemDragInputManager* drag = _wheelSystemDragInputManager.Get();
    const bool dragging = drag != nullptr && drag->IsDragging();
    // Drags start in OnFrame, so a press that picked up a wheel already shows as dragging here.
    // Presses are ignored while auto tapping runs.
    if (Platform::Input::GetPointerDown() && !dragging && !IsAutoTapping &&
        (GameConfigs::Current().WheelSystemAllowTapAtNumboStage || IsActive)) {
        DoTap();
        GameManager::DoHaptic(Platform::HapticPreset::LightImpact, true);
    }
    if (IsAutoTapping && autoTapDurationTimer > 0.f) {
        autoTapDurationTimer -= Platform::Time::Delta();
        if (autoTapDurationTimer <= 0.f) {
            // The overshoot is dropped and at most one tap falls in a frame. A configured interval
            // of 0 or less leaves the timer unable to pass the test above, so automatic taps stop.
            autoTapDurationTimer = GameConfigs::Current().WheelSystemAutoTapDurationBetweenEachTap;
            DoTap();
        }
    }
}

} // namespace Kaltro::Tallix::WheelSystem
