/*
 * Runs the gameplay screen: it links buttons, money, board, side features and stages, and decides
 * what is visible. OnStart attaches button handlers, OnInitialize sets up the parts and subscribes
 * to wallet and controller, and OnShowPanel picks the normal or bonus layout; the last two leave
 * some work to the next frame. Then events take over: a stage change puts away the old stage's
 * parts at its start and shows the new one's at its end, and the mine is entered and left behind a
 * fade. Outside features are reached through Links, and scene references may be empty, so they are
 * tested before use.
 */
#include "core/ui/panels/GameplayPanel.h"

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/game/GameplayLinks.h"
#include "core/gameplay/GameplayController.h"
#include "core/maps/LevelManager.h"
#include "core/ui/hud/FadingNotificationWidget.h"
#include "core/ui/hud/LevelMoneyLimitWidget.h"
#include "core/ui/hud/PowerUpInfoWidget.h"
#include "core/ui/hud/PreviousEarningsWidget.h"
#include "core/ui/kit/UITransitioner.h"
#include "core/ui/panels/BonusLevelPanel.h"
#include "core/ui/panels/GameplayScreenLinks.h"
#include "core/ui/nextmap/NextMapAchievementButton.h"
#include "core/ui/nextmap/NextMapAchievementPopup.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "core/ui/panels/SettingsPopup.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/income/PreviousEarningsManager.h"
#include "marketing/MarketingManager.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/log/Log.h"
#include "platform/routine/Routines.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "playfield/board/DragInputPanel.h"
#include "playfield/board/UITrashCan.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "stages/mine/LiveEventManagerBase.h"
#include "stages/mine/MineLiveEventManager.h"

namespace {

// Null while no configuration is loaded, which callers here test for: optional features then count
// as off, whereas the board counts as shown.
const GameConfigs* Configs() { return GameConfigs::Instance; }

// Accepts any reference whose target has an Object and ignores an empty one, so callers can name
// buttons the scene may not have. It switches the whole object; whether a button can be pressed is
// a separate setting.
template <typename T>
void SetButtonActive(const Platform::Ref<T>& button, bool active) {
    if (T* b = button.Get()) b->Object().SetActive(active);
}

// A shop or vault button tap: the analytics tap, a light haptic and the button sound.
void ReportTap(std::string_view origin) {
    if (auto* analytics = KaltroGames::Marketing::MarketingManager::Analytics()) analytics->ButtonTapped(origin);
    ::GameManager::DoHaptic(Platform::HapticPreset::LightImpact, true);
    if (const GameConfigs* configs = Configs()) ::GameManager::PlaySound(configs->buttonSound, true);
}

} // namespace

GameplayPanel::GameplayPanel() = default;

// A copy takes the scene references only.
GameplayPanel::GameplayPanel(const GameplayPanel& other)
    : UIPanel(other), boardPanel(other.boardPanel), dragInputPanel(other.dragInputPanel), uiTrashCan(other.uiTrashCan),
      settingsButton(other.settingsButton), settingsPopup(other.settingsPopup),
      nextMapCurrencyButton(other.nextMapCurrencyButton), bonusLevelPanel(other.bonusLevelPanel),
      fadingNotificationWidget(other.fadingNotificationWidget), powerUpInfoWidget(other.powerUpInfoWidget),
      levelMoneyLimitWidget(other.levelMoneyLimitWidget), previousEarningsWidget(other.previousEarningsWidget),
      mineLiveEventUITransitioner(other.mineLiveEventUITransitioner), storageButton(other.storageButton),
      storagePanel(other.storagePanel), shopButton(other.shopButton), shopPanel(other.shopPanel),
      quickStoreIapCurrencyButton(other.quickStoreIapCurrencyButton), quickBundleShopButtons(other.quickBundleShopButtons),
      noAdsButton(other.noAdsButton), vaultButton(other.vaultButton),
      vaultPanel(other.vaultPanel), nextMapAchievementButton(other.nextMapAchievementButton),
      nextMapAchievementPopup(other.nextMapAchievementPopup), mineLiveEventButton(other.mineLiveEventButton),
      mineLiveEventPopup(other.mineLiveEventPopup), previousEarningsManager(other.previousEarningsManager),
      upgradesControllerSource(other.upgradesControllerSource), screenLinks(other.screenLinks) {}

GameplayPanel::~GameplayPanel() = default;

// Gives the links set from outside or, without them, a default set made at first use and kept with
// the panel, so callers need no null check. The events it hands out are pointers, though, and have
// to be tested.
GameplayScreenLinks& GameplayPanel::Links() {
    if (screenLinks != nullptr) return *screenLinks;
    if (!_neutralLinks) _neutralLinks = std::make_unique<GameplayScreenLinks>();
    return *_neutralLinks;
}

// A limit of zero or less means that levels have none, and the widget stays hidden.
bool GameplayPanel::CanLevelMoneyLimitBeVisible() {
    const GameConfigs* configs = Configs();
    return configs != nullptr && configs->NumboLimitForLevel > 0;
}

// With no game manager an amount of 1500 reads +$1500; otherwise the manager supplies the currency
// sign and formats the number. Wallet gains and previous-map earnings share this text.
std::string GameplayPanel::MoneyNotificationText(const ::GameManager* gameManager, int amount) {
    if (gameManager == nullptr) return "+$" + std::to_string(amount);
    return "+" + std::string(gameManager->GetCurrencySign()) + gameManager->KiloFormatNumber(amount);
}

// --- Creation: the listeners of the screen's buttons (the scene has set them by now) --------------

void GameplayPanel::OnStart() {
    // A second start would subscribe the handlers again and make one tap act twice.
    if (_listenersBound) return;
    _listenersBound = true;
    // The handlers look up their popup or panel when tapped, so a target assigned after this point
    // still works and an empty one is skipped.
    if (Platform::Button* b = settingsButton.Get())
        b->OnClick.Subscribe(this, [this] {
            if (SettingsPopup* popup = settingsPopup.Get()) popup->ShowPanel();
        });
    if (Platform::Button* b = storageButton.Get())
        b->OnClick.Subscribe(this, [this] {
            if (UIPanel* panel = storagePanel.Get()) panel->ShowPanel();
        });
    if (Platform::Button* b = shopButton.Get())
        b->OnClick.Subscribe(this, [this] {
            Links().ScrollShopToTop();
            if (UIPanel* panel = shopPanel.Get()) panel->ShowPanel();
            ReportTap("IAPPanelButton");
        });
    // The quick gold button waits for the game's catalogue (the shop's links enable it).
    if (Platform::Button* b = quickStoreIapCurrencyButton.Get()) {
        b->SetInteractable(false);
        b->OnClick.Subscribe(this, [this] { ShowShopPanelWithFocusToGold(); });
    }
    if (Platform::Button* b = vaultButton.Get())
        b->OnClick.Subscribe(this, [this] {
            if (UIPanel* panel = vaultPanel.Get()) panel->ShowPanel();
            ReportTap("VaultPanelButton");
        });
    // The controller is set in OnInitialize, so the handler reads the member when tapped and does
    // nothing while it is null.
    if (NextMapCurrencyButton* b = nextMapCurrencyButton.Get())
        b->OnClick.Subscribe(this, [this] {
            if (GameplayController* controller = _gameplayController) controller->FinishGameplay(true);
        });
    if (NextMapAchievementButton* b = nextMapAchievementButton.Get())
        b->OnClick.Subscribe(this, [this] {
            if (NextMapAchievementPopup* popup = nextMapAchievementPopup.Get()) popup->ShowPanel();
        });
    if (UITransitioner* fade = mineLiveEventUITransitioner.Get())
        fade->OnTransitionComplete.Subscribe(this, &GameplayPanel::MineLiveEventUITransitioner_OnTransitionComplete);
}

// --- Initialise hook -----------------------------------------------------------------------------------

void GameplayPanel::OnInitialize() {
    ::GameManager* manager = GameManager();
    const GameConfigs* configs = Configs();
    // 1.
    _gameplayController = manager != nullptr ? manager->gameplayController.Get() : nullptr;
    // 0 shows the price button and 1 the achievement button; another value shows neither. A
    // missing configuration counts as 0.
    _nextMapBehaviour = configs != nullptr ? configs->NextMapBehaviourType : 0;
    // Logged but not fatal: the steps below that need the controller test for it, and the others
    // still run.
    if (_gameplayController == nullptr) Platform::Log::Error("GameplayPanel initialised without a gameplay controller");
    // 2.
    Links().InitializeUpgradesPanel(upgradesControllerSource ? upgradesControllerSource() : nullptr);
    if (DragInputPanel* drag = dragInputPanel.Get()) drag->Initialize();
    if (FadingNotificationWidget* fading = fadingNotificationWidget.Get()) fading->Initialize();
    // 3. The money wallet (it may outlive this panel: the handler checks the panel's life).
    if (manager != nullptr && manager->PlayerWallet != nullptr) {
        // UnsubscribeAll leaves the wallet out, so this token is what silences the handler once
        // the panel is gone. It is held weakly and does not prolong that life.
        std::weak_ptr<void> life = LifeToken();
        manager->PlayerWallet->OnCurrencyChanged.Subscribe(
            this, [this, life](int32_t total, int32_t change, const std::string& source,
                               std::optional<Platform::Vector2> position, std::optional<Platform::Vector2> direction) {
                if (!life.expired()) PlayerWallet_OnCurrencyChanged(total, change, source, position, direction);
            });
    }
    // 4. - 7. Inner popups and panels: initialised and hidden.
    for (UIPanel* panel : {static_cast<UIPanel*>(settingsPopup.Get()), storagePanel.Get()}) {
        // The cast in the list gives its entries one type, without which the loop would not
        // compile. A panel the scene lacks is a null entry and is passed over.
        if (panel == nullptr) continue;
        // Initialise first, then hide: a hide hook may depend on it, as this class's own
        // OnHidePanel does.
        panel->Initialize(manager);
        panel->HidePanel();
    }
    SetButtonActive(shopButton, configs != nullptr && configs->EnableIAPShop);
    if (UIPanel* shop = shopPanel.Get()) shop->Initialize(manager);
    // 6. The vault's availability is listened to before the vault panel's initialisation,
    // whose own check may already raise it (the handler checks this panel's life; the vault
    // panel drops its listeners when it goes).
    if (Platform::Event<>* visible = Links().VaultBecameVisibleEvent()) {
        std::weak_ptr<void> life = LifeToken();
        visible->Subscribe(this, [this, life] {
            if (!life.expired()) VaultPanel_OnVaultPanelBecameVisible();
        });
    }
    for (UIPanel* panel : {vaultPanel.Get(), static_cast<UIPanel*>(nextMapAchievementPopup.Get()), mineLiveEventPopup.Get()}) {
        if (panel == nullptr) continue;
        panel->Initialize(manager);
        panel->HidePanel();
    }
    // Provisional: RunDelayedShow hides the button again if there is no enabled mine event.
    SetButtonActive(mineLiveEventButton, true);
    // The mine button's request (not any click: a locked button only shows its toast).
    if (Platform::Event<>* requested = Links().MinePopupRequestedEvent()) {
        std::weak_ptr<void> life = LifeToken();
        requested->Subscribe(this, [this, life] {
            if (life.expired()) return;
            if (UIPanel* popup = mineLiveEventPopup.Get()) popup->ShowPanel();
        });
    }
    // 8.
    if (NextMapCurrencyButton* next = nextMapCurrencyButton.Get()) {
        next->Initialize(manager);
        next->Object().SetActive(_nextMapBehaviour == 0);
    }
    SetButtonActive(nextMapAchievementButton, _nextMapBehaviour == 1);
    // 9.
    if (PowerUpInfoWidget* info = powerUpInfoWidget.Get()) info->Initialize();
    if (BonusLevelPanel* bonus = bonusLevelPanel.Get()) bonus->MarkInitialized();
    // 10. - 11. Wheel and mine overlays (inactive), the mine event's end.
    if (_gameplayController != nullptr) Links().InitializePanels(*_gameplayController);
    // Both overlays start hidden; GameplayController_OnStageChangeEnd shows the one whose stage
    // has been entered.
    Links().SetWheelOverlayActive(false);
    Links().SetMineOverlayActive(false);
    if (_gameplayController != nullptr)
        if (LiveEventManagerBase* mine = GameplayLinks::MineEvent(*_gameplayController)) {
            // Remembered so that UnsubscribeAll detaches from this very object without asking the
            // controller for it again.
            _subscribedMine = mine;
            mine->OnLiveEventFinished.Subscribe(this, [this] {
                // An event that ends while the fade towards the mine is still running finds the
                // stage at Numbo and is ignored here; the MineEvent case of
                // GameplayController_OnStageChangeEnd catches it.
                if (CurrentStage() == GameplayStage::MineEvent) StartMineStageTransition();
            });
        }
    // 12.
    if (configs != nullptr && configs->TrashCanEnabled && !configs->EnableStoragePanel)
        if (UITrashCan* trash = uiTrashCan.Get()) trash->Initialize();
    // 13.
    if (BoardPanel* board = boardPanel.Get()) {
        if (_gameplayController != nullptr) board->Initialize(*_gameplayController);
        SetBoardActive(configs == nullptr || !configs->HideFullBoardPanel);
    }
    // 14.
    if (LevelMoneyLimitWidget* limit = levelMoneyLimitWidget.Get()) limit->Initialize();
    if (PreviousEarningsWidget* earnings = previousEarningsWidget.Get()) earnings->Initialize();
    // 15.
    if (_gameplayController != nullptr) {
        _subscribedController = _gameplayController;
        // Subscribed after the parts above are set up, because both handlers switch them on and
        // off.
        _gameplayController->OnStageChangeStart.Subscribe(this, &GameplayPanel::GameplayController_OnStageChangeStart);
        _gameplayController->OnStageChangeEnd.Subscribe(this, &GameplayPanel::GameplayController_OnStageChangeEnd);
    }
    // 16.
    if (!Platform::Routines::Start(this, DelayedInitialization()).IsValid()) RunDelayedInitialization();
}

// Runs the rest one frame later. If the routine cannot be started, OnInitialize calls
// RunDelayedInitialization directly, so the work is not lost.
Platform::Routine GameplayPanel::DelayedInitialization() {
    co_await Platform::NextFrame();
    RunDelayedInitialization();
}

void GameplayPanel::RunDelayedInitialization() {
    // Keeps the work to a single run even if both the routine and the direct call get here;
    // otherwise the earnings handlers would be subscribed twice.
    if (_delayedInitializationDone) return;
    _delayedInitializationDone = true;
    // 1. - 3. Side panel of boosts, popup offers, quick bundle buttons.
    if (_gameplayController != nullptr) Links().InitializeSidePanelAndOffers(*_gameplayController);
    // 4. Previous earnings.
    if (PreviousEarningsManager* earnings = previousEarningsManager.Get()) {
        _subscribedEarnings = earnings;
        earnings->OnActiveStateChanged.Subscribe(this, [this](bool active) {
            if (PreviousEarningsWidget* widget = previousEarningsWidget.Get()) widget->SetActiveState(active);
        });
        earnings->OnMoneyAdd.Subscribe(this, [this](int money) {
            if (PreviousEarningsWidget* widget = previousEarningsWidget.Get())
                widget->ShowNotification(MoneyNotificationText(GameManager(), money));
        });
    }
}

// --- Show and hide --------------------------------------------------------------------------------------

void GameplayPanel::OnShowPanel() {
    // Lays the screen out for the loaded level: a bonus level loses board, dragging, storage and
    // money limit and gains its hint; a normal level gets the board back and the shop, vault and
    // storage buttons as configured. Steps that wait a frame follow in RunDelayedShow.
    UIPanel::OnShowPanel();
    ::GameManager* manager = GameManager();
    const GameConfigs* configs = Configs();
    // 1. The money-dependent screens, without a notification.
    if (manager != nullptr && manager->PlayerWallet != nullptr)
        PlayerWallet_OnCurrencyChanged(manager->PlayerWallet->CurrencyAmount(), 0, "", std::nullopt, std::nullopt);
    if (IsBonusLevel()) {
        // 2.
        SetBoardActive(false);
        SetDragInputActive(false);
        // No storage without the board and the drag layer.
        SetButtonActive(storageButton, false);
        if (BonusLevelPanel* bonus = bonusLevelPanel.Get()) bonus->SetActiveState(true);
        HideTrashCanInstant();
        SetMoneyLimitActive(false);
    } else {
        // 3.
        if (BonusLevelPanel* bonus = bonusLevelPanel.Get()) bonus->SetActiveState(false);
        SetBoardActive(true);
        if (BoardPanel* board = boardPanel.Get()) board->OnShown();
        Links().PrepareNormalLevel();
        SetDragInputActive(true);
        // The colours come from the current level's data, so they are fetched again at each show
        // of a normal level.
        ApplyDragItemColors();
        const bool limitVisible = CanLevelMoneyLimitBeVisible();
        SetMoneyLimitActive(limitVisible);
        if (LevelMoneyLimitWidget* limit = levelMoneyLimitWidget.Get())
            if (limitVisible && manager != nullptr) limit->SetMoneyLimit(manager->GetMoneyLimitText());
        SetButtonActive(storageButton, configs != nullptr && configs->EnableStoragePanel);
        const bool shop = configs != nullptr && configs->EnableIAPShop;
        SetButtonActive(shopButton, shop);
        SetButtonActive(quickStoreIapCurrencyButton, shop);
        SetButtonActive(vaultButton, CanShowVaultButton());
    }
    // 4.
    if (!Platform::Routines::Start(this, DelayedShow()).IsValid()) RunDelayedShow();
}

Platform::Routine GameplayPanel::DelayedShow() {
    co_await Platform::NextFrame();
    RunDelayedShow();
}

// The second half of OnShowPanel. It has to run at each show, so unlike RunDelayedInitialization
// it has no guard; a step that must happen once, such as subscribing to the wheel tutorial, guards
// itself.
void GameplayPanel::RunDelayedShow() {
    ++_delayedShowCount;
    ::GameManager* manager = GameManager();
    const GameConfigs* configs = Configs();
    GameplayScreenLinks& screens = Links();
    // 1.
    LiveEventManagerBase* mine = _gameplayController != nullptr ? GameplayLinks::MineEvent(*_gameplayController) : nullptr;
    SetButtonActive(mineLiveEventButton, mine != nullptr && mine->IsLiveEventEnabled());
    // 2. The tutorials are initialised at every show; their handlers are subscribed once.
    screens.InitializeWheelTutorial(manager);
    // The flag is set only once an event has been found, so links that offer none yet are asked
    // again at the next show.
    if (!_wheelTutorialSubscribed) {
        if (Platform::Event<>* completed = screens.WheelTutorialCompletedEvent()) {
            _wheelTutorialSubscribed = true;
            std::weak_ptr<void> life = LifeToken();
            completed->Subscribe(this, [this, life] {
                if (!life.expired()) Links().SetIsWheelTutorialActive(false);
            });
        }
    }
    screens.InitializeTutorial(manager);
    // 3.
    const bool bonus = IsBonusLevel();
    if (!bonus) {
        if (NextMapCurrencyButton* next = nextMapCurrencyButton.Get()) next->UpdateButtonInfo();
        screens.PrepareDelayedNormalLevel();
        screens.SetSidePanelActive(true);
    } else {
        screens.SetSidePanelActive(false);
    }
    // 4.
    if (PreviousEarningsWidget* widget = previousEarningsWidget.Get()) {
        // No manager counts as inactive. Between shows, the subscription made in
        // RunDelayedInitialization keeps the widget up to date.
        PreviousEarningsManager* earnings = previousEarningsManager.Get();
        widget->SetActiveState(earnings != nullptr && earnings->IsActive());
    }
    // 5.
    if (!::GameManager::IsTutorialCompleted() && IsNormalLevelLoaded()) screens.ShowTutorial();
    // 6.
    if (configs != nullptr && configs->TrashCanEnabled && !configs->EnableStoragePanel)
        if (UITrashCan* trash = uiTrashCan.Get()) trash->Prepare();
}

void GameplayPanel::OnHidePanel() {
    UIPanel::OnHidePanel();
    // Before initialisation the base class's part is enough. Afterwards the links also unload the
    // level and the trash can is hidden at once.
    if (!IsInitialized()) return;
    Links().UnloadLevel();
    HideTrashCanInstant();
}

// --- Money --------------------------------------------------------------------------------------------

void GameplayPanel::PlayerWallet_OnCurrencyChanged(int total, int change, const std::string&,
                                                   std::optional<Platform::Vector2> position,
                                                   std::optional<Platform::Vector2> direction) {
    // 1.
    Links().MainPlayerCurrencyUpdated(total);
    // The board, like the links and the next-map button, depends on the balance alone, so it is
    // updated for gains, spending and plain refreshes alike.
    if (BoardPanel* board = boardPanel.Get()) board->MainPlayerCurrencyUpdated(total);
    // The next-map price button follows the balance too (interactable exactly when covered).
    if (NextMapCurrencyButton* next = nextMapCurrencyButton.Get()) next->UpdateButtonInfo();
    // 2.
    if (change <= 0 || !position.has_value()) return;
    FadingNotificationWidget* fading = fadingNotificationWidget.Get();
    if (fading == nullptr) return;
    fading->ShowNotification(MoneyNotificationText(GameManager(), change), *position,
                             direction.value_or(Platform::Vector2(0.f, 1.f)));
}

// --- Stages ---------------------------------------------------------------------------------------------

void GameplayPanel::ForceFadingNotificationsWidgetToCollectActiveItems() {
    // Gathers floating texts from three places: this screen's widget, the earnings widget's own
    // one and the overlays. The stage-start handler calls this before switching parts off, so no
    // text is left hanging on a hidden part.
    if (FadingNotificationWidget* fading = fadingNotificationWidget.Get()) fading->CollectAllAliveFadingNotificationItem();
    if (PreviousEarningsWidget* earnings = previousEarningsWidget.Get())
        if (FadingNotificationWidget* fading = earnings->fadingNotificationWidget.Get())
            fading->CollectAllAliveFadingNotificationItem();
    Links().CollectOverlayNotifications();
}

void GameplayPanel::GameplayController_OnStageChangeStart(GameplayStage previous, GameplayStage next) {
    ForceFadingNotificationsWidgetToCollectActiveItems();
    if (previous == GameplayStage::Numbo) {
        // The parts are put away just for the mine and the wheel; a change from Numbo to another
        // stage leaves the screen as it is.
        if (next != GameplayStage::MineEvent && next != GameplayStage::Wheel) return;
        SetButtonActive(storageButton, false);
        SetButtonActive(shopButton, false);
        for (const auto& quick : quickBundleShopButtons) SetButtonActive(quick, false);
        SetButtonActive(vaultButton, false);
        if (NextMapCurrencyButton* nextMap = nextMapCurrencyButton.Get()) nextMap->Object().SetActive(false);
        SetButtonActive(nextMapAchievementButton, false);
        SetButtonActive(quickStoreIapCurrencyButton, true);
        Links().SetNoAdsButtonStageVisible(false);
        SetBoardActive(false);
        SetMoneyLimitActive(false);
        // The side panel goes away for the mine but is left alone for the wheel.
        // GameplayController_OnStageChangeEnd relies on this when it restores the panel.
        if (next == GameplayStage::MineEvent) {
            Links().SetSidePanelActive(false);
            SetButtonActive(mineLiveEventButton, true);
        } else {
            SetButtonActive(mineLiveEventButton, false);
        }
    } else if (previous == GameplayStage::MineEvent) {
        Links().SetMineOverlayActive(false);
    } else if (previous == GameplayStage::Wheel) {
        Links().SetWheelOverlayActive(false);
    }
}

// Shows what belongs to the stage just entered. For Numbo, visibility is worked out again from the
// configuration and current state, not restored from saved values, so a feature that changed in
// the meantime appears in its new state.
void GameplayPanel::GameplayController_OnStageChangeEnd(GameplayStage previous, GameplayStage next) {
    const GameConfigs* configs = Configs();
    switch (next) {
    case GameplayStage::Numbo: {
        SetButtonActive(storageButton, configs != nullptr && configs->EnableStoragePanel);
        const bool shop = configs != nullptr && configs->EnableIAPShop;
        SetButtonActive(shopButton, shop);
        SetButtonActive(quickStoreIapCurrencyButton, shop);
        Links().SetNoAdsButtonStageVisible(true);
        SetButtonActive(vaultButton, CanShowVaultButton());
        SetBoardActive(configs == nullptr || !configs->HideFullBoardPanel);
        SetMoneyLimitActive(CanLevelMoneyLimitBeVisible());
        LiveEventManagerBase* mine =
            _gameplayController != nullptr ? GameplayLinks::MineEvent(*_gameplayController) : nullptr;
        SetButtonActive(mineLiveEventButton, mine != nullptr && mine->IsLiveEventEnabled());
        if (NextMapCurrencyButton* nextMap = nextMapCurrencyButton.Get()) nextMap->Object().SetActive(_nextMapBehaviour == 0);
        SetButtonActive(nextMapAchievementButton, _nextMapBehaviour == 1);
        // The wheel did not hide the side panel, so it is left alone on the way back from there.
        if (previous != GameplayStage::Wheel) Links().SetSidePanelActive(true);
        // Undoes the mine's colours on the dragged item, which would otherwise keep them on the
        // normal board.
        ApplyDragItemAdditionColors(false);
        break;
    }
    case GameplayStage::MineEvent:
        if (Links().IsMineEventEnabled()) Links().SetMineOverlayActive(true);
        ApplyDragItemAdditionColors(true);
        // The event finished while the fade was on its way in: straight back out.
        if (!LiveEventManagerBase::IsLiveEventOnGoing()) StartMineStageTransition();
        break;
    case GameplayStage::Wheel:
        if (Links().IsWheelSystemEnabled()) Links().SetWheelOverlayActive(true);
        // Checked at each entry to the wheel, so the tutorial comes back until it has been
        // completed.
        if (!::GameManager::IsWheelTutorialCompleted() && configs != nullptr && configs->ShowTutorialForWheelSystem &&
            IsNormalLevelLoaded())
            Links().ShowWheelTutorial();
        break;
    default:
        break;
    }
}

// Starts the fade and nothing more. The stage flips in
// MineLiveEventUITransitioner_OnTransitionComplete, so the same call serves for going in and
// coming out.
void GameplayPanel::StartMineStageTransition() {
    if (UITransitioner* fade = mineLiveEventUITransitioner.Get()) fade->StartShow(0.f, false);
}

void GameplayPanel::MineLiveEventUITransitioner_OnTransitionComplete(bool shown) {
    // The end of the fade out arrives here too, with shown false; acting on it would flip the
    // stage back and start another round.
    if (!shown) return;
    if (GameplayController* controller = _gameplayController) {
        // The current stage decides the direction: Numbo goes to MineEvent and MineEvent to Numbo.
        // In another stage nothing is changed, but the fade is still sent back below.
        if (controller->CurrentStage == GameplayStage::Numbo)
            controller->ChangeCurrentStage(GameplayStage::MineEvent, false);
        else if (controller->CurrentStage == GameplayStage::MineEvent)
            controller->ChangeCurrentStage(GameplayStage::Numbo, false);
    }
    if (UIPanel* popup = mineLiveEventPopup.Get()) popup->HidePanel();
    if (UITransitioner* fade = mineLiveEventUITransitioner.Get()) fade->StartHide(1.f, false);
}

// --- The shop -------------------------------------------------------------------------------------------

void GameplayPanel::ShowShopPanelWithFocus(KaltroGames::Marketing::InAppPurchase::IAPProduct* product, bool focusOnGroup) {
    Links().ScrollShopToProduct(product, focusOnGroup);
    if (UIPanel* panel = shopPanel.Get()) panel->ShowPanel();
}

// With no gold product to focus on, the tap does nothing and the shop stays closed.
void GameplayPanel::ShowShopPanelWithFocusToGold() {
    KaltroGames::Marketing::InAppPurchase::IAPProduct* gold = Links().FirstGoldShopProduct();
    if (gold == nullptr) return;
    ShowShopPanelWithFocus(gold, true);
}

// --- The vault ------------------------------------------------------------------------------------------

bool GameplayPanel::CanShowVaultButton() {
    // The links are asked last, once the configuration, its flag and the vault panel have been
    // found.
    const GameConfigs* configs = Configs();
    return configs != nullptr && configs->EnableVaultPanel && vaultPanel.Get() != nullptr && Links().CanShowVaultButton();
}

void GameplayPanel::VaultPanel_OnVaultPanelBecameVisible() {
    // On a bonus level or in a side stage the button is left as it is; a return to Numbo works it
    // out again through CanShowVaultButton. The attention call is made in either case.
    const GameConfigs* configs = Configs();
    if (configs != nullptr && configs->EnableVaultPanel && !IsBonusLevel() && CurrentStage() == GameplayStage::Numbo)
        SetButtonActive(vaultButton, true);
    Links().StartVaultButtonAttention();
}

// --- Helpers --------------------------------------------------------------------------------------------

GameplayStage GameplayPanel::CurrentStage() const {
    // None also stands for a missing controller, so a comparison with a real stage comes out
    // false.
    return _gameplayController != nullptr ? _gameplayController->CurrentStage : GameplayStage::None;
}

bool GameplayPanel::IsBonusLevel() const {
    const LevelManager* levels = _gameplayController != nullptr ? _gameplayController->levelManager : nullptr;
    // The instance is tested before the manager is asked for the level's kind. With nothing loaded
    // the answer is false, and OnShowPanel then takes the normal layout.
    return levels != nullptr && levels->CurrentLevelInstance != nullptr && levels->IsBonusLevel();
}

// Not simply the opposite of IsBonusLevel: without a level manager both are false. The tutorials
// depend on this one, so they wait for a loaded level.
bool GameplayPanel::IsNormalLevelLoaded() const {
    const LevelManager* levels = _gameplayController != nullptr ? _gameplayController->levelManager : nullptr;
    return levels != nullptr && levels->CurrentLevelInstanceAsLevel != nullptr;
}

// The board part's object, and its own active state (its fade, input and the two add-number
// buttons: the random button is only visible while the board is active).
void GameplayPanel::SetBoardActive(bool active) {
    if (BoardPanel* board = boardPanel.Get()) {
        // The object is switched first, so on the way in the board is already active when it
        // applies its own state.
        board->Object().SetActive(active);
        board->SetActiveState(active);
    }
}

void GameplayPanel::SetDragInputActive(bool active) {
    if (DragInputPanel* drag = dragInputPanel.Get()) drag->SetActiveState(active);
}

void GameplayPanel::SetMoneyLimitActive(bool active) {
    if (LevelMoneyLimitWidget* limit = levelMoneyLimitWidget.Get()) limit->SetActiveState(active);
}

void GameplayPanel::HideTrashCanInstant() {
    if (UITrashCan* trash = uiTrashCan.Get()) trash->SetActiveStateImmediate(false);
}

void GameplayPanel::ApplyDragItemColors() {
    DragInputPanel* drag = dragInputPanel.Get();
    const LevelManager* levels = _gameplayController != nullptr ? _gameplayController->levelManager : nullptr;
    if (drag == nullptr || levels == nullptr) return;
    drag->Prepare(levels->GetCurrentLevelDataColorHarmony());
}

void GameplayPanel::ApplyDragItemAdditionColors(bool mine) {
    DragInputPanel* drag = dragInputPanel.Get();
    DragItem* item = drag != nullptr ? drag->dragItem.Get() : nullptr;
    if (item == nullptr || _gameplayController == nullptr) return;
    if (mine) {
        // The cast yields null when there is no mine event or it is of another type; the item then
        // keeps its colours.
        if (auto* event = dynamic_cast<MineLiveEventManager*>(GameplayLinks::MineEvent(*_gameplayController)))
            item->ModifyAdditionColorSet(event->Internal_AdditionColor, event->External_AdditionColor);
        return;
    }
    if (const LevelManager* levels = _gameplayController->levelManager) {
        // Entry 0 goes where the mine branch passes the internal colour and entry 1 where it
        // passes the external one, so their order matters.
        const auto colors = levels->GetCurrentLevelDataAdditionColorHarmony();
        item->ModifyAdditionColorSet(colors[0], colors[1]);
    }
}

// The wallet, vault, mine request and wheel tutorial are absent here because their handlers test
// the life token instead. A new subscription needs one or the other, or its source may call into a
// destroyed panel.
void GameplayPanel::UnsubscribeAll() {
    if (GameplayController* controller = _subscribedController.Get()) {
        controller->OnStageChangeStart.Unsubscribe(this);
        controller->OnStageChangeEnd.Unsubscribe(this);
    }
    if (PreviousEarningsManager* earnings = _subscribedEarnings.Get()) {
        earnings->OnActiveStateChanged.Unsubscribe(this);
        earnings->OnMoneyAdd.Unsubscribe(this);
    }
    if (LiveEventManagerBase* mine = _subscribedMine.Get()) mine->OnLiveEventFinished.Unsubscribe(this);
    // The settings and storage buttons belong to the HUD and not to this panel's tree, so they can
    // remain after it and must not keep its handlers.
    if (Platform::Button* b = settingsButton.Get()) b->OnClick.Unsubscribe(this);
    if (Platform::Button* b = storageButton.Get()) b->OnClick.Unsubscribe(this);
    if (Platform::Button* b = shopButton.Get()) b->OnClick.Unsubscribe(this);
    if (Platform::Button* b = quickStoreIapCurrencyButton.Get()) b->OnClick.Unsubscribe(this);
    if (Platform::Button* b = vaultButton.Get()) b->OnClick.Unsubscribe(this);
    if (NextMapCurrencyButton* b = nextMapCurrencyButton.Get()) b->OnClick.Unsubscribe(this);
    if (NextMapAchievementButton* b = nextMapAchievementButton.Get()) b->OnClick.Unsubscribe(this);
    if (UITransitioner* fade = mineLiveEventUITransitioner.Get()) fade->OnTransitionComplete.Unsubscribe(this);
}

void GameplayPanel::OnDestroy() { UnsubscribeAll(); }

void GameplayPanel::PutWithHud(Platform::SceneObject& object) {
    // Moves object directly below the storage popup in sibling order, so the popup and what comes
    // after it are drawn over it. object is expected to be a child of this panel, since its index
    // is compared with a sibling's.
    Platform::SceneObject* under = storagePanel.Get() != nullptr ? &storagePanel.Get()->Object() : nullptr;
    // Without a storage popup directly under this panel, the trash can serves as the mark.
    if ((under == nullptr || under->Parent() != &Object()) && uiTrashCan.Get() != nullptr) under = &uiTrashCan.Get()->Object();
    if (under == nullptr || under->Parent() != &Object() || &object == under) return;
    const int target = under->GetTransform().SiblingIndex();
    const int current = object.GetTransform().SiblingIndex();
    // Taking object out from below the mark shifts the mark down by one. With object at 2 and the
    // mark at 5, index 4 puts it right beneath the mark, which ends at 5 again. With object at 7,
    // index 5 does the same and pushes the mark to 6.
    object.GetTransform().SetSiblingIndex(current < target ? target - 1 : target);
}
