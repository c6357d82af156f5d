/*
 * Supplies the special bumper popup with its configured duration and its title, leaving the
 * construction to the shared boost panel helper.
 */
#include "offers/panels/SpecialBumperPopupOfferPanel.h"

#include "core/config/GameConfigs.h"
#include "offers/panels/BoostPopupPanelsShared.h"

// Read from the current configuration on each call, not cached.
float SpecialBumperPopupOfferPanel::DurationSeconds() const { return GameConfigs::Current().SideRewardBoostBumperDuration; }

SpecialBumperPopupOfferPanel* SpecialBumperPopupOfferPanel::Create(Platform::RectTransform& parent,
                                                                   PopupDisplayStyle style) {
    return BoostPopupPanelsShared::Make<SpecialBumperPopupOfferPanel>(parent, style, "SpecialBumperPopupOfferPanel",
                                                                      "SPECIAL BUMPER");
}
