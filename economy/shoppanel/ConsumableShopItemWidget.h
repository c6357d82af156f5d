#pragma once
// ConsumableShopItemWidget: a gold pack's entry in the shop (title, amount, icon, price and buy
// button); it adds nothing to the common entry.
#include "economy/shoppanel/ShopItemWidgetBase.h"

class ConsumableShopItemWidget : public ShopItemWidgetBase {
public:
    PLATFORM_CLONEABLE(ConsumableShopItemWidget)

    // The entry's look (not in the scene): a card with the pack's icon, amount, title and a
    // price button; owned by the scene's templates.
    static const Platform::SceneObject* CreateTemplate();

protected:
    void OnInitialize() override {}
    void OnShopItemUpdate(ShopItemBase*) override {}
};
