/*
 * Drives the shop screen from initialisation through show, hide and destruction. OnInitialize
 * looks up the wallets and the shop manager, fills the counters and hands the item lists to the
 * tab views, whose size changes come back to refit the scroll content. OnShowPanel starts the
 * slide and takes the time hold, OnFrame keeps interstitials suspended, and OnHidePanel, OnDisable
 * and OnDestroy give both back through ReleaseHolds. For a jump to a product, the tabs' widgets
 * are searched and the hit is turned into a scroll position. Create builds the default hierarchy
 * and leaves it hidden.
 */
#include "economy/shoppanel/ShopPanel.h"

#include <algorithm>
#include <string>

#include "core/game/GameManager.h"
#include "core/game/TimeScaleHolds.h"
#include "core/ui/hud/CurrencyHudWidget.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/shop/ShopItemBase.h"
#include "economy/shop/ShopManager.h"
#include "economy/shoppanel/BundleShopItemWidget.h"
#include "economy/shoppanel/ConsumableShopItemWidget.h"
#include "economy/shoppanel/ShopItemWidgetBase.h"
#include "economy/shoppanel/ShopPanelTabView.h"
#include "economy/vaultpanel/FullScreenPanelLayout.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace Platform;
using KaltroGames::Marketing::MarketingManager;
using KaltroGames::Marketing::InAppPurchase::IAPProduct;

namespace {

constexpr float TitleTop = FullScreenPanelLayout::TitleTop;
constexpr float TitleHeight = FullScreenPanelLayout::TitleHeight;
constexpr float CountersTop = TitleTop + TitleHeight + 8.f;
constexpr Vector2 MoneyCounterSize{400.f, 100.f};
constexpr Vector2 GoldCounterSize{300.f, 100.f};
constexpr float ListTop = CountersTop + MoneyCounterSize.y + 24.f;
constexpr float TabSpacing = 40.f;

int ReadableLevel() {
    const auto* status = MarketingManager::GameStatus();
    return status != nullptr ? status->CurrentReadableLevelIndex() : 0;
}

void SendShopEvent(std::string_view name) {
    if (auto* analytics = MarketingManager::Analytics()) analytics->SendEvent(name, ReadableLevel());
}

void SuspendInterstitials(bool suspended) {
    if (auto* ads = MarketingManager::Ads()) ads->SetInterstitialAdsSuspended(suspended);
}

} // namespace

// Wallet pointers, the tab list, the running slide and the two hold flags are left at their
// defaults. A copy of an open shop therefore owns no time hold and can't release the one its
// source took.
ShopPanel::ShopPanel(const ShopPanel& other)
    : UIPanel(other), moneyCurrencyHudWidget(other.moneyCurrencyHudWidget),
      goldCurrencyHudWidget(other.goldCurrencyHudWidget), scrollRect(other.scrollRect),
      scrollableContent(other.scrollableContent), closeButton(other.closeButton), bundlesTabView(other.bundlesTabView),
      goldTabView(other.goldTabView), shopManagerSource(other.shopManagerSource),
      goldWalletSource(other.goldWalletSource) {}

void ShopPanel::OnCloned(const CloneContext& context) {
    context.Remap(moneyCurrencyHudWidget);
    context.Remap(goldCurrencyHudWidget);
    context.Remap(scrollRect);
    context.Remap(scrollableContent);
    context.Remap(closeButton);
    context.Remap(bundlesTabView);
    context.Remap(goldTabView);
}

// --- Initialisation ----------------------------------------------------------------------------------

void ShopPanel::OnInitialize() {
    // 1. Where it slides from.
    RectTransform& own = RectTransform::Of(Object());
    _rect = &own;
    Canvas* canvas = own.RootCanvas();
    _parentCanvas = canvas != nullptr ? &RectTransform::Of(canvas->Object()) : own.ParentRect();
    // Taken once, while the panel sits where it was laid out. A finished slide puts the panel back
    // here, so small errors can't add up over repeated shows.
    _origLocalPosition = GetTransform().LocalPosition();

    // 2. The counters follow the wallets (which may outlive this panel: the handlers check its life).
    ::GameManager* manager = GameManager();
    if (manager == nullptr) manager = ::GameManager::Instance;
    _moneyWallet = manager != nullptr ? manager->PlayerWallet.get() : nullptr;
    // The scene's source goes first and the game manager's own gold wallet is the fallback. Both
    // may give null; the gold counter is then not written here.
    _goldWallet = goldWalletSource ? goldWalletSource() : nullptr;
    if (_goldWallet == nullptr && manager != nullptr) _goldWallet = manager->GoldWallet;
    std::weak_ptr<void> life = LifeToken();
    if (_moneyWallet != nullptr) {
        if (CurrencyHudWidget* counter = moneyCurrencyHudWidget.Get()) counter->SetCurrencyAmount(_moneyWallet->CurrencyAmount());
        _moneyWallet->OnCurrencyChanged.Subscribe(
            this, [this, life](int32_t total, int32_t, const std::string&, std::optional<Vector2>, std::optional<Vector2>) {
                if (life.expired()) return;
                if (CurrencyHudWidget* counter = moneyCurrencyHudWidget.Get()) counter->SetCurrencyAmount(total);
            });
    }
    if (_goldWallet != nullptr) {
        if (CurrencyHudWidget* counter = goldCurrencyHudWidget.Get()) counter->SetCurrencyAmount(_goldWallet->CurrencyAmount());
        _goldWallet->OnCurrencyChanged.Subscribe(
            this, [this, life](int32_t total, int32_t, const std::string&, std::optional<Vector2>, std::optional<Vector2>) {
                if (life.expired()) return;
                if (CurrencyHudWidget* counter = goldCurrencyHudWidget.Get()) counter->SetCurrencyAmount(total);
            });
    }

    // 3. The tabs from the shop manager's lists, bundles first.
    ShopManager* shop = shopManagerSource ? shopManagerSource() : ShopManager::Instance;
    if (shop == nullptr) Log::Error("ShopPanel: no shop manager; the shop stays empty");
    _allTabViews.clear();
    if (ShopPanelTabView* tab = bundlesTabView.Get()) {
        _allTabViews.emplace_back(tab);
        // Without a shop manager the tab gets null: it creates no entries but still counts as
        // initialised, so a second Initialize would not fill it.
        tab->Initialize(shop != nullptr ? &shop->BundleShopItems : nullptr);
    }
    if (ShopPanelTabView* tab = goldTabView.Get()) {
        _allTabViews.emplace_back(tab);
        tab->Initialize(shop != nullptr ? &shop->GoldShopItems : nullptr);
    }
    for (const auto& ref : _allTabViews)
        if (ShopPanelTabView* tab = ref.Get()) tab->OnSizeChanged.Subscribe(this, &ShopPanel::TabView_OnSizeChanged);

    // 4. The close button has only the shop's own listener.
    if (Button* close = closeButton.Get()) {
        close->OnClick.Clear();
        close->OnClick.Subscribe(this, [this] { CloseButtonClicked(); });
    }
}

void ShopPanel::TabView_OnSizeChanged(ShopPanelTabView*) {
    if (ContentSizeFitter* fitter = scrollableContent.Get()) {
        // Switching the fitter off and on is meant to make it measure the content again, because a
        // tab's new height changes the total height of the list.
        fitter->SetEnabled(false);
        fitter->SetEnabled(true);
    }
}

// --- Show and hide -------------------------------------------------------------------------------------

void ShopPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    PlaySlideIn();
    SendShopEvent("shop_open");
    // Game time stops while the shop is open (one hold however often it is shown).
    if (!_holdsTime) {
        _holdsTime = true;
        TimeScaleHolds::Hold(TimeScaleHolds::Shop);
    }
}

void ShopPanel::OnHidePanel() {
    UIPanel::OnHidePanel();
    // However it is hidden: the running slide-in ends where the panel rests.
    if (_showSequence.IsActive()) _showSequence.Kill(true);
    _showSequence = SequenceHandle();
    ReleaseHolds(true);
}

// The time hold is given back only when this panel took it, so calling this from hide, disable and
// destroy in turn releases it once. With always set, the suspension is lifted even if no frame ran
// between show and hide; without it, a panel that has suspended nothing leaves the state alone.
void ShopPanel::ReleaseHolds(bool always) {
    if (always || _suspendsInterstitials) SuspendInterstitials(false);
    _suspendsInterstitials = false;
    if (_holdsTime) {
        _holdsTime = false;
        TimeScaleHolds::Release(TimeScaleHolds::Shop);
    }
}

void ShopPanel::OnFrame() {
    if (!IsInitialized() || !IsShown()) return;
    // Renewed on each frame the shop is shown, so a suspension lifted elsewhere in the meantime
    // comes back. The flag records that this panel has something to lift.
    _suspendsInterstitials = true;
    SuspendInterstitials(true);
}

void ShopPanel::PlaySlideIn() {
    RectTransform* canvas = _parentCanvas;
    const float distance = canvas != nullptr ? canvas->Size().x : RectTransform::Of(Object()).Size().x;
    Transform& transform = GetTransform();
    // 2. A running slide-in ends first.
    if (_showSequence.IsActive()) _showSequence.Kill(true);
    // 1.
    const Vector3 start = transform.LocalPosition();
    // The earlier slide has been completed by now, so start is the resting place and not a point
    // halfway. With start.x at 0 and a canvas 1080 wide, the slide runs from -1080 to 0.
    const Vector3 from{start.x - distance, start.y, start.z};
    const Vector3 rest = _origLocalPosition;
    // 3. On real time: game time stands still while the shop is open.
    const Ref<ShopPanel> self(this);
    auto begin = [self, from] {
        if (ShopPanel* panel = self.Get()) {
            panel->CanvasGroup().Interactable = false;
            panel->GetTransform().SetLocalPosition(from);
        }
    };
    // Run at once as well as in OnStart: otherwise the panel could be seen at its resting place
    // until the sequence begins. Input stays off until OnComplete.
    begin();
    _showSequence = Tweens::NewSequence();
    _showSequence.Append(Tweens::LocalMove(transform, start, SlideSeconds).SetEase(Ease::OutCubic))
        .SetUpdate(true)
        .SetLink(&Object())
        .OnStart(begin)
        .OnComplete([self, rest] {
            if (ShopPanel* panel = self.Get()) {
                // Completing the sequence from OnHidePanel lands here too, so input follows
                // IsShown() instead of simply being switched on.
                panel->CanvasGroup().Interactable = panel->IsShown();
                panel->GetTransform().SetLocalPosition(rest);
            }
        });
}

void ShopPanel::CloseButtonClicked() {
    HidePanel();
    SendShopEvent("shop_close");
}

// --- Scrolling -------------------------------------------------------------------------------------------

void ShopPanel::TeleportToTop() {
    if (ScrollRect* scroll = scrollRect.Get()) {
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(1.f);
    }
}

float ShopPanel::ScrollPositionFor(float y, float viewportHeight, float contentHeight) {
    const float range = contentHeight - viewportHeight;
    // Content that fits the viewport has nothing to scroll: the top.
    if (!(range > 0.f)) return 1.f;
    // Places the target in the middle of the viewport, with y counted as 0 at the content's top
    // and negative below. For a viewport of 1000, content of 3000 and y = -1500 this is 1 - (-500
    // + 1500) / 2000 = 0.5. At y = -200 it gives 1.15, which the clamp turns into 1, so targets
    // near either end are shown off centre.
    const float position = 1.f - ((-0.5f * viewportHeight) - y) / range;
    return std::clamp(position, 0.f, 1.f);
}

RectTransform* ShopPanel::GetRelevantItemTransformForProduct(IAPProduct* product, bool getGroup) {
    // Without this check a null product would match the first entry that has no product.
    if (product == nullptr) return nullptr;
    for (const auto& tabRef : _allTabViews) {
        ShopPanelTabView* tab = tabRef.Get();
        if (tab == nullptr) continue;
        for (const auto& widgetRef : tab->ItemWidgets()) {
            ShopItemWidgetBase* widget = widgetRef.Get();
            // The first match wins, and bundles come first: a product sold in both tabs gives its
            // bundle entry. Empty slots are widgets that could not be created.
            if (widget == nullptr || widget->Product() != product) continue;
            return getGroup ? &RectTransform::Of(tab->Object()) : &RectTransform::Of(widget->Object());
        }
    }
    return nullptr;
}

void ShopPanel::TeleportScrollToItem(IAPProduct* focusProduct, bool focusOnGroup) {
    // 1.
    RectTransform* target = GetRelevantItemTransformForProduct(focusProduct, focusOnGroup);
    ScrollRect* scroll = scrollRect.Get();
    if (target == nullptr || scroll == nullptr) return;
    RectTransform* content = scroll->Content.Get();
    RectTransform* viewport = scroll->Viewport.Get();
    if (content == nullptr) return;
    if (viewport == nullptr) viewport = &RectTransform::Of(scroll->Object());
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    // 2.
    const Vector3 local = content->GetTransform().InverseTransformPoint(target->GetTransform().Position());
    const float viewportHeight = viewport->Size().y;
    const float contentHeight = content->Size().y;
    // 3.
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(ScrollPositionFor(local.y, viewportHeight, contentHeight));
}

// --- Destruction -------------------------------------------------------------------------------------------

void ShopPanel::OnDisable() {
    // An inactive shop is off screen: game time and advertisements go on.
    if (_holdsTime || _suspendsInterstitials) ReleaseHolds(false);
}

void ShopPanel::OnDestroy() {
    if (_showSequence.IsActive()) _showSequence.Kill(false);
    ReleaseHolds(false);
    ::GameManager* manager = ::GameManager::Instance;
    // The wallets are raw pointers and may be gone already. Each is touched only if the game
    // manager still names the same address; a gold wallet that came from another source keeps the
    // subscription, and the life check in its handler turns later calls into nothing.
    if (manager != nullptr) {
        if (_moneyWallet != nullptr && manager->PlayerWallet.get() == _moneyWallet)
            _moneyWallet->OnCurrencyChanged.Unsubscribe(this);
        if (_goldWallet != nullptr && manager->GoldWallet == _goldWallet) _goldWallet->OnCurrencyChanged.Unsubscribe(this);
    }
    _moneyWallet = nullptr;
    _goldWallet = nullptr;
    for (const auto& ref : _allTabViews)
        if (ShopPanelTabView* tab = ref.Get()) tab->OnSizeChanged.Unsubscribe(this);
    if (Button* close = closeButton.Get()) close->OnClick.Unsubscribe(this);
}

// --- The default look --------------------------------------------------------------------------------------

ShopPanel* ShopPanel::Create(RectTransform& parent) {
    RectTransform& root = FullScreenPanelLayout::MakeRoot(parent, "ShopPanel");
    auto* panel = root.Object().AddComponent<ShopPanel>();

    // The header: the title, the close button and the two counters.
    panel->closeButton = Ref<Button>(FullScreenPanelLayout::MakeHeader(root, "SHOP"));

    CurrencyHudWidget* money = CurrencyHudWidget::Create(root, CurrencyHudWidget::CurrencyKind::Money, "MoneyCounter");
    // Each counter is shifted by half of the other's width plus the spacing, which centres the
    // pair. With a spacing S, money spans -350 - S/2 to 50 - S/2 and gold 50 + S/2 to 350 + S/2,
    // leaving a gap of S.
    UiTheme::AnchorAt(RectTransform::Of(money->Object()), {0.5f, 1.f}, MoneyCounterSize,
                      {-(GoldCounterSize.x + UiTheme::Spacing) * 0.5f, -CountersTop});
    money->SetIsSymbolIncreaseUsed(true);
    CurrencyHudWidget* gold = CurrencyHudWidget::Create(root, CurrencyHudWidget::CurrencyKind::Gold, "GoldCounter");
    UiTheme::AnchorAt(RectTransform::Of(gold->Object()), {0.5f, 1.f}, GoldCounterSize,
                      {(MoneyCounterSize.x + UiTheme::Spacing) * 0.5f, -CountersTop});
    gold->SetIsSymbolIncreaseUsed(false);
    panel->moneyCurrencyHudWidget = money;
    panel->goldCurrencyHudWidget = gold;

    // The scroll list: the bundles' tab, then the gold packs' tab.
    RectTransform& viewport =
        FullScreenPanelLayout::MakeViewport(root, {UiTheme::Margin, UiTheme::Margin}, {-UiTheme::Margin, -ListTop});
    // The list's ground catches the pointer (unseen), so a drag between the entries scrolls too.
    UiTheme::MakePanel(viewport, "Ground", Color(0.f, 0.f, 0.f, 0.f), 0.f)->RaycastTarget = true;
    RectTransform& content = FullScreenPanelLayout::MakeScrollContent(viewport, "Content");
    auto* column = content.Object().AddComponent<VerticalLayoutGroup>();
    column->Spacing = TabSpacing;
    column->Padding.Bottom = TabSpacing;
    column->ChildControlWidth = true;
    // The tabs set their own height in ContentSizeChanged; a layout group that controlled it would
    // overwrite that value.
    column->ChildControlHeight = false;
    column->ChildForceExpandWidth = true;
    column->ChildForceExpandHeight = false;
    auto* fitter = content.Object().AddComponent<ContentSizeFitter>();
    fitter->VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    panel->scrollableContent = fitter;
    panel->scrollRect = FullScreenPanelLayout::AddVerticalScroll(viewport, content);

    panel->bundlesTabView = ShopPanelTabView::Create(content, "BundlesTab", "BUNDLES", BundleShopItemWidget::CreateTemplate());
    panel->goldTabView = ShopPanelTabView::Create(content, "GoldTab", "GOLD", ConsumableShopItemWidget::CreateTemplate());

    // No source functions are set here. Unless the caller assigns them before initialisation,
    // OnInitialize falls back to ShopManager::Instance and the game manager's gold wallet.
    FullScreenPanelLayout::StartHidden(panel->CanvasGroup());
    return panel;
}
