#include "offers/popups/PopupOfferBase.h"

void PopupOfferBase::LevelChangeReset() {
    LastShownTime = 0.f;
    NextShowTime = 0.f;
    OnLevelChangeReset();
}
