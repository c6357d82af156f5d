// The shop panel: its tabs built from the shop manager's lists (bundles first), the counters
// following both wallets, every show sliding in on real time while game time stands still and
// sending "shop_open"; the close button alone sending "shop_close"; the time hold and the
// interstitial suspension released however the panel goes (close, another hide, destruction); and
// the scroll to the top and to a product (its entry or its tab), content that fits the viewport
// going to the top.
#include <cmath>
#include <string>

#include "core/ui/hud/CurrencyHudWidget.h"
#include "economy/shop/ShopManager.h"
#include "economy/shoppanel/ShopItemWidgetBase.h"
#include "economy/shoppanel/ShopPanel.h"
#include "economy/shoppanel/ShopPanelTabView.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "tests/economy_shoppanel/ShopScreensFixture.h"

using namespace Platform;

namespace {

class ShopPanelTest : public ShopScreensTest {
protected:
    ShopPanel& Build() {
        shop = SceneObject::Create("Shop")->AddComponent<ShopManager>();
        shop->BundleShopItems = {Item(bundles[0]), Item(bundles[1]), Item(bundles[2])};
        shop->GoldShopItems = {Item(goldPack1), Item(goldPack2)};
        panel = ShopPanel::Create(RectTransform::Of(canvas->Object()));
        panel->shopManagerSource = [this] { return shop; };
        panel->Initialize(manager);
        Frames(2);
        return *panel;
    }
    static bool TimeStopped() { return TimeScaleHolds::IsHeldBy(TimeScaleHolds::Shop) && Time::TimeScale() == 0.f; }
    static bool TimeRuns() { return !TimeScaleHolds::IsHeldBy(TimeScaleHolds::Shop) && Time::TimeScale() == 1.f; }
    static bool Suspended() { return KaltroGames::Marketing::MarketingManager::Ads()->IsInterstitialAdsSuspended(); }

    ShopManager* shop = nullptr;
    ShopPanel* panel = nullptr;
};

TEST_F(ShopPanelTest, TheTabsHoldTheShopManagersBundlesThenItsGoldPacks) {
    ShopPanel& shopPanel = Build();
    ASSERT_EQ(shopPanel.AllTabViews().size(), 2u);
    ShopPanelTabView& bundleTab = *shopPanel.AllTabViews()[0];
    ShopPanelTabView& goldTab = *shopPanel.AllTabViews()[1];
    EXPECT_EQ(&bundleTab, shopPanel.bundlesTabView.Get());
    ASSERT_EQ(bundleTab.ItemWidgets().size(), 3u);
    ASSERT_EQ(goldTab.ItemWidgets().size(), 2u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bundleTab.ItemWidgets()[static_cast<size_t>(i)]->Product(), bundles[static_cast<size_t>(i)].get());
        EXPECT_EQ(bundleTab.ItemWidgets()[static_cast<size_t>(i)]->Index(), i);
    }
    EXPECT_EQ(goldTab.ItemWidgets()[1]->Product(), goldPack2.get());
    EXPECT_EQ(goldTab.ActiveItemWidgetCount(), 2);
    // Each tab is as tall as its header and entries.
    const RectTransform& container = RectTransform::Of(goldTab.itemsContainer->Object());
    EXPECT_NEAR(RectTransform::Of(goldTab.Object()).Size().y, container.Size().y + ShopPanelTabView::HeaderHeight, 0.5f);
    EXPECT_GT(container.Size().y, 2 * 200.f);
}

TEST_F(ShopPanelTest, TheCountersFollowTheMoneyAndGoldWallets) {
    manager->PlayerWallet->SetExactCurrency(1200);
    gold->SetExactCurrency(40);
    ShopPanel& shopPanel = Build();
    EXPECT_EQ(shopPanel.moneyCurrencyHudWidget->CurrencyAmount(), 1200);
    EXPECT_EQ(shopPanel.goldCurrencyHudWidget->CurrencyAmount(), 40);
    gold->AddCurrency(500, "Shop");
    manager->PlayerWallet->AddCurrency(1000, "Shop");
    EXPECT_EQ(shopPanel.goldCurrencyHudWidget->CurrencyAmount(), 540);
    EXPECT_EQ(shopPanel.moneyCurrencyHudWidget->CurrencyAmount(), 2200);
}

TEST_F(ShopPanelTest, EveryShowSlidesInOnRealTimeWhileGameTimeStandsStill) {
    ShopPanel& shopPanel = Build();
    LogCapture log;
    const Vector3 rest = shopPanel.GetTransform().LocalPosition();
    shopPanel.ShowPanel();
    EXPECT_TRUE(Logged({"shop_open"}, log));
    EXPECT_TRUE(TimeStopped());
    EXPECT_FALSE(shopPanel.CanvasGroup().Interactable) << "not while it slides";
    EXPECT_LT(shopPanel.GetTransform().LocalPosition().x, rest.x - 500.f) << "from a screen's width to the left";
    Frames(10);
    EXPECT_TRUE(Suspended()) << "interstitials held back while it is shown";
    Frames(15); // 0.3 s of real time at time scale 0
    EXPECT_FALSE(shopPanel.IsSliding());
    EXPECT_NEAR(shopPanel.GetTransform().LocalPosition().x, rest.x, 0.01f);
    EXPECT_TRUE(shopPanel.CanvasGroup().Interactable);

    // A second show slides again and sends "shop_open" again, but holds time once.
    LogCapture again;
    shopPanel.ShowPanel();
    EXPECT_TRUE(Logged({"shop_open"}, again));
    EXPECT_EQ(TimeScaleHolds::HoldCount(TimeScaleHolds::Shop), 1);
    Frames(25);
    EXPECT_NEAR(shopPanel.GetTransform().LocalPosition().x, rest.x, 0.01f);
}

TEST_F(ShopPanelTest, OnlyTheCloseButtonSendsShopCloseAndEveryWayOutReleasesTimeAndInterstitials) {
    ShopPanel& shopPanel = Build();
    // The close button.
    shopPanel.ShowPanel();
    Frames(25);
    {
        LogCapture log;
        shopPanel.closeButton->Press();
        EXPECT_FALSE(shopPanel.IsShown());
        EXPECT_TRUE(Logged({"shop_close"}, log));
        EXPECT_TRUE(TimeRuns());
        EXPECT_FALSE(Suspended());
    }
    // Another hide (mid slide-in): released, no "shop_close".
    shopPanel.ShowPanel();
    Frames(5);
    {
        LogCapture log;
        shopPanel.HidePanel();
        EXPECT_FALSE(Logged({"shop_close"}, log));
        EXPECT_TRUE(TimeRuns());
        EXPECT_FALSE(Suspended());
        EXPECT_FALSE(shopPanel.IsSliding());
    }
    // Destroyed while shown.
    shopPanel.ShowPanel();
    Frames(3);
    ASSERT_TRUE(TimeStopped());
    ASSERT_TRUE(Suspended());
    shopPanel.Object().Destroy();
    Frames(1);
    EXPECT_TRUE(TimeRuns());
    EXPECT_FALSE(Suspended());
    // The wallets it followed no longer reach it.
    EXPECT_FALSE(gold->OnCurrencyChanged.IsSubscribed(panel));
    EXPECT_FALSE(manager->PlayerWallet->OnCurrencyChanged.IsSubscribed(panel));
}

TEST_F(ShopPanelTest, TheScrollPositionOfATargetAndContentThatFitsTheViewport) {
    struct Case {
        float Y, Viewport, Content, Position;
    };
    const Case cases[] = {
        {-500.f, 1000.f, 3000.f, 1.f},    // centred in the first screen: the top
        {-2500.f, 1000.f, 3000.f, 0.f},   // centred in the last screen: the bottom
        {-1500.f, 1000.f, 3000.f, 0.5f},  // half way
        {-100.f, 1000.f, 3000.f, 1.f},    // above the first centre: clamped to the top
        {-2990.f, 1000.f, 3000.f, 0.f},   // below the last centre: clamped to the bottom
        {-300.f, 1000.f, 1000.f, 1.f},    // content as tall as the viewport: the top
        {-300.f, 1000.f, 600.f, 1.f},     // shorter content: the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Y);
        EXPECT_NEAR(ShopPanel::ScrollPositionFor(c.Y, c.Viewport, c.Content), c.Position, 1e-5f);
    }
}

TEST_F(ShopPanelTest, TheShopScrollsToAProductsEntryOrTabAndBackToTheTop) {
    ShopPanel& shopPanel = Build();
    ScrollRect& scroll = *shopPanel.scrollRect;
    auto positionFor = [&](IAPProduct* product, bool group) {
        shopPanel.TeleportToTop();
        shopPanel.TeleportScrollToItem(product, group);
        Frames(1);
        return scroll.VerticalNormalizedPosition();
    };
    // Three bundles over two gold packs: more than a screen.
    const float first = positionFor(bundles[0].get(), false);
    const float second = positionFor(bundles[1].get(), false);
    const float third = positionFor(bundles[2].get(), false);
    const float pack = positionFor(goldPack2.get(), false);
    EXPECT_NEAR(first, 1.f, 1e-3f) << "the first entry is in the first screen";
    EXPECT_LT(second, 0.95f);
    EXPECT_GT(second, 0.3f);
    EXPECT_LT(third, second);
    EXPECT_NEAR(pack, 0.f, 1e-3f) << "the last entry: the bottom";
    EXPECT_NEAR(positionFor(bundles[2].get(), true), 1.f, 1e-3f) << "the bundles' tab starts at the top";
    EXPECT_EQ(shopPanel.GetRelevantItemTransformForProduct(goldPack2.get(), true),
              &RectTransform::Of(shopPanel.goldTabView->Object()));
    EXPECT_EQ(shopPanel.GetRelevantItemTransformForProduct(goldPack2.get(), false),
              &RectTransform::Of(shopPanel.goldTabView->ItemWidgets()[1]->Object()));

    // A product the shop does not sell: nothing moves.
    positionFor(bundles[1].get(), false);
    shopPanel.TeleportScrollToItem(noAds.get(), false);
    Frames(1);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), second, 1e-3f);
    EXPECT_EQ(shopPanel.GetRelevantItemTransformForProduct(nullptr, false), nullptr);
}

TEST_F(ShopPanelTest, AShopWhoseEntriesFitTheScreenScrollsToTheTop) {
    shop = SceneObject::Create("Shop")->AddComponent<ShopManager>();
    shop->GoldShopItems = {Item(goldPack1)};
    panel = ShopPanel::Create(RectTransform::Of(canvas->Object()));
    panel->shopManagerSource = [this] { return shop; };
    panel->Initialize(manager);
    Frames(2);
    RectTransform& content = *panel->scrollRect->Content;
    content.SetAnchoredPosition({0.f, 300.f});
    panel->TeleportScrollToItem(goldPack1.get(), false);
    Frames(1);
    EXPECT_NEAR(content.AnchoredPosition().y, 0.f, 0.5f) << "the content's top at the viewport's top";
}

} // namespace
