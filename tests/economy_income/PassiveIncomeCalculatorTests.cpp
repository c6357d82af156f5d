// The passive income calculator over the real gameplay controller: payouts written into the
// ring whether active or not, the figure of the last interval (halves to even, capped by the
// ring), the running mean with the stored value, no calculation while the money or start-count
// boost runs, and an interval of 0 that stops the calculator instead of dividing by it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "economy/income/PassiveIncomeCalculator.h"
#include "platform/log/Log.h"
#include "platform/numbers/Decimal.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "tests/support/GameManagerFixture.h"
#include "tests/support/GameplayTestScene.h"
#include "tests/support/NeutralGameplayServices.h"

using namespace Platform;

namespace {

class PassiveIncomeCalculatorTest : public GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        const GameplayTestScene scene = GameplayTestScene::Build(services, config);
        controller = scene.Controller;
        manager = scene.Manager;
        income = SceneObject::Create("Income")->AddComponent<PassiveIncomeCalculator>();
        income->OnIntervalAverageIncomeCalculated.Subscribe([this](int figure) { figures.push_back(figure); });
        Frame(); // the clock leaves 0 (a payout stamped there reads as an empty slot); the
                 // configuration is published
    }
    void Start() {
        income->Initialize(controller);
        income->SetActiveState(true);
    }
    static void Frame(double seconds = 0.1) { FrameLoop::RunFrame(seconds); }
    // Frames of 0.1 s until the next calculation has run (at most one interval and a frame).
    void RunToNextCalculation() {
        const size_t before = figures.size();
        for (int i = 0; i < 200 && figures.size() == before; ++i) Frame();
    }
    void Pay(int amount) { manager->OnRawMoneyCollectedFromGrinder.Raise(amount); }
    // Half an interval of frames, then a payout: well inside the window of the next calculation.
    void PayMidInterval(int amount) {
        for (int i = 0; i < GameConfigs::Instance->OfflineIncomeSecondsIntervalToRecalculate * 5; ++i) Frame();
        Pay(amount);
    }
    static std::string Stored() { return SettingsStore::GetString(PlayerPrefKeys::OfflineIncomeAverage, "0"); }

    NeutralGameplayServices services;
    GameplayController* controller = nullptr;
    GameManager* manager = nullptr;
    PassiveIncomeCalculator* income = nullptr;
    std::vector<int> figures;
};

TEST_F(PassiveIncomeCalculatorTest, TheFigureIsFoldedIntoTheStoredAverageAsARunningMean) {
    GameManager::SetPlayerAverageOfflineIncomeAmount(Decimal(100));
    Start();
    LogCapture log;
    PayMidInterval(200); // 40 per second over 5 s
    RunToNextCalculation();
    EXPECT_EQ(figures, std::vector<int>{40});
    EXPECT_EQ(Stored(), "70") << "the stored 100 counts as one sample";
    EXPECT_TRUE(log.Contains("Passive income calculated => Old <color=red>100</color>, New <color=green>70</color>",
                             LogLevel::Info));
    PayMidInterval(200);
    RunToNextCalculation();
    EXPECT_EQ(Stored(), "60") << "(2 x 70 + 40) / 3";

    // A reset gives the stored value the weight of one sample again.
    income->ResetTimerAndSaveIndex();
    PayMidInterval(100); // 20
    RunToNextCalculation();
    EXPECT_EQ(Stored(), "40");
}

TEST_F(PassiveIncomeCalculatorTest, FiguresAreRoundedHalfToEven) {
    struct Case {
        int Interval;
        int Sum;
        int Figure;
    };
    const Case cases[] = {{5, 12, 2}, {2, 5, 2}, {2, 7, 4}, {5, 13, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Sum) + " over " + std::to_string(c.Interval));
        GameConfigs::Instance->OfflineIncomeSecondsIntervalToRecalculate = c.Interval;
        figures.clear();
        Start();
        PayMidInterval(c.Sum);
        RunToNextCalculation();
        EXPECT_EQ(figures, std::vector<int>{c.Figure});
    }
}

TEST_F(PassiveIncomeCalculatorTest, AnEmptyWindowReportsZeroAndKeepsTheStoredAverage) {
    GameManager::SetPlayerAverageOfflineIncomeAmount(Decimal(55));
    Start();
    RunToNextCalculation();
    EXPECT_EQ(figures, std::vector<int>{0});
    EXPECT_EQ(Stored(), "55");
    // A payout older than the window no longer counts.
    Pay(500);
    for (int i = 0; i < 60; ++i) Frame();
    figures.clear();
    RunToNextCalculation();
    EXPECT_EQ(figures, std::vector<int>{0});
}

TEST_F(PassiveIncomeCalculatorTest, OnlyTheLastHundredPayoutsOfAWindowCount) {
    Start();
    PayMidInterval(10);
    for (int i = 1; i < 150; ++i) Pay(10); // 1500 paid, the ring holds 1000
    EXPECT_EQ(income->CurrentIndex(), 50);
    RunToNextCalculation();
    EXPECT_EQ(figures, std::vector<int>{200}) << "1000 / 5";
}

TEST_F(PassiveIncomeCalculatorTest, NoCalculationWhileTheMoneyOrStartCountBoostRuns) {
    Start();
    Frame();
    Pay(100);
    controller->ActivateMoneyMultiplyBoost(2);
    for (int i = 0; i < 52; ++i) Frame();
    EXPECT_TRUE(figures.empty());
    EXPECT_GT(income->TimeLeftToRecalculate(), 4.f) << "the countdown restarted all the same";
    controller->EndMoneyMultiplyBoost();
    controller->ActivateStartCountBoost();
    for (int i = 0; i < 52; ++i) Frame();
    EXPECT_TRUE(figures.empty());
    controller->EndStartCountBoost();
    PayMidInterval(50);
    RunToNextCalculation();
    EXPECT_EQ(figures, std::vector<int>{10});
}

TEST_F(PassiveIncomeCalculatorTest, PayoutsFillTheRingWhileInactiveAndCountOnceActiveAgain) {
    Start();
    income->SetActiveState(false);
    Frame();
    Pay(30);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_TRUE(figures.empty()) << "no calculation while inactive";
    EXPECT_EQ(income->CurrentIndex(), 1);
    income->SetActiveState(true);
    for (int i = 0; i < 20; ++i) Frame();
    income->SetActiveState(false); // the mine stage, mid-countdown
    Pay(25);
    income->SetActiveState(true);
    RunToNextCalculation();
    EXPECT_EQ(figures, std::vector<int>{5}) << "the inactive payout still inside the window; the old one not";
}

TEST_F(PassiveIncomeCalculatorTest, AnIntervalOfZeroStopsTheCalculatorWithoutDividing) {
    GameConfigs::Instance->OfflineIncomeSecondsIntervalToRecalculate = 0;
    Start();
    Frame();
    Pay(100);
    for (int i = 0; i < 100; ++i) Frame();
    // The first countdown is already over: nothing is ever calculated.
    EXPECT_TRUE(figures.empty());
    EXPECT_EQ(Stored(), "0");
    EXPECT_EQ(income->CalculateAverageOfflineIncome(), 0) << "a direct calculation divides by nothing";
}

} // namespace
