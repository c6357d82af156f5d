#pragma once
// GameplayPanel: the screen of the Gameplay state. It owns and wires the HUD of a map: the
// merge board, the drag layer and trash can, the settings button and popup, the next-map
// price button, the bonus-level hint, the notification and info widgets, the full-screen
// fade of the mine stage, and (through GameplayScreenLinks) the screens of later features of the
// game. It switches them with the stage and floats a "+" amount text in the configured
// currency sign from every money credit that has a screen position.
//
// Life: initialised once by the UI manager after loading (inner popups are initialised and
// hidden there, the rest one frame later); shown at every entry into the Gameplay state,
// with a delayed show one frame after every show. The handlers of the delayed steps are
// subscribed once, never again at later shows. Every reference may be missing; its steps are
// then skipped.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/gameplay/GameplayStage.h"
#include "core/ui/panels/UIPanel.h"
#include "platform/math/Vector2.h"
#include "platform/routine/Routine.h"

namespace Platform {
class Button;
class SceneObject;
} // namespace Platform

class BoardPanel;
class BonusLevelPanel;
class DragInputPanel;
class FadingNotificationWidget;
class GameplayController;
class GameplayScreenLinks;
class LevelMoneyLimitWidget;
class LiveEventManagerBase;
class NextMapAchievementButton;
class NextMapAchievementPopup;
class NextMapCurrencyButton;
class PowerUpInfoWidget;
class PreviousEarningsManager;
class PreviousEarningsWidget;
class SettingsPopup;
class UITransitioner;
class UITrashCan;
class UpgradesController;
namespace KaltroGames::Marketing::InAppPurchase {
class IAPProduct;
}

class GameplayPanel : public UIPanel {
public:
    PLATFORM_CLONEABLE(GameplayPanel)

    GameplayPanel();
    GameplayPanel(const GameplayPanel& other);
    ~GameplayPanel() override;

    // --- Scene references.
    Platform::Ref<BoardPanel> boardPanel;
    Platform::Ref<DragInputPanel> dragInputPanel;
    Platform::Ref<UITrashCan> uiTrashCan;
    Platform::Ref<Platform::Button> settingsButton;
    Platform::Ref<SettingsPopup> settingsPopup;
    Platform::Ref<NextMapCurrencyButton> nextMapCurrencyButton;
    Platform::Ref<BonusLevelPanel> bonusLevelPanel;
    Platform::Ref<FadingNotificationWidget> fadingNotificationWidget;
    Platform::Ref<PowerUpInfoWidget> powerUpInfoWidget;
    Platform::Ref<LevelMoneyLimitWidget> levelMoneyLimitWidget;
    Platform::Ref<PreviousEarningsWidget> previousEarningsWidget;
    Platform::Ref<UITransitioner> mineLiveEventUITransitioner;
    // Buttons and panels of later screens (shown and hidden with the stage).
    Platform::Ref<Platform::Button> storageButton;
    Platform::Ref<UIPanel> storagePanel;
    Platform::Ref<Platform::Button> shopButton;
    Platform::Ref<UIPanel> shopPanel;
    Platform::Ref<Platform::Button> quickStoreIapCurrencyButton;
    // Quick bundle buttons (each opens one bundle's popup; hidden until the popup offer panels
    // exist) and the no-ads product button (shown when EnableNoAdsIAP).
    std::vector<Platform::Ref<Platform::Button>> quickBundleShopButtons;
    Platform::Ref<Platform::Button> noAdsButton;
    Platform::Ref<Platform::Button> vaultButton;
    Platform::Ref<UIPanel> vaultPanel;
    // The next-map task mode's button and popup (NextMapInstaller builds them).
    Platform::Ref<NextMapAchievementButton> nextMapAchievementButton;
    Platform::Ref<NextMapAchievementPopup> nextMapAchievementPopup;
    Platform::Ref<Platform::Button> mineLiveEventButton;
    Platform::Ref<UIPanel> mineLiveEventPopup;
    // Scene services the panel listens to (each may be missing).
    Platform::Ref<PreviousEarningsManager> previousEarningsManager;
    std::function<UpgradesController*()> upgradesControllerSource;
    // The later screens; none: the neutral links (nothing shown, nothing done).
    GameplayScreenLinks* screenLinks = nullptr;

    // NumboLimitForLevel above 0.
    static bool CanLevelMoneyLimitBeVisible();
    // "+" and the configured currency sign, then the game manager's kilo text of amount.
    static std::string MoneyNotificationText(const ::GameManager* gameManager, int amount);

    // Money wallet change (total, change, source, screen position, screen direction).
    void PlayerWallet_OnCurrencyChanged(int total, int change, const std::string& source,
                                        std::optional<Platform::Vector2> position,
                                        std::optional<Platform::Vector2> direction);
    void GameplayController_OnStageChangeStart(GameplayStage previous, GameplayStage next);
    void GameplayController_OnStageChangeEnd(GameplayStage previous, GameplayStage next);
    // The mine popup's enter or exit: the full-screen fade comes in; the stage changes when
    // it is opaque and the fade leaves one second later.
    void StartMineStageTransition();
    void MineLiveEventUITransitioner_OnTransitionComplete(bool shown);
    void ForceFadingNotificationsWidgetToCollectActiveItems();
    // The vault's HUD button shows on a normal map's show and at the return to the main stage
    // when EnableVaultPanel is set and the vault has become available.
    bool CanShowVaultButton();
    // The vault became available: the button shows (EnableVaultPanel, not a bonus map, the main
    // stage) and starts its attention animation.
    void VaultPanel_OnVaultPanelBecameVisible();

    // The shop scrolled to the product (its entry, or with focusOnGroup its tab), then shown.
    void ShowShopPanelWithFocus(KaltroGames::Marketing::InAppPurchase::IAPProduct* product, bool focusOnGroup);
    // The shop on the first gold item's tab when the shop manager has gold items; else nothing.
    void ShowShopPanelWithFocusToGold();
    // Nothing (the no-ads button buys through its own product button).
    void NoAdsButtonClicked() {}

    // Puts a HUD part that an installer adds (a button, a stage's own controls) with the HUD:
    // just under the storage popup, the first of the popups (the task, shop, vault and offer
    // popups come after it), so every popup covers it; under the trash can without one.
    void PutWithHud(Platform::SceneObject& object);

    bool IsDelayedInitializationDone() const { return _delayedInitializationDone; }
    // Delayed shows that have run (one per show).
    int DelayedShowCount() const { return _delayedShowCount; }

    void OnStart() override;
    void OnDestroy() override;

protected:
    void OnInitialize() override;
    void OnShowPanel() override;
    void OnHidePanel() override;

private:
    Platform::Routine DelayedInitialization();
    Platform::Routine DelayedShow();
    void RunDelayedInitialization();
    void RunDelayedShow();
    GameplayScreenLinks& Links();
    bool IsBonusLevel() const;
    bool IsNormalLevelLoaded() const;
    GameplayStage CurrentStage() const;
    void SetBoardActive(bool active);
    void SetDragInputActive(bool active);
    void SetMoneyLimitActive(bool active);
    void HideTrashCanInstant();
    void ApplyDragItemColors();
    void ApplyDragItemAdditionColors(bool mine);
    void UnsubscribeAll();

    GameplayController* _gameplayController = nullptr;
    int _nextMapBehaviour = 0;
    bool _delayedInitializationDone = false;
    bool _wheelTutorialSubscribed = false;
    bool _listenersBound = false;
    int _delayedShowCount = 0;
    std::unique_ptr<GameplayScreenLinks> _neutralLinks;
    Platform::Ref<GameplayController> _subscribedController;
    Platform::Ref<PreviousEarningsManager> _subscribedEarnings;
    Platform::Ref<LiveEventManagerBase> _subscribedMine;
};
