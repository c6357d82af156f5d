// The map-1 game frame with many balls in the next-map task mode (the five default tasks of
// map 1 registered, the task popup built with its rows, every credited grinder payout fed to the
// money task, whose row follows it) beside the purchase mode (the tracker off, the price button
// refreshed every frame). The game is started once in the task mode; the two modes take turns
// in blocks of frames, so both see the same machine load and the same flow of balls. Balls that
// are ground or leave the map are replaced between frames, outside the timing. Also counts
// operator new during the timed frames and the payouts, so the allocations per payout that the
// task mode adds can be read off.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/playfield/BallSupply.h"
#include "bench/playfield/HeadlessGame.h"
#include "bench/playfield/TakingTurns.h"
#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/ui/nextmap/NextMapAchievementButton.h"
#include "core/ui/nextmap/NextMapAchievementPopup.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "core/ui/panels/UIManager.h"
#include "economy/nextmap/NumboAchievementManager.h"
#include "playfield/balls/NumboManager.h"
#include "tests/support/AllocationCounter.h"

namespace {

// The game on map 1 in the task mode, started once for the whole run.
struct Game {
    SceneGameplayServices* Scene = nullptr;
    NumboManager* Balls = nullptr;
    GameplayPanel* Screen = nullptr;
    std::mt19937 Random{12345};
    int64_t Payouts = 0;

    Game() {
        Scene = HeadlessGame::Start("nextmap_bench", R"({"NextMapBehaviourType": 1})");
        if (Scene != nullptr) {
            Balls = Scene->numboManager;
            Screen = UIManager::Instance != nullptr ? UIManager::Instance->gameplayPanel.Get() : nullptr;
            if (GameplayController* controller = GameManager::Instance->gameplayController.Get())
                controller->OnTotalEarnedSoftCurrencyAmountChanged.Subscribe(this, [this](int) { ++Payouts; });
        }
    }
    static Game& Instance() {
        static Game game;
        return game;
    }
    bool Ready() const {
        return Balls != nullptr && Screen != nullptr && Scene->Achievements() != nullptr &&
               Screen->nextMapAchievementPopup.Get() != nullptr && Screen->nextMapCurrencyButton.Get() != nullptr;
    }

    // The task mode (tracker on, task button shown) or the purchase mode (tracker off, price
    // button shown and refreshed every frame), as the configuration would make them.
    void SetTaskMode(bool tasks) {
        GameConfigs::Instance->NextMapBehaviourType = tasks ? 1 : 0;
        Scene->Achievements()->Tracker().SetActiveState(tasks);
        Screen->nextMapAchievementButton->Object().SetActive(tasks);
        Screen->nextMapCurrencyButton->Object().SetActive(!tasks);
    }

    int Live() const { return BallSupply::Live(*Balls); }
    // Tops the balls in play up to count at random points of the map's rectangle.
    int TopUp(int count) { return BallSupply::TopUp(*Balls, count, Random); }
};

void BM_TaskModeVsPurchaseMode(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Game& game = Game::Instance();
    if (!game.Ready()) {
        state.SkipWithError("the game did not reach map 1's play with its next-map screens");
        return;
    }
    NumboAchievementManager& tasks = *game.Scene->Achievements();
    game.Screen->nextMapAchievementPopup->Prepare();
    const TakingTurns::Game turns{[&](bool tasks) { game.SetTaskMode(tasks); }, [&] { game.TopUp(count); },
                                  [&] { return game.Live(); }, [&] { return game.Payouts; }};
    game.SetTaskMode(true);
    TakingTurns::Run(turns, 300);
    game.SetTaskMode(false);
    TakingTurns::Run(turns, 20);
    game.SetTaskMode(true);
    TakingTurns::Run(turns, 20);

    TakingTurns::Mode modes[2]; // 0: purchase, 1: tasks
    TakingTurns::Measure(state, turns, modes);
    const TakingTurns::Mode& purchase = modes[0];
    const TakingTurns::Mode& task = modes[1];
    const double purchaseMs = purchase.Milliseconds();
    const double taskMs = task.Milliseconds();
    state.counters["balls"] = task.PerFrame(static_cast<double>(task.LiveSum));
    state.counters["task_ms"] = taskMs;
    state.counters["purchase_ms"] = purchaseMs;
    state.counters["ratio"] = purchaseMs > 0 ? taskMs / purchaseMs : 0.0;
    state.counters["task_payouts_per_frame"] = task.PerFrame(static_cast<double>(task.Payouts));
    state.counters["purchase_payouts_per_frame"] = purchase.PerFrame(static_cast<double>(purchase.Payouts));
    state.counters["task_news_per_frame"] = task.PerFrame(static_cast<double>(task.News));
    state.counters["purchase_news_per_frame"] = purchase.PerFrame(static_cast<double>(purchase.News));
    // News per payout in each mode; their difference is what feeding the task costs.
    state.counters["task_news_per_payout"] = task.Payouts > 0 ? static_cast<double>(task.News) / task.Payouts : 0.0;
    state.counters["purchase_news_per_payout"] =
        purchase.Payouts > 0 ? static_cast<double>(purchase.News) / purchase.Payouts : 0.0;
    // The task's own part of a payout, alone: the feed of a growing total into the tracker (its
    // store write, the progress events, the popup row's bar), 1,000 times.
    game.SetTaskMode(true);
    const int total = GameplayController::TotalEarnedSoftCurrencyAmount();
    const int64_t feedNews0 = AllocationCounter::Count();
    for (int i = 1; i <= 1000; ++i)
        tasks.Tracker().UpdateTrackItemValue(NumboAchievementManager::EarnTotalMoneyAchievementKey, total + i);
    state.counters["feed_news_per_payout"] = static_cast<double>(AllocationCounter::Count() - feedNews0) / 1000.0;
    state.counters["tasks"] = tasks.TaskCount();
    state.counters["achieved"] = tasks.TotalAchievedAchievementCount();
    state.counters["popup_rows"] = static_cast<double>(game.Screen->nextMapAchievementPopup->PopupItems().size());
}

BENCHMARK(BM_TaskModeVsPurchaseMode)->Arg(1000)->Iterations(1200)->Unit(benchmark::kMillisecond);

} // namespace
