#pragma once
// StartCountPopupOfferPanel: the popup of a permanent start count ("+8"), paid with the start
// count boost's current gold price or watched.
#include "offers/panels/PopupOfferPanelBase.h"

class PermanentStartCountPopupOffer;
enum class PopupDisplayStyle;

class StartCountPopupOfferPanel : public PopupOfferPanelBase {
public:
    ::PermanentStartCountPopupOffer* PermanentStartCountPopupOffer = nullptr;

    KaltroGames::Marketing::Ads::RewardedAdCategory RewardedAdCategory() const override {
        return KaltroGames::Marketing::Ads::RewardedAdCategory::Upgrade;
    }
    void OnInitialize() override;
    void OnShown() override;
    void OnClosed(bool) override {}

    static StartCountPopupOfferPanel* Create(Platform::RectTransform& parent, PopupDisplayStyle style);
};
