#pragma once
// PreviousEarningsManager: pays PreviousLevelEarningsAmount every
// PreviousLevelEarningsTimeInterval seconds of game time while active (the earnings of the
// maps already left). The gameplay controller credits each payout.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"

class PreviousEarningsManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PreviousEarningsManager)

    // Initialised and inactive.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }
    // With initial false nothing happens unless the state changes; becoming active restarts
    // the timer; a change (not the initial state) raises OnActiveStateChanged.
    void SetActiveState(bool isActive, bool initial = false);
    bool IsActive() const { return _isActive; }

    Platform::Event<bool> OnActiveStateChanged;
    // A payout of PreviousLevelEarningsAmount.
    Platform::Event<int> OnMoneyAdd;

    float TimeLeft() const { return _timer; }
    void OnFrame() override;

private:
    float _timer = 0.f;
    bool _isInitialized = false;
    bool _isActive = false;
};
