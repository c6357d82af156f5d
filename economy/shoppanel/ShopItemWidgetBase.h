#pragma once
// ShopItemWidgetBase: one entry of a shop tab: the shop item's title, description, count,
// price and icon, and a buy button that runs the purchase with the placement "shop". It starts
// Disabled, becomes Active (Purchased for an owned non-consumable) once the purchase manager is
// ready, is Pending from a tap until the purchase's completion, and hides itself while its item
// is disabled, its product unavailable or an owned non-consumable. The kinds add their own
// visuals (OnInitialize, OnShopItemUpdate). Every subscription is dropped when it goes.
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
} // namespace Platform

namespace KaltroGames::Marketing::InAppPurchase {
class IAPProduct;
class InAppPurchaseManager;
} // namespace KaltroGames::Marketing::InAppPurchase

class ShopItemBase;

class ShopItemWidgetBase : public Platform::Component {
public:
    enum class IAPButtonState { None = 0, Disabled = 1, Active = 2, Pending = 3, Purchased = 4 };

    static constexpr const char* Placement = "shop";

    ShopItemWidgetBase() = default;
    ShopItemWidgetBase(const ShopItemWidgetBase& other);

    // --- Set by the builder (each may be missing).
    Platform::Ref<Platform::Text> titleText;
    Platform::Ref<Platform::Text> descriptionText;
    Platform::Ref<Platform::Text> countText;
    Platform::Ref<Platform::Text> priceText;
    // The holder the item's icon is drawn in.
    Platform::Ref<Platform::RectTransform> iconImage;
    std::vector<Platform::Ref<Platform::Image>> deactiveImages;
    Platform::Ref<Platform::Image> pendingImage;
    Platform::Ref<Platform::RectTransform> defaultContent;
    Platform::Ref<Platform::RectTransform> purchasedContent;
    // The buy button (the component's own button when not set).
    Platform::Ref<Platform::Button> buyButton;

    bool IsInitialized() const { return _isInitialized; }
    ShopItemBase* ShopItem() const { return _shopItem.get(); }
    int Index() const { return _index; }
    IAPButtonState CurrentState() const { return _currentState; }
    KaltroGames::Marketing::InAppPurchase::IAPProduct* Product() const;

    Platform::Event<ShopItemWidgetBase*> OnItemUpdate;

    // The widget keeps the item (and so its product) alive while it lives.
    void Initialize(std::shared_ptr<ShopItemBase> item, int index);
    void ChangeState(IAPButtonState newState);
    void ButtonClicked();
    // The labels and the icon from the item.
    void UpdateVisualFromButtonData();
    Platform::Button* GetButton();
    // The icon name drawn now (empty: none).
    const std::string& ShownIconName() const { return _shownIcon; }

    // The handlers (public for the tests).
    void ShopItem_OnUpdate(ShopItemBase* item);
    void InAppPurchase_OnInitializeStatusDone();
    void InAppPurchase_OnPurchaseFinished(KaltroGames::Marketing::InAppPurchase::IAPProduct* product, bool isFromRestore,
                                          bool success, const std::string& error);

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

protected:
    virtual void OnInitialize() = 0;
    virtual void OnShopItemUpdate(ShopItemBase* item) = 0;
    // The kind's own references remapped in a copy.
    virtual void RemapOwn(const Platform::CloneContext& context) {}

private:
    void UnsubscribeAll();

    std::shared_ptr<ShopItemBase> _shopItem;
    int _index = 0;
    IAPButtonState _currentState = IAPButtonState::None;
    Platform::Ref<Platform::Button> _button;
    KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager* _subscribedManager = nullptr;
    bool _isInitialized = false;
    std::string _shownIcon;
};
