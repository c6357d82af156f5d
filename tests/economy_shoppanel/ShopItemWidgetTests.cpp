// The shop's entries: a gold pack's entry from Disabled to Active once purchases are ready, Pending
// from a tap until the store's answer and back to Active (a consumable never shows as owned), a
// second tap while a purchase waits doing nothing; what each state shows; when an entry hides
// itself; an entry without a product; a bundle's entry with a card per product (gold, money, the
// bumper's operation and the wheel's power following their offers) and backgrounds cycling in shop
// order; and nothing left subscribed to the longer-lived items, products and purchase manager once
// an entry or a card is gone, even with its purchase still under way.
#include <string>
#include <vector>

#include "economy/shoppanel/BundleShopItemWidget.h"
#include "economy/shoppanel/ConsumableShopItemWidget.h"
#include "economy/shoppanel/IAPProductCardWidget.h"
#include "economy/shoppanel/ShopItemWidgetBase.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/economy_shoppanel/ShopScreensFixture.h"

using namespace Platform;
using State = ShopItemWidgetBase::IAPButtonState;

namespace {

// Entries are made under the fixture's canvas and belong to the scene, so the references handed
// out below hold only until the object is destroyed or TearDown clears the scene.
class ShopItemWidgetTest : public ShopScreensTest {
protected:
    // Copies the widget's template, activates the copy and only then calls Initialize. By the time
    // a test receives the entry it has taken in its item and the purchase manager's current state,
    // with no frame run in between.
    template <typename Widget>
    Widget& Entry(const SceneObject* templateObject, std::shared_ptr<ShopItemBase> item, int index = 0) {
        SceneObject* object = Scene::Instantiate(*templateObject, &canvas->Object());
        object->SetActive(true);
        auto* widget = object->GetComponent<Widget>();
        widget->Initialize(std::move(item), index);
        return *widget;
    }
    ConsumableShopItemWidget& GoldEntry(std::shared_ptr<ShopItemBase> item) {
        return Entry<ConsumableShopItemWidget>(ConsumableShopItemWidget::CreateTemplate(), std::move(item));
    }
    BundleShopItemWidget& BundleEntry(std::shared_ptr<ShopItemBase> item, int index = 0) {
        return Entry<BundleShopItemWidget>(BundleShopItemWidget::CreateTemplate(), std::move(item), index);
    }
    // Goes through the button instead of calling the purchase directly, so the tests also cover
    // the link from the button to the entry.
    static void Tap(ShopItemWidgetBase& widget) { widget.GetButton()->Press(); }
};

TEST_F(ShopItemWidgetTest, AGoldPackEntryGoesPendingOnATapAndBackToActiveWhenTheStoreAnswers) {
    ASSERT_TRUE(Purchases()->IsInitialized()) << "the Dummy store is ready at once";
    ConsumableShopItemWidget& entry = GoldEntry(Item(goldPack2));
    // A different item and product, so the later tap on it would start a purchase of its own if
    // the waiting one did not block it.
    ConsumableShopItemWidget& other = GoldEntry(Item(goldPack1));
    // Nothing announces readiness after the entry is built, so Initialize itself has to read that
    // purchases are ready.
    EXPECT_EQ(entry.CurrentState(), State::Active) << "purchases were ready before the entry";
    EXPECT_EQ(entry.titleText->GetText(), "Bag of Gold");
    EXPECT_EQ(entry.countText->GetText(), "500");
    EXPECT_TRUE(Shown(entry.countText->Object())) << "a consumable's amount";
    EXPECT_EQ(entry.priceText->GetText(), goldPack2->PriceText());
    // The comparison above would also pass if the product and the entry both read "***", so this
    // rules that case out.
    EXPECT_NE(entry.priceText->GetText(), "***") << "the store's price";
    EXPECT_EQ(entry.ShownIconName(), "gold_pack_2");

    Tap(entry);
    // Checked before any frame runs: the tap changes the state at once, while the store's answer
    // needs a later frame.
    EXPECT_EQ(entry.CurrentState(), State::Pending);
    EXPECT_TRUE(Purchases()->IsPurchaseWaiting());
    EXPECT_FALSE(entry.GetButton()->Interactable());
    // A tap on another entry while the purchase waits does nothing.
    Tap(other);
    // No frame has run since the first tap, so its purchase is still waiting here. Had the second
    // tap been accepted, this entry would read Pending.
    EXPECT_EQ(other.CurrentState(), State::Active);

    Frames(3);
    EXPECT_FALSE(Purchases()->IsPurchaseWaiting());
    EXPECT_EQ(entry.CurrentState(), State::Active) << "a consumable never shows as owned";
    EXPECT_TRUE(entry.GetButton()->Interactable());
    EXPECT_FALSE(Shown(entry.pendingImage->Object()));
}

TEST_F(ShopItemWidgetTest, EachStateShowsItsContentCoversAndButton) {
    // A bundle holding the no-ads product is a non-consumable: it can show as owned.
    bundles[2]->SetSubProducts({noAds});
    BundleShopItemWidget& entry = BundleEntry(Item(bundles[2]));
    // Asked goes into ChangeState and Shown is the state expected back. They agree in every row
    // because this item can be owned; the consumable below is the case where they differ.
    struct Row {
        State Asked;
        State Shown;
        bool DefaultContent, PurchasedContent, Cover, Pending, Interactable;
    };
    // The rows run in order on one entry, so each must also undo the one before: after Pending
    // shows the cover and the pending image, Purchased has to hide both as well as swap the
    // content.
    const Row rows[] = {
        {State::Disabled, State::Disabled, true, false, true, false, false},
        {State::Active, State::Active, true, false, false, false, true},
        {State::Pending, State::Pending, true, false, true, true, false},
        {State::Purchased, State::Purchased, false, true, false, false, false},
    };
    for (const Row& row : rows) {
        // Puts the state's number in the failure message, since the checks below are the same
        // lines for every row.
        SCOPED_TRACE(static_cast<int>(row.Asked));
        entry.ChangeState(row.Asked);
        EXPECT_EQ(entry.CurrentState(), row.Shown);
        EXPECT_EQ(Shown(entry.defaultContent->Object()), row.DefaultContent);
        EXPECT_EQ(Shown(entry.purchasedContent->Object()), row.PurchasedContent);
        EXPECT_EQ(Shown(entry.deactiveImages.front()->Object()), row.Cover);
        EXPECT_EQ(Shown(entry.pendingImage->Object()), row.Pending);
        EXPECT_EQ(entry.GetButton()->Interactable(), row.Interactable);
    }
    // A consumable's entry asked to show owned shows Active.
    ConsumableShopItemWidget& pack = GoldEntry(Item(goldPack1));
    // Going through Pending first makes the check meaningful: the pack starts out Active, so
    // ending there must come from the Purchased request being turned into Active and not from
    // being ignored.
    pack.ChangeState(State::Pending);
    pack.ChangeState(State::Purchased);
    EXPECT_EQ(pack.CurrentState(), State::Active);
}

TEST_F(ShopItemWidgetTest, AnEntryHidesItselfWhileItsItemIsDisabledUnavailableOrAnOwnedNonConsumable) {
    auto item = Item(goldPack1);
    ConsumableShopItemWidget& entry = GoldEntry(item);
    int updates = 0;
    entry.OnItemUpdate.Subscribe([&](ShopItemWidgetBase*) { ++updates; });
    // Disabled: the entry stays until the item's update, which hides it.
    item->IsEnabled = false;
    EXPECT_TRUE(Shown(entry.Object()));
    // Puts the flag back without an update, so that SetEnabledState(false) starts from an enabled
    // item.
    item->IsEnabled = true;
    item->SetEnabledState(false);
    EXPECT_FALSE(Shown(entry.Object()));
    // One update, from SetEnabledState; the two direct writes to IsEnabled sent none.
    EXPECT_EQ(updates, 1);
    item->SetEnabledState(true);
    EXPECT_TRUE(Shown(entry.Object()));

    // Unavailable (a product's update arrives with the pump at the end of the frame).
    goldPack1->SetInternalAvailability(false);
    Frames(1);
    EXPECT_FALSE(Shown(entry.Object()));
    goldPack1->SetInternalAvailability(true);
    Frames(1);
    EXPECT_TRUE(Shown(entry.Object()));
    // An owned consumable stays; an owned non-consumable's entry goes.
    goldPack1->SetLocalIsPurchasedData(true);
    goldPack1->MarkAsDirty();
    Frames(1);
    EXPECT_TRUE(Shown(entry.Object()));
    bundles[2]->SetSubProducts({noAds});
    BundleShopItemWidget& bundle = BundleEntry(Item(bundles[2]));
    // The ownership is recorded on the product inside the bundle, but the dirty mark goes on the
    // bundle, because that is the product this entry follows.
    noAds->SetLocalIsPurchasedData(true);
    bundles[2]->MarkAsDirty();
    Frames(1);
    EXPECT_FALSE(Shown(bundle.Object()));
    // Two SetEnabledState calls and two availability changes make four. It is a lower bound, so
    // the further update from marking goldPack1 dirty does not have to be counted exactly.
    EXPECT_GE(updates, 4);
}

TEST_F(ShopItemWidgetTest, AnEntryWithoutAProductReadsNAAndStaysDisabled) {
    ConsumableShopItemWidget& entry = GoldEntry(Item(nullptr));
    EXPECT_EQ(entry.CurrentState(), State::Disabled);
    EXPECT_EQ(entry.titleText->GetText(), "NA");
    EXPECT_EQ(entry.priceText->GetText(), "NA");
    EXPECT_FALSE(Shown(entry.countText->Object()));
    // Calls the readiness handler by hand: even when told that purchases are ready, an entry with
    // no product must not become Active, and the tap after it must not start a purchase.
    entry.InAppPurchase_OnInitializeStatusDone();
    Tap(entry);
    EXPECT_EQ(entry.CurrentState(), State::Disabled);
    EXPECT_FALSE(Purchases()->IsPurchaseWaiting());
}

TEST_F(ShopItemWidgetTest, AnEntryGoneMidPurchaseLeavesNothingSubscribedAndTheAnswerReachesOnlyLiveEntries) {
    // The item is kept here so that its subscriber list can still be read after the entry has
    // gone.
    auto item = Item(goldPack2);
    ConsumableShopItemWidget& entry = GoldEntry(item);
    // Same product but a separate item, so the subscriber count of the first item speaks for the
    // destroyed entry alone.
    ConsumableShopItemWidget& stays = GoldEntry(Item(goldPack2));
    Tap(entry);
    ASSERT_TRUE(Purchases()->IsPurchaseWaiting());
    entry.Object().Destroy();
    Frames(1); // destroyed at the end of the frame
    // From here on the entry no longer exists; its address serves only as a key for looking up
    // subscriptions and must not be used to reach the widget.
    EXPECT_FALSE(item->OnUpdate.IsSubscribed(&entry));
    EXPECT_FALSE(Purchases()->OnPurchaseFinished.IsSubscribed(&entry));
    EXPECT_FALSE(Purchases()->OnInitializeStatusChanged.IsSubscribed(&entry));
    // A count of zero also rules out a subscription left behind under some other owner than the
    // entry.
    EXPECT_EQ(item->OnUpdate.SubscriberCount(), 0);
    Frames(3); // the answer arrives and completes the purchase of a widget that is gone
    EXPECT_FALSE(Purchases()->IsPurchaseWaiting());
    EXPECT_EQ(stays.CurrentState(), State::Active);
}

TEST_F(ShopItemWidgetTest, ABundleEntryShowsACardPerProductFollowingItsOffers) {
    BundleShopItemWidget& entry = BundleEntry(Item(bundles[0]));
    ASSERT_TRUE(bundles[0]->IsInitialized()) << "the store's data has arrived";
    // Cards come in the order given to SetSubProducts, here gold, money, bumper, and the indices
    // below depend on it.
    ASSERT_EQ(entry.ItemCardWidgets().size(), 3u);
    IAPProductCardWidget& goldCard = *entry.ItemCardWidgets()[0];
    IAPProductCardWidget& moneyCard = *entry.ItemCardWidgets()[1];
    IAPProductCardWidget& bumperCard = *entry.ItemCardWidgets()[2];
    EXPECT_EQ(goldCard.IAPProduct(), bundleGold.get());
    EXPECT_EQ(goldCard.countText->GetText(), "100");
    // The bundle's 1000 money is shortened to "1k", while the 100 gold above is written out.
    EXPECT_EQ(moneyCard.countText->GetText(), "1k");
    EXPECT_EQ(moneyCard.ShownIconName(), "money");
    EXPECT_TRUE(Shown(goldCard.countText->Object()));
    EXPECT_FALSE(Shown(goldCard.bumperOperationText->Object()));
    EXPECT_FALSE(Shown(bumperCard.countText->Object()));
    ASSERT_TRUE(Shown(bumperCard.bumperOperationText->Object()));

    bundleBumper->SetBumperOperationType(MathOperationType::Multiplication);
    bundleBumper->SetBumperProductOfferLevel(9);
    // No frame runs between the level change and this check, so the card must update within the
    // call that changes the offer.
    EXPECT_EQ(bumperCard.bumperOperationText->GetText(), bundleBumper->BumperOperationString);
    const std::string level9 = bundleBumper->BumperOperationString;
    bundleBumper->SetBumperProductOfferLevel(4);
    EXPECT_EQ(bumperCard.bumperOperationText->GetText(), bundleBumper->BumperOperationString);
    // Without a difference between levels 9 and 4, the equality above would hold even for a card
    // that never updated.
    EXPECT_NE(bumperCard.bumperOperationText->GetText(), level9) << "the text follows the offer";

    BundleShopItemWidget& wheelEntry = BundleEntry(Item(bundles[1]), 1);
    ASSERT_EQ(wheelEntry.ItemCardWidgets().size(), 2u);
    IAPProductCardWidget& wheelCard = *wheelEntry.ItemCardWidgets()[1];
    ASSERT_TRUE(Shown(wheelCard.wheelPowerText->Object()));
    bundleWheel->SetWheelProductOfferLevel(3, nullptr);
    EXPECT_EQ(wheelCard.wheelPowerText->GetText(), bundleWheel->WheelPowerString);
    bundleWheel->WheelPowerColor = Color(0.2f, 0.6f, 1.f, 1.f);
    // The level change gives the card an offer update from which to take the colour assigned just
    // before.
    bundleWheel->SetWheelProductOfferLevel(5, nullptr);
    EXPECT_EQ(wheelCard.IconColor(), bundleWheel->WheelPowerColor);
}

TEST_F(ShopItemWidgetTest, BundleEntriesCycleThroughTheBackgroundsInShopOrder) {
    const std::vector<Color> set{Color(1.f, 0.f, 0.f, 1.f), Color(0.f, 0.f, 1.f, 1.f)};
    // Two colours over three entries, picked by index modulo 2: entry 0 takes red, entry 1 blue
    // and entry 2 red again.
    const Color expected[] = {set[0], set[1], set[0]};
    for (int i = 0; i < 3; ++i) {
        SceneObject* object = Scene::Instantiate(*BundleShopItemWidget::CreateTemplate(), &canvas->Object());
        object->SetActive(true);
        auto* entry = object->GetComponent<BundleShopItemWidget>();
        // Has to be set before Initialize, which picks the background; that is why the Entry
        // helper, which initializes at once, is not used here.
        entry->backgroundVisualSet = set;
        entry->Initialize(Item(bundles[static_cast<size_t>(i)]), i);
        EXPECT_EQ(entry->backgroundImage->GetColor(), expected[i]) << i;
    }
}

TEST_F(ShopItemWidgetTest, CardsAreRebuiltAtEveryUpdateAndTheOldOnesLetGoOfTheirOffers) {
    auto item = Item(bundles[0]);
    BundleShopItemWidget& entry = BundleEntry(item);
    // The starting point for the later checks: the bumper is only in the first bundle, so its one
    // subscriber is this entry's card.
    ASSERT_EQ(bundleBumper->OnOfferUpdated.SubscriberCount(), 1);
    // Kept only to compare addresses; the old card must not be used after the rebuild.
    IAPProductCardWidget* first = entry.ItemCardWidgets()[2].Get();
    item->SetEnabledState(false);
    item->SetEnabledState(true);
    // The two updates above rebuild the cards, and destroyed objects go at the end of a frame, so
    // the old ones are gone only after this.
    Frames(1);
    ASSERT_EQ(entry.ItemCardWidgets().size(), 3u);
    EXPECT_NE(entry.ItemCardWidgets()[2].Get(), first);
    EXPECT_EQ(bundleBumper->OnOfferUpdated.SubscriberCount(), 1) << "only the newest card follows the bumper";
    entry.Object().Destroy();
    Frames(1);
    EXPECT_EQ(bundleBumper->OnOfferUpdated.SubscriberCount(), 0);
    EXPECT_EQ(item->OnUpdate.SubscriberCount(), 0);
}

} // namespace
