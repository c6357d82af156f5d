#pragma once
// VaultItemPopup: the detail popup of one acquired vault perk, opened from its card: the
// perk's name, icon, "Level N" and description, then the next level's title with the value now
// and after it, and the upgrade button with the gold price, usable while the gold covers it. At
// the perk's maximum level the upgrade part gives way to a line saying so. The popup keeps its
// button in step with the gold while a perk is shown; hiding it forgets the perk.
#include <functional>
#include <memory>

#include "core/ui/panels/UIPanel.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
class RectTransform;
class SceneObject;
class Text;
class Image;
} // namespace Platform

class PlayerWallet;
class VaultItemBase;
class VaultManager;

class VaultItemPopup : public UIPanel {
public:
    PLATFORM_CLONEABLE(VaultItemPopup)

    static constexpr const char* MaxLevelText = "MAX LEVEL REACHED";

    VaultItemPopup() = default;
    VaultItemPopup(const VaultItemPopup& other);

    // --- Set by the builder.
    Platform::Ref<Platform::Text> titleText;
    Platform::Ref<Platform::Button> closeButton;
    Platform::Ref<Platform::RectTransform> iconImage;
    Platform::Ref<Platform::Image> iconPlate;
    Platform::Ref<Platform::Text> levelText;
    Platform::Ref<Platform::Text> descriptionText;
    Platform::Ref<Platform::SceneObject> upgradeArea;
    Platform::Ref<Platform::Text> upgradeTitleText;
    Platform::Ref<Platform::Text> preValueText;
    Platform::Ref<Platform::Text> postValueText;
    Platform::Ref<Platform::Button> upgradeButton;
    Platform::Ref<Platform::Text> priceText;
    Platform::Ref<Platform::SceneObject> maxLevelInfoText;
    // The scene's vault manager (made when the game starts after loading).
    std::function<VaultManager*()> vaultManagerSource;

    // The manager while it lives (none before initialisation and after it is gone).
    VaultManager* Manager() const;
    // The perk shown (none while hidden or when its manager is gone).
    VaultItemBase* CurrentVaultItem() const;

    // CurrentVaultItem = vaultItem, then UpdateData.
    void Prepare(VaultItemBase* vaultItem);
    void SetCurrentVaultItem(VaultItemBase* vaultItem) { _currentVaultItem = vaultItem; }
    // Every text, the icon and the upgrade part for the perk (nothing without one).
    void UpdateData(VaultItemBase* vaultItem);
    // Upgrades the shown perk by one level through the vault (nothing when none is shown);
    // a success refreshes the texts. Haptic and sound either way.
    void UpgradeButtonClicked();
    void CloseButtonClicked();

    // The popup under parent (full screen: a dimmed backdrop and a card), hidden.
    static VaultItemPopup* Create(Platform::RectTransform& parent);

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

protected:
    void OnInitialize() override;
    void OnShowPanel() override;
    void OnHidePanel() override;

private:
    PlayerWallet* Wallet() const;
    void Unsubscribe();

    VaultManager* _vault = nullptr;
    std::weak_ptr<void> _vaultLife;
    PlayerWallet* _subscribedWallet = nullptr;
    VaultItemBase* _currentVaultItem = nullptr;
};
