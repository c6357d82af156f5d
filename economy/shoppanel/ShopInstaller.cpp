#include "economy/shoppanel/ShopInstaller.h"

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/ui/panels/GameScreens.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/NoAdsButton.h"
#include "core/ui/panels/SettingsPopup.h"
#include "economy/shoppanel/IAPCurrencyPanel.h"
#include "economy/shoppanel/IAPProductButton.h"
#include "economy/shoppanel/QuickBundleShopButton.h"
#include "economy/shoppanel/ShopButton.h"
#include "economy/shoppanel/ShopPanel.h"
#include "economy/shoppanel/ShopScreenLinks.h"
#include "economy/vaultpanel/FullScreenPanelLayout.h"
#include "economy/vaultpanel/VaultLayout.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "playfield/board/UITrashCan.h"

using namespace Platform;

namespace {

// The HUD's right column under the top bar: the mine button's place first (it is larger), then
// the shop button, the no-ads button and the quick bundle buttons.
constexpr float MineButtonHeight = UiTheme::IconButtonSize.y * 1.25f;
constexpr float ColumnTop = GameScreens::HudTopHeight + UiTheme::Spacing + MineButtonHeight + UiTheme::Spacing;
constexpr float NoAdsHeight = 170.f;
// The quick gold "+" between the money and the gold counters of the top bar.
constexpr float QuickGoldSize = 64.f;
constexpr float GoldCounterWidth = 250.f;
constexpr float TopBarCentre = 20.f + 110.f * 0.5f;

} // namespace

ShopInstaller::Installed ShopInstaller::Install(GameplayPanel& gameplay, std::function<ShopManager*()> shopManager,
                                                std::function<PlayerWallet*()> goldWallet) {
    Installed installed;
    int siblingIndex = -1;
    RectTransform& parent = FullScreenPanelLayout::PanelParent(gameplay, siblingIndex);
    installed.Panel = ShopPanel::Create(parent);
    if (siblingIndex >= 0) installed.Panel->GetTransform().SetSiblingIndex(siblingIndex);
    installed.Panel->shopManagerSource = shopManager;
    installed.Panel->goldWalletSource = goldWallet;
    // The gold panel over the shop (built hidden; nothing opens it).
    installed.GoldPanel = IAPCurrencyPanel::Create(parent);
    if (siblingIndex >= 0) installed.GoldPanel->GetTransform().SetSiblingIndex(siblingIndex + 1);

    RectTransform& screen = RectTransform::Of(gameplay.Object());
    // The shop button at the right, under the mine button's place.
    installed.Button = ShopButton::Create(screen);
    VaultLayout::PlaceButton(RectTransform::Of(installed.Button->Object()), {1.f, 1.f}, UiTheme::IconButtonSize,
                             {-UiTheme::Margin - (MineButtonHeight - UiTheme::IconButtonSize.x) * 0.5f, -ColumnTop});
    gameplay.PutWithHud(installed.Button->Object());
    // The no-ads button under it (shown when EnableNoAdsIAP).
    installed.NoAdsButton = IAPProductButton::CreateNoAdsButton(screen);
    const float noAdsTop = ColumnTop + UiTheme::IconButtonSize.y + UiTheme::Spacing;
    VaultLayout::PlaceButton(RectTransform::Of(installed.NoAdsButton->Object()), {1.f, 1.f}, {150.f, NoAdsHeight},
                             {-UiTheme::Margin, -noAdsTop});
    installed.NoAdsButton->Object().SetActive(false);
    // Its HUD no-ads look; left uninitialised (the product button sells), its tap goes to the
    // gameplay screen's no-ads handler.
    if (Platform::Button* tap = installed.NoAdsButton->GetButton()) {
        const Ref<GameplayPanel> gameplayRef(&gameplay);
        ::NoAdsButton::Attach(*tap)->OnClick.Subscribe([gameplayRef] {
            if (GameplayPanel* panel = gameplayRef.Get()) panel->NoAdsButtonClicked();
        });
    }
    gameplay.PutWithHud(installed.NoAdsButton->Object());
    // The quick bundle buttons under that (hidden until the popup offer panels exist).
    float quickTop = noAdsTop + NoAdsHeight + UiTheme::Spacing;
    for (int id = 1; id <= QuickBundleButtonCount; ++id) {
        QuickBundleShopButton* quick = QuickBundleShopButton::Create(screen, id);
        VaultLayout::PlaceButton(RectTransform::Of(quick->Object()), {1.f, 1.f}, UiTheme::IconButtonSize,
                                 {-UiTheme::Margin - (MineButtonHeight - UiTheme::IconButtonSize.x) * 0.5f, -quickTop});
        quickTop += UiTheme::IconButtonSize.y + UiTheme::Spacing;
        quick->Object().SetActive(false);
        gameplay.PutWithHud(quick->Object());
        installed.QuickBundleButtons.push_back(quick);
    }
    // The quick gold "+" left of the gold counter.
    GenericButton* quickGold = UiTheme::MakeButton(screen, "QuickGoldButton", "+", UiTheme::Gold, UiTheme::FontButton);
    if (Text* label = UiTheme::ButtonLabel(*quickGold)) label->SetColor(UiTheme::TextDark);
    VaultLayout::PlaceButton(RectTransform::Of(quickGold->Object()), {1.f, 1.f}, {QuickGoldSize, QuickGoldSize},
                             {-(UiTheme::Margin + GoldCounterWidth + 6.f), -(TopBarCentre - QuickGoldSize * 0.5f)});
    quickGold->SetInteractable(false);
    gameplay.PutWithHud(quickGold->Object());
    installed.QuickGoldButton = quickGold;

    // The gameplay screen's slots and hooks.
    gameplay.shopButton = Ref<Platform::Button>(installed.Button->GetButton());
    gameplay.shopPanel = installed.Panel;
    gameplay.quickStoreIapCurrencyButton = Ref<Platform::Button>(quickGold);
    gameplay.quickBundleShopButtons.clear();
    for (QuickBundleShopButton* quick : installed.QuickBundleButtons)
        gameplay.quickBundleShopButtons.emplace_back(quick->GetButton());
    gameplay.noAdsButton = Ref<Platform::Button>(installed.NoAdsButton->GetButton());

    ShopScreenLinks::Parts parts;
    parts.shopButton = installed.Button;
    parts.shopPanel = installed.Panel;
    parts.quickGoldButton = Ref<Platform::Button>(quickGold);
    for (QuickBundleShopButton* quick : installed.QuickBundleButtons) parts.quickBundleButtons.emplace_back(quick);
    parts.noAdsButton = installed.NoAdsButton;
    parts.shopManager = shopManager;
    gameplay.screenLinks = ShopScreenLinks::Install(gameplay.screenLinks, std::move(parts));
    // The gold panel is initialised with the screen and stays hidden.
    installed.GoldPanel->Initialize(nullptr);
    installed.GoldPanel->HidePanel();
    return installed;
}
