/*
 * Connects popup offers to the panels that display them. Create builds the object tree, and
 * Initialize then pairs each panel with its offer and subscribes to the controller, the panels and
 * the offers. A show request runs through PanelFor, which picks the panel by the offer's type and
 * refreshes a gold price where the kind has one, and then the panel is shown. Panel events come
 * back here to switch the shared input blocker, store the flag of a closed bundle popup and raise
 * OnPanelClosed. Unbind undoes the subscriptions, both before a new Initialize and on destruction.
 */
#include "offers/panels/PopupOffersMainPanel.h"

#include <algorithm>
#include <string>

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayServices.h"
#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "economy/boosts/BoostManager.h"
#include "offers/panels/AutoTapPopupOfferPanel.h"
#include "offers/panels/DoubleMoneyPopupOfferPanel.h"
#include "offers/panels/DoubleSpeedPopupOfferPanel.h"
#include "offers/panels/GoldShopPopupOfferPanel.h"
#include "offers/panels/IAPBundlePopupOfferPanel.h"
#include "offers/panels/MineNewNumberPopupOfferPanel.h"
#include "offers/panels/MoneyPopupOfferPanel.h"
#include "offers/panels/NewNumberPopupOfferPanel.h"
#include "offers/panels/NewWheelPopupOfferPanel.h"
#include "offers/panels/NoAdsPopupOfferPanel.h"
#include "offers/panels/OfflineIncomePopupOfferPanel.h"
#include "offers/panels/SpecialBumperPopupOfferPanel.h"
#include "offers/panels/StartCountPopupOfferPanel.h"
#include "offers/popups/AutoTapPopupOffer.h"
#include "offers/popups/DoubleMoneyPopupOffer.h"
#include "offers/popups/DoubleSpeedPopupOffer.h"
#include "offers/popups/GoldShopPopupOffer.h"
#include "offers/popups/IAPBundlePopupOffer.h"
#include "offers/popups/MineNewNumberPopupOffer.h"
#include "offers/popups/MoneyPopupOffer.h"
#include "offers/popups/NewNumberPopupOffer.h"
#include "offers/popups/NewWheelPopupOffer.h"
#include "offers/popups/NoAdsPopupOffer.h"
#include "offers/popups/OfflineIncomePopupOffer.h"
#include "offers/popups/PermanentStartCountPopupOffer.h"
#include "offers/popups/PopupOffersController.h"
#include "offers/popups/SpecialBumperPopupOffer.h"
#include "offers/sidepanel/ExtrasSidePanel.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using Platform::SettingsStore;

namespace {

// Despite its name the constant goes in front: bundle 7 gives
// "HasBundlePopupOfferWithIDShownOnce7". Changing either part would orphan the flags already
// stored on devices.
std::string BundleFlagKey(int bundleID) {
    return std::string(PopupOffersMainPanel::PopupShownPrefKeySuffix) + std::to_string(bundleID);
}

// Walks from the offer to its gameplay controller and on to the services, giving null as soon as a
// link is missing. PanelFor checks for that null before it asks for a single boost.
BoostManager* Boosts(const PopupOfferBase& offer) {
    const GameplayController* controller = offer.GameplayController();
    return controller != nullptr && controller->services != nullptr ? controller->services->Boosts() : nullptr;
}

// A missing boost is priced at 0, so PanelFor can always pass a number to UpdatePrice.
int BoostPrice(const BoostBase* boost) { return boost != nullptr ? boost->GoldPrice : 0; }

} // namespace

PopupOffersController* PopupOffersMainPanel::GetPopupOffersController() const { return _popupOffersController.Get(); }
ExtrasSidePanel* PopupOffersMainPanel::GetExtrasSidePanel() const { return _extrasSidePanel.Get(); }

// Reads 0 until a count has been stored. PanelFor hands this number to PriceFromTable, so it
// decides the price of the next offline income popup.
int PopupOffersMainPanel::OfflineIncomeTotalClaimedCount() {
    return SettingsStore::GetInt(OfflineIncomeTotalClaimedCountKey, 0);
}

void PopupOffersMainPanel::SetOfflineIncomeTotalClaimedCount(int count) {
    SettingsStore::SetInt(OfflineIncomeTotalClaimedCountKey, count);
}

// Only a stored 1 counts, which is the value CheckIfPanelIsBundleAndHandleShown writes; a missing
// key reads as 0 and so as not shown.
bool PopupOffersMainPanel::HasBundlePopupEverShown(int bundleID) {
    return SettingsStore::GetInt(BundleFlagKey(bundleID), 0) == 1;
}

// Both handlers are registered under this, the key Unbind later uses to remove them. The panel
// must not be null here; InitializePanel has already checked it. Each panel is remembered in
// _subscribedPanels, which also serves UpdateInputBlocker as the list of popups to ask.
void PopupOffersMainPanel::SubscribePanel(PopupOfferPanelBase* panel) {
    panel->OnPopupShown.Subscribe(this, [this](PopupOfferPanelBase* shown) { PopupOfferPanel_OnPopupShown(shown); });
    panel->OnPopupClosed.Subscribe(
        this, [this](PopupOfferPanelBase* closed, bool claimed) { PopupOfferPanel_OnPopupClosed(closed, claimed); });
    _subscribedPanels.emplace_back(panel);
}

// A missing panel is skipped, while a missing offer still leaves the panel initialised and
// subscribed, only without the close handler below.
void PopupOffersMainPanel::InitializePanel(PopupOfferPanelBase* panel, PopupOfferBase* offer) {
    if (panel == nullptr) return;
    panel->Initialize(offer);
    SubscribePanel(panel);
    if (offer == nullptr) return;
    // An offer closed by someone else (a tool, a test, a map change) takes its popup down too,
    // so no popup and no blocker stay on screen without their offer.
    const Platform::Ref<PopupOfferPanelBase> ref(panel);
    // The handler holds a Ref instead of the raw panel pointer, because the offer may close after
    // the panel is gone. A popup that is already down is left alone. The blocker update passes
    // null, so the controller's count is not consulted and only the panels still shown can keep
    // the blocker on.
    offer->OnPopupClosed.Subscribe(this, [this, ref](PopupOfferBase*, bool) {
        PopupOfferPanelBase* shown = ref.Get();
        if (shown == nullptr || !shown->IsShown) return;
        shown->ClosePopup(false, true);
        UpdateInputBlocker(nullptr);
    });
    // Raw pointers, which Unbind follows only while the controller is still there.
    _subscribedOffers.push_back(offer);
}

// Only ever switches the blocker off; PopupOfferPanel_OnPopupShown switches it on. Example: panel
// A closes while its offer is the last active one, so the count is 1 and the blocker goes off if
// no other panel is shown. With a second active offer the count is 2 and the blocker stays on.
void PopupOffersMainPanel::UpdateInputBlocker(const PopupOfferPanelBase* closing) {
    bool anotherShown = false;
    // The closing panel is left out whatever its IsShown says at this moment, otherwise it could
    // keep the blocker on by itself.
    for (const auto& ref : _subscribedPanels)
        if (const PopupOfferPanelBase* other = ref.Get(); other != nullptr && other != closing && other->IsShown)
            anotherShown = true;
    const PopupOffersController* offers = _popupOffersController.Get();
    // A panel's own close still counts its offer as active at this moment.
    const bool controllerDone = closing == nullptr || offers == nullptr || offers->ActivePopupOfferCount() <= 1;
    // Both answers are needed: the controller may have an active offer whose panel is not shown,
    // and a bundle opened through ShowBundleWithID is shown without the controller.
    if (controllerDone && !anotherShown)
        if (Platform::SceneObject* blocker = inputBlocker.Get()) blocker->SetActive(false);
}

// May be called again with another controller. Unbind has to come before the new controller is
// stored, since it reads the old one to remove the handlers; without it a repeated call on the
// same controller would subscribe twice. With a null controller no panel is bound, yet
// IsInitialized still becomes true.
void PopupOffersMainPanel::Initialize(PopupOffersController* popupOffersController, ExtrasSidePanel* extrasSidePanel) {
    Unbind();
    _popupOffersController = popupOffersController;
    _extrasSidePanel = extrasSidePanel;
    PopupOffersController* offers = popupOffersController;
    if (offers != nullptr) {
        offers->OnPopupShowRequested.Subscribe(
            this, [this](PopupOfferBase* offer) { PopupOffersController_OnPopupShowRequested(offer); });
        InitializePanel(newNumberPopupOfferPanel.Get(), offers->GetPopupOffer<NewNumberPopupOffer>());
        InitializePanel(newWheelPopupOfferPanel.Get(), offers->GetPopupOffer<NewWheelPopupOffer>());
        InitializePanel(startCountPopupOfferPanel.Get(), offers->GetPopupOffer<PermanentStartCountPopupOffer>());
        InitializePanel(offlineIncomePopupOfferPanel.Get(), offers->GetPopupOffer<OfflineIncomePopupOffer>());
        InitializePanel(moneyPopupOfferPanel.Get(), offers->GetPopupOffer<MoneyPopupOffer>());
        InitializePanel(noAdsPopupOfferPanel.Get(), offers->GetPopupOffer<NoAdsPopupOffer>());
        InitializePanel(mineNewNumberPopupOfferPanel.Get(), offers->GetPopupOffer<MineNewNumberPopupOffer>());
        InitializePanel(doubleMoneyPopupOfferPanel.Get(), offers->GetPopupOffer<DoubleMoneyPopupOffer>());
        InitializePanel(doubleSpeedPopupOfferPanel.Get(), offers->GetPopupOffer<DoubleSpeedPopupOffer>());
        InitializePanel(specialBumperPopupOfferPanel.Get(), offers->GetPopupOffer<SpecialBumperPopupOffer>());
        InitializePanel(autoTapPopupOfferPanel.Get(), offers->GetPopupOffer<AutoTapPopupOffer>());
        // Entries of an earlier call must go, or the duplicate check below would find their ids
        // and skip the new offers.
        _iapBundleIDPopupPanelTable.clear();
        // A local copy, so sorting it leaves the controller's own order untouched.
        std::vector<IAPBundlePopupOffer*> bundles = offers->IAPBundlePopupOffers();
        std::sort(bundles.begin(), bundles.end(),
                  [](const IAPBundlePopupOffer* a, const IAPBundlePopupOffer* b) { return a->BundleID() < b->BundleID(); });
        // Pairs each bundle offer with the first panel in the list that has its id. An offer
        // without such a panel gets no table entry, and PanelFor later returns null for it.
        for (IAPBundlePopupOffer* bundle : bundles) {
            for (const auto& ref : iapBundlePopupOfferPanels) {
                IAPBundlePopupOfferPanel* panel = ref.Get();
                if (panel == nullptr || panel->bundleID != bundle->BundleID()) continue;
                // One panel serves one offer. With the ids 5, 3, 5 the sorted order is 3, 5, 5,
                // and the second 5 stops here, so the panel is not initialised and subscribed
                // twice. The sort is not stable, so which of two equal ids comes first is not
                // fixed.
                if (_iapBundleIDPopupPanelTable.contains(bundle->BundleID())) break;
                _iapBundleIDPopupPanelTable[bundle->BundleID()] = panel;
                InitializePanel(panel, bundle);
                break;
            }
        }
        InitializePanel(goldShopPopupOfferPanel.Get(), offers->GetPopupOffer<GoldShopPopupOffer>());
    }
    // Starts from a known state: the blocker is off until a panel reports that it is shown.
    if (Platform::SceneObject* blocker = inputBlocker.Get()) blocker->SetActive(false);
    IsInitialized = true;
}

// Besides choosing the panel, this sets the gold price on the start count, offline income and
// boost panels, so calling it changes what they display. The first matching cast decides. The
// result is null for a null offer, an unknown kind, or a kind whose panel is missing.
PopupOfferPanelBase* PopupOffersMainPanel::PanelFor(PopupOfferBase* offer) {
    if (offer == nullptr) return nullptr;
    BoostManager* boosts = Boosts(*offer);
    if (dynamic_cast<NewNumberPopupOffer*>(offer)) return newNumberPopupOfferPanel.Get();
    if (dynamic_cast<NewWheelPopupOffer*>(offer)) return newWheelPopupOfferPanel.Get();
    if (dynamic_cast<PermanentStartCountPopupOffer*>(offer)) {
        StartCountPopupOfferPanel* panel = startCountPopupOfferPanel.Get();
        // The price is read again on each request, so a boost price that has changed since the
        // last popup is picked up.
        if (panel != nullptr) panel->UpdatePrice(BoostPrice(boosts != nullptr ? boosts->StartCountBoost() : nullptr));
        return panel;
    }
    if (dynamic_cast<OfflineIncomePopupOffer*>(offer)) {
        OfflineIncomePopupOfferPanel* panel = offlineIncomePopupOfferPanel.Get();
        if (panel != nullptr)
            panel->UpdatePrice(GenericUtilities::PriceFromTable(GameConfigs::Current().OfflineIncomeGoldPriceList,
                                                                OfflineIncomeTotalClaimedCount(),
                                                                "OfflineIncomeGoldPriceList"));
        return panel;
    }
    if (dynamic_cast<MoneyPopupOffer*>(offer)) return moneyPopupOfferPanel.Get();
    if (dynamic_cast<NoAdsPopupOffer*>(offer)) return noAdsPopupOfferPanel.Get();
    if (dynamic_cast<MineNewNumberPopupOffer*>(offer)) return mineNewNumberPopupOfferPanel.Get();
    // Sets the price and passes the panel through, null included, so the four boost kinds can
    // return its result directly.
    auto boostPanel = [](PopupOfferPanelBase* panel, const BoostBase* boost) {
        if (panel != nullptr) panel->UpdatePrice(BoostPrice(boost));
        return panel;
    };
    if (dynamic_cast<SpecialBumperPopupOffer*>(offer))
        return boostPanel(specialBumperPopupOfferPanel.Get(), boosts != nullptr ? boosts->SpecialBumperBoost() : nullptr);
    if (dynamic_cast<DoubleMoneyPopupOffer*>(offer))
        return boostPanel(doubleMoneyPopupOfferPanel.Get(), boosts != nullptr ? boosts->MoneyBoost() : nullptr);
    if (dynamic_cast<DoubleSpeedPopupOffer*>(offer))
        return boostPanel(doubleSpeedPopupOfferPanel.Get(), boosts != nullptr ? boosts->SpeedBoost() : nullptr);
    if (dynamic_cast<AutoTapPopupOffer*>(offer))
        return boostPanel(autoTapPopupOfferPanel.Get(), boosts != nullptr ? boosts->AutoTapBoost() : nullptr);
    // Bundles share one offer type, so the id picks the panel, and only those paired in Initialize
    // are found.
    if (auto* bundle = dynamic_cast<IAPBundlePopupOffer*>(offer)) return BundlePanel(bundle->BundleID());
    if (dynamic_cast<GoldShopPopupOffer*>(offer)) return goldShopPopupOfferPanel.Get();
    return nullptr;
}

void PopupOffersMainPanel::PopupOffersController_OnPopupShowRequested(PopupOfferBase* offer) {
    PopupOfferPanelBase* panel = PanelFor(offer);
    // A panel that was never initialised (no offer of its kind) shows nothing.
    if (panel == nullptr || !panel->IsInitialized) return;
    // PanelFor has already set the price, so the popup does not open with an old one.
    panel->ShowPopup();
}

// Uses find because operator[] would insert an empty entry for an unknown id and could not be
// called in a const method.
IAPBundlePopupOfferPanel* PopupOffersMainPanel::BundlePanel(int bundleID) const {
    const auto it = _iapBundleIDPopupPanelTable.find(bundleID);
    return it != _iapBundleIDPopupPanelTable.end() ? it->second.Get() : nullptr;
}

// Opens the popup directly, without a request from the controller. An unknown id does nothing, and
// a popup already on screen is not shown a second time.
void PopupOffersMainPanel::ShowBundleWithID(int bundleID) {
    if (IAPBundlePopupOfferPanel* panel = BundlePanel(bundleID); panel != nullptr && !panel->IsShown) panel->ShowPopup();
}

// The same for any panel: a second popup opening over the first just sets the active blocker
// again.
void PopupOffersMainPanel::PopupOfferPanel_OnPopupShown(PopupOfferPanelBase*) {
    if (Platform::SceneObject* blocker = inputBlocker.Get()) blocker->SetActive(true);
}

void PopupOffersMainPanel::PopupOfferPanel_OnPopupClosed(PopupOfferPanelBase* panel, bool isClaimed) {
    // The closing offer still counts here; a bundle shown from its quick button is not counted
    // by the controller, so the shown panels are asked as well.
    UpdateInputBlocker(panel);
    CheckIfPanelIsBundleAndHandleShown(panel);
    // Raised last, so listeners find the blocker updated and the bundle's flag stored.
    OnPanelClosed.Raise(panel, isClaimed);
}

// Runs when a bundle popup closes, claimed or not, and acts once per bundle id. Other kinds fail
// the cast and are ignored.
void PopupOffersMainPanel::CheckIfPanelIsBundleAndHandleShown(PopupOfferPanelBase* panel) {
    auto* bundle = dynamic_cast<IAPBundlePopupOfferPanel*>(panel);
    if (bundle == nullptr || HasBundlePopupEverShown(bundle->bundleID)) return;
    // Stored before the event, so a listener that asks HasBundlePopupEverShown already gets true.
    SettingsStore::SetInt(BundleFlagKey(bundle->bundleID), 1);
    OnBundlePopupOfferShown.Raise(bundle, bundle->bundleID);
}

std::vector<PopupOfferPanelBase*> PopupOffersMainPanel::AllPanels() const {
    std::vector<PopupOfferPanelBase*> panels{newNumberPopupOfferPanel.Get(),     newWheelPopupOfferPanel.Get(),
                                             startCountPopupOfferPanel.Get(),    offlineIncomePopupOfferPanel.Get(),
                                             moneyPopupOfferPanel.Get(),         noAdsPopupOfferPanel.Get(),
                                             mineNewNumberPopupOfferPanel.Get(), doubleMoneyPopupOfferPanel.Get(),
                                             doubleSpeedPopupOfferPanel.Get(),   specialBumperPopupOfferPanel.Get(),
                                             autoTapPopupOfferPanel.Get()};
    for (const auto& ref : iapBundlePopupOfferPanels) panels.push_back(ref.Get());
    panels.push_back(goldShopPopupOfferPanel.Get());
    // Panels that were not built or no longer exist are dropped, so callers need no null checks.
    std::erase(panels, nullptr);
    return panels;
}

// A missing blocker counts as inactive.
bool PopupOffersMainPanel::IsInputBlockerActive() const {
    const Platform::SceneObject* blocker = inputBlocker.Get();
    return blocker != nullptr && blocker->ActiveSelf();
}

// Leaves the lists empty, ready for Initialize to fill again. If the controller is already gone
// its offers are not touched, only forgotten.
void PopupOffersMainPanel::Unbind() {
    // The offers live as long as their controller.
    if (PopupOffersController* offers = _popupOffersController.Get()) {
        offers->OnPopupShowRequested.Unsubscribe(this);
        for (PopupOfferBase* offer : _subscribedOffers) offer->OnPopupClosed.Unsubscribe(this);
    }
    _subscribedOffers.clear();
    // Panels are checked one by one, since any of them may have been destroyed before this object.
    for (const auto& ref : _subscribedPanels)
        if (PopupOfferPanelBase* panel = ref.Get()) {
            panel->OnPopupShown.Unsubscribe(this);
            panel->OnPopupClosed.Unsubscribe(this);
        }
    _subscribedPanels.clear();
}

// The handlers capture this, so they must be removed before the object goes away. The two events
// raised here are then cleared of their listeners.
void PopupOffersMainPanel::OnDestroy() {
    Unbind();
    OnPanelClosed.Clear();
    OnBundlePopupOfferShown.Clear();
}

// The order of creation matters: the blocker is made before the panels so that it lies behind
// them. The returned panel answers no requests until Initialize has been called.
PopupOffersMainPanel* PopupOffersMainPanel::Create(Platform::RectTransform& parent, PopupDisplayStyle style,
                                                   const std::vector<int>& bundleIDs) {
    Platform::RectTransform& root =
        UiTheme::MakeRect(parent, style == PopupDisplayStyle::Sheet ? "PopupOffersSheetPanel" : "PopupOffersCardPanel");
    UiTheme::Stretch(root);
    auto* main = root.Object().AddComponent<PopupOffersMainPanel>();
    // The blocker: a dimming rectangle that catches every touch behind the popups.
    Platform::Image* blocker = UiTheme::MakePanel(root, "InputBlocker", UiTheme::Overlay, 0.f);
    blocker->RaycastTarget = true;
    blocker->Object().SetActive(false);
    main->inputBlocker = &blocker->Object();
    main->newNumberPopupOfferPanel = NewNumberPopupOfferPanel::Create(root, style);
    main->newWheelPopupOfferPanel = NewWheelPopupOfferPanel::Create(root, style);
    main->startCountPopupOfferPanel = StartCountPopupOfferPanel::Create(root, style);
    main->offlineIncomePopupOfferPanel = OfflineIncomePopupOfferPanel::Create(root, style);
    main->moneyPopupOfferPanel = MoneyPopupOfferPanel::Create(root, style);
    main->noAdsPopupOfferPanel = NoAdsPopupOfferPanel::Create(root, style);
    main->mineNewNumberPopupOfferPanel = MineNewNumberPopupOfferPanel::Create(root, style);
    main->doubleSpeedPopupOfferPanel = DoubleSpeedPopupOfferPanel::Create(root, style);
    main->doubleMoneyPopupOfferPanel = DoubleMoneyPopupOfferPanel::Create(root, style);
    main->specialBumperPopupOfferPanel = SpecialBumperPopupOfferPanel::Create(root, style);
    main->autoTapPopupOfferPanel = AutoTapPopupOfferPanel::Create(root, style);
    // The ids {3, 7} give two panels. A repeated id would build a second panel that Initialize
    // never binds, because it takes the first match.
    for (int id : bundleIDs) main->iapBundlePopupOfferPanels.emplace_back(IAPBundlePopupOfferPanel::Create(root, style, id));
    // The gold shop last: it opens over another popup.
    main->goldShopPopupOfferPanel = GoldShopPopupOfferPanel::Create(root, style);
    return main;
}
