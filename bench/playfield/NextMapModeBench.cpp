// The map-1 game frame with many balls in the next-map task mode (the five default tasks of
// map 1 registered, the task popup built with its rows, every credited grinder payout fed to the
// money task, whose row follows it) beside the purchase mode (the tracker off, the price button
// refreshed every frame). The game is started once in the task mode; the two modes take turns
// in blocks of frames, so both see the same machine load and the same flow of balls. Balls that
// are ground or leave the map are replaced between frames, outside the timing. Also counts
// operator new during the timed frames and the payouts, so the allocations per payout that the
// task mode adds can be read off.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "app/EngineRuntime.h"
#include "bench/playfield/BallSupply.h"
#include "app/GameScene.h"
#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/ui/nextmap/NextMapAchievementButton.h"
#include "core/ui/nextmap/NextMapAchievementPopup.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "core/ui/panels/UIManager.h"
#include "economy/nextmap/NumboAchievementManager.h"
#include "platform/log/Log.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "playfield/balls/NumboManager.h"
#include "tests/support/AllocationCounter.h"

namespace {
namespace fs = std::filesystem;

constexpr double FrameSeconds = 1.0 / 60.0;

SceneGameplayServices* Services() {
    GameManager* manager = GameManager::Instance;
    if (manager == nullptr || manager->CurrentGameState != GameState::Gameplay) return nullptr;
    GameplayController* controller = manager->gameplayController.Get();
    return controller != nullptr ? dynamic_cast<SceneGameplayServices*>(controller->services) : nullptr;
}

// The game on map 1 in the task mode, started once for the whole run.
struct Game {
    fs::path Root;
    SceneGameplayServices* Scene = nullptr;
    NumboManager* Balls = nullptr;
    GameplayPanel* Screen = nullptr;
    std::mt19937 Random{12345};
    int64_t Payouts = 0;

    Game() {
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
        Root = fs::temp_directory_path() / ("numberdrop_nextmap_bench_" + std::to_string(::getpid()));
        fs::remove_all(Root);
        fs::create_directories(Root / "numberdrop");
        ::setenv("XDG_DATA_HOME", Root.string().c_str(), 1);
        std::ofstream(Root / "numberdrop" / "remote_config.json") << R"({"NextMapBehaviourType": 1})";
        EngineSettings settings;
        settings.Headless = true;
        settings.StorePath = (Root / "store.db").string();
        EngineRuntime::Start(settings);
        GameScene::Register(GAME_DATA_DIR);
        Platform::Scene::Load();
        for (int frame = 0; frame < 60 * 120 && Scene == nullptr; ++frame) {
            Platform::FrameLoop::RunFrame(FrameSeconds);
            Scene = Services();
        }
        for (int frame = 0; frame < 10; ++frame) Platform::FrameLoop::RunFrame(FrameSeconds);
        if (Scene != nullptr) {
            Balls = Scene->numboManager;
            Screen = UIManager::Instance != nullptr ? UIManager::Instance->gameplayPanel.Get() : nullptr;
            if (GameplayController* controller = GameManager::Instance->gameplayController.Get())
                controller->OnTotalEarnedSoftCurrencyAmountChanged.Subscribe(this, [this](int) { ++Payouts; });
        }
        std::atexit([] { std::error_code ec; fs::remove_all(Instance().Root, ec); });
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
    constexpr int BlockFrames = 60;  // timed frames of one mode in a row
    constexpr int SettleFrames = 20; // untimed frames after each change of mode
    Game& game = Game::Instance();
    if (!game.Ready()) {
        state.SkipWithError("the game did not reach map 1's play with its next-map screens");
        return;
    }
    NumboAchievementManager& tasks = *game.Scene->Achievements();
    game.Screen->nextMapAchievementPopup->Prepare();
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            game.TopUp(count);
            Platform::FrameLoop::RunFrame(FrameSeconds);
        }
    };
    game.SetTaskMode(true);
    run(300);
    game.SetTaskMode(false);
    run(SettleFrames);
    game.SetTaskMode(true);
    run(SettleFrames);

    struct Mode {
        double Seconds = 0;
        int64_t Frames = 0, News = 0, Payouts = 0, LiveSum = 0;
    };
    Mode modes[2]; // 0: purchase, 1: tasks
    bool taskMode = true;
    int inBlock = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        if (inBlock == BlockFrames) {
            taskMode = !taskMode;
            game.SetTaskMode(taskMode);
            run(SettleFrames);
            inBlock = 0;
        }
        game.TopUp(count);
        Mode& mode = modes[taskMode ? 1 : 0];
        mode.LiveSum += game.Live();
        const int64_t payouts0 = game.Payouts;
        state.ResumeTiming();
        const int64_t news0 = AllocationCounter::Count();
        const auto t0 = Clock::now();
        Platform::FrameLoop::RunFrame(FrameSeconds);
        const auto t1 = Clock::now();
        mode.News += AllocationCounter::Count() - news0;
        mode.Seconds += std::chrono::duration<double>(t1 - t0).count();
        mode.Payouts += game.Payouts - payouts0;
        ++mode.Frames;
        ++inBlock;
    }
    const auto per = [](const Mode& m, double total) { return m.Frames > 0 ? total / static_cast<double>(m.Frames) : 0.0; };
    const Mode& purchase = modes[0];
    const Mode& task = modes[1];
    const double purchaseMs = per(purchase, purchase.Seconds) * 1e3;
    const double taskMs = per(task, task.Seconds) * 1e3;
    state.counters["balls"] = per(task, static_cast<double>(task.LiveSum));
    state.counters["task_ms"] = taskMs;
    state.counters["purchase_ms"] = purchaseMs;
    state.counters["ratio"] = purchaseMs > 0 ? taskMs / purchaseMs : 0.0;
    state.counters["task_payouts_per_frame"] = per(task, static_cast<double>(task.Payouts));
    state.counters["purchase_payouts_per_frame"] = per(purchase, static_cast<double>(purchase.Payouts));
    state.counters["task_news_per_frame"] = per(task, static_cast<double>(task.News));
    state.counters["purchase_news_per_frame"] = per(purchase, static_cast<double>(purchase.News));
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
