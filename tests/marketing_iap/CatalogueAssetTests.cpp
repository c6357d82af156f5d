// The catalogue as the asset gives it: products of registered kinds, links by identifier
// (an unknown one is an error line), the no-ads product named by identifier, and the shipped
// data file read with the game's four kinds (stand-ins here, registered before reading).
#include "marketing/InAppPurchase/ConsumableIAPProduct.h"
#include "marketing/InAppPurchase/IAPBundle.h"
#include "marketing/MarketingConfigs.h"
#include "platform/log/Log.h"
#include "platform/registry/TypeRegistry.h"
#include "tests/marketing/MarketingTestSupport.h"

#include <nlohmann/json.hpp>

#include <set>

using namespace KaltroGames::Marketing;
using namespace KaltroGames::Marketing::InAppPurchase;

// Stand-ins of the game's kinds, under the game's class names.
class GoldIAPProduct : public ConsumableIAPProduct {};
class MoneyIAPProduct : public ConsumableIAPProduct {};
class BumperIAPProduct : public ConsumableIAPProduct {};
class WheelIAPProduct : public ConsumableIAPProduct {};
// The registered name is what a "Type" entry in the data is matched against and what NameOf
// returns later, so it has to equal the class name used in the data file.
PLATFORM_REGISTER_TYPE(GoldIAPProduct, ConsumableIAPProduct)
PLATFORM_REGISTER_TYPE(MoneyIAPProduct, ConsumableIAPProduct)
PLATFORM_REGISTER_TYPE(BumperIAPProduct, ConsumableIAPProduct)
PLATFORM_REGISTER_TYPE(WheelIAPProduct, ConsumableIAPProduct)
#define STAND_IN_KINDS(X) X(GoldIAPProduct) X(MoneyIAPProduct) X(BumperIAPProduct) X(WheelIAPProduct)
PLATFORM_DEFINE_TYPE_REGISTRATION(RegisterStandInKinds, STAND_IN_KINDS)

namespace {

const std::string DataFile = std::string(GAME_DATA_DIR) + "/MarketingConfigs.json";

class CatalogueAssetTest : public MarketingTest {};

} // namespace

TEST_F(CatalogueAssetTest, LinksByIdentifierResolveAndUnknownOnesAreErrorLines) {
    MarketingConfigs configs;
    Platform::LogCapture capture;
    // The result is false because of the four faults planted in the text, yet the rest of the
    // catalogue is still filled in, as the checks further down rely on.
    EXPECT_FALSE(configs.LoadJson(nlohmann::json::parse(R"({
        "NoAdsProduct": "noads",
        "IAPProducts": [
            {"Type": "NonConsumableIAPProduct", "ProductID": "noads", "Icon": "no_ads", "OriginalUSDPrice": 2.99},
            {"ProductID": "gold", "Count": 500, "BlockedByProducts": ["noads", "ghost"]}],
        "IAPBundles": [
            {"Type": "IAPBundle", "ProductID": "b1", "SubProducts": ["gold", "noads", "missing"],
             "RequiredProducts": ["gold"], "FallbackBundles": ["b2", "gold"]},
            {"Type": "IAPBundle", "ProductID": "b2", "SubProducts": ["gold"]}],
        "IAPSubProducts": [{"Type": "NoSuchKind", "ProductID": "x"}]})"),
                                  "test"));
    // One line for each fault: the unknown "ghost", the unknown "missing", "gold" named as a
    // fallback although it is no bundle, and the kind "NoSuchKind". An exact count also catches a
    // fault reported twice.
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 4);
    EXPECT_TRUE(capture.Contains("unknown product \"ghost\" in BlockedByProducts"));
    EXPECT_TRUE(capture.Contains("unknown product \"missing\" in SubProducts"));
    EXPECT_TRUE(capture.Contains("\"gold\" is not another bundle"));
    EXPECT_TRUE(capture.Contains("no product kind \"NoSuchKind\""));

    ASSERT_NE(configs.NoAdsProduct, nullptr);
    EXPECT_EQ(configs.NoAdsProduct->OwnProductID(), "noads");
    EXPECT_EQ(configs.NoAdsProduct->IconName(), "no_ads");
    EXPECT_FLOAT_EQ(configs.NoAdsProduct->OriginalUSDPrice(), 2.99f);
    // The gold entry has no "Type" and still becomes a ConsumableIAPProduct, the kind assumed in
    // this list. Index 1 relies on the list keeping the order of the text.
    auto gold = std::dynamic_pointer_cast<ConsumableIAPProduct>(configs.IAPProducts[1]);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->Count(), 500);
    // The unknown "ghost" is dropped, so one of the two named blockers remains.
    ASSERT_EQ(gold->BlockedByProducts().size(), 1u);
    // Blockers are held weakly, hence the lock. The pointer must equal NoAdsProduct: a link leads
    // to the one shared object, not to a second product with the same identifier.
    EXPECT_EQ(gold->BlockedByProducts()[0].lock(), configs.NoAdsProduct);
    auto b1 = std::dynamic_pointer_cast<IAPBundle>(configs.IAPBundles[0]);
    ASSERT_NE(b1, nullptr);
    // Three contents were named and "missing" is left out, which gives two.
    EXPECT_EQ(b1->OwnSubProducts().size(), 2u);
    EXPECT_EQ(b1->RequiredProducts().size(), 1u);
    ASSERT_EQ(b1->FallbackBundles().size(), 1u);
    // "b2" stands after "b1" in the text, so this link can be resolved only once the later bundle
    // exists too.
    EXPECT_EQ(b1->FallbackBundles()[0], configs.IAPBundles[1]);

    // Listed once though it is both the no-ads product and a listed product.
    configs.Initialize();
    // The four are noads, gold, b1 and b2; the entry of unknown kind adds nothing.
    EXPECT_EQ(configs.AllIAPProducts.size(), 4u);
}

TEST_F(CatalogueAssetTest, TheShippedCatalogueReadsCleanlyWithTheGamesKinds) {
    // Comes before LoadFromFile, because a kind that is not registered by then would be an error
    // line and its product would be lacking from the lists.
    MarketingConfigs::RegisterProductKinds(&RegisterStandInKinds);
    Platform::LogCapture capture;
    MarketingConfigs configs;
    ASSERT_TRUE(MarketingConfigs::LoadFromFile(configs, DataFile));
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error) + capture.Count(Platform::LogLevel::Warning), 0);
    // Compares what Fields() writes for the loaded configuration with the same for a default one.
    // A value changed in the data file or in the code alone fails here, so the two must be changed
    // together.
    EXPECT_EQ(MarketingConfigs::Fields().ToJson(configs), MarketingConfigs::Fields().ToJson(MarketingConfigs{}));
    configs.Initialize();

    ASSERT_NE(configs.NoAdsProduct, nullptr);
    EXPECT_EQ(configs.NoAdsProduct->productType(), ProductType::NonConsumable);
    EXPECT_EQ(configs.NoAdsProduct->IconName(), "no_ads");
    ASSERT_EQ(configs.IAPProducts.size(), 3u);
    for (const auto &pack : configs.IAPProducts)
        EXPECT_NE(dynamic_cast<GoldIAPProduct *>(pack.get()), nullptr);
    ASSERT_EQ(configs.IAPBundles.size(), 6u);
    // The sum holds only while no product stands in two lists, since a product listed twice is
    // counted once.
    EXPECT_EQ(configs.AllIAPProducts.size(), 1u + 3u + 6u + configs.IAPSubProducts.size());

    std::set<std::string> ids;
    for (const auto &product : configs.AllIAPProducts) {
        // The second member of the insert result is false for an identifier already in the set, so
        // a duplicate fails and prints its name.
        EXPECT_TRUE(ids.insert(product->OwnProductID()).second) << product->OwnProductID();
        EXPECT_FALSE(product->IconName().empty()) << product->OwnProductID();
        EXPECT_EQ(configs.GetIAPProduct(product->OwnProductID()), product.get());
    }
    // Takes one product from each of the three sellable lists.
    for (const auto &sellable : {configs.NoAdsProduct, configs.IAPProducts[0], configs.IAPBundles[5]})
        EXPECT_GT(sellable->OriginalUSDPrice(), 0.f) << sellable->OwnProductID();

    // The bundles' contents fit the shop tables: gold in every bundle, money in the first two,
    // a bumper in 1-4 and 6, a wheel in 5 and 6; all consumable.
    const char *expected[] = {"GMB", "GMB", "GB", "GB", "GW", "GBW"};
    // The bound of 6 is covered by the size assertion above and by the six entries in expected.
    for (std::size_t b = 0; b < 6; ++b) {
        auto bundle = std::dynamic_pointer_cast<IAPBundle>(configs.IAPBundles[b]);
        ASSERT_NE(bundle, nullptr);
        std::string kinds;
        for (const auto &sub : bundle->SubProducts()) {
            // NameOf looks at the actual kind behind the base pointer. A content of any other kind
            // becomes '?', which no expected string contains.
            const std::string_view name = Platform::TypeRegistry::NameOf(*sub);
            kinds += name == "GoldIAPProduct"     ? 'G'
                     : name == "MoneyIAPProduct"  ? 'M'
                     : name == "BumperIAPProduct" ? 'B'
                     : name == "WheelIAPProduct"  ? 'W'
                                                  : '?';
        }
        // The letters follow the order of the contents, so bundle 1 must list gold, money and
        // bumper in that order; "MGB" would fail.
        EXPECT_EQ(kinds, expected[b]) << "bundle " << b + 1;
        EXPECT_EQ(bundle->productType(), ProductType::Consumable);
        EXPECT_EQ(bundle->IconName(), "bundle");
    }
    // An identifier that is not in the catalogue gives null rather than an error.
    EXPECT_EQ(configs.GetIAPProduct("numberdrop.bundle.starter"), nullptr);
}
