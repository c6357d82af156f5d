#pragma once
// IAPCurrencyPanel: a panel listing gold packs, a row per pack (IAPCurrencyPanelItem). A tap
// on a row raises OnBuyIAPCurrencyRequest with the pack and reports "iap_item_clicked"; the
// panel never buys or grants anything itself (every bought pack is already granted by the
// game's catalogue, so whoever answers the request must not add the gold again). The game
// builds it hidden; nothing opens it yet.
#include <vector>

#include "core/ui/panels/UIPanel.h"
#include "platform/events/Event.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
class RectTransform;
class SceneObject;
} // namespace Platform

namespace KaltroGames::Marketing::InAppPurchase {
class ConsumableIAPProduct;
}

class IAPCurrencyPanelItem;

class IAPCurrencyPanel : public UIPanel {
public:
    PLATFORM_CLONEABLE(IAPCurrencyPanel)

    IAPCurrencyPanel() = default;
    IAPCurrencyPanel(const IAPCurrencyPanel& other);

    // --- Set by the builder.
    const Platform::SceneObject* iapCurrencyPanelItemTemplate = nullptr;
    Platform::Ref<Platform::Button> closeButton;
    Platform::Ref<Platform::RectTransform> itemContainerRect;

    const std::vector<Platform::Ref<IAPCurrencyPanelItem>>& Items() const { return _iapCurrencyPanelItems; }

    Platform::Event<KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct*> OnBuyIAPCurrencyRequest;

    void Prepare(const std::vector<KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct*>& products);
    void GenerateIAPCurrencyPanelItems(
        const std::vector<KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct*>& products);
    void IAPCurrencyPanelItem_OnItemClicked(IAPCurrencyPanelItem* item,
                                            KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct* product);

    // The panel under parent (full screen: a dimmed backdrop and a box with the rows), hidden.
    static IAPCurrencyPanel* Create(Platform::RectTransform& parent);

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

protected:
    void OnInitialize() override;

private:
    IAPCurrencyPanelItem* CreateAndSetIAPCurrencyPanelItem(
        KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct* product);

    std::vector<Platform::Ref<IAPCurrencyPanelItem>> _iapCurrencyPanelItems;
};
