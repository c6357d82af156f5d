#pragma once
// IAPCurrencyPanelItem: one gold pack's row in the gold panel: title, amount, price and a
// button whose tap raises OnItemClicked. It shows a waiting state while a purchase of its own
// pack runs, wherever that purchase was started.
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Image;
class RectTransform;
class SceneObject;
class Text;
} // namespace Platform

namespace KaltroGames::Marketing::InAppPurchase {
class ConsumableIAPProduct;
class IAPProduct;
class InAppPurchaseManager;
} // namespace KaltroGames::Marketing::InAppPurchase

class GenericButton;

class IAPCurrencyPanelItem : public Platform::Component {
public:
    PLATFORM_CLONEABLE(IAPCurrencyPanelItem)

    IAPCurrencyPanelItem() = default;
    IAPCurrencyPanelItem(const IAPCurrencyPanelItem& other);

    // --- Set by the builder.
    Platform::Ref<GenericButton> button;
    Platform::Ref<Platform::RectTransform> iconImage;
    Platform::Ref<Platform::Text> titleText;
    Platform::Ref<Platform::Text> productValueText;
    Platform::Ref<Platform::Text> priceText;
    std::vector<Platform::Ref<Platform::Image>> deactiveImages;
    Platform::Ref<Platform::Image> pendingImage;

    bool IsInitialized() const { return _isInitialized; }
    KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct* BindingStoreProduct() const { return _product; }
    bool IsPending() const { return _isPending; }

    Platform::Event<IAPCurrencyPanelItem*, KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct*> OnItemClicked;

    void Initialize(KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct* product);
    void SetTitleText(const std::string& text);
    void SetPriceText(const std::string& text);
    void SetProductValueText(const std::string& text);
    void SetPendingState(bool isPending);
    void ButtonClickedCallback();

    // The row's look (not in the scene); owned by the scene's templates.
    static const Platform::SceneObject* CreateTemplate();

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    bool IsOwnProduct(const KaltroGames::Marketing::InAppPurchase::IAPProduct* product) const;
    void UnsubscribeAll();

    KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct* _product = nullptr;
    KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager* _subscribedManager = nullptr;
    bool _isInitialized = false;
    bool _isPending = false;
    bool _clickBound = false;
};
