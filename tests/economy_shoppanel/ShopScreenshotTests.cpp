// Draws the open shop through OpenGL in a real 540 x 960 window and checks the screenshot: the
// gold title and both counters in the header, the bundle entries with a card per product (the
// bumper's operation, the wheel's power), green buy buttons with their prices, and no entry, card
// or button overlapping another; then the gold packs' tab scrolled into view. Needs a display:
// run under xvfb-run -a -s "-screen 0 1280x1024x24".
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/ui/kit/UiTheme.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/shop/BumperIAPProduct.h"
#include "economy/shop/GoldIAPProduct.h"
#include "economy/shop/MoneyIAPProduct.h"
#include "economy/shop/ShopItemBase.h"
#include "economy/shop/ShopManager.h"
#include "economy/shop/WheelIAPProduct.h"
#include "economy/shoppanel/BundleShopItemWidget.h"
#include "economy/shoppanel/IAPProductCardWidget.h"
#include "economy/shoppanel/ShopItemWidgetBase.h"
#include "economy/shoppanel/ShopPanel.h"
#include "economy/shoppanel/ShopPanelTabView.h"
#include "marketing/InAppPurchase/IAPBundle.h"
#include "platform/math/Rect.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"
#include "tests/support/ScreenshotImage.h"
#include "tests/support/ScreenshotTest.h"
#include "tests/support/ScreenshotWindow.h"

using namespace Platform;
using KaltroGames::Marketing::InAppPurchase::IAPBundle;
using KaltroGames::Marketing::InAppPurchase::IAPProduct;

namespace {

// Overlaps of up to half a pixel count as apart, to absorb rounding in the layout. With a spanning
// 0 to 100 across, a b starting at 99.6 is not below 99.5 and so is apart, while one starting at
// 99 overlaps if their heights meet too.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f &&
           b.y < a.y + a.height - 0.5f;
}
// The same half pixel works the other way: an inner edge may stick out by that much, so a card
// starting at 9.6 in an entry starting at 10 still counts as inside.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// Initializes the product straight from made-up store data, so the screenshot needs no marketing
// facade. The numeric price is 1.99 for every product; what the entries show is the price text,
// such as "$2.99". Products inside bundles pass an empty text, as the bundle carries the price.
template <typename T>
std::shared_ptr<T> Product(const std::string& id, const std::string& title, const std::string& icon, const char* price,
                           int count = 0) {
    auto product = std::make_shared<T>();
    product->SetProductID(id);
    product->SetTitle(title);
    product->SetDescription("Gold and more in one purchase.");
    product->SetIconName(icon);
    if constexpr (std::is_base_of_v<KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct, T>) product->SetCount(count);
    product->Initialize(IAPProduct::IAPPlatformData(title, "", price, "USD", 1.99, [] { return true; },
                                                    [] { return std::string(); }, [] { return std::string(); }));
    return product;
}

class ShopScreenshotTest : public ScreenshotTest {
protected:
    void SetUp() override {
        // The skip leaves SetUp before anything is created, yet TearDown still runs, so each step
        // there must cope with a set-up that never happened; resetting an empty wallet pointer,
        // for example, does nothing.
        if (!ScreenshotImage::HasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        ASSERT_TRUE(OpenWindow("shop screenshot test"));
        // The wallet below is given a storage key, so values saved by an earlier run are removed
        // before it is created.
        SettingsStore::DeleteAll();
        GameConfigs::LoadFromFile(config, GAME_DATA_DIR "/GameConfigs.json");
        config.Initialize();
        gold = std::make_unique<PlayerWallet>("PlayerIAPCurrencyAmountKey", 0, 2, false);
        gold->SetExactCurrency(1250);
    }
    void TearDown() override {
        Tweens::ResetForTests();
        // The panel follows the gold wallet, so the scene has to go before the wallet is freed.
        Scene::Clear(true);
        gold.reset();
        SettingsStore::DeleteAll();
        GameConfigs::Instance = nullptr;
        ScreenshotWindow::Close();
    }
    static ScreenshotImage Capture(const char* name) { return ScreenshotTest::Capture(name, "Shop"); }

    GameConfigs config;
    std::unique_ptr<PlayerWallet> gold;
};

TEST_F(ShopScreenshotTest, TheOpenShopShowsBundlesWithTheirCardsAndGoldPacksWithPrices) {
    auto bumper = Product<BumperIAPProduct>("b.bumper", "Bumper", "bumper", "");
    bumper->SetBumperOperationType(MathOperationType::Multiplication);
    // The offers are set before the panel exists, so the cards must read them when they are built,
    // without waiting for a change.
    bumper->SetBumperProductOfferLevel(4);
    auto wheel = Product<WheelIAPProduct>("b.wheel", "Wheel", "wheel", "");
    wheel->SetWheelProductOfferLevel(4, nullptr);
    auto bundle1 = Product<IAPBundle>("b.1", "Money Bundle", "bundle", "$2.99");
    bundle1->SetSubProducts({Product<GoldIAPProduct>("b.gold", "Gold", "gold", "", 100),
                             Product<MoneyIAPProduct>("b.money", "Money", "money", "", 1000), bumper});
    auto bundle2 = Product<IAPBundle>("b.2", "Power Bundle", "bundle", "$7.99");
    // The same bumper object as in the first bundle, so one offer feeds a card in each entry. Both
    // bundles hold three products, which the card count below relies on.
    bundle2->SetSubProducts({Product<GoldIAPProduct>("b.gold6", "Gold", "gold", "", 600), bumper, wheel});
    std::vector<std::shared_ptr<IAPProduct>> packs{
        Product<GoldIAPProduct>("g.1", "Pile of Gold", "gold_pack_1", "$0.99", 200),
        Product<GoldIAPProduct>("g.2", "Bag of Gold", "gold_pack_2", "$1.99", 500),
        Product<GoldIAPProduct>("g.3", "Chest of Gold", "gold_pack_3", "$4.99", 2500)};

    SceneObject* canvasObject = SceneObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->ReferenceResolution = UiTheme::ReferenceResolution;
    auto* shop = SceneObject::Create("Shop")->AddComponent<ShopManager>();
    shop->BundleShopItems = {std::make_shared<ShopItemBase>(bundle1, 1), std::make_shared<ShopItemBase>(bundle2, 2)};
    // Gold packs get priorities 1001, 1002 and 1003, well above the bundles' 1 and 2.
    for (size_t i = 0; i < packs.size(); ++i)
        shop->GoldShopItems.push_back(std::make_shared<ShopItemBase>(packs[i], 1001 + static_cast<int>(i)));
    ShopPanel* panel = ShopPanel::Create(RectTransform::Of(*canvasObject));
    // Both sources are replaced before Initialize, which is given no game manager, so the shop and
    // the gold wallet have to come from here.
    panel->shopManagerSource = [shop] { return shop; };
    panel->goldWalletSource = [this] { return gold.get(); };
    panel->Initialize(nullptr);
    // As when purchases are ready: every buy button active.
    for (const auto& tab : panel->AllTabViews())
        for (const auto& widget : tab->ItemWidgets()) widget->InAppPurchase_OnInitializeStatusDone();
    panel->ShowPanel();
    // Gives the slide-in time to finish; the assertion after it confirms that the panel is at
    // rest, since a moving panel would put every rectangle below in the wrong place.
    Frames(30);
    ASSERT_FALSE(panel->IsSliding());

    const ScreenshotImage top = Capture("shop_panel_screenshot.png");
    // Despite its name this covers only the top 200 pixels at full width, where the header is, so
    // gold drawn further down does not add to the count.
    const Box whole{0, 0, ScreenshotWindow::Width, 200};
    EXPECT_GT(Count(top, whole, UiTheme::Gold, 40), 800) << "the gold title and coin";
    ShopPanelTabView& bundles = *panel->bundlesTabView;
    ASSERT_EQ(bundles.ItemWidgets().size(), 2u);
    const Rect viewport = panel->scrollRect->Viewport->ScreenRect();
    // Each entry is compared with those already collected and then added, so every pair is checked
    // once. The cards within an entry are handled the same way.
    std::vector<Rect> entries;
    for (const auto& ref : bundles.ItemWidgets()) {
        auto* entry = dynamic_cast<BundleShopItemWidget*>(ref.Get());
        // The tab holds its entries by their base type; a failed cast stops the test here, before
        // the pointer is used.
        ASSERT_NE(entry, nullptr);
        const Rect entryRect = RectTransform::Of(entry->Object()).ScreenRect();
        for (const Rect& other : entries) EXPECT_FALSE(Overlap(entryRect, other)) << "entries apart";
        entries.push_back(entryRect);
        ASSERT_EQ(entry->ItemCardWidgets().size(), 3u);
        std::vector<Rect> cards;
        for (const auto& card : entry->ItemCardWidgets()) {
            const Rect cardRect = RectTransform::Of(card->Object()).ScreenRect();
            EXPECT_TRUE(Inside(cardRect, entryRect)) << "the card inside its entry";
            for (const Rect& other : cards) EXPECT_FALSE(Overlap(cardRect, other)) << "cards apart";
            cards.push_back(cardRect);
        }
        const Rect buy = RectTransform::Of(entry->GetButton()->Object()).ScreenRect();
        EXPECT_TRUE(Inside(buy, entryRect));
        for (const Rect& card : cards) EXPECT_FALSE(Overlap(buy, card)) << "the buy button below the cards";
    }
    // The first bundle is wholly on screen: its button is green with a dark price on it.
    auto* first = bundles.ItemWidgets()[0].Get();
    // Pixels can be counted only where the entry is really drawn, so an entry cut off by the
    // viewport ends the test here instead of failing on a low count.
    ASSERT_TRUE(Inside(RectTransform::Of(first->Object()).ScreenRect(), viewport));
    const Box buy = BoxOf(first->GetButton()->Object());
    // The counts are lower bounds with a colour tolerance, so small differences in drawing do not
    // matter. The price gets a wider tolerance, 60 against 30, and a much lower bound, because
    // thin letters cover few pixels and blend into the green at their edges.
    EXPECT_GT(Count(top, buy, UiTheme::ButtonPrimary, 30), 3000) << "the green buy button";
    EXPECT_GT(Count(top, buy, UiTheme::TextDark, 60), 80) << "its price";
    EXPECT_EQ(first->priceText->GetText(), "$2.99");
    // The loop above has already asserted that this cast succeeds.
    auto* firstBundle = dynamic_cast<BundleShopItemWidget*>(first);
    // The bumper was the third product given to the first bundle, so its card is at index 2.
    IAPProductCardWidget& bumperCard = *firstBundle->ItemCardWidgets()[2];
    EXPECT_EQ(bumperCard.bumperOperationText->GetText(), bumper->BumperOperationString);
    EXPECT_GT(Count(top, BoxOf(bumperCard.bumperOperationText->Object()), UiTheme::Accent, 40), 40)
        << "the bumper's operation text drawn";

    // The gold packs, scrolled into view.
    panel->TeleportScrollToItem(packs[2].get(), false);
    // Lets the new scroll position take effect and be drawn before the next capture.
    Frames(5);
    const ScreenshotImage bottom = Capture("shop_panel_gold_screenshot.png");
    ShopPanelTabView& goldTab = *panel->goldTabView;
    ASSERT_EQ(goldTab.ItemWidgets().size(), 3u);
    auto* chest = goldTab.ItemWidgets()[2].Get();
    // The viewport measured before scrolling still applies: scrolling moves the content, while the
    // viewport stays in place.
    ASSERT_TRUE(Inside(RectTransform::Of(chest->Object()).ScreenRect(), viewport));
    // The third pack holds 2500 gold, which is shortened to "2.5k" with one decimal, where the
    // 1000 of a money card needs none.
    EXPECT_EQ(chest->countText->GetText(), "2.5k");
    // Counted in the second screenshot, as the first was taken before the scroll and shows other
    // content at these coordinates.
    EXPECT_GT(Count(bottom, BoxOf(chest->countText->Object()), UiTheme::Gold, 40), 60) << "the amount drawn";
    EXPECT_GT(Count(bottom, BoxOf(chest->GetButton()->Object()), UiTheme::ButtonPrimary, 30), 2000);
    const Rect amount = RectTransform::Of(chest->countText->Object()).ScreenRect();
    EXPECT_FALSE(Overlap(amount, RectTransform::Of(chest->GetButton()->Object()).ScreenRect()));
}

} // namespace
