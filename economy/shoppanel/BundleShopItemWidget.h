#pragma once
// BundleShopItemWidget: a bundle's entry in the shop: the common entry with a background that
// cycles through a set in shop order and one card per product the bundle holds now (rebuilt at
// every update of the bundle's item once its store data has arrived).
#include <vector>

#include "economy/shoppanel/ShopItemWidgetBase.h"
#include "platform/math/Color.h"

class IAPProductCardWidget;

class BundleShopItemWidget : public ShopItemWidgetBase {
public:
    PLATFORM_CLONEABLE(BundleShopItemWidget)

    BundleShopItemWidget() = default;
    BundleShopItemWidget(const BundleShopItemWidget& other);

    // --- Set by the builder.
    Platform::Ref<Platform::RectTransform> cardsContainer;
    // The card template (not in the scene); owned by the scene's templates.
    const Platform::SceneObject* shopItemCardWidgetTemplate = nullptr;
    Platform::Ref<Platform::Image> backgroundImage;
    // The background colours the entries cycle through.
    std::vector<Platform::Color> backgroundVisualSet;

    const std::vector<Platform::Ref<IAPProductCardWidget>>& ItemCardWidgets() const { return _itemCardWidgets; }

    // The entry's look (not in the scene); owned by the scene's templates.
    static const Platform::SceneObject* CreateTemplate();

protected:
    void OnInitialize() override { UpdateBundleVisuals(); }
    void OnShopItemUpdate(ShopItemBase*) override { UpdateBundleVisuals(); }
    void RemapOwn(const Platform::CloneContext& context) override;

private:
    void UpdateBundleVisuals();

    std::vector<Platform::Ref<IAPProductCardWidget>> _itemCardWidgets;
};
