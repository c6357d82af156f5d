#pragma once
// MineNewNumberPopupOfferPanel: the popup of a number piece for the mine board; watched only
// (it has no gold price, so no gold part).
#include "offers/panels/PopupOfferPanelBase.h"

class MineNewNumberPopupOffer;
enum class PopupDisplayStyle;

class MineNewNumberPopupOfferPanel : public PopupOfferPanelBase {
public:
    ::MineNewNumberPopupOffer* MineNewNumberPopupOffer = nullptr;

    KaltroGames::Marketing::Ads::RewardedAdCategory RewardedAdCategory() const override {
        return KaltroGames::Marketing::Ads::RewardedAdCategory::Upgrade;
    }
    void OnInitialize() override;
    void OnShown() override;
    void OnClosed(bool) override {}

    static MineNewNumberPopupOfferPanel* Create(Platform::RectTransform& parent, PopupDisplayStyle style);
};
