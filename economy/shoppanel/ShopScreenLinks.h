#pragma once
// ShopScreenLinks: the gameplay screen's hooks with the shop added. Every hook runs the links
// it wraps first. At the screen's initialisation the shop button is initialised and the quick
// gold button becomes interactable when the game's catalogue has finished starting; one frame
// later the quick bundle buttons are initialised (and stay hidden: no popup offer panel opens
// them yet) and the no-ads button is bound to the marketing configuration's no-ads product,
// shown when EnableNoAdsIAP. The shop's scroll requests of the HUD land on the shop panel.
#include <functional>
#include <vector>

#include "core/ui/panels/ForwardingScreenLinks.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
}

class GameIAPManager;
class IAPProductButton;
class QuickBundleShopButton;
class ShopButton;
class ShopManager;
class ShopPanel;

class ShopScreenLinks : public ForwardingScreenLinks {
public:
    struct Parts {
        Platform::Ref<ShopButton> shopButton;
        Platform::Ref<ShopPanel> shopPanel;
        Platform::Ref<Platform::Button> quickGoldButton;
        std::vector<Platform::Ref<QuickBundleShopButton>> quickBundleButtons;
        Platform::Ref<IAPProductButton> noAdsButton;
        std::function<ShopManager*()> shopManager;
    };

    ShopScreenLinks(GameplayScreenLinks* inner, Parts parts);
    ~ShopScreenLinks() override;

    // Replaces the scene's links (one per built screen; the previous build's are released).
    static GameplayScreenLinks* Install(GameplayScreenLinks* inner, Parts parts);

    void InitializePanels(GameplayController& controller) override;
    void InitializeSidePanelAndOffers(GameplayController& controller) override;
    void ScrollShopToTop() override;
    void ScrollShopToProduct(KaltroGames::Marketing::InAppPurchase::IAPProduct* product, bool focusOnGroup) override;
    KaltroGames::Marketing::InAppPurchase::IAPProduct* FirstGoldShopProduct() override;
    void SetNoAdsButtonStageVisible(bool onPlayfield) override;

    // The catalogue finished starting: the quick gold button becomes interactable.
    void GameIAPManager_OnInitialized();

private:
    Parts _parts;
    GameIAPManager* _subscribedCatalogue = nullptr;
};
