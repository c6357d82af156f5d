#pragma once
// PopupOfferBase: one popup offer: its key, whether it can be missed, may show over another
// popup and is time-based, its time stamps, and its show and close events. A kind answers the
// constants and does its own map-change reset in OnLevelChangeReset.
#include <string_view>

#include "platform/events/Event.h"

class PopupOfferBase {
public:
    virtual ~PopupOfferBase() = default;

    virtual std::string_view Key() const = 0;
    virtual bool CanBeMissed() const { return false; }
    virtual bool CanShowOnTopOfOtherPopups() const { return false; }
    virtual bool IsTimeBased() const { return false; }

    // The map-change reset: the time stamps back to 0, then the kind's own reset.
    void LevelChangeReset();

    float LastShownTime = 0.f;
    float NextShowTime = 0.f;

    Platform::Event<PopupOfferBase*> OnRequestPopupShow;
    Platform::Event<PopupOfferBase*> OnPopupShown;
    Platform::Event<PopupOfferBase*, bool> OnPopupClosed;

protected:
    virtual void OnLevelChangeReset() {}
};
