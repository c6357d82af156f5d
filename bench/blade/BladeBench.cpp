// The blade showcase's frame with 1,000 live particles on the pixel grinder: with collision (every
// particle rests on the grinder, so each one is tested, hits and is reported every step, and the
// grinder reads its hits and asks its full stack row for a drop each) against the same particles
// without collision (standing still in the air), taking turns; and the particle update alone both
// ways. The
// spouts are paused and the scene's own balls cleared first, so both see the same scene.
// Counters: allocations per frame (the steady state should have none).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/EngineRuntime.h"
#include "app/GameScene.h"
#include "app/showcases/ShowcaseScenes.h"
#include "core/maps/Level.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "playfield/showcase/blade/PixelDemolishGrinder.h"
#include "tests/support/AllocationCounter.h"

using namespace Platform;

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr int ParticleCount = 1000;

PixelDemolishGrinder* StartShowcase() {
    static PixelDemolishGrinder* grinder = nullptr;
    if (grinder != nullptr) return grinder;
    namespace fs = std::filesystem;
    static fs::path root = fs::temp_directory_path() / ("numberdrop_blade_bench_" + std::to_string(::getpid()));
    Log::SetConsoleLevel(LogLevel::Error);
    fs::remove_all(root);
    fs::create_directories(root / "numberdrop");
    ::setenv("XDG_DATA_HOME", root.string().c_str(), 1);
    EngineSettings settings;
    settings.Headless = true;
    settings.StorePath = (root / "store.db").string();
    EngineRuntime::Start(settings);
    GameScene::Register(GAME_DATA_DIR, "", ShowcaseScenes::Find("blade"));
    Scene::Load();
    for (int frame = 0; frame < 60 * 60 && grinder == nullptr; ++frame) {
        FrameLoop::RunFrame(FrameSeconds);
        grinder = Scene::FindComponent<PixelDemolishGrinder>();
    }
    if (grinder == nullptr) return nullptr;
    // The spouts stop; the balls in flight are cut, ground or gone, the bursts have ended.
    if (Level* level = Scene::FindComponent<Level>()) level->PauseFaucets();
    for (int frame = 0; frame < 60 * 12; ++frame) FrameLoop::RunFrame(FrameSeconds);
    std::atexit([] {
        // The scene goes while the services it talks to still stand.
        Scene::Clear(true);
        GameScene::Shutdown();
        EngineRuntime::Stop();
        std::error_code ec;
        fs::remove_all(root, ec);
    });
    return grinder;
}

// 1,000 particles spread over the grinder's top, long-lived; colliding ones fall onto it and
// rest there (no bounce), the others stand still.
ParticleSystem* Particles(PixelDemolishGrinder& grinder, bool collide) {
    SceneObject* o = SceneObject::Create(collide ? "BenchColliding" : "BenchFree");
    o->GetTransform().SetPosition(grinder.GetTransform().Position() + Vector3(0.f, 1.5f, 0.f));
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->Main.PlayOnAwake = false;
    ps->Main.Looping = true;
    ps->Main.Space = ParticleSystem::SimulationSpace::World;
    ps->Main.StartLifetime = 1e6f;
    ps->Main.StartSpeed = 0.f;
    ps->Main.GravityModifier = collide ? 1.f : 0.f;
    ps->Main.MaxParticles = ParticleCount;
    ps->Emission.RateOverTime = 0.f;
    ps->Shape.Type = ParticleSystem::ShapeType::Box;
    ps->Shape.BoxSize = Vector3(24.f, 1.f, 1.f);
    ps->Collisions.Enabled = collide;
    ps->Collisions.Bounce = 0.f;
    ps->Collisions.Radius = 0.05f;
    ps->Collisions.SendCollisionMessages = true;
    ps->Emit(ParticleCount);
    // Settled: the colliding ones lie on the grinder and the stack row is full.
    for (int frame = 0; frame < 120; ++frame) FrameLoop::RunFrame(FrameSeconds);
    return ps;
}

// The whole frame, both effects in the scene, taking turns in blocks of 60 frames: one plays
// while the other is paused (a paused effect is not simulated). Counters: the mean frame of each
// side over the run and their ratio.
void BM_BladeFrameCollidingVsWithout(benchmark::State& state) {
    PixelDemolishGrinder* grinder = StartShowcase();
    if (grinder == nullptr) {
        state.SkipWithError("the blade showcase did not start");
        return;
    }
    ParticleSystem* colliding = Particles(*grinder, true);
    ParticleSystem* free = Particles(*grinder, false);
    using Clock = std::chrono::steady_clock;
    double collidingSeconds = 0.0, freeSeconds = 0.0;
    long frames = 0, allocations = 0;
    constexpr int Block = 60;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            ParticleSystem* on = side == 0 ? colliding : free;
            ParticleSystem* off = side == 0 ? free : colliding;
            on->Play();
            off->Pause();
            FrameLoop::RunFrame(FrameSeconds); // the switch itself is not timed
            AllocationCounter::Start();
            const auto t0 = Clock::now();
            for (int i = 0; i < Block; ++i) FrameLoop::RunFrame(FrameSeconds);
            const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            allocations += AllocationCounter::Stop();
            (side == 0 ? collidingSeconds : freeSeconds) += seconds;
        }
        frames += Block;
    }
    const double perFrame = frames > 0 ? 1e6 / static_cast<double>(frames) : 0.0;
    state.counters["colliding_us"] = collidingSeconds * perFrame;
    state.counters["without_us"] = freeSeconds * perFrame;
    state.counters["ratio"] = freeSeconds > 0.0 ? collidingSeconds / freeSeconds : 0.0;
    state.counters["live"] = colliding->ParticleCount() + free->ParticleCount();
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocations) / (2.0 * frames) : 0.0;
    colliding->Object().Destroy();
    free->Object().Destroy();
    FrameLoop::RunFrame(FrameSeconds);
}

// The particle update alone (Simulate, the grinder's reading of the hits included).
void ParticleUpdate(benchmark::State& state, bool collide) {
    PixelDemolishGrinder* grinder = StartShowcase();
    if (grinder == nullptr) {
        state.SkipWithError("the blade showcase did not start");
        return;
    }
    ParticleSystem* ps = Particles(*grinder, collide);
    long frames = 0;
    AllocationCounter::Start();
    for (auto _ : state) {
        ps->Simulate(static_cast<float>(FrameSeconds));
        ++frames;
    }
    const long allocations = AllocationCounter::Stop();
    state.counters["live"] = ps->ParticleCount();
    state.counters["hits/frame"] = static_cast<double>(ps->CollisionEvents().size());
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    ps->Object().Destroy();
    FrameLoop::RunFrame(FrameSeconds);
}

void BM_ParticleUpdateColliding(benchmark::State& state) { ParticleUpdate(state, true); }
void BM_ParticleUpdateWithoutCollision(benchmark::State& state) { ParticleUpdate(state, false); }

BENCHMARK(BM_BladeFrameCollidingVsWithout)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_ParticleUpdateColliding)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ParticleUpdateWithoutCollision)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
