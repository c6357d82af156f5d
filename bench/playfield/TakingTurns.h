#pragma once
// TakingTurns: the timing loop of the playfield benchmarks that compare two modes of the same
// running game. Each benchmark iteration is one timed frame; the modes take turns in blocks of
// frames (with untimed settling frames after each change), so both see the same machine load
// and the same flow of balls. Before every frame, outside the timing, the balls are topped up.
// Per mode it sums the frame time, the frames, operator new calls (AllocationCounter), the
// payouts counted by the caller and the live balls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/scene/FrameLoop.h"
#include "tests/support/AllocationCounter.h"

namespace TakingTurns {

struct Mode {
    double Seconds = 0;
    int64_t Frames = 0, News = 0, Payouts = 0, LiveSum = 0;

    // total / frames (0 without frames).
    double PerFrame(double total) const { return Frames > 0 ? total / static_cast<double>(Frames) : 0.0; }
    double Milliseconds() const { return PerFrame(Seconds) * 1e3; }
};

struct Game {
    // Switches the running game to mode 1 (true) or mode 0 (false).
    std::function<void(bool)> SetMode;
    // Tops the balls up (before every frame) and counts the live ones.
    std::function<void()> TopUp;
    std::function<int()> Live;
    // The payouts so far (a running count kept by the caller).
    std::function<int64_t()> Payouts;
};

constexpr double FrameSeconds = 1.0 / 60.0;

// Untimed frames with the balls topped up.
inline void Run(const Game& game, int frames) {
    for (int i = 0; i < frames; ++i) {
        game.TopUp();
        Platform::FrameLoop::RunFrame(FrameSeconds);
    }
}

// The benchmark's iterations, starting in mode 1 (already set); modes[0] and modes[1] get the
// sums of each mode.
inline void Measure(benchmark::State& state, const Game& game, Mode (&modes)[2], int blockFrames = 60,
                    int settleFrames = 20) {
    bool modeOne = true;
    int inBlock = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        if (inBlock == blockFrames) {
            modeOne = !modeOne;
            game.SetMode(modeOne);
            Run(game, settleFrames);
            inBlock = 0;
        }
        game.TopUp();
        Mode& mode = modes[modeOne ? 1 : 0];
        mode.LiveSum += game.Live();
        const int64_t payouts0 = game.Payouts();
        state.ResumeTiming();
        const int64_t news0 = AllocationCounter::Count();
        const auto t0 = Clock::now();
        Platform::FrameLoop::RunFrame(FrameSeconds);
        const auto t1 = Clock::now();
        mode.News += AllocationCounter::Count() - news0;
        mode.Seconds += std::chrono::duration<double>(t1 - t0).count();
        mode.Payouts += game.Payouts() - payouts0;
        ++mode.Frames;
        ++inBlock;
    }
}

} // namespace TakingTurns
