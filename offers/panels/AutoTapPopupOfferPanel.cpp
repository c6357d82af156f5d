/*
 * Supplies the auto tap popup's duration and builds its panel through the look shared by the boost
 * popups.
 */
#include "offers/panels/AutoTapPopupOfferPanel.h"

#include "core/config/GameConfigs.h"
#include "economy/vault/SideRewardedAutotapVaultItem.h"
#include "offers/panels/BoostPopupPanelsShared.h"

// 45 configured seconds and a perk of 7.5 give 52.5.
float AutoTapPopupOfferPanel::DurationSeconds() const {
    return GameConfigs::Current().SideRewardAutoTapDuration + BoostPopupPanelsShared::PerkValue<SideRewardedAutotapVaultItem>();
}

AutoTapPopupOfferPanel* AutoTapPopupOfferPanel::Create(Platform::RectTransform& parent, PopupDisplayStyle style) {
    return BoostPopupPanelsShared::Make<AutoTapPopupOfferPanel>(parent, style, "AutoTapPopupOfferPanel", "AUTO TAP");
}
