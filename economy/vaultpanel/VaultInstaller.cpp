#include "economy/vaultpanel/VaultInstaller.h"

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/ui/panels/GameScreens.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/SettingsPopup.h"
#include "core/ui/panels/UIManager.h"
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

namespace {

// Where the full-screen panels of the screen live (the settings popup's parent: the safe
// area), and the place just under the settings popup, over the shared HUD.
RectTransform& PanelParent(GameplayPanel& gameplay, int& siblingIndex) {
    siblingIndex = -1;
    if (SettingsPopup* settings = gameplay.settingsPopup.Get())
        if (SceneObject* parent = settings->Object().Parent()) {
            siblingIndex = settings->GetTransform().SiblingIndex();
            return RectTransform::Of(*parent);
        }
    SceneObject* holder = gameplay.Object().Parent();
    SceneObject* safeArea = holder != nullptr ? holder->Parent() : nullptr;
    if (safeArea != nullptr) return RectTransform::Of(*safeArea);
    return RectTransform::Of(gameplay.Object());
}

// Just under the trash can (and so under the dragged piece), or last when there is none.
void PutUnderTrashCan(GameplayPanel& gameplay, SceneObject& object) {
    UITrashCan* trash = gameplay.uiTrashCan.Get();
    if (trash == nullptr || trash->Object().Parent() != &gameplay.Object()) return;
    object.GetTransform().SetSiblingIndex(trash->GetTransform().SiblingIndex());
}

} // namespace

VaultInstaller::Installed VaultInstaller::Install(GameplayPanel& gameplay, std::function<VaultManager*()> vault) {
    Installed installed;
    int siblingIndex = -1;
    RectTransform& parent = PanelParent(gameplay, siblingIndex);
    installed.Panel = VaultPanel::Create(parent);
    if (siblingIndex >= 0) installed.Panel->GetTransform().SetSiblingIndex(siblingIndex);
    installed.Panel->vaultManagerSource = vault;
    installed.Popup = installed.Panel->itemPopup.Get();
    if (installed.Popup != nullptr) installed.Popup->vaultManagerSource = vault;

    // The HUD button at the playfield's top left, under the level and left of the map's frame.
    RectTransform& screen = RectTransform::Of(gameplay.Object());
    installed.Button = VaultPanelButton::Create(screen);
    VaultLayout::PlaceButton(RectTransform::Of(installed.Button->Object()), {0.f, 1.f}, UiTheme::IconButtonSize,
                      {UiTheme::Margin, -(GameScreens::HudTopHeight + UiTheme::Spacing)});
    installed.Button->Object().SetActive(false);
    PutUnderTrashCan(gameplay, installed.Button->Object());

    gameplay.vaultButton = Ref<Platform::Button>(installed.Button->button.Get());
    gameplay.vaultPanel = installed.Panel;
    if (UIManager* ui = UIManager::Instance; ui != nullptr && ui->gameplayPanel.Get() == &gameplay)
        ui->SetVaultPanel(installed.Panel);
    gameplay.screenLinks = VaultScreenLinks::Install(gameplay.screenLinks, installed.Panel, installed.Button);
    return installed;
}
