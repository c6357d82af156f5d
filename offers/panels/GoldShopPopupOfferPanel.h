#pragma once
// GoldShopPopupOfferPanel: the gold packs of the shop, raised over another popup when a gold
// claim is refused. Gold is bought through its item widgets; the popup closes with its decline
// button.
#include <memory>
#include <vector>

#include "offers/panels/PopupOfferPanelBase.h"

class ShopItemBase;
class ShopItemWidgetBase;
enum class PopupDisplayStyle;
namespace Platform {
class LayoutGroup;
class SceneObject;
} // namespace Platform

class GoldShopPopupOfferPanel : public PopupOfferPanelBase {
public:
    Platform::Ref<Platform::RectTransform> itemsContainer;
    const Platform::SceneObject* itemWidgetTemplate = nullptr;
    std::vector<Platform::Ref<ShopItemWidgetBase>> ItemWidgets;

    KaltroGames::Marketing::Ads::RewardedAdCategory RewardedAdCategory() const override {
        return KaltroGames::Marketing::Ads::RewardedAdCategory::Other;
    }
    void OnInitialize() override;
    void OnShown() override {}
    void OnClosed(bool) override {}

    void CreateItemWidgets(const std::vector<std::shared_ptr<ShopItemBase>>* items);

    static GoldShopPopupOfferPanel* Create(Platform::RectTransform& parent, PopupDisplayStyle style);
};
