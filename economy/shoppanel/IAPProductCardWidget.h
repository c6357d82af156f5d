#pragma once
// IAPProductCardWidget: one product inside a bundle's entry (and the bundle popup): its icon
// and title, the amount of a gold or money product, the operation text of the bumper the
// bundle offers now, or the power text and colour of its wheel, following the offer as it
// changes. It drops its offer subscription when it goes.
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Image;
class RectTransform;
class SceneObject;
class Text;
} // namespace Platform

namespace KaltroGames::Marketing::InAppPurchase {
class IAPProduct;
}
class BumperIAPProduct;
class WheelIAPProduct;

class IAPProductCardWidget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(IAPProductCardWidget)

    IAPProductCardWidget() = default;
    IAPProductCardWidget(const IAPProductCardWidget& other);

    // --- Set by the builder.
    Platform::Ref<Platform::Text> titleText;
    // The holder the product's icon is drawn in (its plate takes the wheel's colour).
    Platform::Ref<Platform::RectTransform> iconImage;
    Platform::Ref<Platform::Image> iconPlate;
    Platform::Ref<Platform::Text> countText;
    Platform::Ref<Platform::Text> wheelPowerText;
    Platform::Ref<Platform::Text> bumperOperationText;

    bool IsInitialized() const { return _isInitialized; }
    KaltroGames::Marketing::InAppPurchase::IAPProduct* IAPProduct() const { return _product.get(); }
    const std::string& ShownIconName() const { return _shownIcon; }
    // The colour the icon is drawn in (white, or the offered wheel's colour).
    const Platform::Color& IconColor() const { return _iconColor; }

    static constexpr float Width = 220.f;
    static constexpr float Height = 270.f;

    // The card keeps the product alive while it lives.
    void Initialize(std::shared_ptr<KaltroGames::Marketing::InAppPurchase::IAPProduct> product);

    // The card's look (not in the scene); owned by the scene's templates.
    static const Platform::SceneObject* CreateTemplate();

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    void BumperOfferUpdated();
    void WheelOfferUpdated();
    void Unsubscribe();
    void DrawIcon(const Platform::Color& color);

    std::shared_ptr<KaltroGames::Marketing::InAppPurchase::IAPProduct> _product;
    BumperIAPProduct* _bumperIAPProduct = nullptr;
    WheelIAPProduct* _wheelIAPProduct = nullptr;
    bool _isInitialized = false;
    std::string _shownIcon;
    Platform::Color _iconColor = Platform::Color::White();
};
