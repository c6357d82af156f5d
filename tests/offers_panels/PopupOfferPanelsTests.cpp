// The popup offer panels on the offers' game fixture: a card-style main panel over a 1080 x 1920
// screen, initialised with the game's own popup offers controller, so every show goes through
// the controller's queue and every close through the offer's effect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "core/ui/buttons/CurrencyOrRewardedButton.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/boosts/BoostManager.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingManager.h"
#include "marketing/dummy/RewardedDummyPanel.h"
#include "offers/panels/AutoTapPopupOfferPanel.h"
#include "offers/panels/DoubleSpeedPopupOfferPanel.h"
#include "offers/panels/GoldShopPopupOfferPanel.h"
#include "offers/panels/IAPBundlePopupOfferPanel.h"
#include "offers/panels/MineNewNumberPopupOfferPanel.h"
#include "offers/panels/MoneyPopupOfferPanel.h"
#include "offers/panels/NewNumberPopupOfferPanel.h"
#include "offers/panels/NoAdsPopupOfferPanel.h"
#include "offers/panels/NoThanksButton.h"
#include "offers/panels/OffersScreenLinks.h"
#include "offers/panels/OfflineIncomePopupOfferPanel.h"
#include "offers/panels/PopupOffersMainPanel.h"
#include "offers/panels/SpecialBumperPopupOfferPanel.h"
#include "offers/panels/StartCountPopupOfferPanel.h"
#include "offers/popups/AutoTapPopupOffer.h"
#include "offers/popups/DoubleSpeedPopupOffer.h"
#include "offers/popups/MoneyPopupOffer.h"
#include "offers/popups/NewNumberPopupOffer.h"
#include "offers/popups/NoAdsPopupOffer.h"
#include "offers/popups/PermanentStartCountPopupOffer.h"
#include "offers/popups/SpecialBumperPopupOffer.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/offers_popupoffers/OfferFixture.h"

using KaltroGames::Marketing::MarketingManager;

namespace {

class PanelsTest : public OfferTesting::OfferTest {
protected:
    void StartPanels() {
        offers = Platform::SceneObject::Create("PopupOffers")->AddComponent<PopupOffersController>();
        offers->Initialize(controller);
        ASSERT_TRUE(offers->IsInitialized());
        Platform::SceneObject* screen = Platform::SceneObject::Create("Screen");
        Platform::RectTransform& rect = Platform::RectTransform::Of(*screen);
        rect.SetSizeDelta({1080.f, 1920.f});
        main = PopupOffersMainPanel::Create(rect, PopupDisplayStyle::Card, {1, 2});
        main->Initialize(offers, nullptr);
        main->OnPanelClosed.Subscribe([this](PopupOfferPanelBase* panel, bool claimed) {
            closes.emplace_back(panel, claimed);
        });
        Frame();
    }

    // The popup and button analytics events sent since the capture started ("popup_shown
    // PopupOffer_MoneyOffer"); the advertisement's own events are left out.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        const std::string send = "Send event request for ";
        for (const auto& record : capture.Records()) {
            const size_t at = record.Message.find(send);
            if (at == std::string::npos) continue;
            const size_t nameStart = at + send.size();
            const size_t nameEnd = record.Message.find(' ', nameStart);
            const std::string name = record.Message.substr(nameStart, nameEnd - nameStart);
            if (!name.starts_with("popup_") && !name.starts_with("button_")) continue;
            const size_t activity = record.Message.find("activity_name:");
            if (activity == std::string::npos) continue;
            const size_t activityEnd = record.Message.find_first_of(",)", activity);
            events.push_back(record.Message.substr(nameStart, nameEnd - nameStart) + " " +
                             record.Message.substr(activity + 14, activityEnd - activity - 14));
        }
        return events;
    }

    static std::string TextOf(const Platform::Ref<Platform::Text>& text) {
        return text.Get() != nullptr ? text.Get()->GetText() : std::string("<none>");
    }

    static KaltroGames::Marketing::Ads::RewardedDummyPanel& AdPanel() { return MarketingManager::Ads()->RewardedPanel(); }
    // The test advertisement comes up after its delay; it is then watched to the end or closed.
    static void FinishAd(bool watched) {
        RunSeconds(2.0);
        ASSERT_TRUE(AdPanel().IsShown());
        if (watched)
            AdPanel().GetReward();
        else
            AdPanel().Close();
        Frames(2);
    }

    PopupOffersMainPanel* main = nullptr;
    std::vector<std::pair<PopupOfferPanelBase*, bool>> closes;
    Platform::LogCapture capture;
};

// The money popup's texts; a watch cut short closes it declined, pays the plain amount once and
// stores the missed flag; taps while the advertisement runs and closes after it do nothing.
TEST_F(PanelsTest, MoneyPanelFailedWatchClosesDeclinedAndPaysThePlainAmountOnce) {
    StartPanels();
    auto& offer = Offer<MoneyPopupOffer>();
    offer.MoneyOffersPinManager_RequestMoneyOfferPopup(300);
    MoneyPopupOfferPanel* panel = main->moneyPopupOfferPanel.Get();
    ASSERT_TRUE(panel->IsShown);
    EXPECT_TRUE(main->IsInputBlockerActive());
    EXPECT_EQ(TextOf(panel->claimOfferText), "Claim x2");
    EXPECT_EQ(TextOf(panel->valueText), "$300");
    EXPECT_EQ(TextOf(panel->noThanksButtonText), "Get Only $300");
    EXPECT_EQ(panel->currencyOrRewardedButton.Get(), nullptr) << "no gold part without a gold price";

    panel->CurrencyOrRewardedButton_OnRewardedButtonClicked();
    ASSERT_TRUE(panel->IsAwaitingReward());
    panel->CurrencyOrRewardedButton_OnRewardedButtonClicked(); // a second tap while waiting
    panel->NoThanksButtonClicked();                            // and the decline
    EXPECT_TRUE(panel->IsShown);
    FinishAd(false);

    EXPECT_FALSE(panel->IsShown);
    EXPECT_FALSE(main->IsInputBlockerActive());
    using Paid = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(services.Money, (Paid{{300, "MoneyOffer"}}));
    EXPECT_EQ(Platform::SettingsStore::GetInt("MoneyOffer_IsPopupMissed", -1), 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"popup_shown PopupOffer_MoneyOffer",
                                                  "button_tapped PopupOffer_MoneyOffer_Claim",
                                                  "popup_rejected PopupOffer_MoneyOffer"}));
    // A close of a hidden panel reports nothing and pays nothing.
    panel->ClosePopup(true, false);
    panel->NoThanksButtonClicked();
    EXPECT_EQ(services.Money, (Paid{{300, "MoneyOffer"}}));
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0], std::make_pair(static_cast<PopupOfferPanelBase*>(panel), false));
}

// A watch to the end claims: the money offer pays twice the amount.
TEST_F(PanelsTest, MoneyPanelWatchedClaimPaysTheMultipliedAmount) {
    StartPanels();
    Offer<MoneyPopupOffer>().MoneyOffersPinManager_RequestMoneyOfferPopup(300);
    MoneyPopupOfferPanel* panel = main->moneyPopupOfferPanel.Get();
    panel->CurrencyOrRewardedButton_OnRewardedButtonClicked();
    FinishAd(true);
    using Paid = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(services.Money, (Paid{{600, "MoneyOffer"}}));
    EXPECT_EQ(Events().back(), "popup_accepted PopupOffer_MoneyOffer");
}

// The new-number popup costs 40 gold at Addition level 3 (the table goes on past 30). Without
// the gold the popup stays, its decline is usable again, the gold shop opens over it and the
// tap is still sent; the blocker stays until the last of the two closes. With the gold it pays.
TEST_F(PanelsTest, GoldClaimWithoutTheGoldKeepsThePopupAndOpensTheGoldShopOverIt) {
    PlayerWallet gold("PlayerIAPCurrencyAmountKey", 5, 2, false);
    services.Gold = &gold;
    manager->GoldWallet = &gold;
    StartPanels();
    auto& offer = Offer<NewNumberPopupOffer>();
    offer.OfferedOperation = MathOperationType::Addition;
    offer.OfferedLevel = 3;
    offer.RequestPopupShow();
    NewNumberPopupOfferPanel* panel = main->newNumberPopupOfferPanel.Get();
    ASSERT_TRUE(panel->IsShown);
    EXPECT_EQ(panel->Price, 40);
    ASSERT_NE(panel->currencyOrRewardedButton.Get(), nullptr);
    EXPECT_EQ(panel->currencyOrRewardedButton.Get()->CurrencyPrice, 40);

    panel->CurrencyOrRewardedButton_OnCurrencyButtonClicked(40);
    EXPECT_TRUE(panel->IsShown);
    EXPECT_EQ(gold.CurrencyAmount(), 5);
    EXPECT_TRUE(panel->noThanksButton.Get()->Button()->Interactable());
    GoldShopPopupOfferPanel* shop = main->goldShopPopupOfferPanel.Get();
    EXPECT_TRUE(shop->IsShown);
    EXPECT_EQ(Events().back(), "button_tapped PopupOffer_NewNumber_Claim_Gold");

    shop->NoThanksButtonClicked();
    EXPECT_FALSE(shop->IsShown);
    EXPECT_TRUE(main->IsInputBlockerActive()) << "the new-number popup is still open";

    Platform::SettingsStore::SetInt("PlayerIAPCurrencyAmountKey", 100);
    panel->CurrencyOrRewardedButton_OnCurrencyButtonClicked(40);
    EXPECT_FALSE(panel->IsShown);
    EXPECT_FALSE(main->IsInputBlockerActive());
    EXPECT_EQ(gold.CurrencyAmount(), 60);
    EXPECT_EQ(Events().back(), "button_tapped PopupOffer_NewNumber_Claim_Gold");
    offers = nullptr;
    Platform::Scene::Clear(true);
}

// A gold claim is never free: a price of 0 (or below) is refused and the popup stays; the kinds
// without a gold price have no gold part at all.
TEST_F(PanelsTest, AGoldClaimIsNeverFree) {
    PlayerWallet gold("PlayerIAPCurrencyAmountKey", 50, 2, false);
    services.Gold = &gold;
    manager->GoldWallet = &gold;
    StartPanels();
    for (PopupOfferPanelBase* panel :
         std::vector<PopupOfferPanelBase*>{main->moneyPopupOfferPanel.Get(), main->noAdsPopupOfferPanel.Get(),
                                           main->mineNewNumberPopupOfferPanel.Get(), main->BundlePanel(1),
                                           main->goldShopPopupOfferPanel.Get()})
        if (panel != nullptr) {
            EXPECT_EQ(panel->currencyOrRewardedButton.Get(), nullptr) << panel->Object().Name();
        }

    auto& offer = Offer<NewNumberPopupOffer>();
    offer.OfferedOperation = MathOperationType::Addition;
    offer.OfferedLevel = 1;
    offer.RequestPopupShow();
    NewNumberPopupOfferPanel* panel = main->newNumberPopupOfferPanel.Get();
    for (int price : {0, -5}) {
        panel->UpdatePrice(price);
        panel->CurrencyOrRewardedButton_OnCurrencyButtonClicked(price);
        EXPECT_TRUE(panel->IsShown) << price;
        EXPECT_EQ(gold.CurrencyAmount(), 50) << price;
    }
    offers = nullptr;
    Platform::Scene::Clear(true);
}

// The kinds' texts when shown: boost durations (" secs", and "secs" for the special bumper),
// the start count, and the duration's default decimal text.
TEST_F(PanelsTest, KindTextsWhenShown) {
    StartPanels();
    auto& startCount = Offer<PermanentStartCountPopupOffer>();
    startCount.OfferedStartCount = 8;
    main->PopupOffersController_OnPopupShowRequested(&startCount);
    EXPECT_EQ(TextOf(main->startCountPopupOfferPanel.Get()->valueText), "+8");

    main->PopupOffersController_OnPopupShowRequested(&Offer<AutoTapPopupOffer>());
    EXPECT_EQ(TextOf(main->autoTapPopupOfferPanel.Get()->valueText), "45 secs");
    main->PopupOffersController_OnPopupShowRequested(&Offer<SpecialBumperPopupOffer>());
    EXPECT_EQ(TextOf(main->specialBumperPopupOfferPanel.Get()->valueText), "10secs");

    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c : {Case{45.f, "45"}, Case{52.5f, "52.5"}, Case{10.f, "10"}, Case{0.f, "0"}})
        EXPECT_EQ(BoostPopupOfferPanelBase::DurationText(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(OfflineIncomePopupOfferPanel::HoursText(1.5f, 43200), "1.5h / 720.0h");
    EXPECT_EQ(OfflineIncomePopupOfferPanel::HoursText(0.04f, 90), "0.0h / 1.5h");
}

// A boost that left Ready while its popup was on screen takes no gold and shows no
// advertisement: the claim closes the popup declined. A Ready boost's watched claim closes it
// claimed, which the screen's links turn into the boost's start.
TEST_F(PanelsTest, BoostPopupClaimNeedsItsBoostStillReady) {
    PlayerWallet gold("PlayerIAPCurrencyAmountKey", 500, 2, false);
    services.Gold = &gold;
    manager->GoldWallet = &gold;
    auto* boosts = Platform::SceneObject::Create("Boosts")->AddComponent<BoostManager>();
    boosts->Initialize(controller);
    services.BoostsManager = boosts;
    StartPanels();
    BoostBase* speed = boosts->SpeedBoost();
    DoubleSpeedPopupOfferPanel* panel = main->doubleSpeedPopupOfferPanel.Get();

    speed->CurrentState = BoostBase::State::Ready;
    main->PopupOffersController_OnPopupShowRequested(&Offer<DoubleSpeedPopupOffer>());
    ASSERT_TRUE(panel->IsShown);
    EXPECT_EQ(panel->Price, speed->GoldPrice);
    speed->CurrentState = BoostBase::State::InUse; // a gift box started it
    panel->CurrencyOrRewardedButton_OnCurrencyButtonClicked(panel->Price);
    EXPECT_FALSE(panel->IsShown);
    EXPECT_EQ(gold.CurrencyAmount(), 500);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_FALSE(closes[0].second);

    speed->CurrentState = BoostBase::State::Ready;
    main->PopupOffersController_OnPopupShowRequested(&Offer<DoubleSpeedPopupOffer>());
    speed->CurrentState = BoostBase::State::Cooldown;
    panel->CurrencyOrRewardedButton_OnRewardedButtonClicked();
    EXPECT_FALSE(panel->IsShown);
    EXPECT_FALSE(AdPanel().IsShown()) << "no advertisement for a boost that is not Ready";

    speed->CurrentState = BoostBase::State::Ready;
    main->PopupOffersController_OnPopupShowRequested(&Offer<DoubleSpeedPopupOffer>());
    panel->CurrencyOrRewardedButton_OnRewardedButtonClicked();
    FinishAd(true);
    ASSERT_EQ(closes.size(), 3u);
    EXPECT_EQ(closes[2], std::make_pair(static_cast<PopupOfferPanelBase*>(panel), true));
    offers = nullptr;
    Platform::Scene::Clear(true);
}

// The no-ads popup closes when its purchase finishes: claimed on success, declined on failure
// (and then no second purchase is asked for).
TEST_F(PanelsTest, NoAdsPurchaseFinishingClosesThePopup) {
    StartPanels();
    NoAdsPopupOfferPanel* panel = main->noAdsPopupOfferPanel.Get();
    auto* product = NoAdsPopupOfferPanel::NoAdsProduct();
    ASSERT_NE(product, nullptr);
    struct Case {
        bool success;
        const char* event;
    };
    for (const Case& c : {Case{false, "popup_rejected PopupOffer_NoAdsOffer"}, Case{true, "popup_accepted PopupOffer_NoAdsOffer"}}) {
        main->PopupOffersController_OnPopupShowRequested(&Offer<NoAdsPopupOffer>());
        ASSERT_TRUE(panel->IsShown);
        panel->InAppPurchase_OnPurchaseFinished(product, false, c.success, "");
        EXPECT_FALSE(panel->IsShown);
        EXPECT_EQ(Events().back(), c.event);
    }
    EXPECT_TRUE(store->Requests.empty() || store->Requests.size() == 1u);
    // A finished purchase while hidden does nothing.
    panel->InAppPurchase_OnPurchaseFinished(product, false, true, "");
    EXPECT_EQ(closes.size(), 2u);
}

// The first close of a bundle popup stores its flag and is announced once.
TEST_F(PanelsTest, BundleFlagIsStoredAndAnnouncedOnce) {
    StartPanels();
    std::vector<int> announced;
    main->OnBundlePopupOfferShown.Subscribe([&](IAPBundlePopupOfferPanel*, int id) { announced.push_back(id); });
    IAPBundlePopupOfferPanel* bundle = main->iapBundlePopupOfferPanels[1].Get();
    ASSERT_NE(bundle, nullptr);
    EXPECT_FALSE(PopupOffersMainPanel::HasBundlePopupEverShown(2));
    main->CheckIfPanelIsBundleAndHandleShown(bundle);
    main->CheckIfPanelIsBundleAndHandleShown(bundle);
    main->CheckIfPanelIsBundleAndHandleShown(main->moneyPopupOfferPanel.Get());
    EXPECT_EQ(announced, std::vector<int>{2});
    EXPECT_EQ(Platform::SettingsStore::GetInt("HasBundlePopupOfferWithIDShownOnce2", 0), 1);
}

// The main panel drops its handler on the controller when destroyed, and an advertisement that
// completes after its panel went reaches nothing.
TEST_F(PanelsTest, DestroyedPanelsTakeNoLateCompletion) {
    StartPanels();
    const int before = offers->OnPopupShowRequested.SubscriberCount();
    Offer<MoneyPopupOffer>().MoneyOffersPinManager_RequestMoneyOfferPopup(300);
    main->moneyPopupOfferPanel.Get()->CurrencyOrRewardedButton_OnRewardedButtonClicked();
    main->Object().Destroy();
    Frame();
    EXPECT_EQ(offers->OnPopupShowRequested.SubscriberCount(), before - 1);
    FinishAd(true);
    EXPECT_TRUE(services.Money.empty());
}

TEST(PopupPanelTables, DeclineFadeAlpha) {
    struct Case {
        float elapsed, delay, duration, alpha;
    };
    for (const Case& c : {Case{0.5f, 1.f, 1.f, 0.f}, Case{1.5f, 1.f, 1.f, 0.5f}, Case{3.f, 1.f, 1.f, 1.f},
                          Case{0.5f, 1.f, 0.f, 0.f}, Case{1.f, 1.f, 0.f, 1.f}, Case{5.f, 1.f, 0.f, 1.f},
                          Case{0.f, 0.f, 0.f, 1.f}})
        EXPECT_FLOAT_EQ(NoThanksButton::FadeAlpha(c.elapsed, c.delay, c.duration), c.alpha)
            << c.elapsed << " " << c.delay << " " << c.duration;
}

TEST(PopupPanelTables, BundleGridGrowsOnlyWhenBothRatiosAllow) {
    struct Case {
        int columns, cards;
        Platform::Vector2 container, cell, spacing;
        float scale;
    };
    const Platform::Vector2 cell{200.f, 200.f};
    const Platform::Vector2 gap{10.f, 10.f};
    for (const Case& c : {
             Case{3, 5, {1000.f, 600.f}, cell, gap, 600.f / 410.f}, // k = 1: two rows
             Case{3, 5, {1000.f, 300.f}, cell, gap, 0.f},           // too low: never shrunk
             Case{3, 2, {1240.f, 420.f}, cell, gap, 2.f},
             Case{0, 5, {1000.f, 600.f}, cell, gap, 0.f},           // no columns
             Case{3, 0, {1000.f, 600.f}, cell, gap, 0.f},           // no cards
             Case{1, 1, {1000.f, 600.f}, {0.f, 0.f}, gap, 0.f},     // no cell: no denominator
         })
        EXPECT_FLOAT_EQ(IAPBundlePopupOfferPanel::AutoScaleFor(c.columns, c.cards, c.container, c.cell, c.spacing),
                        c.scale)
            << c.columns << " " << c.cards;
}

TEST(PopupPanelTables, DisplayStylePick) {
    struct Case {
        int preferred, count, index;
    };
    for (const Case& c : {Case{5, 2, 1}, Case{-1, 2, 0}, Case{1, 2, 1}, Case{0, 2, 0}, Case{3, 1, 0}, Case{1, 0, -1}})
        EXPECT_EQ(OffersScreenLinks::DisplayStyleIndex(c.preferred, c.count), c.index) << c.preferred << " " << c.count;
}

} // namespace
