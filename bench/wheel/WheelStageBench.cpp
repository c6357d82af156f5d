// The map-1 game frame with 200 balls and the wheel stage at work: the camera on the stage, the
// grid full of turning wheels, every power source opened and fully powered, the spare board
// full and a tap every tenth frame; beside the same frame with the wheel system off (the
// stage's object inactive). The two take turns in blocks of frames, so both see the same load
// and flow of balls. A second benchmark times frames in which a wheel is dropped (a board wheel
// onto the grid's one free cell and back again, each drop settling the row, the chains, the
// power rule and the total at the end of its frame) beside the steady frames between them.
// A third runs the stage with its production line at the tap maximum (a tap every frame), the
// HUD shown and the locked areas in place, beside the frame with the wheel system off, and
// sorts the stage's frames into those that produce, re-label or finish a number and the quiet
// ones: allocations per produced number, and per quiet frame beside the frame without the stage.
// Counts operator new during the timed frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "bench/playfield/BallSupply.h"
#include "bench/playfield/HeadlessGame.h"
#include "bench/playfield/TakingTurns.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayStage.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/SceneObject.h"
#include "playfield/balls/NumboManager.h"
#include "stages/wheel/DragResult.h"
#include "stages/wheel/ProductionLinePath.h"
#include "stages/wheel/WheelLockedAreaManager.h"
#include "stages/wheel/WheelBoardSlotManager.h"
#include "stages/wheel/WheelPowerSource.h"
#include "stages/wheel/WheelPowerSourceManager.h"
#include "stages/wheel/WheelSlotManager.h"
#include "stages/wheel/WheelSystemInputHandler.h"
#include "stages/wheel/WheelSystemManager.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace Kaltro::Tallix::WheelSystem;
constexpr int Balls = 200;

struct Game {
    SceneGameplayServices* Scene = nullptr;
    NumboManager* BallManager = nullptr;
    WheelSystemManager* Wheels = nullptr;
    std::mt19937 Random{12345};
    int64_t Payouts = 0;
    int64_t Frames = 0;
    bool StageOn = true;

    Game() {
        Scene = HeadlessGame::Start("wheel_bench", R"({"WheelSystemEnabled": true})");
        if (Scene == nullptr) return;
        BallManager = Scene->numboManager;
        Wheels = Scene->wheelSystemManager;
        if (GameManager::Instance != nullptr)
            GameManager::Instance->OnRawMoneyCollectedFromGrinder.Subscribe(this, [this](int) { ++Payouts; });
        if (Ready()) FillStage();
    }
    static Game& Instance() {
        static Game game;
        return game;
    }
    bool Ready() const {
        return BallManager != nullptr && Wheels != nullptr && Wheels->IsWheelSystemEnabled() &&
               Wheels->wheelSlotManager && Wheels->wheelBoardSlotManager && Wheels->wheelPowerSourceManager;
    }
    WheelSlotManager& Grid() const { return *Wheels->wheelSlotManager; }
    WheelBoardSlotManager& Board() const { return *Wheels->wheelBoardSlotManager; }

    // Every cell and board slot holds a wheel (levels rising along the rows, so nothing merges),
    // every source is open; the camera goes to the stage.
    void FillStage() {
        WheelPowerSourceManager& sources = *Wheels->wheelPowerSourceManager;
        for (int r = 0; r < sources.PowerSourceCount(); ++r)
            if (WheelPowerSource* s = sources.GetPowerSource(r)) s->SetAsAcquired(true);
        for (int y = 0; y < Grid().yCount; ++y)
            for (int x = 0; x < Grid().xCount; ++x)
                if (Grid().IsSlotEmpty(x, y)) Grid().AddNewWheelToSlot(Wheels->CreateWheelItem(1 + x + y, false), x, y, true);
        while (Board().HasEmptyBoardSlotController()) Wheels->AddNewWheelToBoard(20);
        if (GameplayController* c = GameManager::Instance->gameplayController.Get())
            c->ChangeCurrentStage(GameplayStage::Wheel, true);
        for (int i = 0; i < 120; ++i) Platform::FrameLoop::RunFrame(HeadlessGame::FrameSeconds);
    }
    void SetStage(bool on) {
        StageOn = on;
        Wheels->Object().SetActive(on);
    }
    // Before every frame: balls topped up and, with the stage on, a tap every tenth frame.
    void BeforeFrame() {
        BallSupply::TopUp(*BallManager, Balls, Random);
        if (StageOn && ++Frames % 10 == 0)
            if (WheelSystemInputHandler* taps = Wheels->wheelInputHandler.Get()) taps->DoTap();
    }
    int Live() const { return BallSupply::Live(*BallManager); }
    bool FullyPowered() const {
        WheelPowerSourceManager& sources = *Wheels->wheelPowerSourceManager;
        for (int r = 0; r < sources.PowerSourceCount(); ++r)
            if (!sources.GetPowerSource(r)->IsPowerSupplyling) return false;
        return true;
    }
};

void BM_WheelStageVsOff(benchmark::State& state) {
    Game& game = Game::Instance();
    if (!game.Ready()) {
        state.SkipWithError("the game did not reach map 1's play with the wheel system on");
        return;
    }
    const TakingTurns::Game turns{[&](bool on) { game.SetStage(on); }, [&] { game.BeforeFrame(); },
                                  [&] { return game.Live(); }, [&] { return game.Payouts; }};
    game.SetStage(true);
    TakingTurns::Run(turns, 300);
    state.counters["fully_powered"] = game.FullyPowered() ? 1.0 : 0.0;

    TakingTurns::Mode modes[2]; // 0: wheel system off, 1: the stage at work
    TakingTurns::Measure(state, turns, modes);
    const double offMs = modes[0].Milliseconds();
    const double onMs = modes[1].Milliseconds();
    state.counters["balls"] = modes[1].PerFrame(static_cast<double>(modes[1].LiveSum));
    state.counters["stage_ms"] = onMs;
    state.counters["off_ms"] = offMs;
    state.counters["ratio"] = offMs > 0 ? onMs / offMs : 0.0;
    state.counters["stage_news_per_frame"] = modes[1].PerFrame(static_cast<double>(modes[1].News));
    state.counters["off_news_per_frame"] = modes[0].PerFrame(static_cast<double>(modes[0].News));
    game.SetStage(true);
}

// One drop: the wheel of board slot from goes to the grid's free cell (EmptyPosition), as the
// drag input settles a release; back the other way on the next drop.
void DropWheel(Game& game, bool toGrid) {
    WheelSlotManager& grid = game.Grid();
    WheelSlotControllerBase* cell = grid.GetWheelSlotControllerByIndex(grid.xCount - 1, grid.yCount - 1);
    WheelSlotControllerBase* slot = game.Board().boardSlotControllers.front().Get();
    WheelSlotControllerBase& from = toGrid ? *slot : *cell;
    WheelSlotControllerBase& to = toGrid ? *cell : *slot;
    from.OnDragStart();
    DragResult result = DragResult::None;
    to.OnDroppedOver(&from, result);
    from.OnDragEnd(result == DragResult::EmptyPosition || result == DragResult::Merge ? &to : nullptr);
}

void BM_WheelDropVsSteady(benchmark::State& state) {
    Game& game = Game::Instance();
    if (!game.Ready()) {
        state.SkipWithError("the game did not reach map 1's play with the wheel system on");
        return;
    }
    game.SetStage(true);
    // Free the top row's last cell onto the board's first slot, so drops can go back and forth.
    game.Board().boardSlotControllers.front()->DestroyActiveWheelItem();
    DropWheel(game, false);
    for (int i = 0; i < 60; ++i) {
        game.BeforeFrame();
        Platform::FrameLoop::RunFrame(HeadlessGame::FrameSeconds);
    }
    using Clock = std::chrono::steady_clock;
    TakingTurns::Mode steady, drop;
    bool toGrid = true;
    int64_t iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.BeforeFrame();
        const bool dropFrame = ++iteration % 10 == 0;
        TakingTurns::Mode& mode = dropFrame ? drop : steady;
        state.ResumeTiming();
        const int64_t news0 = AllocationCounter::Count();
        const auto t0 = Clock::now();
        if (dropFrame) DropWheel(game, toGrid);
        Platform::FrameLoop::RunFrame(HeadlessGame::FrameSeconds);
        const auto t1 = Clock::now();
        mode.News += AllocationCounter::Count() - news0;
        mode.Seconds += std::chrono::duration<double>(t1 - t0).count();
        ++mode.Frames;
        if (dropFrame) toGrid = !toGrid;
    }
    state.counters["steady_ms"] = steady.Milliseconds();
    state.counters["drop_ms"] = drop.Milliseconds();
    state.counters["ratio"] = steady.Milliseconds() > 0 ? drop.Milliseconds() / steady.Milliseconds() : 0.0;
    state.counters["steady_news_per_frame"] = steady.PerFrame(static_cast<double>(steady.News));
    state.counters["drop_news_per_frame"] = drop.PerFrame(static_cast<double>(drop.News));
}

void BM_WheelLineAtTapMaximumVsOff(benchmark::State& state) {
    Game& game = Game::Instance();
    if (!game.Ready() || !game.Wheels->numboSpawner || !game.Wheels->numboSpawner->productionLinePath) {
        state.SkipWithError("the game did not reach map 1's play with the wheel system and its line on");
        return;
    }
    const ProductionLinePath& line = *game.Wheels->numboSpawner->productionLinePath;
    const WheelLockedAreaManager* areas = game.Wheels->wheelLockedAreaManager.Get();
    state.counters["locked_areas"] = areas != nullptr ? static_cast<double>(areas->WheelLockedAreas.size()) : 0.0;
    WheelSystemInputHandler* taps = game.Wheels->wheelInputHandler.Get();
    const auto tapEveryFrame = [&] {
        game.BeforeFrame();
        if (game.StageOn && taps != nullptr) taps->DoTap();
    };
    game.SetStage(true);
    for (int i = 0; i < 240; ++i) {
        tapEveryFrame();
        Platform::FrameLoop::RunFrame(HeadlessGame::FrameSeconds);
    }
    state.counters["tap_multiplier"] = taps != nullptr ? taps->CurrentSpeedAdjust() : 0.0;

    using Clock = std::chrono::steady_clock;
    TakingTurns::Mode off, busy, quiet;
    int64_t numbers = 0, relabels = 0, busyNews = 0;
    int64_t iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Blocks of 60 frames each way, so both see the same flow of balls.
        const bool on = (iteration++ / 60) % 2 == 0;
        if (on != game.StageOn) game.SetStage(on);
        tapEveryFrame();
        const int64_t added0 = line.AddedCount();
        const int64_t relabelled0 = line.RelabelledCount();
        const int64_t finished0 = line.FinishedCount();
        state.ResumeTiming();
        const int64_t news0 = AllocationCounter::Count();
        const auto t0 = Clock::now();
        Platform::FrameLoop::RunFrame(HeadlessGame::FrameSeconds);
        const auto t1 = Clock::now();
        const int64_t news = AllocationCounter::Count() - news0;
        state.PauseTiming();
        TakingTurns::Mode* mode = &off;
        if (on) {
            const int64_t added = line.AddedCount() - added0;
            const int64_t relabelled = line.RelabelledCount() - relabelled0;
            numbers += added;
            relabels += relabelled;
            // A finished number's dummy goes through the scene's destroy queue: its own event.
            mode = added > 0 || relabelled > 0 || line.FinishedCount() != finished0 ? &busy : &quiet;
            if (mode == &busy) busyNews += news;
        }
        mode->News += news;
        mode->Seconds += std::chrono::duration<double>(t1 - t0).count();
        ++mode->Frames;
        state.ResumeTiming();
    }
    const int64_t onFrames = busy.Frames + quiet.Frames;
    const double onMs = onFrames > 0 ? (busy.Seconds + quiet.Seconds) * 1000.0 / static_cast<double>(onFrames) : 0.0;
    state.counters["stage_ms"] = onMs;
    state.counters["off_ms"] = off.Milliseconds();
    state.counters["ratio"] = off.Milliseconds() > 0 ? onMs / off.Milliseconds() : 0.0;
    state.counters["numbers"] = static_cast<double>(numbers);
    state.counters["relabels"] = static_cast<double>(relabels);
    state.counters["news_per_number"] = numbers > 0 ? static_cast<double>(busyNews) / static_cast<double>(numbers) : 0.0;
    state.counters["quiet_frames"] = static_cast<double>(quiet.Frames);
    state.counters["quiet_news_per_frame"] = quiet.PerFrame(static_cast<double>(quiet.News));
    state.counters["off_news_per_frame"] = off.PerFrame(static_cast<double>(off.News));
    game.SetStage(true);
}

BENCHMARK(BM_WheelStageVsOff)->Iterations(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelDropVsSteady)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelLineAtTapMaximumVsOff)->Iterations(1200)->Unit(benchmark::kMillisecond);

} // namespace
