/*
 * Switches the top-level screens and keeps the shared HUD in step with the game. OnCreate collects
 * and hides the panels and subscribes to the manager, the loading panel and other sources. When
 * loading finishes, the game manager is started, the panels are initialised, gameplay is prepared
 * and the wallets are connected, in that order. After that, state changes choose the panel, stage
 * changes choose the visible counter and wallet events update the amounts. The sources subscribed
 * to are remembered so that OnDestroy can detach from them.
 */
#include "core/ui/panels/UIManager.h"

#include <algorithm>
#include <string>

#include "core/game/GameManager.h"
#include "core/game/GameplayLinks.h"
#include "core/gameplay/GameplayController.h"
#include "core/ui/hud/CurrencyHudWidget.h"
#include "core/ui/hud/MessageNotificationWidget.h"
#include "core/ui/panels/AdBreakWidget.h"
#include "core/ui/panels/FinishFailPanel.h"
#include "core/ui/panels/FinishSuccessPanel.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/LoadingPanel.h"
#include "core/ui/panels/UIPanel.h"
#include "core/wallet/IAPCurrencyManager.h"
#include "core/wallet/PlayerWallet.h"
#include "offers/adbreak/AdInformerController.h"
#include "platform/log/Log.h"
#include "platform/time/Application.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "stages/mine/MineLiveEventManager.h"

UIManager* UIManager::Instance = nullptr;

void UIManager::OnCreate() {
    // 1. One manager per scene: a second one removes its own object.
    if (Instance != nullptr && Instance != this) {
        Platform::Log::Warning("A second UIManager was created; it is removed and the first stays in charge");
        // Leaving here keeps _isPrimary false, so the duplicate's OnDestroy touches neither the
        // subscriptions nor Instance.
        Object().Destroy();
        return;
    }
    Instance = this;
    _isPrimary = true;
    // 2.
    Platform::Application::SetScreenNeverSleeps(true);
    // 3. Loading, gameplay, finish-success, finish-fail, vault.
    _allPanels.clear();
    // The casts give the list a single element type. Absent panels are left out, and the order
    // here is also the order in which the panels are later initialised.
    for (UIPanel* panel : {static_cast<UIPanel*>(loadingPanel.Get()), static_cast<UIPanel*>(gameplayPanel.Get()),
                           static_cast<UIPanel*>(finishSuccessPanel.Get()), static_cast<UIPanel*>(finishFailPanel.Get()),
                           vaultPanel.Get()})
        if (panel != nullptr) _allPanels.push_back(panel);
    // 4. The shop panel covers the shared HUD while it is open.
    if (GameplayPanel* gameplay = gameplayPanel.Get()) {
        // The shop is reached through the gameplay panel and is not added to _allPanels, so
        // HideAllPanels does not hide it directly.
        if (UIPanel* shop = gameplay->shopPanel.Get()) {
            _subscribedShop = shop;
            shop->OnPanelShown.Subscribe(this, [this] {
                if (Platform::SceneObject* hud = commonHudParent.Get()) hud->SetActive(false);
            });
            shop->OnPanelHidden.Subscribe(this, [this] {
                if (Platform::SceneObject* hud = commonHudParent.Get()) hud->SetActive(true);
            });
        }
    }
    // 5. Every top-level panel starts hidden, before any of them is initialised.
    HideAllPanels(true);
    // 6.
    if (::GameManager* manager = gameManager.Get()) {
        // The subscribed object is stored apart from the public reference, so UnsubscribeAll
        // detaches from this one even if the reference is assigned anew.
        _subscribedManager = manager;
        manager->OnGameStateChanged.Subscribe(this, &UIManager::GameManager_OnGameStateChanged);
    } else {
        Platform::Log::Error("UIManager has no game manager; the screens will not follow the game");
    }
    // The controller may not exist yet; LoadingPanel_OnLoadingFinished then makes this
    // subscription instead.
    if (GameplayController* controller = Controller()) {
        _subscribedController = controller;
        controller->OnStageChangeEnd.Subscribe(this, &UIManager::GameplayController_OnStageChangeEnd);
    }
    if (LoadingPanel* loading = loadingPanel.Get()) {
        _subscribedLoading = loading;
        loading->OnLoadingFinished.Subscribe(this, &UIManager::LoadingPanel_OnLoadingFinished);
    }
    // 7. Only the money counter follows the map's money symbol.
    if (CurrencyHudWidget* money = currencyHudWidget.Get()) money->SetIsSymbolIncreaseUsed(true);
    if (CurrencyHudWidget* mine = mineCurrencyHudWidget.Get()) mine->SetIsSymbolIncreaseUsed(false);
    if (CurrencyHudWidget* gold = iapCurrencyHudWidget.Get()) gold->SetIsSymbolIncreaseUsed(false);
    // 8. A soft tap for every arriving particle.
    for (CurrencyHudWidget* counter : {currencyHudWidget.Get(), iapCurrencyHudWidget.Get()})
        if (counter != nullptr)
            counter->OnCurrencyParticleMovementFinished.Subscribe(
                this, [] { ::GameManager::DoHaptic(Platform::HapticPreset::SoftImpact, false); });
    // 9. The interstitial-break notice.
    if (AdInformerController* informer = adInformerController.Get()) {
        _subscribedInformer = informer;
        // Only the reward goes on to the notice; the first argument is not used.
        informer->OnInterstitialPreludeStart.Subscribe(this, [this](float, int reward) {
            if (AdBreakWidget* widget = interstitialBreakWidget.Get()) widget->ShowInfo(reward);
        });
        informer->OnInterstitialRewardComplete.Subscribe(this, [this](int) {
            if (AdBreakWidget* widget = interstitialBreakWidget.Get()) widget->HideInfo();
        });
    }
    // 10. The toast.
    if (MessageNotificationWidget* toast = messageNotificationWidget.Get()) toast->Initialize();
}

// Without forceHide, panels that report themselves as not shown are left alone, so their hide
// logic does not run again at every state change. The forced form serves the start, when that
// report cannot be relied on to match the scene.
void UIManager::HideAllPanels(bool forceHide) {
    for (UIPanel* panel : _allPanels)
        if (panel != nullptr && (forceHide || panel->IsShown())) panel->HidePanel();
}

// Replaces the vault panel in both the reference and the list. Passing the panel that is already
// listed changes nothing and does not hide it; passing null keeps the current one. The replaced
// panel leaves the list without being hidden. The new one is hidden but not initialised here; if
// it is set before loading finishes, it is initialised along with the others.
void UIManager::SetVaultPanel(UIPanel* panel) {
    if (panel == nullptr) return;
    UIPanel* previous = vaultPanel.Get();
    if (previous == panel && std::find(_allPanels.begin(), _allPanels.end(), panel) != _allPanels.end()) return;
    if (previous != nullptr) std::erase(_allPanels, previous);
    vaultPanel = panel;
    _allPanels.push_back(panel);
    panel->HidePanel();
}

// Hiding comes first so that two top-level panels are not left shown together. A panel that is
// already shown is hidden and shown again, and null leaves no panel from the list shown.
void UIManager::ShowPanel(UIPanel* panel) {
    HideAllPanels(false);
    if (panel != nullptr) panel->ShowPanel();
}

// Runs on entry to the Gameplay state. It sets the counters straight from the wallet totals, which
// matters because wallet events report only later changes. A counter without its widget or wallet
// keeps its text.
void UIManager::OnMenuState() {
    if (Platform::Text* text = levelText.Get())
        text->SetText("Level " + std::to_string(::GameManager::ReadableLinearLevelIndex()));
    if (CurrencyHudWidget* counter = currencyHudWidget.Get())
        if (PlayerWallet* wallet = MoneyWallet()) counter->SetCurrencyAmount(wallet->CurrencyAmount());
    if (CurrencyHudWidget* counter = mineCurrencyHudWidget.Get())
        if (PlayerWallet* wallet = MineWallet()) counter->SetCurrencyAmount(wallet->CurrencyAmount());
    if (CurrencyHudWidget* counter = iapCurrencyHudWidget.Get())
        if (PlayerWallet* wallet = GoldWallet()) counter->SetCurrencyAmount(wallet->CurrencyAmount());
}

// Only the new state matters. The HUD amounts and the particle holder are put in place before the
// panel's show hook runs. Loading and FinishFail leave the holder under its last parent.
void UIManager::GameManager_OnGameStateChanged(GameState, GameState next) {
    switch (next) {
    case GameState::Loading:
        ShowPanel(loadingPanel.Get());
        break;
    case GameState::Gameplay:
        OnMenuState();
        MoveParticleHolder(particleContainerStateGameplayReference.Get());
        ShowPanel(gameplayPanel.Get());
        break;
    case GameState::FinishSuccess:
        MoveParticleHolder(particleContainerStateFinishSuccessReference.Get());
        ShowPanel(finishSuccessPanel.Get());
        break;
    case GameState::FinishFail:
        ShowPanel(finishFailPanel.Get());
        break;
    // These states have no panel of their own, so whatever is shown gets hidden.
    case GameState::Menu:
    case GameState::None:
    default:
        HideAllPanels(false);
        break;
    }
}

// One holder serves both the gameplay and the finish-success screens by moving between their
// canvas groups. If the holder or the target is missing, it stays where it is.
void UIManager::MoveParticleHolder(Platform::CanvasGroup* parent) {
    Platform::RectTransform* holder = iapParticleHolder.Get();
    if (holder == nullptr || parent == nullptr) return;
    holder->SetParent(&parent->Object(), true);
}

// Entering MineEvent sets the money counter's alpha to 0 and the mine counter's to 1; any other
// next stage sets them to 1 and 0.
void UIManager::GameplayController_OnStageChangeEnd(GameplayStage, GameplayStage next) {
    const bool mine = next == GameplayStage::MineEvent;
    // Only the alphas change; both counters stay active.
    if (CurrencyHudWidget* money = currencyHudWidget.Get())
        if (Platform::CanvasGroup* group = money->selfCanvasGroup.Get()) group->Alpha = mine ? 0.f : 1.f;
    if (CurrencyHudWidget* mineCounter = mineCurrencyHudWidget.Get())
        if (Platform::CanvasGroup* group = mineCounter->selfCanvasGroup.Get()) group->Alpha = mine ? 1.f : 0.f;
}

// The order matters: the manager's start creates what the panels and wallet lookups need, and the
// panels receive their manager before gameplay is prepared.
void UIManager::LoadingPanel_OnLoadingFinished() {
    ::GameManager* manager = gameManager.Get();
    if (manager == nullptr) {
        Platform::Log::Error("UIManager: loading finished without a game manager");
        return;
    }
    // 1. - 3.
    manager->InitializeAfterLoading();
    for (UIPanel* panel : _allPanels)
        if (panel != nullptr) panel->Initialize(manager);
    // The stage machine exists only now (the controller is part of the game manager's start).
    if (!_subscribedController)
        if (GameplayController* controller = Controller()) {
            // Reached only if OnCreate found no controller, so the stage handler is not subscribed
            // twice.
            _subscribedController = controller;
            controller->OnStageChangeEnd.Subscribe(this, &UIManager::GameplayController_OnStageChangeEnd);
        }
    manager->PrepareGameplay();
    // 4.
    SubscribeCounters();
}

// Runs once, and the flag is set before the lookups, so the wallets have to exist by this call.
// That is why it comes after the manager's start: the mine wallet, for one, is found through the
// controller.
void UIManager::SubscribeCounters() {
    if (_countersSubscribed) return;
    _countersSubscribed = true;
    // UnsubscribeAll does not detach from the wallets, so their handlers rely on this token
    // instead. Each checks it before touching this object, and the weak pointer does not keep the
    // token alive.
    std::weak_ptr<void> life = LifeToken();
    if (PlayerWallet* wallet = MoneyWallet())
        wallet->OnCurrencyChanged.Subscribe(
            this, [this, life](int32_t total, int32_t, const std::string&, std::optional<Platform::Vector2>,
                               std::optional<Platform::Vector2>) {
                if (life.expired()) return;
                if (CurrencyHudWidget* counter = currencyHudWidget.Get()) counter->SetCurrencyAmount(total);
            });
    if (PlayerWallet* wallet = MineWallet())
        wallet->OnCurrencyChanged.Subscribe(
            this, [this, life](int32_t total, int32_t, const std::string&, std::optional<Platform::Vector2>,
                               std::optional<Platform::Vector2>) {
                if (life.expired()) return;
                if (CurrencyHudWidget* counter = mineCurrencyHudWidget.Get()) counter->SetCurrencyAmount(total);
            });
    if (PlayerWallet* wallet = GoldWallet())
        wallet->OnCurrencyChanged.Subscribe(
            this, [this, life](int32_t total, int32_t added, const std::string&,
                               std::optional<Platform::Vector2> position, std::optional<Platform::Vector2>) {
                if (life.expired()) return;
                CurrencyHudWidget* counter = iapCurrencyHudWidget.Get();
                if (counter == nullptr) return;
                // With a position, the added amount flies in from there; without one, the total is
                // set at once. If 50 gold brings the total to 150, the first case animates 50 and
                // the second shows 150.
                if (position.has_value())
                    counter->AddCurrencyWithAnimation(added, *position, 1.f, 0);
                else
                    counter->SetCurrencyAmount(total);
            });
}

// Closes the panel that asked for gold; null is ignored.
void UIManager::GoldListenerPanel_OnGoldPurchaseRequired(UIPanel* panel) {
    if (panel != nullptr) panel->HidePanel();
}

// Null while the manager is missing or has no controller yet, so callers have to check the result.
GameplayController* UIManager::Controller() const {
    ::GameManager* manager = gameManager.Get();
    return manager != nullptr ? manager->gameplayController.Get() : nullptr;
}

PlayerWallet* UIManager::MoneyWallet() const {
    ::GameManager* manager = gameManager.Get();
    return manager != nullptr ? manager->PlayerWallet.get() : nullptr;
}

PlayerWallet* UIManager::MineWallet() const {
    GameplayController* controller = Controller();
    if (controller == nullptr) return nullptr;
    // The link hands out a more general type, and only this concrete manager has the wallet wanted
    // here. The cast gives null for another implementation or for no mine event, and the mine
    // counter is then not updated.
    auto* mine = dynamic_cast<MineLiveEventManager*>(GameplayLinks::MineEvent(*controller));
    return mine != nullptr ? mine->PlayerWallet() : nullptr;
}

// The supplied source comes first. If it is not set or yields no currency manager, the game
// manager's own gold wallet is used, which may be null as well.
PlayerWallet* UIManager::GoldWallet() const {
    if (iapCurrencyManagerSource)
        if (IAPCurrencyManager* gold = iapCurrencyManagerSource()) return &gold->PlayerIAPCurrencyWallet();
    ::GameManager* manager = gameManager.Get();
    return manager != nullptr ? manager->GoldWallet : nullptr;
}

// Works from the stored sources and skips those never subscribed to or no longer present, so it
// also fits a manager whose setup was only partial.
void UIManager::UnsubscribeAll() {
    if (::GameManager* manager = _subscribedManager.Get()) manager->OnGameStateChanged.Unsubscribe(this);
    if (GameplayController* controller = _subscribedController.Get()) controller->OnStageChangeEnd.Unsubscribe(this);
    if (LoadingPanel* loading = _subscribedLoading.Get()) loading->OnLoadingFinished.Unsubscribe(this);
    if (UIPanel* shop = _subscribedShop.Get()) {
        shop->OnPanelShown.Unsubscribe(this);
        shop->OnPanelHidden.Unsubscribe(this);
    }
    if (AdInformerController* informer = _subscribedInformer.Get()) {
        informer->OnInterstitialPreludeStart.Unsubscribe(this);
        informer->OnInterstitialRewardComplete.Unsubscribe(this);
    }
    // The same two counters that received the haptic handler in OnCreate; the mine counter never
    // had one.
    for (CurrencyHudWidget* counter : {currencyHudWidget.Get(), iapCurrencyHudWidget.Get()})
        if (counter != nullptr) counter->OnCurrencyParticleMovementFinished.Unsubscribe(this);
}

void UIManager::OnDestroy() {
    // A removed duplicate subscribed to nothing and must leave the first manager's Instance in
    // place.
    if (!_isPrimary) return;
    UnsubscribeAll();
    if (Instance == this) Instance = nullptr;
}
