/*
 * Adds the shop to the gameplay screen's hooks. The initialisation, visibility and scroll
 * overrides call the base first and then act on the shop's own widgets, while the query for the
 * first gold product goes to the base only when the shop has no answer. Widgets are reached
 * through refs that are tested on use, so a screen built without one of them simply skips that
 * step. The quick gold button depends on the catalogue's start-up, which may come before or after
 * the panels are initialised.
 */
#include "economy/shoppanel/ShopScreenLinks.h"

#include <memory>

#include "core/config/GameConfigs.h"
#include "economy/shop/GameIAPManager.h"
#include "economy/shop/ShopItemBase.h"
#include "economy/shop/ShopManager.h"
#include "economy/shoppanel/IAPProductButton.h"
#include "economy/shoppanel/QuickBundleShopButton.h"
#include "economy/shoppanel/ShopButton.h"
#include "economy/shoppanel/ShopPanel.h"
#include "marketing/MarketingManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

using KaltroGames::Marketing::MarketingManager;
using KaltroGames::Marketing::InAppPurchase::IAPProduct;

ShopScreenLinks::ShopScreenLinks(GameplayScreenLinks* inner, Parts parts)
    : ForwardingScreenLinks(inner), _parts(std::move(parts)) {}

// The subscribed callback captures this, so it has to go before the object does. The stored
// pointer is only compared with the current instance first, and a catalogue that has been replaced
// is never dereferenced.
ShopScreenLinks::~ShopScreenLinks() {
    if (_subscribedCatalogue != nullptr && _subscribedCatalogue == GameIAPManager::Instance)
        _subscribedCatalogue->OnInitialized.Unsubscribe(this);
}

GameplayScreenLinks* ShopScreenLinks::Install(GameplayScreenLinks* inner, Parts parts) {
    static std::unique_ptr<ShopScreenLinks> installed;
    // The new links are built before the assignment destroys the previous ones, so inner must not
    // be the pointer an earlier Install returned. The static keeps ownership; the returned pointer
    // holds until the next Install.
    installed = std::make_unique<ShopScreenLinks>(inner, std::move(parts));
    return installed.get();
}

void ShopScreenLinks::InitializePanels(GameplayController& controller) {
    ForwardingScreenLinks::InitializePanels(controller);
    if (ShopButton* button = _parts.shopButton.Get()) button->Initialize();
    // The quick gold button waits for the catalogue's start-up.
    if (GameIAPManager* catalogue = GameIAPManager::Instance) {
        // A catalogue that is already up is handled at once; only one still starting is remembered
        // for the destructor.
        if (catalogue->IsInitialized()) {
            GameIAPManager_OnInitialized();
        } else {
            _subscribedCatalogue = catalogue;
            catalogue->OnInitialized.Subscribe(this, [this] { GameIAPManager_OnInitialized(); });
        }
    }
}

void ShopScreenLinks::GameIAPManager_OnInitialized() {
    if (Platform::Button* button = _parts.quickGoldButton.Get()) button->SetInteractable(true);
}

void ShopScreenLinks::InitializeSidePanelAndOffers(GameplayController& controller) {
    ForwardingScreenLinks::InitializeSidePanelAndOffers(controller);
    // The quick bundle buttons open a bundle's popup, which only the popup offer panels show:
    // without them the buttons stay hidden.
    for (const auto& ref : _parts.quickBundleButtons)
        if (QuickBundleShopButton* quick = ref.Get()) {
            quick->Initialize();
            // Hiding comes after Initialize, so the button ends up hidden whatever state
            // Initialize leaves it in.
            quick->Object().SetActive(false);
        }
    // The no-ads button with the configuration's no-ads product (it hides itself once owned).
    if (IAPProductButton* noAds = _parts.noAdsButton.Get()) {
        const GameConfigs* configs = GameConfigs::Instance;
        // Visibility is set before Initialize, so that a button hiding itself for an owned product
        // is not shown again here.
        noAds->Object().SetActive(configs != nullptr && configs->EnableNoAdsIAP);
        const MarketingManager* facade = MarketingManager::Instance();
        // Without a marketing facade the product is null, and Initialize is still called with it.
        IAPProduct* product = facade != nullptr ? facade->Configs().NoAdsProduct.get() : nullptr;
        noAds->Initialize(product);
    }
}

void ShopScreenLinks::SetNoAdsButtonStageVisible(bool onPlayfield) {
    ForwardingScreenLinks::SetNoAdsButtonStageVisible(onPlayfield);
    IAPProductButton* noAds = _parts.noAdsButton.Get();
    // Before its delayed initialisation the button stays as the installer left it (hidden).
    if (noAds == nullptr || !noAds->IsInitialized()) return;
    const GameConfigs* configs = GameConfigs::Instance;
    // An owned no-ads product has hidden its button for good.
    const bool owned = noAds->CurrentState() == IAPProductButton::IAPButtonState::Purchased;
    noAds->Object().SetActive(onPlayfield && configs != nullptr && configs->EnableNoAdsIAP && !owned);
}

void ShopScreenLinks::ScrollShopToTop() {
    ForwardingScreenLinks::ScrollShopToTop();
    if (ShopPanel* panel = _parts.shopPanel.Get()) panel->TeleportToTop();
}

void ShopScreenLinks::ScrollShopToProduct(IAPProduct* product, bool focusOnGroup) {
    ForwardingScreenLinks::ScrollShopToProduct(product, focusOnGroup);
    if (ShopPanel* panel = _parts.shopPanel.Get()) panel->TeleportScrollToItem(product, focusOnGroup);
}

IAPProduct* ShopScreenLinks::FirstGoldShopProduct() {
    // A supplied provider replaces the global instance entirely: if it returns null, the base
    // answers and ShopManager::Instance is not tried.
    ShopManager* shop = _parts.shopManager ? _parts.shopManager() : ShopManager::Instance;
    if (shop == nullptr || shop->GoldShopItems.empty() || shop->GoldShopItems.front() == nullptr)
        return ForwardingScreenLinks::FirstGoldShopProduct();
    return shop->GoldShopItems.front()->Product.get();
}
