// The offline-income offer over the real popup offers controller, gameplay controller, game
// manager, session clock, upgrades, vault and passive-income calculator: the hour away at an
// average of 2 (offer 1000 with both log lines, claim 2000, decline 1000, into the money wallet
// with "OfflineIncomeData"), the amount rules (minimum, longest absence, hour cap, vault cap,
// upgrade levels, perks), the conditions it waits for, the single attempt of a start, the map
// change, and the failures (32-bit away seconds, a stored average that is not a number, no
// upgrade, a decimal overflow) that write an error line and an exception record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/session/RealtimeHelper.h"
#include "core/session/TickTime.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/income/PassiveIncomeCalculator.h"
#include "economy/upgrades/UpgradesController.h"
#include "economy/vault/VaultManager.h"
#include "marketing/MarketingManager.h"
#include "offers/popups/OfflineIncomePopupOffer.h"
#include "offers/popups/PopupOffersController.h"
#include "platform/log/Log.h"
#include "platform/numbers/Decimal.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "tests/support/GameManagerFixture.h"
#include "tests/support/GameplayTestScene.h"
#include "tests/support/NeutralGameplayServices.h"

using Platform::Decimal;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::SettingsStore;

namespace {

constexpr int64_t Second = TickTime::TicksPerSecond;
constexpr int64_t Minute = TickTime::TicksPerMinute;
constexpr int64_t Hour = TickTime::TicksPerHour;
constexpr int64_t Day = TickTime::TicksPerDay;

// Neutral neighbours with the economy the offer reads.
class OfflineServices : public NeutralGameplayServices {
public:
    // Borrowed pointers: the fixture owns the objects behind them and sets or nulls them, so a
    // test can take one neighbour away by clearing its field.
    UpgradesController* UpgradesItems = nullptr;
    VaultManager* VaultItems = nullptr;
    PassiveIncomeCalculator* Income = nullptr;
    UpgradesController* Upgrades() const override { return UpgradesItems; }
    VaultManager* Vault() const override { return VaultItems; }
    PassiveIncomeCalculator* PassiveIncome() const override { return Income; }
};

// Builds a playable scene around one offer, with an advertisement ready, an average of 2 and the
// clock not yet told how long the player was away. A test then calls SetAway and runs frames to
// reach the trigger, or calls Amount to skip it. Shown offers and wallet credits are collected in
// two lists.
class OfflineIncomeOfferTest : public GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        // The hour example's configuration: 50 % of the average, cap 1000 x the upgrade's second
        // value, vault off, no hour cap; the upgrade's values 1 and 1 at level 1.
        config.OfflineIncomePercentageOfReward = 50.f;
        config.OfflineIncomeMaxEarnableAmount = 1000;
        config.EnableVaultPanel = false;
        config.OfflineIncomeMaxEarnableHoursCapEnabled = false;
        config.OfflineIncomePercentageUpgradeMultipliers = {1.f, 2.f};
        config.OfflineIncomeMaxEarnableAmountUpgradeMultipliers = {1.f, 3.f};
        config.OfflineEarningHourVaultItemExtraMinutes = {30, 60};
        // Entry 0 belongs to level 1, so a perk acquired at level 1 adds 30 minutes or an amount
        // of 500.
        config.OfflineEarningAmountVaultItemExtraEarnableAmounts = {500, 2500};

        // The marketing facade on its test platforms, so a rewarded advertisement is ready.
        marketing.reset();
        // The old facade is destroyed before its asset is changed and a new one is built on it. A
        // load duration of 0 lets the advertisement become ready within a few frames.
        marketingAsset.UseDummyPlatforms = true;
        marketingAsset.RewardedDummyFakeLoadDuration = 0.f;
        marketing = std::make_unique<KaltroGames::Marketing::MarketingManager>(marketingAsset);

        const GameplayTestScene scene = GameplayTestScene::Build(services, config);
        controller = scene.Controller;
        manager = scene.Manager;
        Frame(); // the configuration is published
        KaltroGames::Marketing::MarketingManager::Initialize();
        // Readiness comes through frame steps, so up to ten are run. Without a ready advertisement
        // the trigger would wait and the later checks would fail for the wrong reason.
        for (int i = 0; i < 10 && !Ads().IsRewardedAdsReady(); ++i) Frame();
        ASSERT_TRUE(Ads().IsRewardedAdsReady());

        upgrades = std::make_unique<UpgradesController>();
        vault = std::make_unique<VaultManager>(nullptr);
        services.UpgradesItems = upgrades.get();
        services.VaultItems = vault.get();
        manager->PlayerWallet = std::make_unique<PlayerWallet>("PlayerCurrencyAmount", 0, 0, true);
        // Records the amount and source of each wallet change, so tests can check what was paid as
        // well as the balance.
        manager->PlayerWallet->OnCurrencyChanged.Subscribe(
            [this](int32_t, int32_t added, const std::string& source, auto, auto) {
                credits.push_back({added, source});
            });
        // Tests with case loops run SetUp again on the same fixture object, so entries of the case
        // before must go.
        requests.clear();
        credits.clear();
        // Stays null until the map-change test adds a real calculator.
        services.Income = nullptr;
        // Stage, state, tutorial flag and average are set to values that let the offer through;
        // the waiting test turns such conditions off one at a time.
        manager->CurrentGameState = GameState::Gameplay;
        controller->CurrentStage = GameplayStage::Numbo;
        GameManager::SetIsTutorialCompleted(true);
        GameManager::SetPlayerAverageOfflineIncomeAmount(Decimal(2));

        clock = Platform::SceneObject::Create("Clock")->AddComponent<RealtimeHelper>();
        clock->Initialize(false);

        offers = Platform::SceneObject::Create("Offers")->AddComponent<PopupOffersController>();
        auto made = std::make_unique<OfflineIncomePopupOffer>(controller, offers);
        // The raw pointer is taken before the move below: ownership passes through the list to the
        // offers controller, and the tests keep only this view.
        offer = made.get();
        std::vector<std::unique_ptr<PopupOfferBase>> list;
        list.push_back(std::move(made));
        offers->InitializeWithOffers(controller, std::move(list));
        // The subscription is made before a test can run a frame, so no request is missed.
        offers->OnPopupShowRequested.Subscribe([this](PopupOfferBase* shown) { requests.push_back(shown); });
    }
    void TearDown() override {
        // Both point to things that go with the scene, so they are nulled first. The scene is
        // cleared before the vault and upgrades are released, because scene objects reach those
        // through the raw pointers in the services.
        offers = nullptr;
        offer = nullptr;
        Platform::Scene::Clear(true);
        vault.reset();
        upgrades.reset();
        GameManagerFixture::TearDown();
    }

    static KaltroGames::Marketing::Ads::AdsManager& Ads() { return *KaltroGames::Marketing::MarketingManager::Ads(); }
    static void Frame() { Platform::FrameLoop::RunFrame(1.0 / 60.0); }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // The world time answers `away` after the stored end of the previous play.
    void SetAway(int64_t away) {
        // A fixed date keeps the result independent of the machine's clock. An hour away stores
        // 11:00 as the end of the last play against a present of 12:00; a negative value puts the
        // end after the present.
        const int64_t now = TickTime::FromDate(2031, 3, 1, 12, 0, 0).value_or(0);
        SettingsStore::SetString(RealtimeHelper::OngoingSessionEndKey, TickTime::ToText(now - away));
        clock->TryCalculateAwayTime(now);
    }
    // The amount for an away time, without the trigger.
    bool Amount(int64_t away, Decimal& amount, std::string* failure = nullptr) {
        // Works without frames, requests or the single attempt, so one test can call it many times
        // in a row.
        return offer->TryCalculateEarnedAmountWhilePlayerIsAway(away, amount, failure);
    }
    static void Acquire(const char* perk, int level) {
        // A perk takes two settings: the level under its own name and a flag under the name with a
        // suffix. Deleting the flag takes the perk away again while the level stays stored.
        SettingsStore::SetInt(std::string(perk) + "_AcquiredState", 1);
        SettingsStore::SetInt(perk, level);
    }
    int Money() const { return manager->PlayerWallet->CurrencyAmount(); }

public: // the case tables steer the fixture through a reference
    struct Credit {
        int32_t Added;
        std::string Source;
    };

    OfflineServices services;
    GameplayController* controller = nullptr;
    GameManager* manager = nullptr;
    RealtimeHelper* clock = nullptr;
    PopupOffersController* offers = nullptr;
    OfflineIncomePopupOffer* offer = nullptr;
    std::unique_ptr<UpgradesController> upgrades;
    std::unique_ptr<VaultManager> vault;
    std::vector<PopupOfferBase*> requests;
    std::vector<Credit> credits;
};

// The amount is 3600 s x 2 x 50 % = 3600, cut to the cap of 1000. Claiming pays double, declining
// pays the plain amount.
TEST_F(OfflineIncomeOfferTest, AnHourAwayOffersTheCappedThousandOnceAndPaysItOnClose) {
    struct Case {
        bool Claimed;
        int32_t Paid;
    };
    for (const Case c : {Case{true, 2000}, Case{false, 1000}}) {
        SCOPED_TRACE(c.Claimed ? "claimed" : "declined");
        // The framework has already run SetUp before the body, so a loop tears down first and then
        // sets up. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        LogCapture log;
        Frames(3);
        EXPECT_TRUE(requests.empty()) << "nothing while the away time is unknown";
        EXPECT_TRUE(offer->CanShowOffer());

        SetAway(Hour);
        // SetAway only makes the time known; the offer looks at it in a frame step.
        Frame();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0], offer);
        EXPECT_EQ(offer->OfferedOfflineIncome, 1000);
        EXPECT_TRUE(log.Contains("UNCLAMPED REWARD <=> 3600", LogLevel::Info));
        EXPECT_TRUE(log.Contains("FINAL REWARD <=> 1000", LogLevel::Info));
        EXPECT_FLOAT_EQ(offer->TimePassedBetweenSessionsInHours, 1.f);
        // The share of the longest counted absence: 43200 minutes are thirty days, so an hour is
        // 3600 / 2592000, about 0.0014.
        EXPECT_FLOAT_EQ(offer->TimePassedBetweenSessionsInHoursNormalized, 3600.f / (43200.f * 60.f));
        EXPECT_FALSE(offer->CanShowOffer()) << "the attempt of this start is used";

        offer->OfferShown();
        Frames(2);
        offer->OfferClosed(c.Claimed);
        ASSERT_EQ(credits.size(), 1u);
        EXPECT_EQ(credits[0].Added, c.Paid);
        EXPECT_EQ(credits[0].Source, "OfflineIncomeData");
        EXPECT_EQ(Money(), c.Paid);

        // The away time is still known and the conditions still hold, so only the used attempt can
        // keep a second request from coming.
        Frames(30);
        EXPECT_EQ(requests.size(), 1u) << "once per start";
        EXPECT_EQ(log.Count(LogLevel::Exception), 0);
    }
}

TEST_F(OfflineIncomeOfferTest, TheAmountFollowsTheMinimumTheLongestAbsenceAndTheCaps) {
    struct Case {
        const char* Name;
        int64_t Away;
        // Changes the shared configuration for one row; null keeps the values from SetUp.
        std::function<void(GameConfigs&)> Configure;
        bool Offered;
        const char* Unclamped; // null: no log line
        const char* Final;
        float Hours;
    };
    // Unclamped is the amount before the caps and Final the one after. With the hour cap, 1000 x
    // 3600 / 2592000 is about 1.39 and leaves 1, which is logged but not offered. Over the full
    // thirty days the share is 1 and the cap stays 1000. At 12.5 % the last row gives 610 x 2 x
    // 0.125 = 152.5, which goes to the even 152.
    const std::vector<Case> cases = {
        {"an hour", Hour, nullptr, true, "3600", "1000", 1.f},
        {"nine minutes earn nothing", 9 * Minute, nullptr, false, nullptr, nullptr, 0.f},
        {"ten minutes", 10 * Minute, nullptr, true, "600", "600", 10.f / 60.f},
        {"half a tick under ten minutes rounds to 600 s", 10 * Minute - Second / 2, nullptr, true, "600", "600",
         10.f / 60.f},
        {"forty days count as thirty", 40 * Day, nullptr, true, "2592000", "1000", 720.f},
        {"a negative time away counts by its size", -Hour, nullptr, true, "3600", "1000", 1.f},
        {"the hour cap leaves 1", Hour,
         [](GameConfigs& c) { c.OfflineIncomeMaxEarnableHoursCapEnabled = true; }, false, "3600", "1", 1.f},
        {"the hour cap over the thirty days", 30 * Day,
         [](GameConfigs& c) { c.OfflineIncomeMaxEarnableHoursCapEnabled = true; }, true, "2592000", "1000", 720.f},
        {"no cap", Hour, [](GameConfigs& c) { c.OfflineIncomeMaxEarnableAmount = 1000000; }, true, "3600", "3600",
         1.f},
        {"a cap of 0", Hour, [](GameConfigs& c) { c.OfflineIncomeMaxEarnableAmount = 0; }, false, "3600", "0", 1.f},
        {"vault on: the perk (not acquired) adds 0", Hour, [](GameConfigs& c) { c.EnableVaultPanel = true; }, true,
         "3600", "1000", 1.f},
        {"a half rounds to even", 10 * Minute + 10 * Second,
         [](GameConfigs& c) { c.OfflineIncomePercentageOfReward = 12.5f; }, true, "152", "152", 610.f / 3600.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A copy by value, written back into the same object after the row, so code that holds the
        // instance pointer keeps seeing valid settings.
        const GameConfigs saved = *GameConfigs::Instance; // restored after the case
        if (c.Configure) c.Configure(*GameConfigs::Instance);
        LogCapture log;
        Decimal amount;
        std::string failure;
        EXPECT_EQ(Amount(c.Away, amount, &failure), c.Offered);
        EXPECT_TRUE(failure.empty()) << failure;
        // Refused rows come in two kinds: those under the minimum stop before an amount exists and
        // log nothing, while those cut to 1 or 0 still log both lines and fill in the amount.
        if (c.Unclamped != nullptr) {
            EXPECT_TRUE(log.Contains(std::string("UNCLAMPED REWARD <=> ") + c.Unclamped, LogLevel::Info));
            EXPECT_TRUE(log.Contains(std::string("FINAL REWARD <=> ") + c.Final, LogLevel::Info));
            EXPECT_EQ(amount.ToString(), c.Final);
            EXPECT_NEAR(offer->TimePassedBetweenSessionsInHours, c.Hours, 1e-5f);
        } else {
            EXPECT_EQ(log.Records().size(), 0u) << "no amount is worked out";
            EXPECT_TRUE(amount.IsZero());
        }
        *GameConfigs::Instance = saved;
    }
}

TEST_F(OfflineIncomeOfferTest, TheUpgradeAndThePerksScaleTheShareTheCapAndTheLongestAbsence) {
    Decimal amount;
    // Upgrade level 2: the share doubles (100 %) and the cap triples.
    SettingsStore::SetInt("OfflineIncomeUpgrade", 2);
    // The amount is 3600 x 2 x 100 % = 7200, which the tripled cap of 3000 cuts. Both effects must
    // work: with the old cap the result would be 1000.
    ASSERT_TRUE(Amount(Hour, amount));
    EXPECT_EQ(amount.ToString(), "3000");
    SettingsStore::SetInt("OfflineIncomeUpgrade", 1);

    // With the vault on the cap is the amount perk's value plus the configured cap.
    GameConfigs::Instance->EnableVaultPanel = true;
    Acquire("OfflineEarningAmountVaultItem", 1);
    // The cap becomes 500 + 1000 = 1500, still below the 3600 earned.
    ASSERT_TRUE(Amount(Hour, amount));
    EXPECT_EQ(amount.ToString(), "1500");

    // The hour perk's minutes lengthen the longest counted absence.
    GameConfigs::Instance->OfflineIncomeMaxAcceptableOfflineMinutes = 60;
    // The cap is raised out of the way, so that from here on the amount shows the counted seconds
    // directly: 3600 s x 2 x 50 % = 3600.
    GameConfigs::Instance->OfflineIncomeMaxEarnableAmount = 1000000;
    ASSERT_TRUE(Amount(2 * Hour, amount));
    EXPECT_EQ(amount.ToString(), "3600") << "counted as one hour";
    Acquire("OfflineEarningHourVaultItem", 1);
    // 60 configured minutes and 30 from the perk make 90, or 5400 s; the two hours away are cut to
    // that and fill the longest absence completely.
    EXPECT_EQ(offer->OfflineIncomeMaxAcceptableOfflineMinutes(), 90);
    EXPECT_EQ(offer->OfflineIncomeMaxAcceptableOfflineSeconds(), 5400);
    ASSERT_TRUE(Amount(2 * Hour, amount));
    EXPECT_EQ(amount.ToString(), "5400") << "counted as an hour and a half";
    EXPECT_FLOAT_EQ(offer->TimePassedBetweenSessionsInHoursNormalized, 1.f);
}

TEST_F(OfflineIncomeOfferTest, LimitsAtTheEdgesOfTheRangesNeitherOverflowNorDivideByZero) {
    Decimal amount;
    // The longest absence at the 32-bit limit: minutes x 60 is worked out in 64 bits, and the
    // perk's minutes on top saturate.
    GameConfigs::Instance->OfflineIncomeMaxAcceptableOfflineMinutes = 2147483647;
    Acquire("OfflineEarningHourVaultItem", 2);
    EXPECT_EQ(offer->OfflineIncomeMaxAcceptableOfflineMinutes(), 2147483647);
    // The product is 128849018820, far beyond 32 bits; a narrower multiplication would wrap and
    // spoil the share worked out from it.
    EXPECT_EQ(offer->OfflineIncomeMaxAcceptableOfflineSeconds(), int64_t{2147483647} * 60);
    ASSERT_TRUE(Amount(Hour, amount));
    EXPECT_EQ(amount.ToString(), "1000");
    EXPECT_GT(offer->TimePassedBetweenSessionsInHoursNormalized, 0.f);
    EXPECT_LT(offer->TimePassedBetweenSessionsInHoursNormalized, 1e-4f);
    // The share is 3600 / 128849018820, so its part of the cap of 1000 is far below 1 and nothing
    // is left to offer.
    GameConfigs::Instance->OfflineIncomeMaxEarnableHoursCapEnabled = true;
    EXPECT_FALSE(Amount(Hour, amount)) << "the hour cap's share is tiny, not negative or wrapped";
    EXPECT_TRUE(amount.IsZero());

    // A longest absence of 0 minutes (and a minimum of 0): the shares are 0, not NaN.
    SettingsStore::DeleteKey("OfflineEarningHourVaultItem_AcquiredState");
    // The perk's flag is deleted first, so that its minutes cannot lift the limit above 0.
    GameConfigs::Instance->OfflineIncomeMaxAcceptableOfflineMinutes = 0;
    GameConfigs::Instance->OfflineIncomeMinAcceptableOfflineMinutes = 0;
    EXPECT_FALSE(Amount(Hour, amount));
    EXPECT_EQ(offer->TimePassedBetweenSessionsInHours, 0.f);
    // Counted time and limit are both 0 here; dividing them without a guard would give NaN.
    EXPECT_EQ(offer->TimePassedBetweenSessionsInHoursNormalized, 0.f);
    EXPECT_TRUE(amount.IsZero());

    // The size of the 32-bit minimum of seconds is counted, one second more does not fit.
    GameConfigs::Instance->OfflineIncomeMaxAcceptableOfflineMinutes = 43200;
    int64_t seconds = 0;
    std::string failure;
    // The seconds must fit a signed 32-bit number before their size is taken. -2147483648 fits,
    // yet its size 2147483648 does not, so the size has to be held in a wider type. The result is
    // then cut to the longest absence, 2592000 s.
    EXPECT_TRUE(offer->IsAwayTimeBiggerThanMinAcceptable(-2147483648LL * Second, seconds, &failure));
    EXPECT_EQ(seconds, 43200 * 60);
    EXPECT_TRUE(failure.empty());
    EXPECT_FALSE(offer->IsAwayTimeBiggerThanMinAcceptable(-2147483649LL * Second, seconds, &failure));
    EXPECT_FALSE(failure.empty());
    // Cleared between calls, so that text left by an earlier failure cannot stand in for a new
    // one.
    failure.clear();
    EXPECT_TRUE(offer->IsAwayTimeBiggerThanMinAcceptable(2147483647LL * Second, seconds, &failure));
    // Rounding to whole seconds comes before the range check: 2147483647.5 goes to the even
    // 2147483648, one past the limit.
    EXPECT_FALSE(offer->IsAwayTimeBiggerThanMinAcceptable(2147483647LL * Second + Second / 2, seconds, &failure))
        << "rounds to 2147483648 s";
    EXPECT_FALSE(failure.empty());
    failure.clear();
    EXPECT_FALSE(offer->IsAwayTimeBiggerThanMinAcceptable(INT64_MAX, seconds, &failure));
    EXPECT_FALSE(failure.empty());
}

TEST_F(OfflineIncomeOfferTest, AFailureWritesAnErrorAndAnExceptionRecordAndUsesUpTheAttempt) {
    struct Case {
        const char* Name;
        std::function<void(OfflineIncomeOfferTest&)> Prepare;
        int64_t Away;
    };
    // A hundred years of 365 days are 3153600000 s, above the 32-bit limit of 2147483647. The
    // overflow row stores the largest value a decimal can hold, so multiplying it by the seconds
    // cannot fit.
    const std::vector<Case> cases = {
        {"away seconds beyond 32 bits", nullptr, 100LL * 365 * Day},
        {"a stored average that is not a number",
         [](OfflineIncomeOfferTest&) { SettingsStore::SetString(PlayerPrefKeys::OfflineIncomeAverage, "two"); },
         Hour},
        {"no offline-income upgrade", [](OfflineIncomeOfferTest& t) { t.services.UpgradesItems = nullptr; }, Hour},
        {"a decimal overflow",
         [](OfflineIncomeOfferTest&) {
             SettingsStore::SetString(PlayerPrefKeys::OfflineIncomeAverage, "79228162514264337593543950335");
         },
         Hour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        if (c.Prepare) c.Prepare(*this);
        LogCapture log;
        // The counter is not reset for a case, so the check below compares it with its value
        // before the failure.
        const int64_t exceptions = Platform::Log::ExceptionCount();
        SetAway(c.Away);
        Frames(2);
        EXPECT_TRUE(requests.empty());
        EXPECT_FALSE(offer->CanShowOffer());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // Exactly one error and one exception over two frames: the second frame must not try and
        // fail again.
        EXPECT_EQ(log.Count(LogLevel::Exception), 1);
        EXPECT_EQ(Platform::Log::ExceptionCount(), exceptions + 1);
        EXPECT_FALSE(log.Contains("FINAL REWARD <=> "));
        // The attempt is used up: a good away time later in the start offers nothing.
        if (c.Prepare) {
            // The broken part is repaired, so that the silence after the next SetAway can only
            // come from the used attempt and not from the same failure.
            services.UpgradesItems = upgrades.get();
            GameManager::SetPlayerAverageOfflineIncomeAmount(Decimal(2));
        }
        SetAway(Hour);
        Frames(2);
        EXPECT_TRUE(requests.empty());
    }
}

TEST_F(OfflineIncomeOfferTest, TheTriggerWaitsForPlayAndAReadyAdvertisementThenTriesOnce) {
    struct Case {
        const char* Name;
        // Called with true before the away time is known and with false after the wait, so each
        // row has to undo its own condition.
        std::function<void(OfflineIncomeOfferTest&, bool)> Block; // (test, blocked?)
    };
    const std::vector<Case> cases = {
        {"the first-play tutorial", [](OfflineIncomeOfferTest&, bool b) { GameManager::SetIsTutorialCompleted(!b); }},
        {"no rewarded advertisement ready",
         [](OfflineIncomeOfferTest&, bool b) { Ads().SetRewardedAdsSuspended(b); }},
        {"the game state", [](OfflineIncomeOfferTest& t, bool b) {
             t.manager->CurrentGameState = b ? GameState::FinishSuccess : GameState::Gameplay;
         }},
        {"the mine stage (the wheel stage is allowed)", [](OfflineIncomeOfferTest& t, bool b) {
             // Unblocking moves to the wheel stage and not back to the one from SetUp, which
             // checks that stage as well.
             t.controller->CurrentStage = b ? GameplayStage::MineEvent : GameplayStage::Wheel;
         }},
        {"the switch", [](OfflineIncomeOfferTest&, bool b) { GameConfigs::Instance->EnableOfflineIncome = !b; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        c.Block(*this, true);
        Frame(); // the advertisement manager's ready flag follows in its own step
        SetAway(Hour);
        // Twenty frames with a known hour away and one condition missing: the offer must neither
        // appear nor use up its attempt.
        Frames(20);
        EXPECT_TRUE(requests.empty());
        EXPECT_TRUE(offer->CanShowOffer()) << "waiting is no attempt";
        c.Block(*this, false);
        // The away time is not set again; the hour known since before the wait must still count
        // once the condition clears.
        Frames(3);
        EXPECT_EQ(requests.size(), 1u);
        EXPECT_EQ(offer->OfferedOfflineIncome, 1000);
    }

    // Nine minutes: no offer, and no second attempt in this start.
    TearDown();
    SetUp();
    SetAway(9 * Minute);
    Frames(2);
    EXPECT_TRUE(requests.empty());
    // Too short an absence is an attempt that came to nothing, unlike a missing condition, so it
    // uses up the start.
    EXPECT_FALSE(offer->CanShowOffer());
    SetAway(Hour);
    Frames(2);
    EXPECT_TRUE(requests.empty());
}

TEST_F(OfflineIncomeOfferTest, AMapChangeResetsTheIncomeMeasureAndGivesUpTheOffer) {
    auto* income = Platform::SceneObject::Create("Income")->AddComponent<PassiveIncomeCalculator>();
    income->Initialize(controller);
    services.Income = income;
    // Any value other than 0 and the usual 2 serves here, so that the "0" read back must come from
    // the reset.
    GameManager::SetPlayerAverageOfflineIncomeAmount(Decimal(250));
    offers->LevelChangeReset();
    EXPECT_EQ(SettingsStore::GetString(PlayerPrefKeys::OfflineIncomeAverage, ""), "0");
    EXPECT_FALSE(offer->CanShowOffer());
    // Average and away time are made good again; otherwise an average of 0 would explain the
    // missing offer and the check would prove nothing.
    GameManager::SetPlayerAverageOfflineIncomeAmount(Decimal(2));
    SetAway(Hour);
    Frames(5);
    EXPECT_TRUE(requests.empty()) << "the offer belongs to the map the game started in";
}

TEST_F(OfflineIncomeOfferTest, AClaimedPaymentSaturatesInsteadOfOverflowing) {
    // Set directly, without the trigger or a shown offer, because no configuration above reaches
    // such an amount.
    offer->OfferedOfflineIncome = 2147483646;
    offer->OfferClosed(true);
    ASSERT_EQ(credits.size(), 1u);
    // Doubling gives 4294967292, which is cut to 2147483646, one below the largest int32_t.
    EXPECT_EQ(credits[0].Added, 2147483646);
    offer->OfferedOfflineIncome = 1500000000;
    GameConfigs::Instance->OfflineIncomeEarnRewardedMultiplier = 1000;
    offer->OfferClosed(true);
    ASSERT_EQ(credits.size(), 2u);
    // 1500000000 x 1000 is cut to the same limit. The credit reports that full amount although the
    // balance, already there from the first payment, has no room for it.
    EXPECT_EQ(credits[1].Added, 2147483646);
    EXPECT_EQ(Money(), 2147483646) << "the wallet saturates too";
}

} // namespace
