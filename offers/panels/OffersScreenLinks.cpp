/*
 * Hooks the popup offers, the side panel and the quick bundle buttons into the gameplay screen's
 * chain of links. Each overridden call is passed to the inner links first and then does its own
 * part. InitializeSidePanelAndOffers picks one main panel as _active and wires its events: a
 * claimed popup goes to the side panel for its reward, a shown bundle popup reveals the matching
 * quick button, and a click on a quick button opens that bundle's popup. Subscriptions are keyed
 * by this object and are dropped on a new initialization and on destruction.
 */
#include "offers/panels/OffersScreenLinks.h"

#include <algorithm>
#include <memory>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/game/GameplayLinks.h"
#include "core/gameplay/GameplayController.h"
#include "core/ui/panels/GameplayPanel.h"
#include "economy/shoppanel/QuickBundleShopButton.h"
#include "offers/panels/IAPBundlePopupOfferPanel.h"
#include "offers/panels/PopupOffersMainPanel.h"
#include "offers/popups/PopupOffersController.h"
#include "offers/sidepanel/ExtrasSidePanel.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

OffersScreenLinks::OffersScreenLinks(GameplayScreenLinks* inner, GameplayPanel* gameplay,
                                     std::vector<PopupOffersMainPanel*> mainPanels, ExtrasSidePanel* sidePanel,
                                     PopupOffersController* popupOffers,
                                     std::vector<QuickBundleShopButton*> quickBundleButtons)
    : ForwardingScreenLinks(inner), _gameplay(gameplay), _sidePanel(sidePanel), _popupOffers(popupOffers) {
    for (PopupOffersMainPanel* panel : mainPanels) _mainPanels.emplace_back(panel);
    for (QuickBundleShopButton* button : quickBundleButtons) _quickBundleButtons.emplace_back(button);
}

OffersScreenLinks::~OffersScreenLinks() { Unsubscribe(); }

GameplayScreenLinks* OffersScreenLinks::Install(GameplayScreenLinks* inner, GameplayPanel* gameplay,
                                                std::vector<PopupOffersMainPanel*> mainPanels, ExtrasSidePanel* sidePanel,
                                                PopupOffersController* popupOffers,
                                                std::vector<QuickBundleShopButton*> quickBundleButtons) {
    // The static pointer owns the links and callers get a raw pointer. Another Install builds the
    // new object first and then destroys the old one, whose destructor unsubscribes it, so a
    // pointer from an earlier call must not be used afterwards.
    static std::unique_ptr<OffersScreenLinks> installed;
    installed = std::make_unique<OffersScreenLinks>(inner, gameplay, std::move(mainPanels), sidePanel, popupOffers,
                                                    std::move(quickBundleButtons));
    return installed.get();
}

int OffersScreenLinks::DisplayStyleIndex(int preferred, int count) {
    // An empty list has to be caught first, since std::clamp needs its lower bound not to exceed
    // the upper one. With 3 panels, a preferred style of 5 gives index 2 and -1 gives 0.
    if (count <= 0) return -1;
    return std::clamp(preferred, 0, count - 1);
}

void OffersScreenLinks::Unsubscribe() {
    // Works on the panel that is active now, so it has to run before _active is changed; otherwise
    // the former panel would keep its handlers.
    if (PopupOffersMainPanel* main = _active.Get()) {
        main->OnPanelClosed.Unsubscribe(this);
        main->OnBundlePopupOfferShown.Unsubscribe(this);
    }
    for (const auto& ref : _quickBundleButtons)
        if (QuickBundleShopButton* quick = ref.Get()) quick->OnClickedWithBundle.Unsubscribe(this);
}

void OffersScreenLinks::InitializeSidePanelAndOffers(GameplayController& controller) {
    ForwardingScreenLinks::InitializeSidePanelAndOffers(controller);
    // Clears the handlers of an earlier initialization, so that running this again does not make
    // one click or close count twice.
    Unsubscribe();
    ExtrasSidePanel* side = _sidePanel.Get();
    // The side panel is set up before the main panel, which receives it in Initialize below.
    if (side != nullptr && !side->IsInitialized) side->Initialize(controller);

    const int index = DisplayStyleIndex(GameConfigs::Current().PreferredPopupDisplayStyle, static_cast<int>(_mainPanels.size()));
    _active = index >= 0 ? _mainPanels[static_cast<size_t>(index)].Get() : nullptr;
    // Every main panel except the chosen one is switched off, so two display styles are not on
    // screen together.
    for (size_t i = 0; i < _mainPanels.size(); ++i)
        if (PopupOffersMainPanel* other = _mainPanels[i].Get(); other != nullptr && static_cast<int>(i) != index)
            other->Object().SetActive(false);
    PopupOffersMainPanel* main = _active.Get();
    // With no usable main panel the quick buttons are neither wired nor revealed here, as a click
    // would have no popup to open.
    if (main == nullptr) return;
    main->Initialize(_popupOffers.Get(), side);
    main->OnPanelClosed.Subscribe(this, [this](PopupOfferPanelBase* panel, bool claimed) {
        MainPanel_OnPanelClosed(panel, claimed);
    });
    main->OnBundlePopupOfferShown.Subscribe(
        this, [this](IAPBundlePopupOfferPanel*, int bundleID) { MainPanel_OnBundlePopupOfferShown(bundleID); });
    // Activated last, once the panel is initialized and its events have their handlers.
    main->Object().SetActive(true);
    for (const auto& ref : _quickBundleButtons)
        if (QuickBundleShopButton* quick = ref.Get()) {
            // The handler looks up _active at the time of the click instead of capturing the
            // panel, so a panel that is gone by then is skipped.
            quick->OnClickedWithBundle.Subscribe(this, [this](KaltroGames::Marketing::InAppPurchase::IAPBundle*, int id) {
                if (PopupOffersMainPanel* shown = _active.Get()) shown->ShowBundleWithID(id);
            });
            // Brings back the button of a bundle whose popup was already shown before this
            // initialization.
            RevealQuickBundleButton(quick->bundleID);
        }
}

void OffersScreenLinks::MainPanel_OnPanelClosed(PopupOfferPanelBase* panel, bool claimed) {
    if (!claimed) return;
    // The side panel gets the offer behind the closed popup, or null when the event carries no
    // panel. Declined popups have already returned above.
    if (ExtrasSidePanel* side = _sidePanel.Get()) side->TryRewardFromPopup(panel != nullptr ? panel->PopupOffer : nullptr);
}

void OffersScreenLinks::MainPanel_OnBundlePopupOfferShown(int bundleID) { RevealQuickBundleButton(bundleID); }

// Switches buttons on and never off. It needs the shop enabled, the bundle's popup shown at least
// once and the Numbo stage running; if one of these is missing, the buttons stay as they are. Each
// button with the given id is activated.
void OffersScreenLinks::RevealQuickBundleButton(int bundleID) {
    if (!GameConfigs::Current().EnableIAPShop || !PopupOffersMainPanel::HasBundlePopupEverShown(bundleID)) return;
    const GameManager* manager = GameManager::Instance;
    const GameplayController* controller = manager != nullptr ? manager->gameplayController.Get() : nullptr;
    if (controller == nullptr || GameplayLinks::CurrentStage(*controller) != GameplayStage::Numbo) return;
    for (const auto& ref : _quickBundleButtons)
        if (QuickBundleShopButton* quick = ref.Get(); quick != nullptr && quick->bundleID == bundleID)
            quick->Object().SetActive(true);
}

void OffersScreenLinks::PrepareDelayedNormalLevel() {
    ForwardingScreenLinks::PrepareDelayedNormalLevel();
    if (ExtrasSidePanel* side = _sidePanel.Get(); side != nullptr && side->IsInitialized) side->Prepare();
    // Checked again for each level because a reveal asked for outside the Numbo stage was dropped,
    // not remembered.
    for (const auto& ref : _quickBundleButtons)
        if (const QuickBundleShopButton* quick = ref.Get()) RevealQuickBundleButton(quick->bundleID);
}

void OffersScreenLinks::SetSidePanelActive(bool active) {
    ForwardingScreenLinks::SetSidePanelActive(active);
    // The state is passed on even if the side panel is not initialized yet, unlike Prepare above,
    // which waits for that.
    if (ExtrasSidePanel* side = _sidePanel.Get()) side->SetActiveState(active);
}
