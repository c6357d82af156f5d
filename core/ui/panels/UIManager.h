#pragma once
// UIManager: the scene's single owner of the top-level panels (UIManager::Instance). It
// switches them when the game state changes (loading, gameplay, finish-success,
// finish-fail; the vault panel is top-level too), runs the start-up step that follows the
// loading screen (the game manager's InitializeAfterLoading, every top-level panel's
// Initialize, PrepareGameplay), keeps the three currency counters in step with the wallets,
// swaps the money and mine-money counters when the stage changes, and forwards the
// interstitial-break notice to the ad-break widget.
//
// Its set-up runs on creation: build it on an inactive object, set the references, then
// activate the object (GameScreens::Build does so). A second UIManager destroys its own
// object on creation and leaves the first in charge. Every reference except gameManager and
// the loading and gameplay panels may be missing; its steps are then skipped.
#include <functional>
#include <vector>

#include "core/game/GameState.h"
#include "core/gameplay/GameplayStage.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class CanvasGroup;
class RectTransform;
class SceneObject;
class Text;
} // namespace Platform

class AdBreakWidget;
class AdInformerController;
class CurrencyHudWidget;
class FinishFailPanel;
class FinishSuccessPanel;
class GameManager;
class GameplayController;
class GameplayPanel;
class IAPCurrencyManager;
class LoadingPanel;
class MessageNotificationWidget;
class PlayerWallet;
class UIPanel;

class UIManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIManager)

    static UIManager* Instance;

    // --- Scene references.
    Platform::Ref<::GameManager> gameManager;
    Platform::Ref<LoadingPanel> loadingPanel;
    Platform::Ref<GameplayPanel> gameplayPanel;
    Platform::Ref<FinishSuccessPanel> finishSuccessPanel;
    Platform::Ref<FinishFailPanel> finishFailPanel;
    Platform::Ref<UIPanel> vaultPanel;
    // The object holding the shared HUD (hidden while the shop panel is open).
    Platform::Ref<Platform::SceneObject> commonHudParent;
    Platform::Ref<Platform::Text> levelText;
    Platform::Ref<CurrencyHudWidget> currencyHudWidget;      // money
    Platform::Ref<CurrencyHudWidget> mineCurrencyHudWidget;  // mine money
    Platform::Ref<CurrencyHudWidget> iapCurrencyHudWidget;   // gold
    Platform::Ref<MessageNotificationWidget> messageNotificationWidget;
    Platform::Ref<AdBreakWidget> interstitialBreakWidget;
    // Where the gold counter's flying particles live in each state.
    Platform::Ref<Platform::CanvasGroup> particleContainerStateGameplayReference;
    Platform::Ref<Platform::CanvasGroup> particleContainerStateFinishSuccessReference;
    Platform::Ref<Platform::RectTransform> iapParticleHolder;
    // The interstitial-break informer (none: no notice is shown).
    Platform::Ref<AdInformerController> adInformerController;
    // The gold wallet's manager, which exists once the game has loaded (none: the game
    // manager's GoldWallet).
    std::function<IAPCurrencyManager*()> iapCurrencyManagerSource;

    // The top-level panels in order: loading, gameplay, finish-success, finish-fail, vault
    // (missing ones are left out).
    const std::vector<UIPanel*>& AllPanels() const { return _allPanels; }

    // The vault panel built after this manager was set up (its installer): it joins the
    // top-level panels (last) and is hidden. The same panel again changes nothing.
    void SetVaultPanel(UIPanel* panel);
    // Hides every shown panel of the list (every one when forced).
    void HideAllPanels(bool forceHide);
    // HideAllPanels (not forced), then shows the panel.
    void ShowPanel(UIPanel* panel);
    // Level text "Level {0}" with the readable map index, and each counter at once to its
    // wallet's amount.
    void OnMenuState();

    // Handlers (public so tests and the scene can drive them).
    void GameManager_OnGameStateChanged(GameState previous, GameState next);
    void GameplayController_OnStageChangeEnd(GameplayStage previous, GameplayStage next);
    void LoadingPanel_OnLoadingFinished();
    void GoldListenerPanel_OnGoldPurchaseRequired(UIPanel* panel);

    void OnCreate() override;
    void OnDestroy() override;

private:
    GameplayController* Controller() const;
    PlayerWallet* MoneyWallet() const;
    PlayerWallet* MineWallet() const;
    PlayerWallet* GoldWallet() const;
    // The wallets' handlers check this manager's life (the wallets may outlive it).
    void SubscribeCounters();
    void UnsubscribeAll();
    void MoveParticleHolder(Platform::CanvasGroup* parent);

    std::vector<UIPanel*> _allPanels;
    bool _isPrimary = false;
    bool _countersSubscribed = false;
    // What was subscribed, so OnDestroy lets go of exactly that.
    Platform::Ref<::GameManager> _subscribedManager;
    Platform::Ref<GameplayController> _subscribedController;
    Platform::Ref<LoadingPanel> _subscribedLoading;
    Platform::Ref<UIPanel> _subscribedShop;
    Platform::Ref<AdInformerController> _subscribedInformer;
};
