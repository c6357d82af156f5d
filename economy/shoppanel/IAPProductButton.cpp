/*
 * Runs a small state machine for one product's buy button. Initialize puts it in Disabled and
 * subscribes to the manager and the product. The status handler then fills in the price and moves
 * it to Active or Purchased. A tap moves it to Pending until the purchase callback settles it,
 * while finished purchases and product updates can also report ownership. All these paths go
 * through ChangeState, which alone writes the current state and fits the visuals to it.
 */
#include "economy/shoppanel/IAPProductButton.h"

#include <string>

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "economy/shoppanel/ShopIconArt.h"
#include "economy/shoppanel/ShopPurchases.h"
#include "platform/log/Log.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Platform;
using ProductT = KaltroGames::Marketing::InAppPurchase::IAPProduct;
using KaltroGames::Marketing::InAppPurchase::ProductType;

namespace {
constexpr Vector2 NoAdsButtonSize{150.f, 170.f};
constexpr float NoAdsIconSize = 96.f;
} // namespace

// Copies the builder's refs and settings only. The clone starts in None with no product, no
// subscriptions and no cached button, so it finds its own button and needs its own Initialize.
IAPProductButton::IAPProductButton(const IAPProductButton& other)
    : Component(other), priceText(other.priceText), defaultContent(other.defaultContent),
      purchasedContent(other.purchasedContent), deactiveImage(other.deactiveImage), pendingImage(other.pendingImage),
      iapSource(other.iapSource), purchasedBehaviour(other.purchasedBehaviour) {}

void IAPProductButton::OnCloned(const CloneContext& context) {
    context.Remap(priceText);
    context.Remap(defaultContent);
    context.Remap(purchasedContent);
    context.Remap(deactiveImage);
    context.Remap(pendingImage);
}

// Looks the button up on this object at first use and caches it; while the ref is empty, each call
// searches again.
Button* IAPProductButton::GetButton() {
    if (_button.Get() == nullptr) _button = Object().GetComponent<Button>();
    return _button.Get();
}

// The switch has no default case, so a compiler can warn about a source without a string. The
// empty text returned for an unknown value is what ButtonClicked takes as its sign to stop.
std::string IAPProductButton::ConvertIAPSourceEnumToOlvastIapSource(IAPSource source) {
    switch (source) {
    case IAPSource::Shop: return "shop";
    case IAPSource::OfferWall: return "offerwall";
    case IAPSource::InGame: return "in_game";
    case IAPSource::LevelEnd: return "level_end";
    }
    // A programming error: reported like a crash, never thrown.
    Log::Exception("Invalid IAP Source: " + std::to_string(static_cast<int>(source)) +
                   ". Has no corresponding OlvastSDK.Olvast.IapSource string");
    return {};
}

void IAPProductButton::Initialize(ProductT* product) {
    // Runs before _product and the stored subscriptions are replaced, since they are what tells
    // where the old handlers sit.
    if (_isInitialized) UnsubscribeAll();
    // 1.
    _product = product;
    // The button stays off until the status handler has run. Clear removes every click handler,
    // including those of others, so another listener has to subscribe after Initialize. It also
    // keeps a repeated Initialize from buying twice per tap.
    if (Button* button = GetButton()) {
        button->SetInteractable(false);
        button->OnClick.Clear();
        button->OnClick.Subscribe(this, [this] { ButtonClicked(); });
    }
    // 2.
    ChangeState(IAPButtonState::Disabled);
    // 3.
    _subscribedManager = ShopPurchases::SubscribeStatusAndPurchases(this);
    // 4.
    if (_product != nullptr) {
        // The weak pointer later tells whether the product still exists. It works only for a
        // product owned by a shared_ptr; otherwise it stays empty and UnsubscribeAll would skip
        // the product.
        _subscribedProduct = _product->weak_from_this();
        _product->OnUpdate.Subscribe(this, &IAPProductButton::Product_OnUpdate);
    }
    _isInitialized = true;
}

void IAPProductButton::InAppPurchase_OnInitializeStatusDone() {
    // Without a product there is nothing to sell: the button stays Disabled.
    if (_product == nullptr) return;
    // The price is first read here, not in Initialize, so until then the label keeps the text it
    // was built with.
    if (Text* text = priceText.Get()) text->SetText(_product->PriceText());
    ChangeState(_product->IsPurchased() ? IAPButtonState::Purchased : IAPButtonState::Active);
}

// A failed purchase is left to the callback in ButtonClicked, which brings the button back to
// Active. Even after a success the product itself must report that it is owned.
void IAPProductButton::InAppPurchase_OnPurchaseFinished(ProductT* product, bool, bool success, const std::string&) {
    if (!success || product == nullptr || product != _product) return;
    if (product->IsPurchased()) ChangeState(IAPButtonState::Purchased);
}

// Catches ownership gained without a tap on this button. It only ever asks for Purchased and never
// takes that state back.
void IAPProductButton::Product_OnUpdate(ProductT* product) {
    if (product != nullptr && product->IsPurchased()) ChangeState(IAPButtonState::Purchased);
}

// A consumable can be bought again, so Purchased becomes Active for it: after a tap it goes
// Pending, then Active, and cover and ring disappear. A request for the current state does
// nothing, so the finished event and the purchase callback may both report the same result. The
// initial None lets the first Disabled request through.
void IAPProductButton::ChangeState(IAPButtonState newState) {
    // 1.
    if (newState == IAPButtonState::Purchased && _product != nullptr &&
        _product->productType() == ProductType::Consumable)
        newState = IAPButtonState::Active;
    // 2.
    if (newState == _currentState) return;
    // 3.
    _currentState = newState;
    const bool purchased = newState == IAPButtonState::Purchased;
    if (RectTransform* content = defaultContent.Get()) content->Object().SetActive(!purchased);
    if (RectTransform* content = purchasedContent.Get()) content->Object().SetActive(purchased);
    // Disabled shows the cover, Pending shows cover and ring, Active and Purchased show neither.
    // Only Active accepts clicks.
    if (Image* image = deactiveImage.Get())
        image->Object().SetActive(newState == IAPButtonState::Disabled || newState == IAPButtonState::Pending);
    if (Image* image = pendingImage.Get()) image->Object().SetActive(newState == IAPButtonState::Pending);
    if (Button* button = GetButton()) button->SetInteractable(newState == IAPButtonState::Active);
    // 4. An owned product's button goes away, or stays greyed with its owned content.
    if (purchased && purchasedBehaviour == IAPButtonPurchasedBehaviour::Hide) Object().SetActive(false);
}

void IAPProductButton::ButtonClicked() {
    auto* manager = ShopPurchases::Manager();
    // A tap is dropped while the manager reports a waiting purchase, even one started elsewhere.
    if (manager == nullptr || manager->IsPurchaseWaiting() || _product == nullptr) return;
    const std::string placement = ConvertIAPSourceEnumToOlvastIapSource(iapSource);
    // A source outside the table is reported there; nothing is bought.
    if (placement.empty()) return;
    // Set before the purchase call: if the callback ran at once, setting Pending afterwards would
    // overwrite its result and leave the button stuck.
    ChangeState(IAPButtonState::Pending);
    // UnsubscribeAll cannot withdraw the purchase callback, and the button may be destroyed before
    // the answer comes. The expired token stops the callback before it touches any member.
    std::weak_ptr<void> life = LifeToken();
    manager->PurchaseProduct(_product, placement, [this, life](bool) {
        if (life.expired()) return;
        // The callback's own flag is not used; the product decides. A cancelled purchase of an
        // unowned product therefore ends in Active.
        ChangeState(_product != nullptr && _product->IsPurchased() ? IAPButtonState::Purchased : IAPButtonState::Active);
    });
}

void IAPProductButton::UnsubscribeAll() {
    ShopPurchases::UnsubscribeStatusAndPurchases(_subscribedManager, this);
    // A product that is already gone gives an empty lock, and there is nothing left to unsubscribe
    // from.
    if (auto product = _subscribedProduct.lock()) product->OnUpdate.Unsubscribe(this);
    _subscribedProduct.reset();
}

void IAPProductButton::OnDestroy() {
    if (_isInitialized) UnsubscribeAll();
    // Uses the cached ref rather than GetButton, so no component lookup happens during teardown.
    if (Button* button = _button.Get()) button->OnClick.Unsubscribe(this);
}

// Builds the widgets and sets the refs, but binds no product: the caller still has to call
// Initialize on the returned component.
IAPProductButton* IAPProductButton::CreateNoAdsButton(RectTransform& parent) {
    GenericButton* made = UiTheme::MakeButton(parent, "NoAdsButton", "", UiTheme::PanelDark);
    RectTransform& face = RectTransform::Of(made->Object());
    UiTheme::AnchorCenter(face, NoAdsButtonSize);

    RectTransform& content = UiTheme::MakeRect(face, "DefaultContent");
    UiTheme::Stretch(content);
    RectTransform& icon = UiTheme::MakeRect(content, "Icon");
    // Anchored to the top centre, so the negative offset moves the icon down: it covers 12 to 108
    // of the 170 height and leaves the rest for the price.
    UiTheme::AnchorAt(icon, {0.5f, 1.f}, {NoAdsIconSize, NoAdsIconSize}, {0.f, -12.f});
    ShopIconArt::Draw(icon, "no_ads");
    RectTransform& priceRect = UiTheme::MakeRect(content, "Price");
    UiTheme::AnchorBottom(priceRect, 44.f, 10.f, 8.f);
    Text* price = UiTheme::MakeLineLabel(priceRect, "PriceText", "***", UiTheme::FontTiny, UiTheme::Gold);

    RectTransform& owned = UiTheme::MakeRect(face, "PurchasedContent");
    UiTheme::Stretch(owned, 10.f);
    UiTheme::MakeLineLabel(owned, "Text", "NO ADS", UiTheme::FontTiny, UiTheme::Money);
    owned.Object().SetActive(false);

    Image* cover = UiTheme::MakePanel(face, "Deactive", UiTheme::DisabledOverlay, UiTheme::RadiusMedium);
    // The cover is only a look and lets pointer hits through; taps are held back by
    // SetInteractable in ChangeState.
    cover->RaycastTarget = false;
    cover->Object().SetActive(false);
    Image* pending = UiTheme::MakeImage(face, "Pending", Sprites::Ring(128, 22.f), UiTheme::TextLight);
    UiTheme::AnchorAt(pending->GetRectTransform(), {1.f, 1.f}, {40.f, 40.f}, {-6.f, -6.f});
    pending->Object().SetActive(false);

    // Added to the button's own object, because that is where GetButton searches.
    auto* component = made->Object().AddComponent<IAPProductButton>();
    component->priceText = price;
    component->defaultContent = &content;
    component->purchasedContent = &owned;
    component->deactiveImage = cover;
    component->pendingImage = pending;
    component->iapSource = IAPSource::InGame;
    component->purchasedBehaviour = IAPButtonPurchasedBehaviour::Hide;
    return component;
}
