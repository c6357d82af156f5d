// The event offers over the real controller and gameplay controller: the new-number offer's
// levels and conditions and its piece on the merge board, the mine offer without a mine, the
// money offer's payments and ignored taps, the gold-shop offer over another popup, the no-ads
// offer's delay, its once-per-install rule and its one store dialog per claim, and every
// outside subscription dropped with the controller.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/wallet/PlayerWallet.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/InAppPurchase/InAppPurchaseManager.h"
#include "marketing/MarketingManager.h"
#include "offers/pins/MoneyOffersPinManager.h"
#include "offers/popups/GoldShopPopupOffer.h"
#include "offers/popups/MineNewNumberPopupOffer.h"
#include "offers/popups/MoneyPopupOffer.h"
#include "offers/popups/NewNumberPopupOffer.h"
#include "offers/popups/NewWheelPopupOffer.h"
#include "offers/popups/NoAdsPopupOffer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "playfield/board/BoardSlotManager.h"
#include "stages/mine/MineBoardPanel.h"
#include "stages/mine/MineBoardSlotManager.h"
#include "stages/mine/MineLiveEventManager.h"
#include "stages/wheel/WheelBoardSlotManager.h"
#include "stages/wheel/WheelItem.h"
#include "stages/wheel/WheelStageBuilder.h"
#include "stages/wheel/WheelSystemManager.h"
#include "tests/offers_popupoffers/OfferFixture.h"

using KaltroGames::Marketing::MarketingManager;
using OfferTesting::OfferTest;
using Op = MathOperationType;

namespace {

// "+3" for an addition piece of level 3, "%2" multiplication, "-" an empty cell.
std::string Layout(const BoardSlotManagerBase& board) {
    std::string out;
    for (int i = 0; i < board.CellCount(); ++i) {
        if (i > 0) out += ' ';
        const DraggableNumber* piece = board.GetBoardSlotControllerAtIndex(i)->ActiveDraggableObject.Get();
        out += piece == nullptr ? "-" : (piece->Operation == Op::Addition ? "+" : "%") + std::to_string(piece->Level);
    }
    return out;
}

} // namespace

// Highest levels as the gameplay controller reports them: below the minimum nothing, at or
// above it the level minus the interval (never below 0), and the claim puts that piece on the board.
TEST_F(OfferTest, NewNumberOffersTheLevelBelowTheNewHighestAndPutsItOnTheBoard) {
    Live().NewNumberPopupOfferForMultiplyLevelInterval = 10;
    BoardSlotManager* board = MakeBoard(1, 3);
    StartOffers();
    auto& offer = Offer<NewNumberPopupOffer>();

    struct Case {
        Op operation;
        int level;
        bool asks;
        int offered;
    };
    const Case cases[] = {
        {Op::Addition, 3, false, 0},       // below the minimum of 4
        {Op::Addition, 5, true, 3},        // 5 - 2
        {Op::Addition, 1, false, 0},       // far below
        {Op::Addition, 4, true, 2},        // the minimum itself
        {Op::Multiplication, 3, false, 0}, // below its own minimum
        {Op::Multiplication, 5, true, 0},  // interval 10 > level: 0
        {Op::Addition, INT_MAX, true, INT_MAX - 2},
    };
    for (const Case& c : cases) {
        handed.clear();
        controller->OnHighestLevelChanged.Raise(c.operation, c.level);
        EXPECT_EQ(handed.size(), c.asks ? 1u : 0u) << "level " << c.level;
        if (!c.asks || handed.empty()) continue;
        EXPECT_EQ(offer.OfferedOperation, c.operation);
        EXPECT_EQ(offer.OfferedLevel, c.offered) << "level " << c.level;
        offer.OfferClosed(false); // declined: nothing on the board
    }
    EXPECT_EQ(Layout(*board), "- - -");

    handed.clear();
    controller->OnHighestLevelChanged.Raise(Op::Addition, 5);
    ASSERT_EQ(HandedKeys(), std::vector<std::string>{"NewNumber"});
    offer.OfferClosed(true);
    EXPECT_EQ(Layout(*board), "+3 - -");
    EXPECT_EQ(Platform::SettingsStore::GetInt("NewNumber_IsPopupMissed", -1), 0);
}

TEST_F(OfferTest, NewNumberWaitsForRoomTheRightStageAndARewardedAdvertisement) {
    BoardSlotManager* board = MakeBoard(1, 1);
    StartOffers();

    board->CreateDraggableNumber(Op::Addition, 0, false); // full board
    controller->OnHighestLevelChanged.Raise(Op::Addition, 5);
    EXPECT_TRUE(handed.empty()) << "no empty cell";

    services.Board = nullptr;
    controller->OnHighestLevelChanged.Raise(Op::Addition, 5);
    EXPECT_TRUE(handed.empty()) << "no board at all";

    MakeBoard(1, 2);
    controller->CurrentStage = GameplayStage::MineEvent;
    controller->OnHighestLevelChanged.Raise(Op::Addition, 5);
    EXPECT_TRUE(handed.empty()) << "the mine stage never gets the offer";

    controller->CurrentStage = GameplayStage::Wheel;
    controller->OnHighestLevelChanged.Raise(Op::Addition, 5);
    EXPECT_EQ(handed.size(), 1u) << "the wheel stage does";
    Offer<NewNumberPopupOffer>().OfferClosed(false);

    controller->CurrentStage = GameplayStage::Numbo;
    SetRewardedReady(false);
    handed.clear();
    controller->OnHighestLevelChanged.Raise(Op::Addition, 6);
    EXPECT_TRUE(handed.empty()) << "no rewarded advertisement ready";
    SetRewardedReady(true);
    EXPECT_TRUE(handed.empty()) << "a dropped trigger is not raised again later";

    Live().EnableNewNumberPopup = false;
    controller->OnHighestLevelChanged.Raise(Op::Addition, 7);
    EXPECT_TRUE(handed.empty()) << "switched off";
}

// The scene's mine event is not the mine (or there is none): the mine offer never asks, and
// neither does the new-wheel offer without a wheel stage; nothing reaches a missing neighbour.
TEST_F(OfferTest, OffersWithoutTheirNeighbourNeverAsk) {
    services.Mine = nullptr;
    services.Wheel = nullptr;
    StartOffers();
    auto& mine = Offer<MineNewNumberPopupOffer>();
    EXPECT_EQ(mine.MineEvent(), nullptr);
    EXPECT_FALSE(mine.CanShowPopup());
    mine.OfferClosed(true); // a claim with no mine board places nothing and reaches nothing
    Offer<NewWheelPopupOffer>().OfferClosed(true);
    Frames(3);
    EXPECT_TRUE(handed.empty());
}

// A mine event without a board: the reports are remembered, but there is no room, so nothing is offered.
TEST_F(OfferTest, MineOfferRemembersTheReportAndNeedsAdditionAndRoom) {
    auto* mine = Platform::SceneObject::Create("Mine")->AddComponent<MineLiveEventManager>();
    services.Mine = mine;
    StartOffers();
    auto& offer = Offer<MineNewNumberPopupOffer>();
    ASSERT_EQ(offer.MineEvent(), mine);
    mine->OnHighestLevelChanged.Raise(Op::Multiplication, 9);
    EXPECT_EQ(offer.LastReportedOperation(), Op::Multiplication);
    EXPECT_EQ(offer.LastReportedLevel(), 9);
    mine->OnHighestLevelChanged.Raise(Op::Addition, 6);
    EXPECT_EQ(offer.LastReportedLevel(), 6);
    EXPECT_FALSE(offer.CanShowPopup()) << "no mine board: no room";
    EXPECT_TRUE(handed.empty());
}

// The wheel stage's new highest level: at the minimum and above, the level minus the interval;
// the claim puts that wheel on the spare-wheel board.
TEST_F(OfferTest, NewWheelOffersAWheelBelowTheNewHighestAndPutsItOnTheBoard) {
    using namespace Kaltro::Tallix::WheelSystem;
    Live().WheelSystemEnabled = true;
    WheelSystemManager* wheel = WheelStageBuilder::Build();
    wheel->Initialize();
    WheelBoardSlotManager* board = wheel->wheelBoardSlotManager.Get();
    ASSERT_NE(board, nullptr);
    services.Wheel = wheel;
    StartOffers();
    auto& offer = Offer<NewWheelPopupOffer>();
    const int emptyBefore = board->EmptyBoardSlotCount();
    ASSERT_GT(emptyBefore, 0);

    wheel->OnHighestLevelChanged.Raise(3);
    EXPECT_TRUE(handed.empty()) << "below the minimum of 4";
    wheel->OnHighestLevelChanged.Raise(6);
    ASSERT_EQ(HandedKeys(), std::vector<std::string>{"NewWheel"});
    EXPECT_EQ(offer.OfferedLevel, 4);
    offer.OfferClosed(true);
    EXPECT_EQ(board->EmptyBoardSlotCount(), emptyBefore - 1);
    EXPECT_EQ(board->GetHighestWheelItemLevel(), 4);

    controller->CurrentStage = GameplayStage::MineEvent;
    handed.clear();
    wheel->OnHighestLevelChanged.Raise(7);
    EXPECT_TRUE(handed.empty()) << "not in the mine stage";
}

// The mine's new highest Addition level with room on the mine board: the offer asks (in any
// stage) and the claim puts the piece on the mine board; a Multiplication level never asks.
TEST_F(OfferTest, MineOfferPutsTheMinePieceOnTheMineBoard) {
    Platform::SceneObject* root = Platform::SceneObject::Create("MineScreen");
    Platform::RectTransform& rect = Platform::RectTransform::Of(*root);
    rect.SetSizeDelta({1080.f, 1920.f});
    MineBoardPanel* panel = MineBoardPanel::Create(rect, Platform::Rect{0.f, 0.f, 1080.f, 900.f});
    auto* mine = Platform::SceneObject::Create("Mine")->AddComponent<MineLiveEventManager>();
    mine->boardPanel = Platform::Ref<MineBoardPanel>(panel);
    MineBoardSlotManager* board = panel->boardSlotManager.Get();
    ASSERT_NE(board, nullptr);
    board->Initialize(controller);
    services.Mine = mine;
    StartOffers();
    auto& offer = Offer<MineNewNumberPopupOffer>();

    mine->OnHighestLevelChanged.Raise(Op::Multiplication, 9);
    mine->OnHighestLevelChanged.Raise(Op::Addition, 3);
    EXPECT_TRUE(handed.empty());
    controller->CurrentStage = GameplayStage::MineEvent;
    mine->OnHighestLevelChanged.Raise(Op::Addition, 5);
    ASSERT_EQ(HandedKeys(), std::vector<std::string>{"MineNewNumber"});
    EXPECT_EQ(offer.OfferedOperation, Op::Addition);
    EXPECT_EQ(offer.OfferedLevel, 3);
    offer.OfferClosed(true);
    EXPECT_EQ(board->GetHighestItemLevelForOperation(Op::Addition), 3);
}

// A money pin of 300: declining pays 300, claiming 600, into the money wallet with
// "MoneyOffer"; a tap while the offer is on screen is ignored; the claim saturates.
TEST_F(OfferTest, MoneyOfferPaysTheAmountAndTwiceWhenClaimed) {
    auto* pins = Platform::SceneObject::Create("Pins")->AddComponent<MoneyOffersPinManager>();
    services.Pins = pins;
    StartOffers();
    auto& offer = Offer<MoneyPopupOffer>();

    pins->OnRequestMoneyOfferPopup.Raise(300);
    ASSERT_EQ(HandedKeys(), std::vector<std::string>{"MoneyOffer"});
    pins->OnRequestMoneyOfferPopup.Raise(999); // on screen: ignored
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_EQ(offer.MoneyOfferValue, 300);
    offer.OfferClosed(false);

    Frame();
    pins->OnRequestMoneyOfferPopup.Raise(300);
    offer.OfferClosed(true);
    Frame();
    pins->OnRequestMoneyOfferPopup.Raise(2147483000);
    offer.OfferClosed(true);
    Frame();
    pins->OnRequestMoneyOfferPopup.Raise(-50);
    offer.OfferClosed(true);

    using Paid = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(services.Money, (Paid{{300, "MoneyOffer"}, {600, "MoneyOffer"}, {2147483646, "MoneyOffer"}, {0, "MoneyOffer"}}));
    EXPECT_EQ(Platform::SettingsStore::GetInt("MoneyOffer_IsPopupMissed", -1), 0);
}

// A refused gold purchase shows the gold shop at once, over a popup already on screen.
TEST_F(OfferTest, RefusedGoldPurchaseShowsTheGoldShopOnTop) {
    PlayerWallet gold("PlayerIAPCurrencyAmountKey", 5, 2, false);
    auto* pins = Platform::SceneObject::Create("Pins")->AddComponent<MoneyOffersPinManager>();
    services.Gold = &gold;
    services.Pins = pins;
    StartOffers();

    pins->OnRequestMoneyOfferPopup.Raise(100);
    Frame(); // the money popup is on screen from this frame's step on
    ASSERT_TRUE(offers->IsPopupOfferActive);
    EXPECT_FALSE(gold.TryPurchase(50, "PopupOffer_MoneyOffer"));
    EXPECT_EQ(HandedKeys(), (std::vector<std::string>{"MoneyOffer", "GoldShop"}));
    EXPECT_EQ(offers->QueuedOfferCount(), 0);
    Offer<GoldShopPopupOffer>().OfferClosed(false);
    EXPECT_TRUE(services.Money.empty()) << "closing the gold shop pays nothing";
    EXPECT_TRUE(gold.TryPurchase(5, "Shop"));
    EXPECT_EQ(handed.size(), 2u);
    // The wallet is this test's: the offers let go of it before it goes.
    offers = nullptr;
    Platform::Scene::Clear(true);
}

// The no-ads offer: 5 s of game time after the first watched interstitial, once per install.
TEST_F(OfferTest, NoAdsComesFiveSecondsAfterTheFirstWatchedInterstitialOncePerInstall) {
    StartOffers();
    auto& offer = Offer<NoAdsPopupOffer>();
    const float watchedAt = Platform::Time::GameTime();
    MarketingManager::Ads()->OnInterstitialShowCompleted.Raise(true);
    EXPECT_FLOAT_EQ(offer.RequestPopupTime(), watchedAt + 5.f);
    EXPECT_EQ(offer.LocalPriceText, "$2.99");
    RunSeconds(4.75);
    EXPECT_TRUE(handed.empty());
    RunSeconds(0.5);
    ASSERT_EQ(HandedKeys(), std::vector<std::string>{"NoAdsOffer"});
    MarketingManager::Ads()->OnInterstitialShowCompleted.Raise(true); // a second one counts no more
    offer.OfferClosed(false);
    EXPECT_TRUE(NoAdsPopupOffer::IsNoAdsPurchaseRemainderEverShown());
    RunSeconds(10);
    EXPECT_EQ(handed.size(), 1u);

    // The next start: the stored flag keeps it away.
    offers->Object().Destroy();
    Frame();
    handed.clear();
    StartOffers();
    MarketingManager::Ads()->OnInterstitialShowCompleted.Raise(true);
    EXPECT_LT(Offer<NoAdsPopupOffer>().RequestPopupTime(), 0.f);
    RunSeconds(10);
    EXPECT_TRUE(handed.empty());
}

TEST_F(OfferTest, NoAdsGivesUpAfterAnUnwatchedFirstInterstitialAndWaitsForAPopupOnScreen) {
    auto* pins = Platform::SceneObject::Create("Pins")->AddComponent<MoneyOffersPinManager>();
    services.Pins = pins;
    StartOffers();
    MarketingManager::Ads()->OnInterstitialShowCompleted.Raise(false);
    MarketingManager::Ads()->OnInterstitialShowCompleted.Raise(true);
    RunSeconds(10);
    EXPECT_TRUE(handed.empty()) << "only the first completion of a start counts";

    // Another start: the delay ends while the money popup is on screen.
    offers->Object().Destroy();
    Frame();
    StartOffers();
    MarketingManager::Ads()->OnInterstitialShowCompleted.Raise(true);
    pins->OnRequestMoneyOfferPopup.Raise(10);
    RunSeconds(8);
    EXPECT_EQ(HandedKeys(), std::vector<std::string>{"MoneyOffer"});
    Offer<MoneyPopupOffer>().OfferClosed(false);
    Frames(2);
    EXPECT_EQ(HandedKeys(), (std::vector<std::string>{"MoneyOffer", "NoAdsOffer"}));
}

// The panel's own purchase of the no-ads product closes the popup as claimed while the
// purchase is still being reported: the offer's close asks the store no second time,
// whether the purchase went through or not. A claim without a purchase asks once.
TEST_F(OfferTest, NoAdsClaimOpensOneStoreDialog) {
    StartOffers();
    auto& offer = Offer<NoAdsPopupOffer>();
    auto* purchases = MarketingManager::InAppPurchase();
    const std::string id = "com.numberdrop.noads";
    // As the no-ads panel: a finished purchase of the product while shown closes it claimed.
    purchases->OnPurchaseFinished.Subscribe([&](auto* product, bool, bool, std::string) {
        if (offer.IsOfferActive() && product == NoAdsPopupOffer::NoAdsProduct()) offer.OfferClosed(true);
    });

    for (const bool success : {false, true}) {
        store->Requests.clear();
        offer.OfferShown();
        purchases->PurchaseProduct(NoAdsPopupOffer::NoAdsProduct(), "in_game", nullptr);
        ASSERT_EQ(store->Requests.size(), 1u);
        store->Answer(id, success);
        EXPECT_FALSE(offer.IsOfferActive());
        EXPECT_EQ(store->Requests.size(), 1u) << "success " << success;
        EXPECT_FALSE(purchases->IsPurchaseWaiting());
        if (!success) {
            // Claimed by a rewarded advertisement: the close asks for the product once.
            offer.OfferShown();
            offer.OfferClosed(true);
            EXPECT_EQ(store->Requests.size(), 2u);
            store->Answer(id, false);
        }
    }
    EXPECT_TRUE(NoAdsPopupOffer::NoAdsProduct()->IsPurchased());
    // Owned now: a later claim asks for nothing.
    store->Requests.clear();
    offer.OfferShown();
    offer.OfferClosed(true);
    EXPECT_TRUE(store->Requests.empty());
}

// Destroying the controller drops every offer's handler from the outside events, so raising
// them afterwards reaches no destroyed offer.
TEST_F(OfferTest, DestroyedControllerLeavesNoHandlerOnTheOutsideEvents) {
    PlayerWallet gold("PlayerIAPCurrencyAmountKey", 0, 2, false);
    auto* pins = Platform::SceneObject::Create("Pins")->AddComponent<MoneyOffersPinManager>();
    auto* mine = Platform::SceneObject::Create("Mine")->AddComponent<MineLiveEventManager>();
    services.Gold = &gold;
    services.Pins = pins;
    services.Mine = mine;
    auto& ads = *MarketingManager::Ads();
    const int highestBefore = controller->OnHighestLevelChanged.SubscriberCount();
    const int adsBefore = ads.OnInterstitialShowCompleted.SubscriberCount();
    const int purchasesBefore = MarketingManager::InAppPurchase()->OnPurchaseStarted.SubscriberCount();
    StartOffers();
    EXPECT_GT(controller->OnHighestLevelChanged.SubscriberCount(), highestBefore);
    EXPECT_TRUE(pins->OnRequestMoneyOfferPopup.HasSubscribers());
    EXPECT_TRUE(mine->OnHighestLevelChanged.HasSubscribers());
    EXPECT_TRUE(gold.OnPurchaseFailedWithInsufficientFunds.HasSubscribers());
    EXPECT_GT(ads.OnInterstitialShowCompleted.SubscriberCount(), adsBefore);

    offers->Object().Destroy();
    offers = nullptr;
    Frame();
    EXPECT_EQ(controller->OnHighestLevelChanged.SubscriberCount(), highestBefore);
    EXPECT_FALSE(pins->OnRequestMoneyOfferPopup.HasSubscribers());
    EXPECT_FALSE(mine->OnHighestLevelChanged.HasSubscribers());
    EXPECT_FALSE(gold.OnPurchaseFailedWithInsufficientFunds.HasSubscribers());
    EXPECT_EQ(ads.OnInterstitialShowCompleted.SubscriberCount(), adsBefore);
    EXPECT_EQ(MarketingManager::InAppPurchase()->OnPurchaseStarted.SubscriberCount(), purchasesBefore);
    controller->OnHighestLevelChanged.Raise(Op::Addition, 9);
    pins->OnRequestMoneyOfferPopup.Raise(10);
    mine->OnHighestLevelChanged.Raise(Op::Addition, 9);
    gold.TryPurchase(10, "Shop");
    ads.OnInterstitialShowCompleted.Raise(true);
    EXPECT_TRUE(handed.empty());
}
