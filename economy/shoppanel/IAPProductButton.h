#pragma once
// IAPProductButton: a buy button bound to one catalogue product: it shows the product's price,
// buys it with the placement of its source, follows the purchase manager's start-up, finished
// purchases and the product's own updates, and once a non-consumable is owned hides itself or
// stays greyed with its owned content. The HUD's no-ads button is one. It drops every
// subscription when it goes.
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Platform

namespace KaltroGames::Marketing::InAppPurchase {
class IAPProduct;
class InAppPurchaseManager;
} // namespace KaltroGames::Marketing::InAppPurchase

class IAPProductButton : public Platform::Component {
public:
    PLATFORM_CLONEABLE(IAPProductButton)

    enum class IAPButtonState { None = 0, Disabled = 1, Active = 2, Pending = 3, Purchased = 4 };
    enum class IAPSource { Shop = 0, OfferWall = 1, InGame = 2, LevelEnd = 3 };
    enum class IAPButtonPurchasedBehaviour { Hide = 0, Disable = 1 };

    IAPProductButton() = default;
    IAPProductButton(const IAPProductButton& other);

    // --- Set by the builder.
    Platform::Ref<Platform::Text> priceText;
    Platform::Ref<Platform::RectTransform> defaultContent;
    Platform::Ref<Platform::RectTransform> purchasedContent;
    Platform::Ref<Platform::Image> deactiveImage;
    Platform::Ref<Platform::Image> pendingImage;
    IAPSource iapSource = IAPSource::Shop;
    IAPButtonPurchasedBehaviour purchasedBehaviour = IAPButtonPurchasedBehaviour::Hide;

    bool IsInitialized() const { return _isInitialized; }
    KaltroGames::Marketing::InAppPurchase::IAPProduct* IAPProduct() const { return _product; }
    IAPButtonState CurrentState() const { return _currentState; }

    void Initialize(KaltroGames::Marketing::InAppPurchase::IAPProduct* product);
    void ChangeState(IAPButtonState newState);
    void ButtonClicked();
    Platform::Button* GetButton();

    // "shop", "offerwall", "in_game", "level_end"; a value outside the table is an exception
    // record "Invalid IAP Source: {0}. Has no corresponding OlvastSDK.Olvast.IapSource string"
    // and no text (nothing is thrown).
    static std::string ConvertIAPSourceEnumToOlvastIapSource(IAPSource source);

    // The handlers (public for the tests).
    void InAppPurchase_OnInitializeStatusDone();
    void InAppPurchase_OnPurchaseFinished(KaltroGames::Marketing::InAppPurchase::IAPProduct* product, bool isFromRestore,
                                          bool success, const std::string& error);
    void Product_OnUpdate(KaltroGames::Marketing::InAppPurchase::IAPProduct* product);

    // The HUD's no-ads button centred under parent: a round button with the no-ads mark and the
    // price under it, hidden once owned.
    static IAPProductButton* CreateNoAdsButton(Platform::RectTransform& parent);

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    void UnsubscribeAll();

    KaltroGames::Marketing::InAppPurchase::IAPProduct* _product = nullptr;
    std::weak_ptr<KaltroGames::Marketing::InAppPurchase::IAPProduct> _subscribedProduct;
    KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager* _subscribedManager = nullptr;
    IAPButtonState _currentState = IAPButtonState::None;
    Platform::Ref<Platform::Button> _button;
    bool _isInitialized = false;
};
