// The map-1 game frame with many balls with the income measurement and the boosts at work (the
// passive income calculator active, writing one ring slot per grinder payout; the boost manager
// stepping its five boosts every frame) beside neither (the calculator switched off and no longer
// fed, the boost manager switched off). The game is started once; the two modes take turns in
// blocks of frames, so both see the same machine load and the same flow of balls. Balls that are
// ground or leave the map are replaced between frames, outside the timing. Also counts operator
// new during the timed frames, and alone over 1,000 payouts and 1,000 boost steps.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/playfield/BallSupply.h"
#include "bench/playfield/HeadlessGame.h"
#include "bench/playfield/TakingTurns.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "economy/boosts/BoostManager.h"
#include "economy/income/PassiveIncomeCalculator.h"
#include "playfield/balls/NumboManager.h"
#include "tests/support/AllocationCounter.h"

namespace {

struct Game {
    SceneGameplayServices* Scene = nullptr;
    NumboManager* Balls = nullptr;
    PassiveIncomeCalculator* Income = nullptr;
    BoostManager* Boosts = nullptr;
    std::mt19937 Random{12345};
    int64_t Payouts = 0;
    int64_t Calculations = 0;

    Game() {
        Scene = HeadlessGame::Start("income_bench");
        if (Scene == nullptr) return;
        Balls = Scene->numboManager;
        Income = Scene->passiveIncomeCalculator;
        Boosts = Scene->boostManager;
        if (GameManager::Instance != nullptr)
            GameManager::Instance->OnRawMoneyCollectedFromGrinder.Subscribe(this, [this](int) { ++Payouts; });
        if (Income != nullptr) Income->OnIntervalAverageIncomeCalculated.Subscribe(this, [this](int) { ++Calculations; });
    }
    static Game& Instance() {
        static Game game;
        return game;
    }
    bool Ready() const {
        return Balls != nullptr && Income != nullptr && Income->IsInitialized() && Boosts != nullptr &&
               Boosts->IsInitialized() && Boosts->BoostCount() == 5;
    }
    // With: the calculator active and fed by the game manager, the boost manager stepping.
    // Without: neither (the calculator's component off and its payout listener gone).
    void SetMeasured(bool on) {
        GameManager& manager = *GameManager::Instance;
        manager.OnRawMoneyCollectedFromGrinder.Unsubscribe(Income);
        if (on) manager.OnRawMoneyCollectedFromGrinder.Subscribe(Income, &PassiveIncomeCalculator::RawMoneyCollected);
        Income->SetEnabled(on);
        Boosts->SetEnabled(on);
    }
    int Live() const { return BallSupply::Live(*Balls); }
    int TopUp(int count) { return BallSupply::TopUp(*Balls, count, Random); }
};

void BM_IncomeAndBoostsVsNeither(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Game& game = Game::Instance();
    if (!game.Ready()) {
        state.SkipWithError("the game did not reach map 1's play with its calculator and five boosts");
        return;
    }
    const TakingTurns::Game turns{[&](bool on) { game.SetMeasured(on); }, [&] { game.TopUp(count); },
                                  [&] { return game.Live(); }, [&] { return game.Payouts; }};
    game.SetMeasured(true);
    TakingTurns::Run(turns, 300);

    TakingTurns::Mode modes[2]; // 0: neither, 1: calculator and boosts
    TakingTurns::Measure(state, turns, modes);
    const TakingTurns::Mode& neither = modes[0];
    const TakingTurns::Mode& with = modes[1];
    const double neitherMs = neither.Milliseconds();
    const double withMs = with.Milliseconds();
    state.counters["balls"] = with.PerFrame(static_cast<double>(with.LiveSum));
    state.counters["with_ms"] = withMs;
    state.counters["neither_ms"] = neitherMs;
    state.counters["ratio"] = neitherMs > 0 ? withMs / neitherMs : 0.0;
    state.counters["payouts_per_frame"] = with.PerFrame(static_cast<double>(with.Payouts));
    state.counters["with_news_per_frame"] = with.PerFrame(static_cast<double>(with.News));
    state.counters["neither_news_per_frame"] = neither.PerFrame(static_cast<double>(neither.News));
    state.counters["calculations"] = static_cast<double>(game.Calculations);

    // Their own parts alone: a ring write per payout, and the boosts' per-frame step.
    game.SetMeasured(true);
    const int64_t payNews0 = AllocationCounter::Count();
    for (int i = 1; i <= 1000; ++i) game.Income->RawMoneyCollected(i);
    state.counters["news_per_payout"] = static_cast<double>(AllocationCounter::Count() - payNews0) / 1000.0;
    const int64_t stepNews0 = AllocationCounter::Count();
    for (int i = 0; i < 1000; ++i) game.Boosts->OnFrame();
    state.counters["news_per_boost_frame"] = static_cast<double>(AllocationCounter::Count() - stepNews0) / 1000.0;
}

BENCHMARK(BM_IncomeAndBoostsVsNeither)->Arg(1000)->Iterations(1200)->Unit(benchmark::kMillisecond);

} // namespace
