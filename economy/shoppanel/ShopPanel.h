#pragma once
// ShopPanel: the full-screen shop of the gameplay HUD: the player's money and gold, and one
// scroll list with two tabs, the bundles and the gold packs of the shop manager, each entry with
// its price and buy button. Every show slides it in from the left on real time and sends
// "shop_open"; while it is shown game time stands still (the "Shop" hold of TimeScaleHolds) and
// interstitial advertisements are held back. However it is hidden or destroyed, the hold and
// the advertisement suspension are released; only the close button sends "shop_close".
#include <functional>
#include <vector>

#include "core/ui/panels/UIPanel.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

namespace Platform {
class Button;
class ContentSizeFitter;
class RectTransform;
class ScrollRect;
} // namespace Platform

namespace KaltroGames::Marketing::InAppPurchase {
class IAPProduct;
}

class CurrencyHudWidget;
class PlayerWallet;
class ShopManager;
class ShopPanelTabView;

class ShopPanel : public UIPanel {
public:
    PLATFORM_CLONEABLE(ShopPanel)

    static constexpr float SlideSeconds = 0.3f;

    ShopPanel() = default;
    ShopPanel(const ShopPanel& other);

    // --- Set by the builder.
    Platform::Ref<CurrencyHudWidget> moneyCurrencyHudWidget;
    Platform::Ref<CurrencyHudWidget> goldCurrencyHudWidget;
    Platform::Ref<Platform::ScrollRect> scrollRect;
    Platform::Ref<Platform::ContentSizeFitter> scrollableContent;
    Platform::Ref<Platform::Button> closeButton;
    Platform::Ref<ShopPanelTabView> bundlesTabView;
    Platform::Ref<ShopPanelTabView> goldTabView;
    // The scene's shop manager and gold wallet (made when the game starts after loading).
    std::function<ShopManager*()> shopManagerSource;
    std::function<PlayerWallet*()> goldWalletSource;

    // The two tabs, bundles first (after initialisation).
    const std::vector<Platform::Ref<ShopPanelTabView>>& AllTabViews() const { return _allTabViews; }
    bool IsSliding() const { return _showSequence.IsActive(); }
    bool HoldsTime() const { return _holdsTime; }

    void CloseButtonClicked();
    // Vertical scroll position 1 (the top).
    void TeleportToTop();
    void TeleportScrollToItem(KaltroGames::Marketing::InAppPurchase::IAPProduct* focusProduct, bool focusOnGroup);
    // The entry (or, with getGroup, its tab) of the first widget selling the product; none.
    Platform::RectTransform* GetRelevantItemTransformForProduct(KaltroGames::Marketing::InAppPurchase::IAPProduct* product,
                                                                bool getGroup);
    // The scroll position that shows a target at y (in the content's space): 1 - ((-Hv / 2) - y) /
    // (Hc - Hv), clamped to 0 .. 1; content not taller than the viewport gives the top (1).
    static float ScrollPositionFor(float y, float viewportHeight, float contentHeight);

    // The shop under parent (full screen), hidden.
    static ShopPanel* Create(Platform::RectTransform& parent);

    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void OnInitialize() override;
    void OnShowPanel() override;
    void OnHidePanel() override;

private:
    void PlaySlideIn();
    // The time hold, and the interstitial suspension (always, or only when this panel set it).
    void ReleaseHolds(bool always);
    void TabView_OnSizeChanged(ShopPanelTabView* tab);

    std::vector<Platform::Ref<ShopPanelTabView>> _allTabViews;
    Platform::RectTransform* _parentCanvas = nullptr;
    Platform::Ref<Platform::RectTransform> _rect;
    Platform::Vector3 _origLocalPosition;
    Platform::SequenceHandle _showSequence;
    PlayerWallet* _moneyWallet = nullptr;
    PlayerWallet* _goldWallet = nullptr;
    std::weak_ptr<void> _walletLife;
    bool _holdsTime = false;
    bool _suspendsInterstitials = false;
};
