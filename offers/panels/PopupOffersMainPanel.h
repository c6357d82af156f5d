#pragma once
// PopupOffersMainPanel: the screen side of the popup offers. It takes every show request of the
// popup offers controller, picks the panel of the offer's kind (setting the gold price that
// depends on the boosts and the offline-income claims), keeps a full-screen input blocker on
// while any popup is open, and remembers which bundle popups were closed once (stored
// "HasBundlePopupOfferWithIDShownOnce" + the bundle id, 1). The gameplay screen holds one main
// panel per display style (PopupDisplayStyle) and uses the one PreferredPopupDisplayStyle picks.
//
// Destroyed, it drops its subscribers and its handler on the controller.
#include <map>
#include <string_view>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class RectTransform;
class SceneObject;
} // namespace Platform

class AutoTapPopupOfferPanel;
class DoubleMoneyPopupOfferPanel;
class DoubleSpeedPopupOfferPanel;
class ExtrasSidePanel;
class GoldShopPopupOfferPanel;
class IAPBundlePopupOfferPanel;
class MineNewNumberPopupOfferPanel;
class MoneyPopupOfferPanel;
class NewNumberPopupOfferPanel;
class NewWheelPopupOfferPanel;
class NoAdsPopupOfferPanel;
class OfflineIncomePopupOfferPanel;
class PopupOfferBase;
class PopupOfferPanelBase;
class PopupOffersController;
class SpecialBumperPopupOfferPanel;
class StartCountPopupOfferPanel;

// The looks of the popups: a card in the middle of the screen, or a sheet rising from the bottom.
enum class PopupDisplayStyle { Card = 0, Sheet = 1 };

class PopupOffersMainPanel : public Platform::Component {
public:
    static constexpr std::string_view PopupShownPrefKeySuffix = "HasBundlePopupOfferWithIDShownOnce";
    static constexpr std::string_view OfflineIncomeTotalClaimedCountKey = "OfflineIncomeTotalClaimedCount";
    static constexpr int DisplayStyleCount = 2;

    // --- Set by the builder.
    Platform::Ref<Platform::SceneObject> inputBlocker;
    Platform::Ref<NewNumberPopupOfferPanel> newNumberPopupOfferPanel;
    Platform::Ref<NewWheelPopupOfferPanel> newWheelPopupOfferPanel;
    Platform::Ref<StartCountPopupOfferPanel> startCountPopupOfferPanel;
    Platform::Ref<OfflineIncomePopupOfferPanel> offlineIncomePopupOfferPanel;
    Platform::Ref<MoneyPopupOfferPanel> moneyPopupOfferPanel;
    Platform::Ref<NoAdsPopupOfferPanel> noAdsPopupOfferPanel;
    Platform::Ref<MineNewNumberPopupOfferPanel> mineNewNumberPopupOfferPanel;
    Platform::Ref<DoubleSpeedPopupOfferPanel> doubleSpeedPopupOfferPanel;
    Platform::Ref<DoubleMoneyPopupOfferPanel> doubleMoneyPopupOfferPanel;
    Platform::Ref<SpecialBumperPopupOfferPanel> specialBumperPopupOfferPanel;
    Platform::Ref<AutoTapPopupOfferPanel> autoTapPopupOfferPanel;
    std::vector<Platform::Ref<IAPBundlePopupOfferPanel>> iapBundlePopupOfferPanels;
    Platform::Ref<GoldShopPopupOfferPanel> goldShopPopupOfferPanel;

    // --- State.
    bool IsInitialized = false;
    PopupOffersController* GetPopupOffersController() const;
    ExtrasSidePanel* GetExtrasSidePanel() const;

    Platform::Event<PopupOfferPanelBase*, bool> OnPanelClosed;
    Platform::Event<IAPBundlePopupOfferPanel*, int> OnBundlePopupOfferShown;

    static int OfflineIncomeTotalClaimedCount();
    static void SetOfflineIncomeTotalClaimedCount(int count);

    void Initialize(PopupOffersController* popupOffersController, ExtrasSidePanel* extrasSidePanel);
    void PopupOffersController_OnPopupShowRequested(PopupOfferBase* popupOfferBase);
    // The panel an offer is shown in (the routing without the show), or null.
    PopupOfferPanelBase* PanelFor(PopupOfferBase* popupOfferBase);
    void ShowBundleWithID(int bundleID);
    static bool HasBundlePopupEverShown(int bundleID);
    void PopupOfferPanel_OnPopupShown(PopupOfferPanelBase* panel);
    void PopupOfferPanel_OnPopupClosed(PopupOfferPanelBase* panel, bool isClaimed);
    void CheckIfPanelIsBundleAndHandleShown(PopupOfferPanelBase* panel);
    IAPBundlePopupOfferPanel* BundlePanel(int bundleID) const;
    // Every kind panel: the fixed ones, then the bundle panels and the gold shop.
    std::vector<PopupOfferPanelBase*> AllPanels() const;
    bool IsInputBlockerActive() const;

    // A hidden main panel of the style stretched over parent: the input blocker and one panel
    // per kind (one bundle panel for each of bundleIDs), not initialised.
    static PopupOffersMainPanel* Create(Platform::RectTransform& parent, PopupDisplayStyle style,
                                        const std::vector<int>& bundleIDs);

    void OnDestroy() override;

private:
    void SubscribePanel(PopupOfferPanelBase* panel);
    void InitializePanel(PopupOfferPanelBase* panel, PopupOfferBase* offer);
    void Unbind();
    // The blocker off when no popup but closing (none: any) is shown and the controller agrees.
    void UpdateInputBlocker(const PopupOfferPanelBase* closing);

    Platform::Ref<PopupOffersController> _popupOffersController;
    std::vector<PopupOfferBase*> _subscribedOffers;
    Platform::Ref<ExtrasSidePanel> _extrasSidePanel;
    std::map<int, Platform::Ref<IAPBundlePopupOfferPanel>> _iapBundleIDPopupPanelTable;
    std::vector<Platform::Ref<PopupOfferPanelBase>> _subscribedPanels;
};
