#pragma once
// PreviousEarningsManager: the earnings of the maps already left behind. While active it
// announces PreviousLevelEarningsAmount every PreviousLevelEarningsTimeInterval seconds of game
// time (late in the frame, at most once a frame: a long frame pays once and the overshoot is
// dropped; nothing while the time scale is 0); the gameplay controller credits each payment and
// the gameplay screen floats it. The gameplay controller switches it on for every normal map
// after the first (with a positive amount and interval) and off for a bonus level. Both
// settings are read at every use; the countdown lives in memory only.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"

class PreviousEarningsManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PreviousEarningsManager)

    // Initialised and inactive.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }
    // With initial false nothing happens unless the state changes. Otherwise the state is set;
    // becoming (or being set) active restarts the countdown; unless initial,
    // OnActiveStateChanged is raised.
    void SetActiveState(bool isActive, bool initial = false);
    bool IsActive() const { return _isActive; }
    // The countdown back to the whole interval.
    void ResetTimer();
    float TimeLeft() const { return _timeLeftToAddMoney; }

    Platform::Event<bool> OnActiveStateChanged;
    // A payment of PreviousLevelEarningsAmount.
    Platform::Event<int> OnMoneyAdd;

    void OnLateFrame() override;

private:
    bool _isInitialized = false;
    bool _isActive = false;
    float _timeLeftToAddMoney = 0.f;
};
