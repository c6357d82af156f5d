// The product catalogue on its own: what a product shows with and without store data, its
// ownership and availability, the override chain (and one that comes back to a product),
// the change flag, consumable counts, and bundles with their fallbacks.
#include "marketing/InAppPurchase/ConsumableIAPProduct.h"
#include "marketing/InAppPurchase/IAPBundle.h"
#include "marketing/InAppPurchase/NonConsumableIAPProduct.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "tests/marketing/MarketingTestSupport.h"

#include <memory>
#include <string>

using namespace KaltroGames::Marketing::InAppPurchase;

namespace {

class CatalogueTest : public MarketingTest {};

IAPProduct::IAPPlatformData StoreData(std::string title, std::string price, bool sellable, std::string receipt = "") {
    return IAPProduct::IAPPlatformData(
        std::move(title), "", std::move(price), "USD", 1.99, [sellable] { return sellable; },
        [] { return std::string("tx"); }, [receipt] { return receipt; });
}

// An empty title is replaced by the identifier, so a test that needs a product without a title has
// to call SetTitle("") afterwards.
template <class T>
std::shared_ptr<T> Make(const std::string &id, const std::string &title = "", const std::string &icon = "") {
    auto product = std::make_shared<T>();
    product->SetProductID(id);
    product->SetTitle(title.empty() ? id : title);
    product->SetIconName(icon);
    return product;
}

// The address of the counter is the subscriber key and the lambda holds a reference to it, so the
// counter must stay alive while the product can still announce. Subscribing adds nothing to the
// count by itself.
int CountUpdates(IAPProduct &product, int &counter) {
    product.OnUpdate.Subscribe(&counter, [&counter](IAPProduct *) { ++counter; });
    return counter;
}

} // namespace

TEST_F(CatalogueTest, PriceOwnershipAndAvailabilityFollowStoreDataFlagAndBlockers) {
    auto blocker = Make<NonConsumableIAPProduct>("blocker");
    struct Case {
        const char *Name;
        bool HasData;
        bool Sellable;
        const char *Receipt;
        int LocalFlag;
        bool Internal;
        bool BlockerOwned;
        const char *Price;
        bool Purchased;
        bool Available;
    };
    // Without store data the price is "***" and the product is unavailable even when owned.
    // Ownership comes from either the store receipt or the local flag, and does not by itself make
    // a product unavailable: the "proof" row is purchased and available. A refusing store, the
    // game's own switch and an owned blocker each turn availability off.
    const Case cases[] = {
        {"no store data", false, true, "", 0, true, false, "***", false, false},
        {"no store data, owned locally", false, true, "", 1, true, false, "***", true, false},
        {"sellable", true, true, "", 0, true, false, "$1.99", false, true},
        {"store cannot sell it", true, false, "", 0, true, false, "$1.99", false, false},
        {"store proof of purchase", true, true, "proof", 0, true, false, "$1.99", true, true},
        {"flag above 1 still owns", true, true, "", 2, true, false, "$1.99", true, true},
        {"switched off by the game", true, true, "", 0, false, false, "$1.99", false, false},
        {"an owned blocker", true, true, "", 0, true, true, "$1.99", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row reuses the identifier "p", so the flag saved by the "owned locally" row would
        // otherwise make the product in the next row purchased.
        Platform::SettingsStore::DeleteAll();
        auto product = Make<NonConsumableIAPProduct>("p");
        product->SetBlockedByProducts({blocker});
        if (c.HasData) product->Initialize(StoreData("P", "$1.99", c.Sellable, c.Receipt));
        // Written straight to the settings because SetLocalIsPurchasedData takes a bool and could
        // not store the 2 of the "flag above 1" row.
        if (c.LocalFlag != 0) Platform::SettingsStore::SetInt("IAPPurchase_p", c.LocalFlag);
        if (c.BlockerOwned) blocker->SetLocalIsPurchasedData(true);
        product->SetInternalAvailability(c.Internal);
        EXPECT_EQ(product->PriceText(), c.Price);
        EXPECT_EQ(product->IsInitialized(), c.HasData);
        EXPECT_EQ(product->IsPurchased(), c.Purchased);
        EXPECT_EQ(product->IsAvailable(), c.Available);
        EXPECT_EQ(product->IsBlockedByOtherProduct(), c.BlockerOwned);
    }
}

TEST_F(CatalogueTest, TheStoreTitleLosesTheAppNameFromItsFirstOccurrence) {
    struct Case {
        const char *Title;
        const char *Shown;
    };
    // The text cut is a space followed by the name in parentheses, together with all that comes
    // after its first occurrence. "Bag (Number Drop) of Gold (Number Drop)" therefore becomes
    // "Bag", while "Bag of Gold(Number Drop)" has no space before the parenthesis and stays whole.
    const Case cases[] = {
        {"Bag of Gold (Number Drop)", "Bag of Gold"},
        {"Bag of Gold", "Bag of Gold"},
        {"Bag (Number Drop) of Gold (Number Drop)", "Bag"},
        {"Bag of Gold (Other Game)", "Bag of Gold (Other Game)"},
        {"Bag of Gold(Number Drop)", "Bag of Gold(Number Drop)"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IAPProduct::IAPPlatformData::CutTitle(c.Title, "Number Drop"), c.Shown) << c.Title;
    }
    // The name has to be set before the store data is built, because the constructor already cuts
    // the title with it.
    Platform::Application::SetDisplayName("Number Drop");
    EXPECT_EQ(StoreData("No Ads (Number Drop)", "$2.99", true).LocalizedTitle, "No Ads");
}

TEST_F(CatalogueTest, AnOverrideGivesItsTextsPriceAndOwnershipWhileTheLocalKeyStaysOwn) {
    auto offer = Make<ConsumableIAPProduct>("offer", "Offer", "offer_icon");
    auto stand = Make<ConsumableIAPProduct>("stand", "Stand-in", "stand_icon");
    offer->SetOriginalUSDPrice(1.f);
    stand->SetOriginalUSDPrice(3.f);
    stand->SetAttributionToken("tok");
    stand->Initialize(StoreData("Stand-in", "$3.99", true));
    // The override icon beats the product's own "offer_icon", but gives way in turn once an
    // override product with an icon is set.
    offer->SetOverrideIcon("special");
    EXPECT_EQ(offer->IconName(), "special");

    offer->SetOverrideProduct(stand);
    // ProductID follows the override, while OwnProductID keeps the identifier the product was
    // created with.
    EXPECT_EQ(offer->ProductID(), "stand");
    EXPECT_EQ(offer->OwnProductID(), "offer");
    EXPECT_EQ(offer->Title(), "Stand-in");
    EXPECT_EQ(offer->AttributionToken(), "tok");
    EXPECT_EQ(offer->IconName(), "stand_icon");
    EXPECT_EQ(offer->PriceText(), "$3.99");
    EXPECT_FLOAT_EQ(offer->OriginalUSDPrice(), 3.f);
    EXPECT_TRUE(offer->IsAvailable());
    stand->SaveAsPurchased();
    EXPECT_TRUE(offer->IsPurchased());
    EXPECT_EQ(Platform::SettingsStore::GetInt("IAPPurchase_offer", 0), 0);
    EXPECT_EQ(offer->LocalIsPurchasedPrefKey(), "IAPPurchase_offer");

    // An override without a value of its own leaves the product's.
    stand->SetTitle("");
    EXPECT_EQ(offer->Title(), "Offer");
}

TEST_F(CatalogueTest, AChainThatComesBackToAProductEndsWithOneErrorLine) {
    auto a = Make<ConsumableIAPProduct>("a", "A");
    auto b = Make<ConsumableIAPProduct>("b", "B");
    auto c = Make<ConsumableIAPProduct>("c");
    // Make has put the identifier in as the title, so it is cleared here to leave c without one.
    c->SetTitle("");
    // Only b has store data. The price shown for a is therefore b's "$0.99", although the chain
    // runs on to c.
    b->Initialize(StoreData("B", "$0.99", true));
    a->SetOverrideProduct(b);
    b->SetOverrideProduct(c);
    c->SetOverrideProduct(a);
    // Starts before the first read, since that is when the loop is first met and its line written.
    Platform::LogCapture capture;
    // a -> b -> c -> (a): the chain ends at c; c has no title, so b's is shown.
    EXPECT_EQ(a->Title(), "B");
    EXPECT_EQ(a->PriceText(), "$0.99");
    EXPECT_EQ(&a->LastOfOverrideChain(), c.get());
    EXPECT_FALSE(a->IsPurchased());
    // Products are read many times, so a line for each read would flood the log. The count of 1
    // covers the reads above as well as these twenty.
    for (int i = 0; i < 20; ++i)
        (void)a->ProductID();
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("comes back to", Platform::LogLevel::Error));

    // The shortest loop is a product overriding itself, which shows its own title. It stands after
    // the count above, so a line it may log does not enter there.
    auto self = Make<ConsumableIAPProduct>("self", "Self");
    self->SetOverrideProduct(self);
    EXPECT_EQ(self->Title(), "Self");
}

TEST_F(CatalogueTest, ChangesAnnounceOnceAndAnOwnedProductIsNotMarkedAgain) {
    auto product = Make<NonConsumableIAPProduct>("noads");
    int updates = 0;
    CountUpdates(*product, updates);
    // A new product with no change has nothing to announce.
    product->HandleDirtyState();
    EXPECT_EQ(updates, 0);

    // Saving writes the flag and marks the product as changed but does not announce; that waits
    // for HandleDirtyState, which clears the mark, so the second call is silent.
    product->SaveAsPurchased();
    EXPECT_TRUE(product->IsDirty());
    EXPECT_EQ(Platform::SettingsStore::GetInt("IAPPurchase_noads", 0), 1);
    product->HandleDirtyState();
    product->HandleDirtyState();
    EXPECT_EQ(updates, 1);

    // The product is owned already, so saving again leaves the mark off and listeners are not
    // called for nothing.
    product->SaveAsPurchased();
    EXPECT_FALSE(product->IsDirty());

    product->SetOverrideIcon("x");
    product->HandleDirtyState();
    EXPECT_EQ(updates, 2);
    // PostInitialize marks the product as changed too, without any value being set, which brings
    // the count from 2 to 3.
    product->PostInitialize();
    product->HandleDirtyState();
    EXPECT_EQ(updates, 3);
}

TEST_F(CatalogueTest, AConsumableShowsItsOverrideCountFormatted) {
    auto gold = Make<ConsumableIAPProduct>("gold");
    gold->SetCount(200);
    EXPECT_EQ(gold->Count(), 200);
    // The count itself is known, but its text stays empty until there is store data.
    EXPECT_EQ(gold->CountText(), "");
    gold->Initialize(StoreData("Gold", "$0.99", true));
    EXPECT_EQ(gold->CountText(), "200");
    // Clears whatever mark the set-up left, so that IsDirty below is due to SetOverrideCount
    // alone.
    gold->HandleDirtyState();
    gold->SetOverrideCount(2500);
    EXPECT_EQ(gold->Count(), 2500);
    EXPECT_EQ(gold->CountText(), "2500");
    EXPECT_TRUE(gold->IsDirty());
    EXPECT_EQ(gold->productType(), ProductType::Consumable);
}

TEST_F(CatalogueTest, ABundleWithAnOwnedNonConsumableSwitchesToTheFallbackOfTheSellableRest) {
    auto noAds = Make<NonConsumableIAPProduct>("noads");
    auto gold = Make<ConsumableIAPProduct>("gold");
    auto money = Make<ConsumableIAPProduct>("money");
    auto full = Make<IAPBundle>("full", "Full Bundle", "bundle");
    auto wrong = Make<IAPBundle>("wrong", "Gold Only", "gold_only");
    auto rest = Make<IAPBundle>("rest", "Gold and Money", "rest_icon");
    full->SetSubProducts({noAds, gold, money});
    wrong->SetSubProducts({gold});
    rest->SetSubProducts({money, gold});
    // The contents are given in the reverse order on purpose: once noAds is owned, gold and money
    // remain, and {money, gold} must still match them.
    full->SetFallbackBundles({wrong, rest});
    rest->Initialize(StoreData("Gold and Money", "$1.49", true));
    // The bundle and the matching fallback have different prices, so the price text tells which of
    // the two is being sold. The fallback named wrong gets no store data.
    full->Initialize(StoreData("Full Bundle", "$4.99", true));

    // A single non-consumable among the contents makes the whole bundle non-consumable.
    EXPECT_EQ(full->productType(), ProductType::NonConsumable);
    full->PostInitialize();
    EXPECT_EQ(full->ActiveBundle(), full.get());
    EXPECT_TRUE(full->IsAvailable());
    EXPECT_EQ(full->PriceText(), "$4.99");

    noAds->SaveAsPurchased();
    // Marked by hand, as no manager runs here. By the time HandleDirtyState returns, the bundle
    // has picked its active bundle and announced.
    full->MarkAsDirty();
    int updates = 0;
    CountUpdates(*full, updates);
    full->HandleDirtyState();
    // Switching to the fallback sets an override as well, yet listeners hear of the whole change
    // once.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(full->ActiveBundle(), rest.get());
    EXPECT_EQ(full->OverrideProduct(), rest);
    EXPECT_EQ(full->ProductID(), "rest");
    EXPECT_EQ(full->OwnProductID(), "full");
    EXPECT_EQ(full->Title(), "Gold and Money");
    EXPECT_EQ(full->IconName(), "rest_icon");
    EXPECT_EQ(full->PriceText(), "$1.49");
    // SubProducts gives the contents of the active bundle, two instead of the original three. Both
    // are consumable, so the type changes with them.
    EXPECT_EQ(full->SubProducts().size(), 2u);
    EXPECT_EQ(full->productType(), ProductType::Consumable);
    EXPECT_TRUE(full->IsAvailable());
}

TEST_F(CatalogueTest, BundleAvailabilityFollowsRequirementsAndOwnedFallbacks) {
    auto noAds = Make<NonConsumableIAPProduct>("noads");
    auto gold = Make<ConsumableIAPProduct>("gold");
    auto needed = Make<NonConsumableIAPProduct>("needed");
    auto bundle = Make<IAPBundle>("bundle");
    bundle->SetSubProducts({noAds, gold});
    bundle->SetRequiredProducts({needed});
    // PostInitialize works out the availability; with the required product not owned the result is
    // false.
    bundle->PostInitialize();
    EXPECT_FALSE(bundle->InternalAvailability());
    needed->SaveAsPurchased();
    // Called directly to work the availability out again after the requirement is met.
    bundle->UpdateInternalAvailability();
    EXPECT_TRUE(bundle->InternalAvailability());

    // Owned non-consumable, no matching fallback, none owned: neither this nor a fallback sells.
    auto extra = Make<NonConsumableIAPProduct>("extra");
    auto other = Make<IAPBundle>("other");
    // With noAds owned, gold is what remains to be sold. This fallback holds extra instead, so it
    // does not match.
    other->SetSubProducts({extra});
    bundle->SetFallbackBundles({other});
    noAds->SaveAsPurchased();
    bundle->UpdateInternalAvailability();
    EXPECT_EQ(bundle->ActiveBundle(), bundle.get());
    EXPECT_FALSE(bundle->InternalAvailability());
    // ... but an owned fallback is taken when nothing matches.
    other->SaveAsPurchased();
    bundle->UpdateInternalAvailability();
    EXPECT_EQ(bundle->ActiveBundle(), other.get());
}

TEST_F(CatalogueTest, AnOwnedBundleMarksItsContentsOwnedAndBuyingOneSavesEach) {
    auto gold = Make<ConsumableIAPProduct>("gold");
    auto money = Make<ConsumableIAPProduct>("money");
    auto bundle = Make<IAPBundle>("bundle");
    bundle->SetSubProducts({gold, money});
    // The flag is written for the bundle alone, as if only that had been stored. PostInitialize
    // then passes the ownership on to the contents.
    Platform::SettingsStore::SetInt("IAPPurchase_bundle", 1);
    bundle->PostInitialize();
    EXPECT_TRUE(gold->LocalIsPurchasedData());
    EXPECT_TRUE(money->LocalIsPurchasedData());

    // Removes the flags spread above, so the ownership checked next comes from SaveAsPurchased
    // alone.
    Platform::SettingsStore::DeleteAll();
    bundle->SaveAsPurchased();
    EXPECT_TRUE(gold->IsPurchased());
    EXPECT_TRUE(money->IsPurchased());
    EXPECT_TRUE(bundle->IsPurchased());
}

TEST_F(CatalogueTest, FallbacksThatPointAtEachOtherEndWithoutEndlessRecursion) {
    auto noAds = Make<NonConsumableIAPProduct>("noads");
    auto a = Make<IAPBundle>("a");
    auto b = Make<IAPBundle>("b");
    a->SetSubProducts({noAds});
    b->SetSubProducts({noAds});
    a->SetFallbackBundles({b});
    b->SetFallbackBundles({a});
    noAds->SaveAsPurchased();
    // With noAds owned nothing is left for a fallback to match, so each bundle can take the other
    // only as an owned fallback; hence both are saved.
    b->SaveAsPurchased();
    a->SaveAsPurchased();
    // Marked explicitly, because saving a product that is already owned would not mark it.
    a->MarkAsDirty();
    b->MarkAsDirty();
    a->HandleDirtyState();
    b->HandleDirtyState();
    // a stands in b and b stands in a: reads end at the repeat.
    Platform::LogCapture capture;
    EXPECT_FALSE(a->ProductID().empty());
    EXPECT_FALSE(b->Title().empty());
    (void)a->IsAvailable();
    // Reads start from two products, so the loop may be reported from both sides but not again for
    // each read.
    EXPECT_LE(capture.Count(Platform::LogLevel::Error), 2);
}
