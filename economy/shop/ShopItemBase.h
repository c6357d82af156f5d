#pragma once
// ShopItemBase: one product of the shop for display: its texts and icon read from the product
// at each call, an enabled flag that can take it out of the shop and its order priority.
// Every update of the product is passed on through OnUpdate. Plain object made by ShopManager.
#include <memory>
#include <string>

#include "marketing/InAppPurchase/IAPProduct.h"
#include "platform/events/Event.h"

class ShopItemBase {
public:
    using IAPProduct = KaltroGames::Marketing::InAppPurchase::IAPProduct;

    static constexpr const char* NoProductText = "NA";

    // Stores both, follows the product's OnUpdate, enabled.
    ShopItemBase(std::shared_ptr<IAPProduct> product, int orderPriority);
    ~ShopItemBase();
    ShopItemBase(const ShopItemBase&) = delete;
    ShopItemBase& operator=(const ShopItemBase&) = delete;

    std::shared_ptr<IAPProduct> Product;
    bool IsEnabled = true;
    int OrderPriority = 0;
    Platform::Event<ShopItemBase*> OnUpdate;

    // The product's texts now; "NA" without a product.
    std::string Title() const;
    std::string Description() const;
    std::string PriceText() const;
    // The count text of a consumable product; empty (no text) otherwise or without a product.
    std::string CountText() const;
    // The product's icon name; empty without a product.
    std::string Icon() const;
    // Whether the product is consumable (a count label is shown then).
    bool IsConsumable() const;

    // A different value is stored and raises OnUpdate; an equal one changes nothing.
    void SetEnabledState(bool enabled);

private:
    uint64_t _productSubscription = 0;
};
