/*
 * Binds a shop item to its labels, icon and buy button and carries the entry through its purchase
 * states. Initialize subscribes to the item, the button and the purchase manager and leaves the
 * entry Disabled; InAppPurchase_OnInitializeStatusDone then reads the product and picks the first
 * real state. A tap runs ButtonClicked, which goes to Pending and lets the purchase completion
 * settle the state from what the product reports. ChangeState switches the state's visuals, while
 * item updates decide whether the entry is shown at all. OnDestroy undoes the subscriptions.
 */
#include "economy/shoppanel/ShopItemWidgetBase.h"

#include "economy/shop/ShopItemBase.h"
#include "economy/shoppanel/ShopIconArt.h"
#include "economy/shoppanel/ShopPurchases.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace Platform;
using KaltroGames::Marketing::InAppPurchase::IAPProduct;
using KaltroGames::Marketing::InAppPurchase::ProductType;

// Takes over the builder's references only. The item, index, state, cached button and shown icon
// keep their defaults, so a copy starts in None and can be given its own item through Initialize.
ShopItemWidgetBase::ShopItemWidgetBase(const ShopItemWidgetBase& other)
    : Component(other), titleText(other.titleText), descriptionText(other.descriptionText), countText(other.countText),
      priceText(other.priceText), iconImage(other.iconImage), deactiveImages(other.deactiveImages),
      pendingImage(other.pendingImage), defaultContent(other.defaultContent), purchasedContent(other.purchasedContent),
      buyButton(other.buyButton) {}

void ShopItemWidgetBase::OnCloned(const CloneContext& context) {
    context.Remap(titleText);
    context.Remap(descriptionText);
    context.Remap(countText);
    context.Remap(priceText);
    context.Remap(iconImage);
    for (auto& image : deactiveImages) context.Remap(image);
    context.Remap(pendingImage);
    context.Remap(defaultContent);
    context.Remap(purchasedContent);
    context.Remap(buyButton);
    RemapOwn(context);
}

IAPProduct* ShopItemWidgetBase::Product() const { return _shopItem != nullptr ? _shopItem->Product.get() : nullptr; }

Button* ShopItemWidgetBase::GetButton() {
    if (_button.Get() == nullptr) {
        // The found button is cached, so a buyButton set after the first successful lookup has no
        // effect while the cached one exists.
        if (Button* set = buyButton.Get()) _button = set;
        else _button = Object().GetComponent<Button>();
    }
    return _button.Get();
}

void ShopItemWidgetBase::Initialize(std::shared_ptr<ShopItemBase> item, int index) {
    if (_isInitialized) return;
    // 1.
    _shopItem = std::move(item);
    if (_shopItem != nullptr) _shopItem->OnUpdate.Subscribe(this, &ShopItemWidgetBase::ShopItem_OnUpdate);
    _index = index;
    // 2.
    if (Button* button = GetButton()) {
        button->SetInteractable(false);
        button->OnClick.Subscribe(this, [this] { ButtonClicked(); });
    }
    // 3.
    UpdateVisualFromButtonData();
    // On a fresh widget _currentState is None, so this passes the equality check in ChangeState
    // and sets the visuals for the first time.
    ChangeState(IAPButtonState::Disabled);
    // 4.
    _subscribedManager = ShopPurchases::SubscribeStatusAndPurchases(this);
    // 5.
    OnInitialize();
    _isInitialized = true;
}

void ShopItemWidgetBase::UpdateVisualFromButtonData() {
    ShopItemBase* item = _shopItem.get();
    if (item == nullptr) return;
    if (Text* text = titleText.Get()) text->SetText(item->Title());
    if (Text* text = descriptionText.Get()) text->SetText(item->Description());
    if (Text* text = countText.Get()) {
        text->SetText(item->CountText());
        text->Object().SetActive(item->IsConsumable());
    }
    if (Text* text = priceText.Get()) text->SetText(item->PriceText());
    if (RectTransform* icon = iconImage.Get()) {
        const std::string name = item->Icon();
        // Drawing is skipped while the name is unchanged, as this runs on item updates too. An
        // empty name leaves the last icon in place.
        if (!name.empty() && name != _shownIcon) {
            _shownIcon = name;
            ShopIconArt::Draw(*icon, name);
        }
    }
}

void ShopItemWidgetBase::ChangeState(IAPButtonState newState) {
    // 1. A consumable never shows as owned.
    if (newState == IAPButtonState::Purchased) {
        const IAPProduct* product = Product();
        if (product != nullptr && product->productType() == ProductType::Consumable) newState = IAPButtonState::Active;
    }
    // 2.
    if (newState == _currentState) return;
    // 3.
    _currentState = newState;
    const bool purchased = newState == IAPButtonState::Purchased;
    const bool greyed = newState == IAPButtonState::Disabled || newState == IAPButtonState::Pending;
    if (RectTransform* content = defaultContent.Get()) content->Object().SetActive(!purchased);
    if (RectTransform* content = purchasedContent.Get()) content->Object().SetActive(purchased);
    for (const auto& ref : deactiveImages)
        if (Image* image = ref.Get()) image->Object().SetActive(greyed);
    if (Image* image = pendingImage.Get()) image->Object().SetActive(newState == IAPButtonState::Pending);
    if (Button* button = GetButton()) button->SetInteractable(newState == IAPButtonState::Active);
}

void ShopItemWidgetBase::InAppPurchase_OnInitializeStatusDone() {
    UpdateVisualFromButtonData();
    // An entry without a product has nothing to sell: it stays Disabled.
    const IAPProduct* product = Product();
    if (product == nullptr) return;
    ChangeState(product->IsPurchased() ? IAPButtonState::Purchased : IAPButtonState::Active);
}

void ShopItemWidgetBase::ShopItem_OnUpdate(ShopItemBase* item) {
    if (item == nullptr) return;
    const IAPProduct* product = item->Product.get();
    const bool ownedForGood = product != nullptr && product->IsPurchased() &&
                              product->productType() == ProductType::NonConsumable;
    // A consumable that reports IsPurchased stays listed, because it can be bought again; an owned
    // non-consumable goes.
    Object().SetActive(item->IsEnabled && product != nullptr && product->IsAvailable() && !ownedForGood);
    UpdateVisualFromButtonData();
    OnShopItemUpdate(item);
    OnItemUpdate.Raise(this);
}

void ShopItemWidgetBase::InAppPurchase_OnPurchaseFinished(IAPProduct* product, bool, bool success, const std::string&) {
    // A result for another product is dropped by comparing pointers. The restore flag is unused,
    // so a restored product is shown as owned just like a bought one.
    if (!success || product == nullptr || product != Product()) return;
    if (product->IsPurchased()) ChangeState(IAPButtonState::Purchased);
}

void ShopItemWidgetBase::ButtonClicked() {
    auto* manager = ShopPurchases::Manager();
    if (manager == nullptr || manager->IsPurchaseWaiting()) return;
    IAPProduct* product = Product();
    // Without a product there is nothing to buy: the entry stays as it is.
    if (product == nullptr) return;
    // Set before the purchase starts, so a completion that came back during the call would still
    // have the last word.
    ChangeState(IAPButtonState::Pending);
    // The completion reaches only a live widget.
    std::weak_ptr<void> life = LifeToken();
    manager->PurchaseProduct(product, Placement, [this, life](bool) {
        if (life.expired()) return;
        // The completion's own flag is ignored. The product decides, so a cancelled purchase
        // returns the entry to Active.
        const IAPProduct* bought = Product();
        ChangeState(bought != nullptr && bought->IsPurchased() ? IAPButtonState::Purchased : IAPButtonState::Active);
    });
}

void ShopItemWidgetBase::UnsubscribeAll() {
    if (_shopItem != nullptr) _shopItem->OnUpdate.Unsubscribe(this);
    // The manager remembered at Initialize is used, so the handlers are removed from the one they
    // were added to.
    ShopPurchases::UnsubscribeStatusAndPurchases(_subscribedManager, this);
    if (Button* button = _button.Get()) button->OnClick.Unsubscribe(this);
}

void ShopItemWidgetBase::OnDestroy() {
    OnItemUpdate.Clear();
    UnsubscribeAll();
}
