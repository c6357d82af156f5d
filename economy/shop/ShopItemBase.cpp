/*
 * Wraps one product for display and relays its updates to the shop's listeners. The constructor
 * subscribes to the product and the destructor unsubscribes. In between, the getters read the
 * product afresh, so a listener that asks again after OnUpdate gets the current values.
 */
#include "economy/shop/ShopItemBase.h"

#include "marketing/InAppPurchase/ConsumableIAPProduct.h"

using KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct;
using KaltroGames::Marketing::InAppPurchase::ProductType;

ShopItemBase::ShopItemBase(std::shared_ptr<IAPProduct> product, int orderPriority)
    : Product(std::move(product)), OrderPriority(orderPriority) {
    if (Product)
        _productSubscription = Product->OnUpdate.Subscribe(this, [this](IAPProduct*) { OnUpdate.Raise(this); });
    IsEnabled = true;
}

ShopItemBase::~ShopItemBase() {
    // The callback captures this, and the shared product may outlive the item, so it must be
    // removed here. An id of 0 means nothing was subscribed.
    if (Product && _productSubscription != 0) Product->OnUpdate.Unsubscribe(_productSubscription);
    OnUpdate.Clear();
}

std::string ShopItemBase::Title() const { return Product ? std::string(Product->Title()) : NoProductText; }

std::string ShopItemBase::Description() const { return Product ? std::string(Product->Description()) : NoProductText; }

std::string ShopItemBase::PriceText() const { return Product ? std::string(Product->PriceText()) : NoProductText; }

std::string ShopItemBase::CountText() const {
    // The cast gives null for a missing product as well as for another kind.
    const auto* consumable = dynamic_cast<const ConsumableIAPProduct*>(Product.get());
    return consumable != nullptr ? std::string(consumable->CountText()) : std::string();
}

std::string ShopItemBase::Icon() const { return Product ? std::string(Product->IconName()) : std::string(); }

bool ShopItemBase::IsConsumable() const { return dynamic_cast<const ConsumableIAPProduct*>(Product.get()) != nullptr; }

void ShopItemBase::SetEnabledState(bool enabled) {
    if (enabled == IsEnabled) return;
    IsEnabled = enabled;
    OnUpdate.Raise(this);
}
