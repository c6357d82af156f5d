/*
 * Supplies the money popup's duration and builds its panel through the look shared by the boost
 * popups.
 */
#include "offers/panels/DoubleMoneyPopupOfferPanel.h"

#include "core/config/GameConfigs.h"
#include "economy/vault/SideRewardedMoneyVaultItem.h"
#include "offers/panels/BoostPopupPanelsShared.h"

// If any link on the way to the vault is null, the perk adds 0 and the configured time stands.
float DoubleMoneyPopupOfferPanel::DurationSeconds() const {
    return GameConfigs::Current().SideRewardMoneyDuration + BoostPopupPanelsShared::PerkValue<SideRewardedMoneyVaultItem>();
}

DoubleMoneyPopupOfferPanel* DoubleMoneyPopupOfferPanel::Create(Platform::RectTransform& parent, PopupDisplayStyle style) {
    return BoostPopupPanelsShared::Make<DoubleMoneyPopupOfferPanel>(parent, style, "DoubleMoneyPopupOfferPanel", "DOUBLE MONEY");
}
