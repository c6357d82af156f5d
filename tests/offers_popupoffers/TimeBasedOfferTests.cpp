// The time-based offers over the real controller and gameplay controller: the permanent start
// count from the wheel's create value (37: 8, 4, 2, 1), its stored total and claim count with
// their saturation and bad stored values, its map-change reset and what the gameplay services
// read of it; the four boost offers' stage and boost conditions; and the bundle offers' stamps
// found by field name and their product conditions.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "economy/boosts/BoostManager.h"
#include "marketing/InAppPurchase/IAPBundle.h"
#include "marketing/MarketingManager.h"
#include "offers/popups/AutoTapPopupOffer.h"
#include "offers/popups/DoubleMoneyPopupOffer.h"
#include "offers/popups/DoubleSpeedPopupOffer.h"
#include "offers/popups/IAPBundlePopupOffer.h"
#include "offers/popups/PermanentStartCountPopupOffer.h"
#include "offers/popups/SpecialBumperPopupOffer.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "stages/wheel/WheelSystemManager.h"
#include "stages/wheel/WheelSystemNumboSpawner.h"
#include "tests/offers_popupoffers/OfferFixture.h"

using OfferTesting::OfferTest;
using Platform::SettingsStore;

namespace {

constexpr const char* ClaimCountKey = "PermanentStartCount_TotalClaimedCount";
constexpr const char* EarnedKey = "PermanentStartCountOfferData";

} // namespace

class StartCountTest : public OfferTest {
protected:
    // A wheel stage whose spawner creates 37.
    void MakeWheel(int createValue) {
        Platform::SceneObject* object = Platform::SceneObject::Create("Wheel");
        wheel = object->AddComponent<Kaltro::Tallix::WheelSystem::WheelSystemManager>();
        auto* spawner = object->AddComponent<WheelSystemNumboSpawner>();
        spawner->SetNumboCreateValue(createValue);
        wheel->numboSpawner = Platform::Ref<WheelSystemNumboSpawner>(spawner);
        services.Wheel = wheel;
    }
    Kaltro::Tallix::WheelSystem::WheelSystemManager* wheel = nullptr;
};

// With the default percentages 20, 10, 5 and a create value of 37: 8, then 4, 2 and (the
// table continued to 0) the minimum 1; each claim adds to the stored total and the claim count.
TEST_F(StartCountTest, OfferedCountFallsWithEachClaimAndAddsUp) {
    MakeWheel(37);
    StartOffers();
    auto& offer = Offer<PermanentStartCountPopupOffer>();
    const int expected[] = {8, 4, 2, 1};
    int total = 0;
    for (int i = 0; i < 4; ++i) {
        handed.clear();
        offer.OnPopupCanBeActivated(10.0 * (i + 1)); // in each stamp's window
        ASSERT_EQ(HandedKeys(), std::vector<std::string>{"PermanentStartCount"});
        EXPECT_EQ(offer.OfferedStartCount, expected[i]) << "after " << i << " claims";
        offer.OfferClosed(true);
        total += expected[i];
        EXPECT_EQ(offer.TotalPermanentStartCountEarned, total);
        EXPECT_EQ(SettingsStore::GetInt(EarnedKey, -1), total);
        EXPECT_EQ(SettingsStore::GetInt(ClaimCountKey, -1), i + 1);
        Frame();
    }
    // A declined offer changes neither.
    offer.OnPopupCanBeActivated(50.0);
    offer.OfferClosed(false);
    EXPECT_EQ(offer.TotalPermanentStartCountEarned, 15);
    EXPECT_EQ(SettingsStore::GetInt(ClaimCountKey, -1), 4);
    EXPECT_EQ(SettingsStore::GetInt("PermanentStartCount_IsPopupMissed", -1), 1);
    EXPECT_EQ(offer.NextShowTime(), 60) << "each show moves on to the following stamp (table continued)";
}

// A map change clears the earned total (stored too) but not the claim count; with the transfer
// switch the controller resets every other offer and keeps it.
TEST_F(StartCountTest, MapChangeClearsTheEarnedTotalUnlessItIsTransferred) {
    MakeWheel(37);
    StartOffers();
    auto& offer = Offer<PermanentStartCountPopupOffer>();
    offer.OnPopupCanBeActivated(10.0);
    offer.OfferClosed(true);
    ASSERT_EQ(offer.TotalPermanentStartCountEarned, 8);

    offers->LevelChangeResetExcept<PermanentStartCountPopupOffer>();
    EXPECT_EQ(offer.TotalPermanentStartCountEarned, 8);
    EXPECT_EQ(SettingsStore::GetInt(EarnedKey, -1), 8);

    offers->LevelChangeReset();
    EXPECT_EQ(offer.TotalPermanentStartCountEarned, 0);
    EXPECT_EQ(SettingsStore::GetInt(EarnedKey, -1), 0);
    EXPECT_EQ(SettingsStore::GetInt(ClaimCountKey, -1), 1);
    Frame();
    offer.OnPopupCanBeActivated(20.0);
    EXPECT_EQ(offer.OfferedStartCount, 4) << "the claim count goes on";
}

// The stored total as read back at construction and grown by claims: a negative value is 0
// with a log line, values at the top saturate at 2147483646, and so does the claim count.
TEST_F(StartCountTest, StoredCountsAreReadSafelyAndSaturate) {
    MakeWheel(37);
    StartOffers();
    struct Case {
        int stored;
        int offered;
        int read;
        int afterClaim;
        bool logs;
    };
    const Case cases[] = {
        {-5, 8, 0, 8, true},
        {INT_MIN, 8, 0, 8, true},
        {100, 8, 100, 108, false},
        {2147483640, 8, 2147483640, 2147483646, false},
        {INT_MAX, 8, 2147483646, 2147483646, false},
    };
    for (const Case& c : cases) {
        SettingsStore::SetInt(EarnedKey, c.stored);
        SettingsStore::SetInt(ClaimCountKey, INT_MAX);
        Platform::LogCapture log;
        PermanentStartCountPopupOffer offer(controller, offers);
        EXPECT_EQ(offer.TotalPermanentStartCountEarned, c.read) << c.stored;
        EXPECT_EQ(log.Contains("PermanentStartCountOfferData"), c.logs) << c.stored;
        offer.OfferedStartCount = c.offered;
        offer.OfferShown();
        offer.OfferClosed(true);
        EXPECT_EQ(offer.TotalPermanentStartCountEarned, c.afterClaim) << c.stored;
        EXPECT_EQ(SettingsStore::GetInt(EarnedKey, -1), c.afterClaim) << c.stored;
        EXPECT_EQ(SettingsStore::GetInt(ClaimCountKey, -1), 2147483646) << "the claim count saturates";
    }
    // Extreme create values convert without overflow; far past the table the minimum holds.
    EXPECT_EQ(PermanentStartCountPopupOffer::StartCountValueFor(0, INT_MAX),
              static_cast<int>(std::ceil(20.f * 0.01f * static_cast<float>(INT_MAX))));
    EXPECT_EQ(PermanentStartCountPopupOffer::StartCountValueFor(0, INT_MIN), 1);
    EXPECT_EQ(PermanentStartCountPopupOffer::StartCountValueFor(INT_MAX, 37), 1);
    EXPECT_EQ(PermanentStartCountPopupOffer::StartCountValueFor(-3, 37), 8) << "a negative index reads the first entry";
}

// The game's services hand every new ball the earned total (the stored value before the offers exist).
TEST_F(StartCountTest, GameplayServicesReadTheEarnedTotal) {
    SettingsStore::SetInt(EarnedKey, 12);
    auto* scene = Platform::SceneObject::Create("SceneServices")->AddComponent<SceneGameplayServices>();
    EXPECT_EQ(scene->PermanentStartCount(), 12);
    MakeWheel(37);
    StartOffers();
    scene->popupOffersController = offers;
    EXPECT_EQ(scene->PermanentStartCount(), 12);
    auto& offer = Offer<PermanentStartCountPopupOffer>();
    offer.OnPopupCanBeActivated(10.0);
    offer.OfferClosed(true);
    EXPECT_EQ(scene->PermanentStartCount(), 20);
    offers->LevelChangeReset();
    EXPECT_EQ(scene->PermanentStartCount(), 0);
}

// The start-count offer asks only in a normal map's Numbo stage, in play, with a rewarded
// advertisement ready and the switch on; without a wheel stage it offers the minimum.
TEST_F(StartCountTest, ConditionsOfTheStartCountOffer) {
    StartOffers();
    auto& offer = Offer<PermanentStartCountPopupOffer>();
    EXPECT_TRUE(offer.CanShowPopup());
    offer.OnPopupCanBeActivated(10.0);
    EXPECT_EQ(offer.OfferedStartCount, 1);
    offer.OfferClosed(false);
    Frame();

    controller->CurrentStage = GameplayStage::Wheel;
    EXPECT_FALSE(offer.CanShowPopup());
    controller->CurrentStage = GameplayStage::Numbo;
    SetRewardedReady(false);
    EXPECT_FALSE(offer.CanShowPopup());
    SetRewardedReady(true);
    manager->CurrentGameState = GameState::FinishSuccess;
    EXPECT_FALSE(offer.CanShowPopup());
    manager->CurrentGameState = GameState::Gameplay;
    Live().EnablePermanentStartCountPopup = false;
    EXPECT_FALSE(offer.CanShowPopup());
    const size_t before = handed.size();
    offer.OnPopupCanBeActivated(20.0);
    EXPECT_EQ(handed.size(), before);
}

// The boost offers: each in its stage (auto tap in the wheel stage, the others on the
// playfield), with its boost Ready; the special bumper also needs a free socket that takes one.
TEST_F(OfferTest, BoostOffersNeedTheirStageAndAReadyBoost) {
    auto* boosts = Platform::SceneObject::Create("Boosts")->AddComponent<BoostManager>();
    boosts->Initialize(controller);
    services.BoostsManager = boosts;
    StartOffers();
    PopupOfferBase* money = &Offer<DoubleMoneyPopupOffer>();
    PopupOfferBase* speed = &Offer<DoubleSpeedPopupOffer>();
    PopupOfferBase* bumper = &Offer<SpecialBumperPopupOffer>();
    PopupOfferBase* autoTap = &Offer<AutoTapPopupOffer>();
    struct Case {
        PopupOfferBase* offer;
        BoostBase* boost;
        GameplayStage stage;
        GameplayStage otherStage;
    };
    const Case cases[] = {
        {money, boosts->MoneyBoost(), GameplayStage::Numbo, GameplayStage::Wheel},
        {speed, boosts->SpeedBoost(), GameplayStage::Numbo, GameplayStage::Wheel},
        {bumper, boosts->SpecialBumperBoost(), GameplayStage::Numbo, GameplayStage::Wheel},
        {autoTap, boosts->AutoTapBoost(), GameplayStage::Wheel, GameplayStage::Numbo},
    };
    for (const Case& c : cases) {
        const std::string key(c.offer->Key());
        ASSERT_EQ(c.boost->CurrentState, BoostBase::State::Ready) << key;
        EXPECT_TRUE(c.offer->IsTimeBased()) << key;
        EXPECT_TRUE(c.offer->CanBeMissed()) << key;
        controller->CurrentStage = c.otherStage;
        EXPECT_FALSE(c.offer->CanShowPopup()) << key << " in the other stage";
        controller->CurrentStage = c.stage;
        EXPECT_TRUE(c.offer->CanShowPopup()) << key;
        c.boost->CurrentState = BoostBase::State::Cooldown;
        EXPECT_FALSE(c.offer->CanShowPopup()) << key << " cooling down";
        c.boost->CurrentState = BoostBase::State::Ready;

        handed.clear();
        c.offer->CheckTimeBasedPopupActivation(12.0); // stamp 10, inside the window
        EXPECT_EQ(HandedKeys(), std::vector<std::string>{key});
        EXPECT_EQ(c.offer->NextShowTime(), 20) << key;
        c.offer->OfferClosed(true);
        EXPECT_EQ(c.boost->CurrentState, BoostBase::State::Ready) << key << ": the side panel starts the boost";
        Frame();
    }
    // Without a boost manager no boost offer shows.
    services.BoostsManager = nullptr;
    controller->CurrentStage = GameplayStage::Numbo;
    EXPECT_FALSE(money->CanShowPopup());
}

// Bundle stamps come from the field "ShopBundle{id}PopupTimeStamps" by name; a bundle without
// such a field never falls due, and no bundle asks while its product cannot be sold.
TEST_F(OfferTest, BundleOffersTakeTheirStampsByFieldNameAndNeedASellableBundle) {
    config.ShopBundle3PopupTimeStamps = {33, 66};
    Live().ShopBundle6PopupTimeStamps = {};
    EXPECT_EQ(IAPBundlePopupOffer::StampsFromConfiguration(config, 1), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(IAPBundlePopupOffer::StampsFromConfiguration(config, 3), (std::vector<int>{33, 66}));
    EXPECT_TRUE(IAPBundlePopupOffer::StampsFromConfiguration(Live(), 6).empty());
    for (const int id : {0, 7, -1, INT_MAX})
        EXPECT_EQ(IAPBundlePopupOffer::StampsFromConfiguration(config, id), (std::vector<int>{INT_MAX, INT_MAX})) << id;

    StartOffers();
    auto bundle = std::make_shared<KaltroGames::Marketing::InAppPurchase::IAPBundle>();
    bundle->SetProductID("com.numberdrop.bundle7");
    // A seventh bundle (the controller's own offers hold none: the scene has no catalogue).
    IAPBundlePopupOffer seventh(7, bundle, controller, offers);
    seventh.Initialize();
    std::vector<std::string> requests;
    seventh.OnRequestPopupShow.Subscribe([&](PopupOfferBase* offer) { requests.emplace_back(offer->Key()); });
    EXPECT_EQ(seventh.Key(), "Bundle_7");
    EXPECT_TRUE(seventh.CanBeMissed());
    EXPECT_FALSE(seventh.CanShowOnTop());
    EXPECT_TRUE(seventh.IsPopupAvailable());
    IAPBundlePopupOffer sixth(6, bundle, controller, offers);
    sixth.Initialize();
    EXPECT_FALSE(sixth.IsPopupAvailable()) << "an empty stamp field: unavailable";

    // The bundle has no store data: it is not initialised, not available, never shown.
    EXPECT_FALSE(seventh.CanBeShown());
    seventh.OnPopupCanBeActivated(100.0);
    EXPECT_TRUE(requests.empty());

    // With store data and sellable it shows; owned, it never does again.
    bundle->Initialize(KaltroGames::Marketing::InAppPurchase::IAPProduct::IAPPlatformData(
        "Bundle", "", "$4.99", "USD", 4.99, [] { return true; }, [] { return std::string(); },
        [] { return std::string(); }));
    EXPECT_TRUE(seventh.CanBeShown());
    for (double life = 0.0; life < 1.0e6; life += 250.0) seventh.CheckTimeBasedPopupActivation(life);
    EXPECT_TRUE(requests.empty()) << "its stamps never fall due";
    EXPECT_EQ(seventh.NextShowTime(), INT_MAX);
    seventh.OnPopupCanBeActivated(100.0); // as the missed-offer pick does
    EXPECT_EQ(requests, std::vector<std::string>{"Bundle_7"});
    seventh.OfferClosed(false);
    EXPECT_EQ(SettingsStore::GetInt("Bundle_7_IsPopupMissed", -1), 1);
    bundle->SaveAsPurchased();
    EXPECT_FALSE(seventh.CanBeShown());
    Live().EnableIAPShop = false;
    bundle->SetLocalIsPurchasedData(false);
    EXPECT_FALSE(seventh.CanBeShown()) << "the shop switched off";
    Live().EnableIAPShop = true;
    EXPECT_TRUE(seventh.CanBeShown());
    levels->CurrentLevelInstanceAsLevel = nullptr; // a bonus level
    EXPECT_FALSE(seventh.CanShowPopup());
}
