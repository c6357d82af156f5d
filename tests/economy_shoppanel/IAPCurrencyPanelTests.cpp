// The gold panel: a row per pack with its title, price and amount; a row's tap asks for the pack
// (OnBuyIAPCurrencyRequest), reports "iap_item_clicked" and plays a haptic, and adds no gold itself;
// a row shows pending while a purchase of its own pack runs, also one started elsewhere, and lets go
// of the purchase manager when it goes. The shop's icons by name.
#include <string>
#include <vector>

#include "core/ui/kit/GenericButton.h"
#include "economy/shoppanel/IAPCurrencyPanel.h"
#include "economy/shoppanel/IAPCurrencyPanelItem.h"
#include "economy/shoppanel/ShopIconArt.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/economy_shoppanel/ShopScreensFixture.h"

using namespace Platform;
using KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct;

namespace {

class IAPCurrencyPanelTest : public ShopScreensTest {
protected:
    IAPCurrencyPanel& Build() {
        panel = IAPCurrencyPanel::Create(RectTransform::Of(canvas->Object()));
        panel->Initialize(manager);
        panel->HidePanel();
        panel->Prepare({goldPack1.get(), goldPack2.get()});
        Frames(1);
        return *panel;
    }
    IAPCurrencyPanel* panel = nullptr;
};

TEST_F(IAPCurrencyPanelTest, ARowPerPackAskingForItsPackWithoutAddingGold) {
    goldPack2->SetOverrideCount(2500);
    IAPCurrencyPanel& gold_ = Build();
    ASSERT_EQ(gold_.Items().size(), 2u);
    IAPCurrencyPanelItem& row = *gold_.Items()[1];
    EXPECT_EQ(row.BindingStoreProduct(), goldPack2.get());
    EXPECT_EQ(row.titleText->GetText(), "Bag of Gold");
    EXPECT_EQ(row.priceText->GetText(), goldPack2->PriceText());
    EXPECT_EQ(row.productValueText->GetText(), "2.5k");

    std::vector<ConsumableIAPProduct*> requests;
    gold_.OnBuyIAPCurrencyRequest.Subscribe([&](ConsumableIAPProduct* product) { requests.push_back(product); });
    gold_.ShowPanel();
    LogCapture log;
    const int before = haptics;
    row.button->Press();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], goldPack2.get());
    EXPECT_TRUE(Logged({"iap_item_clicked", "test.gold.2"}, log));
    EXPECT_GT(haptics, before);
    Frames(3);
    EXPECT_EQ(gold->CurrencyAmount(), 0) << "the panel buys and grants nothing";
    EXPECT_FALSE(Purchases()->IsPurchaseWaiting());

    // A second Prepare lists only its own rows (the earlier rows are not removed from the screen).
    gold_.Prepare({goldPack1.get()});
    EXPECT_EQ(gold_.Items().size(), 1u);
}

TEST_F(IAPCurrencyPanelTest, ARowShowsPendingWhileAPurchaseOfItsOwnPackRuns) {
    IAPCurrencyPanel& gold_ = Build();
    IAPCurrencyPanelItem& first = *gold_.Items()[0];
    IAPCurrencyPanelItem& second = *gold_.Items()[1];
    EXPECT_FALSE(first.IsPending());
    bool done = false;
    Purchases()->PurchaseProduct(goldPack1.get(), "offerwall", [&](bool) { done = true; });
    EXPECT_TRUE(first.IsPending());
    EXPECT_TRUE(Shown(first.pendingImage->Object()));
    EXPECT_TRUE(Shown(first.deactiveImages.front()->Object()));
    EXPECT_FALSE(second.IsPending());
    Frames(3);
    EXPECT_TRUE(done);
    EXPECT_FALSE(first.IsPending());
    EXPECT_FALSE(Shown(first.pendingImage->Object()));

    // A row that goes lets go of the purchase manager.
    first.Object().Destroy();
    Frames(1);
    EXPECT_FALSE(Purchases()->OnPurchaseStarted.IsSubscribed(&first));
    EXPECT_FALSE(Purchases()->OnPurchaseFinished.IsSubscribed(&first));
    Purchases()->PurchaseProduct(goldPack1.get(), "offerwall", nullptr);
    Frames(3);
    EXPECT_FALSE(second.IsPending());
}

TEST(ShopIconArtTest, IconNamesPickTheirDrawings) {
    using Kind = ShopIconArt::Kind;
    const std::pair<const char*, Kind> names[] = {
        {"gold_pack_1", Kind::GoldSmall}, {"gold_pack_2", Kind::GoldMedium}, {"gold_pack_3", Kind::GoldLarge},
        {"Sprites/Shop/gold_pack_3", Kind::GoldLarge}, {"money", Kind::Money}, {"bumper", Kind::Bumper},
        {"wheel", Kind::Wheel}, {"bundle", Kind::Bundle}, {"no_ads", Kind::NoAds}, {"", Kind::Unknown},
        {"starter_crate", Kind::Unknown}};
    for (const auto& [name, kind] : names) EXPECT_EQ(ShopIconArt::KindOf(name), kind) << name;
}

} // namespace
