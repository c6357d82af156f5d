// The next-map price multiplier from the money carried over (its table text, the last pair
// reached in text order, the stored amount) and the previous-map earnings' timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "economy/income/PreviousEarningsManager.h"
#include "economy/nextmap/MoneyTransferPriceHandler.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;

namespace {

// Checks two sources of money for a new map against the settings store, the configuration and
// simulated frames. The price handler reads its table and the stored carried amount in one step,
// and each later transfer stores an amount and works the multiplier out again. The earnings
// component needs its configuration, then initialisation, then activation, before frames of scaled
// time make it pay. Both groups share one configuration object, and the fixture undoes the global
// state they touch: scene, configuration pointer, store and time scale.
class NextMapEconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::Reset();
        config = GameConfigs();
        config.Initialize();
    }
    void TearDown() override {
        Scene::Clear(true);
        // The configuration is a member of the fixture and dies with it, so the global pointer
        // must not outlive the test.
        GameConfigs::Instance = nullptr;
        SettingsStore::DeleteAll();
        // The scale is global, and the timer cases leave it at 0 or 30.
        Time::SetTimeScale(1.f);
    }
    GameConfigs config;
};

TEST_F(NextMapEconomyTest, TheTransferTableGivesTheMultiplierOfTheLastPairReachedInTextOrder) {
    struct Case {
        const char* Table;
        int Carried;
        float Expected;
        size_t Pairs;
        bool ParseError;
    };
    // The multiplier starts at 1, and each pair whose limit is at most the carried amount
    // overwrites it. With 600 carried, the spaced row first takes 1000.5 at limit -5, then 1.5 at
    // limit 500. A limit of 2147483648 is one past the largest int and fails the parse.
    const Case cases[] = {
        {"1000_1.5_10000_2", 0, 1.f, 2, false},
        {"1000_1.5_10000_2", 999, 1.f, 2, false},
        {"1000_1.5_10000_2", 1000, 1.5f, 2, false}, // exactly at a limit takes that pair
        {"1000_1.5_10000_2", 9999, 1.5f, 2, false},
        {"1000_1.5_10000_2", 10000, 2.f, 2, false},
        {"10000_2_1000_1.5", 20000, 1.5f, 2, false}, // the last match in text order, not the highest limit
        {"1000_1.5_10000", 20000, 1.5f, 1, false},   // a last piece without a partner is left out
        {"  -5 _ 1,000.5 _ 500 _ 1.5E0 ", 600, 1.5f, 2, false}, // trimmed pieces, sign, thousands, exponent
        {"", 5000, 1.f, 0, false},
        {"1000_x_10000_2", 20000, 1.f, 0, true}, // fails as a whole: no pair before the failure stays
        {"0_1_2147483648_2", 20000, 1.f, 0, true},
        {"0_NaN", 0, 1.f, 0, true},
        {"0_Infinity", 0, 1.f, 0, true},
        {"0_-2", 0, 1.f, 0, true},
        {"0_1__2", 0, 1.f, 0, true}, // an empty limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Table) + " / " + std::to_string(c.Carried));
        // Opened anew for each case, so the error count below covers one table only.
        LogCapture log;
        // Stored before the table is read, because reading it computes the multiplier from this
        // amount.
        SettingsStore::SetInt("MoneyTransferedAtLastMapChange", c.Carried);
        MoneyTransferPriceHandler handler;
        EXPECT_FALSE(handler.IsInitialized());
        EXPECT_EQ(handler.NextMapMultiplier(), 0.f) << "nothing before the table is read";
        handler.InitializeData(c.Table);
        // A table that fails to parse still counts as initialised, with no pairs and a multiplier
        // of 1.
        EXPECT_TRUE(handler.IsInitialized());
        EXPECT_FLOAT_EQ(handler.NextMapMultiplier(), c.Expected);
        EXPECT_EQ(handler.LimitPairs().size(), c.Pairs);
        EXPECT_EQ(log.Contains("MoneyTransferPriceHandler parse error!", LogLevel::Error), c.ParseError);
        EXPECT_EQ(log.Count(LogLevel::Error), c.ParseError ? 1 : 0);
    }
}

TEST_F(NextMapEconomyTest, TheCarriedAmountIsStoredAndTheMultiplierFollowsIt) {
    MoneyTransferPriceHandler handler;
    handler.InitializeData("1000_1.5_10000_2");
    handler.HandleMoneyTransfer(12000);
    EXPECT_EQ(SettingsStore::GetInt("MoneyTransferedAtLastMapChange", -1), 12000);
    EXPECT_FLOAT_EQ(handler.NextMapMultiplier(), 2.f);
    handler.HandleMoneyTransfer(-1);
    EXPECT_EQ(MoneyTransferPriceHandler::MoneyTransferedAtLastMapChange(), 12000) << "a negative amount is not stored";
    EXPECT_FLOAT_EQ(handler.NextMapMultiplier(), 2.f);
    // The multiplier is recomputed from the store even when nothing new is stored.
    SettingsStore::SetInt("MoneyTransferedAtLastMapChange", 1500);
    handler.HandleMoneyTransfer(-1);
    EXPECT_FLOAT_EQ(handler.NextMapMultiplier(), 1.5f);
    // Zero is a valid amount and is stored, unlike -1; it lies below the limit of 1000, so the
    // multiplier falls to 1.
    handler.HandleMoneyTransfer(0);
    EXPECT_FLOAT_EQ(handler.NextMapMultiplier(), 1.f);
    // A restart reads the same table against the stored amount.
    handler.HandleMoneyTransfer(5000);
    // A new handler has no memory of the transfers, so 1.5 can only come from the stored 5000.
    MoneyTransferPriceHandler restarted;
    restarted.InitializeData("1000_1.5_10000_2");
    EXPECT_FLOAT_EQ(restarted.NextMapMultiplier(), 1.5f);
}

// One timer run: Frames steps of FrameSeconds real seconds, each multiplied by TimeScale. Expected
// lists the payments one by one, so a single payment of 20 would not pass for two of 10.
struct EarningsCase {
    const char* Name;
    float Interval;
    int Amount;
    float TimeScale;
    double FrameSeconds;
    int Frames;
    std::vector<int> Expected;
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const EarningsCase& c, std::ostream* os) { *os << c.Name; }

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the fixture's own.
class PreviousEarningsTimerTest : public NextMapEconomyTest, public ::testing::WithParamInterface<EarningsCase> {};

TEST_P(PreviousEarningsTimerTest, PaysItsAmountOnceAnIntervalOfGameTimeLateInTheFrame) {
    const EarningsCase& c = GetParam();
    // Interval and amount are set before the component exists, so every step of its start-up sees
    // the case's values.
    config.PreviousLevelEarningsTimeInterval = c.Interval;
    config.PreviousLevelEarningsAmount = c.Amount;
    auto* earnings = SceneObject::Create("Earnings")->AddComponent<PreviousEarningsManager>();
    std::vector<int> paid;
    earnings->OnMoneyAdd.Subscribe([&](int money) { paid.push_back(money); });
    earnings->Initialize();
    earnings->SetActiveState(true);
    Time::SetTimeScale(c.TimeScale);
    for (int i = 0; i < c.Frames; ++i) FrameLoop::RunFrame(c.FrameSeconds);
    EXPECT_EQ(paid, c.Expected);
}

// An interval of 0 means no payment at all, not one in each of the 50 frames. The case names
// become parts of test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Timer, PreviousEarningsTimerTest,
    ::testing::Values(
        // 10 every 5 s: 12 s of game time pay twice.
        EarningsCase{"Defaults", 5.f, 10, 1.f, 0.1, 120, {10, 10}},
        // Every frame is 10 s of game time (a third of a second at 30 times speed): one
        // payment a frame, never two, the overshoot dropped.
        EarningsCase{"FrameLongerThanTheInterval", 5.f, 10, 30.f, 1.0 / 3.0, 3, {10, 10, 10}},
        EarningsCase{"TimeScaleZero", 5.f, 10, 0.f, 0.1, 200, {}},
        EarningsCase{"NoInterval", 0.f, 10, 1.f, 0.1, 50, {}},
        EarningsCase{"NoAmount", 5.f, 0, 1.f, 0.1, 120, {}}),
    [](const ::testing::TestParamInfo<EarningsCase>& info) { return std::string(info.param.Name); });

TEST_F(NextMapEconomyTest, PreviousEarningsSwitchOnceAndRestartTheirCountdown) {
    config.PreviousLevelEarningsTimeInterval = 5.f;
    auto* earnings = SceneObject::Create("Earnings")->AddComponent<PreviousEarningsManager>();
    std::vector<bool> changes;
    int paid = 0;
    earnings->OnActiveStateChanged.Subscribe([&](bool active) { changes.push_back(active); });
    earnings->OnMoneyAdd.Subscribe([&](int) { ++paid; });
    FrameLoop::RunFrame(0.1);
    earnings->SetActiveState(true);
    EXPECT_EQ(paid, 0) << "nothing before it is initialised";
    earnings->Initialize();
    EXPECT_FALSE(earnings->IsActive()) << "initialised inactive";
    earnings->SetActiveState(false, true);
    // The one entry comes from the activation before Initialize; neither Initialize nor the
    // repeated inactive state added another.
    EXPECT_TRUE(changes.size() == 1 && changes[0]) << "the initial state raises nothing";
    earnings->SetActiveState(true);
    earnings->SetActiveState(true);
    EXPECT_EQ(changes, (std::vector<bool>{true, true})) << "a second equal state changes nothing";
    for (int i = 0; i < 30; ++i) FrameLoop::RunFrame(0.1);
    // 30 frames of 0.1 s use 3 of the 5 seconds, so nothing has been paid yet.
    EXPECT_NEAR(earnings->TimeLeft(), 2.f, 0.01f);
    // With the second argument true, a state equal to the current one is not skipped, as it was in
    // the plain repeat above.
    earnings->SetActiveState(true, true);
    EXPECT_FLOAT_EQ(earnings->TimeLeft(), 5.f) << "set active again: the countdown restarts";
    earnings->SetActiveState(false);
    // 12 seconds would pay twice if the component were active.
    for (int i = 0; i < 120; ++i) FrameLoop::RunFrame(0.1);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(changes.back(), false);
}

} // namespace
