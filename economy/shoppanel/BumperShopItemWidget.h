#pragma once
// BumperShopItemWidget: the entry of a bumper product sold by itself. No screen lists those
// products yet; it adds nothing to the common entry.
#include "economy/shoppanel/ShopItemWidgetBase.h"

class BumperShopItemWidget : public ShopItemWidgetBase {
public:
    PLATFORM_CLONEABLE(BumperShopItemWidget)

protected:
    void OnInitialize() override {}
    void OnShopItemUpdate(ShopItemBase*) override {}
};
