/*
 * Supplies the speed popup's duration and builds its panel through the look shared by the boost
 * popups.
 */
#include "offers/panels/DoubleSpeedPopupOfferPanel.h"

#include "core/config/GameConfigs.h"
#include "economy/vault/SideRewardedSpeedVaultItem.h"
#include "offers/panels/BoostPopupPanelsShared.h"

// Computed anew at each call, so a perk gained between two showings appears in the next one.
float DoubleSpeedPopupOfferPanel::DurationSeconds() const {
    return GameConfigs::Current().SideRewardSpeedDuration + BoostPopupPanelsShared::PerkValue<SideRewardedSpeedVaultItem>();
}

DoubleSpeedPopupOfferPanel* DoubleSpeedPopupOfferPanel::Create(Platform::RectTransform& parent, PopupDisplayStyle style) {
    return BoostPopupPanelsShared::Make<DoubleSpeedPopupOfferPanel>(parent, style, "DoubleSpeedPopupOfferPanel", "DOUBLE SPEED");
}
