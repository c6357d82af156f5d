#pragma once
// IAPBundlePopupOfferPanel: the popup of one catalogue bundle (bundleID): its title, a grid of
// its products' cards (grown, never shrunk, to fill the grid's box) and its purchase button
// with the price. A successful purchase of this bundle while the popup is shown closes it
// claimed; a failed one leaves it open. Sold through the purchase button only: no gold part.
#include <memory>
#include <string>
#include <vector>

#include "offers/panels/PopupOfferPanelBase.h"
#include "platform/math/Vector2.h"

class IAPBundlePopupOffer;
class IAPProductButton;
class IAPProductCardWidget;
enum class PopupDisplayStyle;
namespace Platform {
class GridLayoutGroup;
class SceneObject;
} // namespace Platform
namespace KaltroGames::Marketing::InAppPurchase {
class IAPBundle;
class IAPProduct;
class InAppPurchaseManager;
} // namespace KaltroGames::Marketing::InAppPurchase

class IAPBundlePopupOfferPanel : public PopupOfferPanelBase {
public:
    Platform::Ref<Platform::Text> titleText;
    Platform::Ref<Platform::Text> claimText;
    Platform::Ref<IAPProductButton> iapProductButton;
    int bundleID = -1;
    Platform::Ref<Platform::GridLayoutGroup> itemCardWidgetsContainer;
    const Platform::SceneObject* itemCardWidgetTemplate = nullptr;
    // Sized to the bundle's sub-products (only its length is used).
    std::vector<IAPProductCardWidget*> ItemCardWidgets;
    IAPBundlePopupOffer* BundlePopupOffer = nullptr;
    std::shared_ptr<KaltroGames::Marketing::InAppPurchase::IAPBundle> IAPBundle;

    KaltroGames::Marketing::Ads::RewardedAdCategory RewardedAdCategory() const override {
        return KaltroGames::Marketing::Ads::RewardedAdCategory::Other;
    }
    void OnInitialize() override;
    void OnShown() override;
    void OnClosed(bool) override {}
    void HandleClaimOfferButtonFunction(bool) override {}

    void CreateItemCardWidgets();
    void ApplyCardContainerAutoScale();
    // The grid's grown scale (s >= 1), or 0 when it stays as it is (s below 1, a column count
    // below 1, no cards or a denominator that is not positive).
    static float AutoScaleFor(int columns, int cards, Platform::Vector2 container, Platform::Vector2 cell,
                              Platform::Vector2 spacing);
    void IAPBundle_OnUpdate(KaltroGames::Marketing::InAppPurchase::IAPProduct* product);
    void InAppPurchase_OnPurchaseFinished(KaltroGames::Marketing::InAppPurchase::IAPProduct* product, bool isFromRestore,
                                          bool success, const std::string& errorMessage);

    static IAPBundlePopupOfferPanel* Create(Platform::RectTransform& parent, PopupDisplayStyle style, int bundleID);

    void OnDestroy() override;

private:
    void Unbind();
    KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager* _purchases = nullptr;
};
