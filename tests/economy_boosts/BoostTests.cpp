// One boost on its own: the cycle and timer on game time (frozen at time scale 0), durations of
// 0 or below, the claimed start and its error line, gold and rewarded starts, prices over the
// claim count with the stored count, the perks' extra seconds, and the effects on the spouts and
// the controller's flags.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "economy/boosts/AutoTapBoost.h"
#include "economy/boosts/MoneyBoost.h"
#include "economy/boosts/SpecialBumperBoost.h"
#include "economy/boosts/SpeedBoost.h"
#include "economy/boosts/StartCountBoost.h"
#include "economy/vault/SideRewardedMoneyVaultItem.h"
#include "economy/vault/SideRewardedSpeedVaultItem.h"
#include "platform/log/Log.h"
#include "playfield/spouts/Faucet.h"
#include "tests/economy_boosts/BoostTestSupport.h"

using Platform::LogCapture;
using Platform::LogLevel;
using Platform::SettingsStore;
using State = BoostBase::State;
namespace Ads = KaltroGames::Marketing::Ads;

namespace {

// A frame of 1/8 s, then the boost's own step (as the manager does each frame).
void Step(BoostBase& boost, int frames) {
    for (int i = 0; i < frames; ++i) {
        Platform::FrameLoop::RunFrame(0.125);
        boost.Update();
    }
}

TEST_F(BoostTest, TheFiveKindsAnswerTheirConstantsFromTheConfigurationAtEachRead) {
    SpeedBoost speed;
    MoneyBoost money;
    StartCountBoost startCount;
    SpecialBumperBoost bumper;
    AutoTapBoost autoTap;
    struct Row {
        BoostBase* Boost;
        const char* Key;
        int Index;
        bool Numbo, Wheel;
        float Effect, Cooldown;
    };
    const std::vector<Row> rows{{&speed, "SideReward_Speed", 0, true, false, 10.f, 30.f},
                                {&money, "SideReward_Money", 1, true, false, 10.f, 30.f},
                                {&startCount, "SideReward_StartCount", 2, true, true, 10.f, 30.f},
                                {&bumper, "SideReward_SpecialBumper", 3, true, false, 10.f, 30.f},
                                {&autoTap, "SideReward_AutoTap", 4, false, true, 45.f, 30.f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Key);
        EXPECT_EQ(row.Boost->Key(), row.Key);
        EXPECT_EQ(row.Boost->ButtonIndex(), row.Index);
        EXPECT_EQ(row.Boost->ShowAtNumbo(), row.Numbo);
        EXPECT_EQ(row.Boost->ShowAtWheel(), row.Wheel);
        EXPECT_TRUE(row.Boost->IsEnabled());
        EXPECT_FLOAT_EQ(row.Boost->EffectBaseTotalDuration(), row.Effect);
        EXPECT_FLOAT_EQ(row.Boost->CooldownTotalDuration(), row.Cooldown);
        // The class defaults give no gift duration: no boost is a gift.
        EXPECT_FALSE(row.Boost->CanBeGift());
        EXPECT_EQ(row.Boost->CurrentState, State::None);
        row.Boost->Initialize(controller);
        EXPECT_EQ(row.Boost->CurrentState, State::Ready);
        EXPECT_TRUE(row.Boost->IsAvailable);
        EXPECT_EQ(row.Boost->TotalClaimCountPrefKey, std::string(row.Key) + "_TotalClaimedCount");
    }
    // A remote override takes effect at the next read; the auto-tap boost is never a gift.
    config.GiftBoxTriggeredSideRewardMoneyDuration = 4.f;
    config.SideRewardSpeedActive = false;
    EXPECT_TRUE(money.CanBeGift());
    EXPECT_FALSE(speed.IsEnabled());
    EXPECT_FLOAT_EQ(autoTap.EffectGiftTotalDuration(), -1.f);
    EXPECT_FALSE(autoTap.CanBeGift());
}

// The cycle of a 10 s boost with a 30 s cooldown: the phase ends on the first step at which
// 10 s of game time have passed, the left time and progress follow, time scale 0 stands still.
TEST_F(BoostTest, APhaseEndsOnTheFirstStepPastItsLengthAndStandsStillAtTimeScaleZero) {
    MoneyBoost boost;
    boost.Initialize(controller);
    std::vector<State> changes;
    boost.OnStateChanged.Subscribe([&](BoostBase*, State s) { changes.push_back(s); });
    ASSERT_TRUE(boost.StartBoostAsClaimed());
    EXPECT_EQ(boost.CurrentState, State::InUse);
    EXPECT_FLOAT_EQ(boost.CurrentEffectTotalDuration, 10.f);
    EXPECT_FLOAT_EQ(boost.CurrentStateLeftTime, 10.f);
    EXPECT_FLOAT_EQ(boost.CurrentStateLeftProgress, 1.f);
    EXPECT_TRUE(controller->IsMoneyMultiplyBoostActive);

    Step(boost, 40); // 5 s
    EXPECT_FLOAT_EQ(boost.CurrentStateLeftTime, 5.f);
    EXPECT_FLOAT_EQ(boost.CurrentStateLeftProgress, 0.5f);

    Platform::Time::SetTimeScale(0.f);
    Step(boost, 200);
    EXPECT_EQ(boost.CurrentState, State::InUse);
    EXPECT_FLOAT_EQ(boost.CurrentStateLeftTime, 5.f);
    Platform::Time::SetTimeScale(1.f);

    Step(boost, 39); // 9.875 s
    EXPECT_EQ(boost.CurrentState, State::InUse);
    EXPECT_FLOAT_EQ(boost.CurrentStateLeftTime, 0.125f);
    Step(boost, 1); // 10 s
    EXPECT_EQ(boost.CurrentState, State::Cooldown);
    EXPECT_FALSE(controller->IsMoneyMultiplyBoostActive);
    EXPECT_FLOAT_EQ(boost.CurrentStateLeftTime, 30.f);
    EXPECT_FLOAT_EQ(boost.CurrentStateLeftProgress, 1.f);

    Step(boost, 239);
    EXPECT_EQ(boost.CurrentState, State::Cooldown);
    Step(boost, 1);
    EXPECT_EQ(boost.CurrentState, State::Ready);
    EXPECT_EQ(changes, (std::vector<State>{State::InUse, State::Cooldown, State::Ready}));
    // Ready leaves the timer's last values alone.
    EXPECT_FLOAT_EQ(boost.CurrentStateLeftTime, 0.f);
    EXPECT_FLOAT_EQ(boost.CurrentStateLeftProgress, 0.f);
}

// Durations the configuration should not hold. A cooldown of 0 or below (or not a number)
// returns to Ready inside the change to Cooldown, with nothing left and full progress; an
// effect duration that is not a positive finite number starts nothing (an error line, no hook,
// no claim), where the end hook would otherwise run before the start hook.
TEST_F(BoostTest, CooldownsOfZeroOrBelowEndAtOnceAndUnusableEffectDurationsStartNothing) {
    for (const float cooldown : {0.f, -5.f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(cooldown);
        config.SideRewardMoneyCooldownDuration = cooldown;
        MoneyBoost boost;
        boost.Initialize(controller);
        std::vector<State> changes;
        boost.OnStateChanged.Subscribe([&](BoostBase*, State s) { changes.push_back(s); });
        ASSERT_TRUE(boost.StartBoostAsClaimed());
        Step(boost, 80);
        EXPECT_EQ(boost.CurrentState, State::Ready);
        EXPECT_FALSE(controller->IsMoneyMultiplyBoostActive);
        // The nested change to Ready is raised first, the outer change to Cooldown after it.
        EXPECT_EQ(changes, (std::vector<State>{State::InUse, State::Ready, State::Cooldown}));
        EXPECT_FLOAT_EQ(boost.CurrentStateLeftTime, 0.f);
        EXPECT_FLOAT_EQ(boost.CurrentStateLeftProgress, 1.f);
        SettingsStore::DeleteAll();
    }
    config.SideRewardMoneyCooldownDuration = 30.f;

    const float inf = std::numeric_limits<float>::infinity();
    for (const float effect :
         {0.f, -1.f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::quiet_NaN(), inf}) {
        SCOPED_TRACE(effect);
        config.SideRewardMoneyDuration = effect;
        MoneyBoost boost;
        boost.Initialize(controller);
        int changes = 0;
        boost.OnStateChanged.Subscribe([&](BoostBase*, State) { ++changes; });
        LogCapture log;
        EXPECT_FALSE(boost.StartBoostAsClaimed());
        EXPECT_TRUE(log.Contains("SideReward_Money has an effect duration of", LogLevel::Error));
        EXPECT_FALSE(boost.StartBoost(effect));
        EXPECT_EQ(boost.CurrentState, State::Ready);
        EXPECT_EQ(changes, 0);
        EXPECT_FALSE(controller->IsMoneyMultiplyBoostActive);
        EXPECT_EQ(boost.TotalClaimCount(), 0);
        EXPECT_EQ(boost.GoldPrice, 10);
    }
}

TEST_F(BoostTest, AClaimedStartThatIsNotReadyOrNotAvailableWritesTheErrorLineAndChangesNothing) {
    StartCountBoost boost;
    {
        LogCapture log;
        EXPECT_FALSE(boost.StartBoostAsClaimed()) << "not initialised";
        EXPECT_TRUE(log.Contains(
            "StartBoostAsClaimed should not start unavailable or unready boost! State : None  IsAvailable : False",
            LogLevel::Error));
    }
    boost.Initialize(controller);
    ASSERT_TRUE(boost.StartBoostAsClaimed());
    EXPECT_TRUE(controller->IsStartCountBoostActive);
    EXPECT_EQ(boost.TotalClaimCount(), 1);
    Step(boost, 40);
    {
        LogCapture log;
        EXPECT_FALSE(boost.StartBoostAsClaimed());
        EXPECT_TRUE(log.Contains(
            "StartBoostAsClaimed should not start unavailable or unready boost! State : InUse  IsAvailable : True",
            LogLevel::Error));
    }
    EXPECT_FLOAT_EQ(boost.CurrentStateLeftTime, 5.f) << "the phase was not restarted";
    Step(boost, 40);
    ASSERT_EQ(boost.CurrentState, State::Cooldown);
    {
        LogCapture log;
        EXPECT_FALSE(boost.StartBoostAsClaimed());
        EXPECT_TRUE(log.Contains("State : Cooldown  IsAvailable : True", LogLevel::Error));
    }
    EXPECT_EQ(boost.CurrentState, State::Cooldown);
    EXPECT_EQ(boost.TotalClaimCount(), 1);
    EXPECT_EQ(SettingsStore::GetInt("SideReward_StartCount_TotalClaimedCount", -1), 1);
    EXPECT_EQ(boost.GoldPrice, 20);
    EXPECT_FALSE(controller->IsStartCountBoostActive);
}

// Prices with the default list (10, 20, 30) over claim counts 0 to 4, continued past the end;
// the stored count and the price saturate; a bad stored count is mended; an empty list prices
// the boost out of reach instead of giving it away.
TEST_F(BoostTest, TheGoldPriceFollowsTheClaimCountAndSaturates) {
    SpeedBoost boost;
    boost.Initialize(controller);
    std::vector<int> raised;
    boost.OnGoldPriceChanged.Subscribe([&](BoostBase*, int price) { raised.push_back(price); });
    const std::vector<std::pair<int, int>> table{{0, 10}, {1, 20}, {2, 30}, {3, 40}, {4, 50}};
    for (const auto& [count, price] : table) {
        boost.SetTotalClaimCount(count);
        boost.UpdateGoldPrice();
        EXPECT_EQ(boost.GoldPrice, price) << "claims " << count;
    }
    EXPECT_EQ(raised, (std::vector<int>{10, 20, 30, 40, 50}));
    boost.UpdateGoldPrice();
    EXPECT_EQ(raised.size(), 6u) << "raised also when unchanged";

    boost.SetTotalClaimCount(std::numeric_limits<int>::max());
    boost.IncreaseTotalClaimCount();
    EXPECT_EQ(boost.TotalClaimCount(), std::numeric_limits<int>::max());
    EXPECT_EQ(boost.GoldPrice, 2147483646);

    SettingsStore::SetInt("SideReward_Speed_TotalClaimedCount", -3);
    {
        LogCapture log;
        boost.UpdateGoldPrice();
        EXPECT_EQ(boost.GoldPrice, 10);
        EXPECT_TRUE(log.Contains("SideReward_Speed_TotalClaimedCount", LogLevel::Error));
    }
    EXPECT_EQ(SettingsStore::GetInt("SideReward_Speed_TotalClaimedCount", -1), 0);

    config.SideRewardSpeedGoldPriceList = {};
    LogCapture log;
    boost.UpdateGoldPrice();
    EXPECT_EQ(boost.GoldPrice, 2147483647);
    EXPECT_TRUE(log.Contains("SideRewardSpeedGoldPriceList", LogLevel::Error));
}

// Gold pays only for a start that happens: the price is taken from the gold wallet under the
// boost's key, a refused payment or a boost that is not Ready takes nothing.
TEST_F(BoostTest, AGoldStartPaysOnlyForABoostThatStarts) {
    MoneyBoost boost;
    boost.Initialize(controller);
    gold->AddCurrency(25, "Test");
    std::vector<std::string> sources;
    gold->OnCurrencyChanged.Subscribe([&](int, int added, const std::string& source, auto, auto) {
        sources.push_back(source + ":" + std::to_string(added));
    });

    ASSERT_TRUE(boost.TryStartWithGold());
    EXPECT_EQ(gold->CurrencyAmount(), 15);
    EXPECT_EQ(sources, (std::vector<std::string>{"SideReward_Money:-10"}));
    EXPECT_EQ(boost.CurrentState, State::InUse);
    EXPECT_EQ(SettingsStore::GetInt("SideReward_Money_TotalClaimedCount", 0), 1);
    EXPECT_EQ(boost.GoldPrice, 20);

    // InUse, then Cooldown: nothing taken, no error line from a refused claim.
    LogCapture log;
    EXPECT_FALSE(boost.TryStartWithGold());
    Step(boost, 80);
    ASSERT_EQ(boost.CurrentState, State::Cooldown);
    EXPECT_FALSE(boost.TryStartWithGold());
    EXPECT_EQ(gold->CurrencyAmount(), 15);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Ready again with too little gold: the wallet says so, nothing starts.
    Step(boost, 240);
    ASSERT_EQ(boost.CurrentState, State::Ready);
    int refused = 0;
    gold->OnPurchaseFailedWithInsufficientFunds.Subscribe([&] { ++refused; });
    EXPECT_FALSE(boost.TryStartWithGold());
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(boost.CurrentState, State::Ready);
    EXPECT_EQ(gold->CurrencyAmount(), 15);

    // Ready with an effect duration that cannot start: not paid for.
    gold->AddCurrency(100, "Test");
    config.SideRewardMoneyDuration = 0.f;
    EXPECT_FALSE(boost.TryStartWithGold());
    EXPECT_EQ(gold->CurrencyAmount(), 115);
    EXPECT_EQ(boost.TotalClaimCount(), 1);
}

TEST_F(BoostTest, ARewardedStartAsksForTheAdvertisementAndStartsOnlyOnAnEarnedReward) {
    SpeedBoost boost;
    struct Request {
        Ads::RewardedAdCategory Category;
        Ads::RewardedAdSource Source;
        std::string Origin;
        std::function<void(bool)> Completion;
    };
    std::vector<Request> requests;
    boost.showRewarded = [&](Ads::RewardedAdCategory c, Ads::RewardedAdSource s, std::string_view origin,
                             std::function<void(bool)> completion) {
        requests.push_back({c, s, std::string(origin), std::move(completion)});
    };
    boost.Initialize(controller);
    boost.TryStartWithRewarded(Ads::RewardedAdCategory::Booster, Ads::RewardedAdSource::NormalLevel);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Category, Ads::RewardedAdCategory::Booster);
    EXPECT_EQ(requests[0].Source, Ads::RewardedAdSource::NormalLevel);
    EXPECT_EQ(requests[0].Origin, "SideReward_Speed");
    requests[0].Completion(false);
    EXPECT_EQ(boost.CurrentState, State::Ready);
    EXPECT_EQ(boost.TotalClaimCount(), 0);

    boost.TryStartWithRewarded(Ads::RewardedAdCategory::Booster, Ads::RewardedAdSource::NormalLevel);
    ASSERT_EQ(requests.size(), 2u);
    requests[1].Completion(true);
    EXPECT_EQ(boost.CurrentState, State::InUse);
    EXPECT_EQ(boost.TotalClaimCount(), 1);

    // While InUse no advertisement is asked for; a late completion of an earlier request
    // gives nothing and says why.
    boost.TryStartWithRewarded(Ads::RewardedAdCategory::Booster, Ads::RewardedAdSource::NormalLevel);
    EXPECT_EQ(requests.size(), 2u);
    LogCapture log;
    requests[0].Completion(true);
    EXPECT_TRUE(log.Contains("State : InUse  IsAvailable : True", LogLevel::Error));
    EXPECT_EQ(boost.TotalClaimCount(), 1);
}

TEST_F(BoostTest, ARewardedCompletionAfterTheBoostIsGoneDoesNothing) {
    std::function<void(bool)> pending;
    {
        MoneyBoost boost;
        boost.showRewarded = [&](Ads::RewardedAdCategory, Ads::RewardedAdSource, std::string_view,
                                 std::function<void(bool)> completion) { pending = std::move(completion); };
        boost.Initialize(controller);
        boost.TryStartWithRewarded(Ads::RewardedAdCategory::Booster, Ads::RewardedAdSource::NormalLevel);
    }
    ASSERT_TRUE(pending);
    pending(true);
    EXPECT_FALSE(controller->IsMoneyMultiplyBoostActive);
    EXPECT_EQ(SettingsStore::GetInt("SideReward_Money_TotalClaimedCount", 0), 0);
}

// The money perk acquired at a level whose extra seconds are 5: a claimed start lasts 15 s with
// the default duration; a gift lasts its plain gift duration. The perk is read at every start.
TEST_F(BoostTest, APerkLengthensOnlyClaimedStarts) {
    config.SideRewardedMoneyVaultItemExtraSeconds = {5, 10};
    config.GiftBoxTriggeredSideRewardMoneyDuration = 7.f;
    MoneyBoost boost;
    boost.Initialize(controller);
    ASSERT_TRUE(boost.StartBoostAsClaimed());
    EXPECT_FLOAT_EQ(boost.CurrentEffectTotalDuration, 10.f) << "not acquired yet";
    boost.Unload();

    auto* perk = vault->GetVaultItem<SideRewardedMoneyVaultItem>();
    ASSERT_NE(perk, nullptr);
    perk->SetAsAcquired();
    ASSERT_FLOAT_EQ(perk->GameValueFloat(), 5.f);
    ASSERT_TRUE(boost.StartBoostAsClaimed());
    EXPECT_FLOAT_EQ(boost.CurrentEffectTotalDuration, 15.f);
    Step(boost, 119);
    EXPECT_EQ(boost.CurrentState, State::InUse);
    Step(boost, 1);
    EXPECT_EQ(boost.CurrentState, State::Cooldown);
    boost.Unload();

    const int claims = boost.TotalClaimCount();
    ASSERT_TRUE(boost.TryStartAsGift());
    EXPECT_FLOAT_EQ(boost.CurrentEffectTotalDuration, 7.f);
    EXPECT_EQ(boost.TotalClaimCount(), claims) << "a gift is not a claim";
    EXPECT_TRUE(controller->IsMoneyMultiplyBoostActive);
    EXPECT_FALSE(boost.TryStartAsGift()) << "not Ready";

    // The speed perk lengthens the speed boost the same way; without a vault nothing is added.
    config.SideRewardedSpeedVaultItemExtraSeconds = {5};
    vault->GetVaultItem<SideRewardedSpeedVaultItem>()->SetAsAcquired();
    SpeedBoost speed;
    speed.Initialize(controller);
    EXPECT_FLOAT_EQ(speed.GetModifiedEffectTotalDuration(10.f), 15.f);
    services.VaultItems = nullptr;
    EXPECT_FLOAT_EQ(speed.GetModifiedEffectTotalDuration(10.f), 10.f);
}

// The speed boost splits SideRewardSpeedMultiplier over the spouts current at its start and
// ends the boost of the spouts current at its end; no spouts change nothing.
TEST_F(BoostTest, TheSpeedBoostSharesItsMultiplierOverTheCurrentSpouts) {
    auto makeSpout = [](const char* name) { return Platform::SceneObject::Create(name)->AddComponent<Faucet>(); };
    Faucet* a = makeSpout("A");
    Faucet* b = makeSpout("B");
    SpeedBoost boost;
    boost.Initialize(controller);

    services.Faucets = {a, b};
    boost.StartBoost(10.f);
    EXPECT_TRUE(a->IsBoosted);
    EXPECT_FLOAT_EQ(a->CurrentBoostMultiplier, 1.f);
    EXPECT_FLOAT_EQ(b->CurrentBoostMultiplier, 1.f);
    boost.EndBoost();
    EXPECT_FALSE(a->IsBoosted);
    EXPECT_FALSE(b->IsBoosted);

    services.Faucets = {a};
    boost.StartBoost(10.f);
    EXPECT_FLOAT_EQ(a->CurrentBoostMultiplier, 2.f);
    EXPECT_FLOAT_EQ(a->Speed(), std::min(2.f, config.FaucetMaxAnimatorSpeed));

    // A map change while it runs: the new map's spout is not boosted, and the end acts on it
    // (harmlessly) rather than on the spout that is gone.
    Faucet* next = makeSpout("Next");
    services.Faucets = {next};
    Step(boost, 80);
    EXPECT_EQ(boost.CurrentState, State::Cooldown);
    EXPECT_FALSE(next->IsBoosted);
    EXPECT_FLOAT_EQ(next->CurrentBoostMultiplier, 1.f);

    services.Faucets.clear();
    boost.Unload();
    LogCapture log;
    EXPECT_TRUE(boost.StartBoostAsClaimed());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(boost.CurrentState, State::InUse);
}

// Without a map or services the controller-side and socket-side hooks change nothing, and the
// special bumper boost stays available (its start then places nothing).
TEST_F(BoostTest, HooksWithoutAMapOrControllerChangeNothing) {
    SpecialBumperBoost bumper;
    bumper.Initialize(controller);
    EXPECT_TRUE(bumper.IsAvailable);
    EXPECT_TRUE(bumper.StartBoostAsClaimed());
    EXPECT_EQ(bumper.CurrentState, State::InUse);

    AutoTapBoost autoTap;
    autoTap.Initialize(nullptr);
    EXPECT_TRUE(autoTap.StartBoostAsClaimed());
    EXPECT_FLOAT_EQ(autoTap.CurrentEffectTotalDuration, 45.f);
    MoneyBoost money;
    money.Initialize(nullptr);
    EXPECT_TRUE(money.StartBoostAsClaimed());
    SpeedBoost speed;
    speed.Initialize(nullptr);
    EXPECT_TRUE(speed.StartBoostAsClaimed());
    Step(speed, 80);
    EXPECT_EQ(speed.CurrentState, State::Cooldown);
    EXPECT_FALSE(speed.TryStartWithGold());
}

TEST_F(BoostTest, TheSpecialBumperLevelSaturates) {
    EXPECT_EQ(SpecialBumperBoost::SpecialBumperLevel(3, 2), 5);
    EXPECT_EQ(SpecialBumperBoost::SpecialBumperLevel(-1, 2), 1) << "no bumper of the operation yet";
    EXPECT_EQ(SpecialBumperBoost::SpecialBumperLevel(-1, 0), 0);
    EXPECT_EQ(SpecialBumperBoost::SpecialBumperLevel(std::numeric_limits<int>::max() - 1, 2),
              std::numeric_limits<int>::max());
}

} // namespace
