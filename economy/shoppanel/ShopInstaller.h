#pragma once
// ShopInstaller: puts the shop into a built gameplay screen: the shop panel over the shared HUD
// (under the settings popup), the HUD's shop button and quick gold button, the quick bundle
// buttons (hidden) and the no-ads button, the gold panel (hidden, nothing opens it); the
// gameplay screen's slots shopButton, shopPanel, quickStoreIapCurrencyButton,
// quickBundleShopButtons and noAdsButton; and the shop's hooks into the screen's links. Install
// it before the first-play tutorial, like the other screens of the gameplay screen.
#include <functional>
#include <vector>

class GameplayPanel;
class IAPCurrencyPanel;
class IAPProductButton;
class PlayerWallet;
class QuickBundleShopButton;
class ShopButton;
class ShopManager;
class ShopPanel;

namespace Platform {
class Button;
}

class ShopInstaller {
public:
    // The quick bundle buttons made (bundle ids 1 ..).
    static constexpr int QuickBundleButtonCount = 2;

    struct Installed {
        ShopPanel* Panel = nullptr;
        ShopButton* Button = nullptr;
        Platform::Button* QuickGoldButton = nullptr;
        std::vector<QuickBundleShopButton*> QuickBundleButtons;
        IAPProductButton* NoAdsButton = nullptr;
        IAPCurrencyPanel* GoldPanel = nullptr;
    };
    // shopManager, goldWallet: the scene's shop manager and gold wallet (made when the game
    // starts after loading).
    static Installed Install(GameplayPanel& gameplay, std::function<ShopManager*()> shopManager,
                             std::function<PlayerWallet*()> goldWallet);
};
