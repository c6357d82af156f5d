// The whole game frame of the first map with a fixed number of balls in play (200, 300, 600)
// at fixed 1/60 s frames, in the window (run it under Xvfb for the software renderer) or, with
// --headless, on the null renderer. Reports the frame work (median, min and max of the timed
// frames, everything the frame loop does including the present), the draw calls (3D batches
// and overlay runs), the triangles and the physics steps per frame. Balls that are ground or
// leave the map are replaced between frames, outside the timing. Vsync is off so the present
// never waits for the display.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/Release/bench/window/window_bench
//   build/Release/bench/window/window_bench --headless
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/EngineRuntime.h"
#include "app/GameScene.h"
#include "bench/playfield/BallSupply.h"
#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "playfield/balls/NumboManager.h"
#include "bench/playfield/HeadlessGame.h"

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
bool Headless = false;

NumboManager* Balls() {
    SceneGameplayServices* services = HeadlessGame::Services();
    return services != nullptr ? services->numboManager : nullptr;
}

// The game, started once for the whole run (the cases only ever add balls).
struct Game {
    NumboManager* Manager = nullptr;
    std::mt19937 Random{4242};

    Game() {
        Platform::Window::SetVsync(false);
        HeadlessGame::Start("window_bench", "", Headless);
        Manager = Balls();
        for (int frame = 0; frame < 20 && Manager != nullptr; ++frame) Platform::FrameLoop::RunFrame(FrameSeconds);
    }
    static Game& Instance() {
        static Game game;
        return game;
    }
};

double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0.0;
    const size_t at = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

// The second argument: 1 draws the ball glyphs as quads (the default), 0 as their meshes; the
// cases take turns, so the two are measured side by side in one run.
void BM_GameFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool quads = state.range(1) != 0;
    Game& game = Game::Instance();
    Platform::Renderer::SetGlyphQuads(quads);
    if (game.Manager == nullptr) {
        state.SkipWithError("the game did not reach the first map's play");
        return;
    }
    // Warm up: the balls spread over the map, pools, lists and uploads reach their sizes.
    for (int i = 0; i < 240; ++i) {
        BallSupply::TopUp(*game.Manager, count, game.Random);
        Platform::FrameLoop::RunFrame(FrameSeconds);
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<size_t>(state.max_iterations));
    int64_t live = 0, steps = 0, drawCalls = 0, triangles = 0, overlayCalls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BallSupply::TopUp(*game.Manager, count, game.Random);
        live += BallSupply::Live(*game.Manager);
        state.ResumeTiming();
        const int64_t steps0 = Platform::Physics::StepCount();
        const auto t0 = Clock::now();
        Platform::FrameLoop::RunFrame(FrameSeconds);
        const auto t1 = Clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        steps += Platform::Physics::StepCount() - steps0;
        const Platform::RenderStats& stats = Platform::Renderer::Stats();
        drawCalls += stats.Batches + stats.OverlayDrawCalls;
        overlayCalls += stats.OverlayDrawCalls;
        triangles += stats.Triangles;
    }
    const double n = static_cast<double>(std::max<size_t>(frameMs.size(), 1));
    state.counters["balls"] = static_cast<double>(live) / n;
    state.counters["frame_min_ms"] = Percentile(frameMs, 0.0);
    state.counters["frame_median_ms"] = Percentile(frameMs, 0.5);
    state.counters["frame_max_ms"] = Percentile(frameMs, 1.0);
    state.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
    state.counters["overlay_calls"] = static_cast<double>(overlayCalls) / n;
    state.counters["triangles"] = static_cast<double>(triangles) / n;
    state.counters["steps_per_frame"] = static_cast<double>(steps) / n;
    // A picture of the window at the end of a case, for a look by eye (WINDOW_BENCH_SCREENSHOT:
    // a path; the ball count goes before ".png").
    if (const char* shot = std::getenv("WINDOW_BENCH_SCREENSHOT"); shot != nullptr && *shot != 0 && !Headless) {
        std::string path = shot;
        const size_t dot = path.rfind(".png");
        path.insert(dot == std::string::npos ? path.size() : dot,
                    "_" + std::to_string(count) + (quads ? "_quads" : "_meshes"));
        Platform::Renderer::CaptureScreenshot(path);
    }
    state.SetLabel((Headless ? std::string("headless") : Platform::Window::GlRenderer()) + ", " +
                   std::to_string(Platform::Renderer::Multisampling()) + "x samples, glyph " +
                   (quads ? "quads" : "meshes"));
}

BENCHMARK(BM_GameFrame)
    ->Args({200, 0})->Args({200, 1})->Args({300, 0})->Args({300, 1})->Args({600, 0})->Args({600, 1})
    ->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Our own flag first; the rest is Google Benchmark's.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--headless") == 0) Headless = true;
        else args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    HeadlessGame::Shutdown(); // the window closes before the exit handlers run
    return 0;
}
