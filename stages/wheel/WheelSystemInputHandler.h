#pragma once
// WheelSystemInputHandler: taps of the wheel stage. Every press (while the stage is active,
// or anywhere with WheelSystemAllowTapAtNumboStage) that starts no drag is a tap: the speed
// multiplier rises by WheelSystemTapPower up to WheelSystemTapMaxMultiplier; 0.3 s of game time
// after the last tap it decays by WheelSystemTapCounterForce per second back to 1. The auto-tap
// boost taps every WheelSystemAutoTapDurationBetweenEachTap seconds instead. Every frame the
// multiplier goes to each spout of the current map (FaucetBase::SetTapSpeedUpMultiplier), and
// every change to OnTappedSpeedChange (the wheels, sticks and production line).
#include <functional>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Level;

namespace Kaltro::Tallix::WheelSystem {

class WheelSystemDragInputManager;

class WheelSystemInputHandler : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WheelSystemInputHandler)

    // Game time after the last tap before the multiplier starts to fall.
    static constexpr float DecayDelay = 0.3f;

    WheelSystemInputHandler() = default;
    WheelSystemInputHandler(const WheelSystemInputHandler& other) : Component(other) {}

    // --- State.
    bool IsActive = false;
    bool IsInitialized = false;
    float autoTapDurationTimer = 0.f;
    bool IsAutoTapping = false;
    int TotalTapCountInSession = 0;

    // (isAutoTapping)
    Platform::Event<bool> OnAutoTapStatusChange;
    // (total taps in the session)
    Platform::Event<int> OnTapped;
    // (current multiplier)
    Platform::Event<float> OnTappedSpeedChange;

    void Initialize(WheelSystemDragInputManager* wheelSystemDragInputManager);
    void SetActiveState(bool isActive);
    void ActivateAutoTapping();
    void StopAutoTapping();
    void DoTap();

    float CurrentSpeedAdjust() const { return _currentSpeedAdjust; }
    // Clamped to [1, WheelSystemTapMaxMultiplier] (a maximum below 1 reads as 1).
    void SetCurrentSpeedAdjust(float value);
    float LastTapTime() const { return _lastTapTime; }
    WheelSystemDragInputManager* DragInputManager() const { return _wheelSystemDragInputManager.Get(); }

    // The current normal map (none between maps and on bonus maps); none: the game's map.
    std::function<Level*()> currentLevelProvider;
    // Gives every spout of the map the multiplier.
    static void ApplyToSpouts(Level* level, float multiplier);
    // The game's current normal map, none when there is none.
    static Level* CurrentNormalLevel();

    void OnFrame() override;
    void OnLateFrame() override;

private:
    static float MaxMultiplier();

    float _currentSpeedAdjust = 1.f;
    float _lastTapTime = 0.f;
    Platform::Ref<WheelSystemDragInputManager> _wheelSystemDragInputManager;
};

} // namespace Kaltro::Tallix::WheelSystem
