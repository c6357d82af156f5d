#pragma once
// VaultPanel: the full-screen vault, where gold buys permanent perks: a card per perk of the
// vault manager (VaultItemWidget) in a grid, the player's gold, the unlock button for the next
// locked perk with its gold price (once every perk is acquired, a line saying so in its place)
// and a close button. A tap on an acquired perk's card opens its detail popup (VaultItemPopup).
// It is one of the UI manager's top-level panels, hidden at every game-state change; the
// gameplay screen initialises and hides it and opens it from the HUD button (VaultPanelButton).
//
// Availability: once the gold first covers the first unlock price, "CanShowVaultPanel" is stored
// (never cleared) and OnVaultPanelBecameVisible is raised, once per stored flag; the gameplay
// screen then shows the HUD button with its attention animation. It is tested at initialisation
// and at every gold change while the flag is not stored.
#include <functional>
#include <memory>
#include <vector>

#include "core/ui/panels/UIPanel.h"
#include "platform/events/Event.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
class RectTransform;
class SceneObject;
class Text;
} // namespace Platform

class PlayerWallet;
class VaultItemPopup;
class VaultItemWidget;
class VaultManager;

class VaultPanel : public UIPanel {
public:
    PLATFORM_CLONEABLE(VaultPanel)

    static constexpr const char* UnlockInfoText = "Every perk is unlocked!";

    VaultPanel() = default;
    VaultPanel(const VaultPanel& other);

    // --- Set by the builder.
    Platform::Ref<Platform::Button> closeButton;
    Platform::Ref<Platform::Button> unlockNewButton;
    Platform::Ref<Platform::SceneObject> unlockButtonContainer;
    Platform::Ref<Platform::SceneObject> unlockInfoContainer;
    Platform::Ref<Platform::Text> unlockNewButtonText;
    // The player's gold, kept up to date while the panel lives.
    Platform::Ref<Platform::Text> goldAmountText;
    // The grid the cards are made in.
    Platform::Ref<Platform::RectTransform> itemsContainer;
    // The card template (not in the scene); owned by the scene's templates.
    const Platform::SceneObject* vaultItemWidgetTemplate = nullptr;
    Platform::Ref<VaultItemPopup> itemPopup;
    // The scene's vault manager (made when the game starts after loading).
    std::function<VaultManager*()> vaultManagerSource;

    // The stored flag "CanShowVaultPanel" is 1 (absent: 0); writing stores 1 or 0.
    static bool CanShowVaultPanel();
    static void SetCanShowVaultPanel(bool canShow);

    // Raised once, when the vault became available (no arguments).
    Platform::Event<> OnVaultPanelBecameVisible;

    // The manager while it lives (none before initialisation and after it is gone).
    VaultManager* Manager() const;
    const std::vector<Platform::Ref<VaultItemWidget>>& Widgets() const { return _vaultItemWidgets; }

    // The unlock area while some perk is locked, the information once all are acquired; the
    // price of the next unlock; the gold; then the availability check.
    void UpdateUnlockNewButtonState();
    // Unlocks the next perk through the vault; a success gives a medium haptic and the button
    // sound, a refusal neither (the wallet reports it).
    void UnlockNewButtonClicked();
    // An acquired perk's card was tapped: its popup opens for the perk.
    void VaultItemWidget_OnClick(VaultItemWidget* widget, bool isRewarded);
    void CloseButtonClicked();
    // Stores the flag when the gold covers the first unlock (once: nothing while it is stored)
    // and then raises OnVaultPanelBecameVisible.
    void CheckAvailability();
    // The gameplay screen calls it when a map shows; nothing to do.
    void LevelLoaded() {}

    // The panel under parent (full screen: the vault's background, header, grid and unlock
    // area, with the popup over them), hidden.
    static VaultPanel* Create(Platform::RectTransform& parent);

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

protected:
    void OnInitialize() override;
    void OnShowPanel() override;
    void OnHidePanel() override;

private:
    PlayerWallet* Wallet() const;
    void BuildWidgets();
    void UpdateGoldText();
    void RefreshWidgets();

    VaultManager* _vault = nullptr;
    std::weak_ptr<void> _vaultLife;
    PlayerWallet* _subscribedWallet = nullptr;
    std::vector<Platform::Ref<VaultItemWidget>> _vaultItemWidgets;
};
