/*
 * Builds the vault's panel and HUD button into a gameplay screen and connects them to it. The
 * panel is created and placed first, then the button, and last the screen's references and links,
 * which need both. The caller gets plain pointers to the created parts.
 */
#include "economy/vaultpanel/VaultInstaller.h"

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/ui/panels/GameScreens.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/SettingsPopup.h"
#include "core/ui/panels/UIManager.h"
#include "economy/vaultpanel/FullScreenPanelLayout.h"
#include "economy/vaultpanel/VaultItemPopup.h"
#include "economy/vaultpanel/VaultLayout.h"
#include "economy/vaultpanel/VaultPanel.h"
#include "economy/vaultpanel/VaultPanelButton.h"
#include "economy/vaultpanel/VaultScreenLinks.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "playfield/board/UITrashCan.h"

using namespace Platform;

VaultInstaller::Installed VaultInstaller::Install(GameplayPanel& gameplay, std::function<VaultManager*()> vault) {
    Installed installed;
    int siblingIndex = -1;
    RectTransform& parent = FullScreenPanelLayout::PanelParent(gameplay, siblingIndex);
    installed.Panel = VaultPanel::Create(parent);
    if (siblingIndex >= 0) installed.Panel->GetTransform().SetSiblingIndex(siblingIndex);
    // Panel and popup each get their own copy of the function, not a manager, so the manager need
    // not exist yet; the popup calls it when it initializes.
    installed.Panel->vaultManagerSource = vault;
    installed.Popup = installed.Panel->itemPopup.Get();
    if (installed.Popup != nullptr) installed.Popup->vaultManagerSource = vault;

    // The HUD button at the playfield's top left, under the level and left of the map's frame.
    RectTransform& screen = RectTransform::Of(gameplay.Object());
    installed.Button = VaultPanelButton::Create(screen);
    // Anchored to the top left corner, so the negative y moves the button down past the HUD's top
    // strip.
    VaultLayout::PlaceButton(RectTransform::Of(installed.Button->Object()), {0.f, 1.f}, UiTheme::IconButtonSize,
                      {UiTheme::Margin, -(GameScreens::HudTopHeight + UiTheme::Spacing)});
    installed.Button->Object().SetActive(false);
    gameplay.PutWithHud(installed.Button->Object());

    gameplay.vaultButton = Ref<Platform::Button>(installed.Button->button.Get());
    gameplay.vaultPanel = installed.Panel;
    // A screen that is not the UI manager's current gameplay panel leaves the manager's vault
    // panel untouched.
    if (UIManager* ui = UIManager::Instance; ui != nullptr && ui->gameplayPanel.Get() == &gameplay)
        ui->SetVaultPanel(installed.Panel);
    // The existing links go in and the result replaces them, so this must run after whatever set
    // them earlier.
    gameplay.screenLinks = VaultScreenLinks::Install(gameplay.screenLinks, installed.Panel, installed.Button);
    return installed;
}
