// The shop in a headless game through the real screens and the pointer, on the local purchase
// simulator with its purchase sheet: on a fresh store the player opens the shop from the HUD,
// scrolls to the second gold pack and buys it on the sheet (500 gold with "Shop", a "gold_ore"
// transaction and "iap_item_purchased"), buys the first bundle (its money, gold and bumper piece,
// the piece in the saved board text), backs out of a third purchase ("iap_payment_failed") and
// closes the shop ("shop_close", game time running again); the quick gold button opens it on the
// gold packs. With EnableNoAdsIAP from the remote
// values the HUD's no-ads button buys no ads and hides; after the settings store is deleted the
// simulator's own books bring the purchase back as a restore ("iap_purchase_restored").
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "core/game/TimeScaleHolds.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayStage.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/UIManager.h"
#include "economy/shoppanel/ShopItemWidgetBase.h"
#include "economy/shoppanel/ShopPanel.h"
#include "economy/shoppanel/ShopPanelTabView.h"
#include "marketing/InAppPurchase/InAppPurchaseManager.h"
#include "marketing/MarketingManager.h"
#include "marketing/adapters/LocalStoreInAppPurchasePlatform.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/math/Rect.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "tests/e2e/GameSession.h"

namespace {

using KaltroGames::Marketing::MarketingManager;
using KaltroGames::Marketing::InAppPurchase::LocalStoreInAppPurchasePlatform;
using KaltroGames::Marketing::InAppPurchase::LocalStorePurchaseSheet;
using Platform::SettingsStore;
using Platform::Vector2;

GameplayPanel* Screen() { return UIManager::Instance != nullptr ? UIManager::Instance->gameplayPanel.Get() : nullptr; }
ShopPanel* Shop() { return Screen() != nullptr ? dynamic_cast<ShopPanel*>(Screen()->shopPanel.Get()) : nullptr; }
int Gold() { return SettingsStore::GetInt("PlayerIAPCurrencyAmountKey", 0); }
int Money() { return SettingsStore::GetInt("PlayerCurrencyAmount", 0); }
LocalStoreInAppPurchasePlatform* Store() {
    auto* purchases = MarketingManager::InAppPurchase();
    return purchases != nullptr ? dynamic_cast<LocalStoreInAppPurchasePlatform*>(purchases->InAppPurchasePlatform())
                                : nullptr;
}
bool Usable(const Platform::Button* button) {
    return button != nullptr && button->Object().ActiveInHierarchy() && button->IsInteractable();
}
bool TapAt(const Vector2& point) {
    Platform::ScriptedInput tap;
    tap.Tap(point).Wait(3);
    return GameSession::Play(tap);
}
bool Tap(const Platform::Button* button) {
    if (button == nullptr || !button->Object().ActiveInHierarchy()) return false;
    Vector2 point;
    Platform::RectTransform::Of(button->Object()).GetScreenPoint(point);
    return TapAt(point);
}
// The player drags the shop's list until the button is well inside its viewport.
bool ScrollIntoView(ShopPanel& shop, const Platform::Button& button) {
    Platform::ScrollRect* scroll = shop.scrollRect.Get();
    if (scroll == nullptr || scroll->Viewport.Get() == nullptr) return false;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const Platform::Rect view = scroll->Viewport->ScreenRect();
        const Platform::Rect target = Platform::RectTransform::Of(button.Object()).ScreenRect();
        const float margin = 20.f;
        if (target.y >= view.y + margin && target.y + target.height <= view.y + view.height - margin) return true;
        // From the middle of the list (wherever that lands: an entry or the ground between two):
        // below the view, drag up (the content follows the finger); above, drag down.
        const bool up = target.y < view.y + margin;
        const Vector2 from{view.x + view.width * 0.5f, view.y + view.height * 0.5f};
        const float step = std::min(view.height * 0.35f, 220.f) * (up ? 1.f : -1.f);
        Platform::ScriptedInput drag;
        drag.Press(from).DragTo({from.x, from.y + step}, 20).Release().Wait(40);
        if (!GameSession::Play(drag)) return false;
    }
    return false;
}
// Taps a choice on the purchase sheet once it shows.
bool Answer(LocalStorePurchaseSheet::Choice choice) {
    if (!GameSession::RunUntil([] { return Store() != nullptr && Store()->Sheet().IsShown(); }, 3.0)) return false;
    Vector2 point;
    if (!Store()->Sheet().ButtonScreenPoint(choice, point)) return false;
    return TapAt(point);
}
int BoardEntries() {
    const std::string text = SettingsStore::GetString("LastSavedMathOperatorOnBoardData", "");
    const size_t hash = text.find('#');
    if (hash == std::string::npos || hash + 1 >= text.size()) return 0;
    return static_cast<int>(std::count(text.begin() + static_cast<long>(hash) + 1, text.end(), '_')) + 1;
}

class ShopPlay : public testing::Test {
protected:
    void TearDown() override { _session.Stop(); }
    GameSession _session;
};

TEST_F(ShopPlay, ThePlayerBuysAGoldPackAndABundleBacksOutOfAPurchaseAndClosesTheShop) {
    // A new player past the first-play tutorial; no gold nuggets, so gold moves only by purchases.
    ASSERT_TRUE(_session.Start("shop_play", {{"IsTutorialCompleted", 1}}, {}, R"({"FaucetProbabilityOfGoldOreDrop": 0})"));
    ASSERT_TRUE(GameSession::RunUntil([] { return Screen() != nullptr && Usable(Screen()->shopButton.Get()); }, 30.0))
        << "the shop button, interactable once the store is ready";
    ASSERT_NE(Store(), nullptr) << "the platform scan picks the purchase simulator";
    ShopPanel* shop = Shop();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(Gold(), 0);

    // Open the shop.
    ASSERT_TRUE(Tap(Screen()->shopButton.Get()));
    ASSERT_TRUE(GameSession::RunUntil([&] { return shop->IsShown() && !shop->IsSliding(); }, 2.0));
    EXPECT_TRUE(shop->CanvasGroup().Interactable);
    EXPECT_TRUE(TimeScaleHolds::IsHeldBy(TimeScaleHolds::Shop));
    EXPECT_EQ(Platform::Time::TimeScale(), 0.f) << "the game stands still while the shop is open";

    // The second gold pack.
    ShopPanelTabView* goldTab = shop->goldTabView.Get();
    ASSERT_NE(goldTab, nullptr);
    ASSERT_GE(goldTab->ItemWidgets().size(), 2u);
    ShopItemWidgetBase* pack = goldTab->ItemWidgets()[1].Get();
    ASSERT_NE(pack, nullptr);
    ASSERT_NE(pack->Product(), nullptr);
    EXPECT_EQ(pack->Product()->ProductID(), "numberdrop.gold.pack2");
    ASSERT_TRUE(ScrollIntoView(*shop, *pack->GetButton()));
    Platform::LogCapture log;
    ASSERT_TRUE(Tap(pack->GetButton()));
    EXPECT_EQ(pack->CurrentState(), ShopItemWidgetBase::IAPButtonState::Pending);
    ASSERT_TRUE(Answer(LocalStorePurchaseSheet::Choice::Buy));
    ASSERT_TRUE(GameSession::RunUntil([] { return Gold() == 500; }, 3.0)) << Gold();
    EXPECT_EQ(pack->CurrentState(), ShopItemWidgetBase::IAPButtonState::Active);
    EXPECT_EQ(SettingsStore::GetInt("IAPPurchase_numberdrop.gold.pack2", 0), 1);
    EXPECT_TRUE(log.Contains("Game IAP Manager, product purhcase applied for numberdrop.gold.pack2"));

    // The first bundle (in shop order): its money, gold and bumper piece.
    ShopPanelTabView* bundleTab = shop->bundlesTabView.Get();
    ASSERT_NE(bundleTab, nullptr);
    ASSERT_FALSE(bundleTab->ItemWidgets().empty());
    ShopItemWidgetBase* bundle = bundleTab->ItemWidgets()[0].Get();
    ASSERT_NE(bundle, nullptr);
    ASSERT_EQ(bundle->Product()->ProductID(), "numberdrop.bundle1");
    const int moneyBefore = Money();
    const int piecesBefore = BoardEntries();
    ASSERT_TRUE(ScrollIntoView(*shop, *bundle->GetButton()));
    ASSERT_TRUE(Tap(bundle->GetButton()));
    ASSERT_TRUE(Answer(LocalStorePurchaseSheet::Choice::Buy));
    ASSERT_TRUE(GameSession::RunUntil([] { return Gold() == 600; }, 3.0)) << Gold();
    EXPECT_EQ(Money(), moneyBefore + 1000);
    EXPECT_EQ(BoardEntries(), piecesBefore + 1) << SettingsStore::GetString("LastSavedMathOperatorOnBoardData", "");
    for (const char* id : {"numberdrop.bundle1.gold", "numberdrop.bundle1.money", "numberdrop.bundle1.bumper"})
        EXPECT_TRUE(log.Contains(std::string("Game IAP Manager, product purhcase applied for ") + id)) << id;

    // The player backs out of the first pack on the sheet.
    ShopItemWidgetBase* small = goldTab->ItemWidgets()[0].Get();
    ASSERT_TRUE(ScrollIntoView(*shop, *small->GetButton()));
    ASSERT_TRUE(Tap(small->GetButton()));
    ASSERT_TRUE(Answer(LocalStorePurchaseSheet::Choice::Cancel));
    ASSERT_TRUE(GameSession::RunUntil([&] { return small->CurrentState() == ShopItemWidgetBase::IAPButtonState::Active; }, 3.0));
    EXPECT_EQ(Gold(), 600);

    // Close the shop.
    ASSERT_TRUE(Tap(shop->closeButton.Get()));
    EXPECT_FALSE(shop->IsShown());
    EXPECT_FALSE(TimeScaleHolds::IsHeldBy(TimeScaleHolds::Shop));
    EXPECT_EQ(Platform::Time::TimeScale(), 1.f);

    std::vector<std::string> lines;
    ASSERT_TRUE(GameSession::RunUntil(
        [&] {
            lines = _session.AnalyticsLines();
            return GameSession::HasLine(lines, {"shop_close"});
        },
        3.0));

    // The quick gold button (interactable since the catalogue started) opens the shop on the gold
    // packs; hidden another way than by its close button, the shop sends no "shop_close".
    ASSERT_TRUE(Usable(Screen()->quickStoreIapCurrencyButton.Get()));
    ASSERT_TRUE(Tap(Screen()->quickStoreIapCurrencyButton.Get()));
    ASSERT_TRUE(GameSession::RunUntil([&] { return shop->IsShown() && !shop->IsSliding(); }, 2.0));
    const Platform::Rect view = shop->scrollRect->Viewport->ScreenRect();
    const Platform::Rect firstPack = Platform::RectTransform::Of(small->Object()).ScreenRect();
    EXPECT_GE(firstPack.y, view.y) << "the first gold pack in view";
    EXPECT_LE(firstPack.y + firstPack.height, view.y + view.height);
    shop->HidePanel();
    EXPECT_EQ(Platform::Time::TimeScale(), 1.f);
    GameSession::RunUntil([] { return false; }, 0.5);
    int closes = 0;
    for (const std::string& line : _session.AnalyticsLines()) closes += line.find("shop_close") != std::string::npos;
    EXPECT_EQ(closes, 1) << "only the close button sends it";
    EXPECT_TRUE(GameSession::HasLine(lines, {"button_tapped", "\"IAPPanelButton\""}));
    EXPECT_TRUE(GameSession::HasLine(lines, {"shop_open"}));
    EXPECT_TRUE(GameSession::HasLine(lines, {"\"transaction\"", "gold_ore", "\"Shop\""}));
    EXPECT_TRUE(GameSession::HasLine(lines, {"iap_item_purchased", "numberdrop.gold.pack2"}));
    EXPECT_TRUE(GameSession::HasLine(lines, {"iap_item_purchased", "numberdrop.bundle1"}));
    EXPECT_TRUE(GameSession::HasLine(lines, {"iap_payment_failed", "numberdrop.gold.pack1"}));
}

TEST_F(ShopPlay, TheNoAdsButtonBuysNoAdsAndHidesAndTheStoreRestoresItToANewSettingsStore) {
    ASSERT_TRUE(_session.Start("shop_noads", {{"IsTutorialCompleted", 1}}, {},
                               R"({"EnableNoAdsIAP": true, "WheelSystemEnabled": true})"));
    ASSERT_TRUE(GameSession::RunUntil([] { return Screen() != nullptr && Usable(Screen()->noAdsButton.Get()); }, 30.0))
        << "the no-ads button with EnableNoAdsIAP";
    // A side stage has its own controls where the button sits: it hides there and comes back.
    GameplayController* controller =
        GameManager::Instance != nullptr ? GameManager::Instance->gameplayController.Get() : nullptr;
    ASSERT_NE(controller, nullptr);
    controller->ChangeCurrentStage(GameplayStage::Wheel, true);
    ASSERT_TRUE(GameSession::RunUntil([&] { return controller->CurrentStage == GameplayStage::Wheel; }, 3.0));
    EXPECT_FALSE(Screen()->noAdsButton->Object().ActiveSelf()) << "hidden on the wheel stage";
    controller->ChangeCurrentStage(GameplayStage::Numbo, true);
    ASSERT_TRUE(GameSession::RunUntil([&] { return controller->CurrentStage == GameplayStage::Numbo; }, 3.0));
    ASSERT_TRUE(GameSession::RunUntil([] { return Usable(Screen()->noAdsButton.Get()); }, 3.0)) << "back on the playfield";
    ASSERT_TRUE(Tap(Screen()->noAdsButton.Get()));
    ASSERT_TRUE(Answer(LocalStorePurchaseSheet::Choice::Buy));
    ASSERT_TRUE(GameSession::RunUntil([] { return !Screen()->noAdsButton->Object().ActiveSelf(); }, 3.0))
        << "owned: the button hides";
    EXPECT_EQ(SettingsStore::GetInt("IAPPurchase_numberdrop.noads", 0), 1);
    std::vector<std::string> lines;
    ASSERT_TRUE(GameSession::RunUntil(
        [&] {
            lines = _session.AnalyticsLines();
            return GameSession::HasLine(lines, {"iap_item_purchased", "numberdrop.noads"});
        },
        3.0));
    EXPECT_FALSE(GameSession::HasLine(lines, {"iap_purchase_restored"}));

    // The save is gone; the store's own books still know the purchase.
    ASSERT_TRUE(_session.RestartWithNewSettingsStore({{"IsTutorialCompleted", 1}}));
    ASSERT_TRUE(GameSession::RunUntil(
        [&] {
            lines = _session.AnalyticsLines();
            return GameSession::HasLine(lines, {"iap_purchase_restored", "numberdrop.noads"});
        },
        30.0));
    EXPECT_EQ(SettingsStore::GetInt("IAPPurchase_numberdrop.noads", 0), 1);
    ASSERT_TRUE(GameSession::RunUntil(
        [] { return Screen() != nullptr && Screen()->noAdsButton.Get() != nullptr &&
                    Screen()->IsDelayedInitializationDone(); }, 10.0));
    GameSession::RunUntil([] { return false; }, 0.5);
    EXPECT_FALSE(Screen()->noAdsButton->Object().ActiveSelf()) << "owned again: no button";
}

} // namespace
