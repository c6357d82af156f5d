// Balls falling through a field of pegs between two walls: the engine layer's physics step
// (sync, Bullet step, write-back to transforms, contact tracking and hooks) against the same
// scene on raw Bullet, stepped side by side in one run. Balls that leave the field at the
// bottom go back to the top (outside the timed part), so the scene stays busy for ever.
// Also counts allocations (operator new, and Bullet's own allocator) during the steps.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/RawBulletWorld.h"
#include "tests/support/AllocationCounter.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace {

std::atomic<int64_t> g_bulletAllocs{0};

void* CountedBulletAlloc(size_t size) {
    g_bulletAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountedBulletFree(void* p) { std::free(p); }

// Bullet's allocator is set before anything of Bullet is made.
const bool g_bulletCounting = [] {
    btAlignedAllocSetCustom(&CountedBulletAlloc, &CountedBulletFree);
    return true;
}();

constexpr float Step = 1.f / 60.f;
constexpr float BallRadius = RawBulletWorld::PegFieldBallRadius;
constexpr float PegRadius = RawBulletWorld::PegRadius;
constexpr float HalfWidth = RawBulletWorld::PegFieldHalfWidth;
constexpr float Bounce = RawBulletWorld::PegFieldBounce;
constexpr float Friction = RawBulletWorld::PegFieldFriction;

struct Layout {
    std::vector<btVector3> Pegs;
    std::vector<btVector3> Balls;
};

Layout MakeLayout(int balls) {
    Layout l;
    l.Pegs = RawBulletWorld::PegFieldPegs();
    for (int i = 0; i < balls; ++i) l.Balls.push_back(RawBulletWorld::PegFieldStart(i));
    return l;
}

btVector3 TopSpot(int i) { return RawBulletWorld::PegFieldSpot(i); }

// The scene on the engine layer.
struct LayerScene {
    std::vector<Platform::Rigidbody*> Bodies;

    explicit LayerScene(const Layout& l) {
        using namespace Platform;
        PhysicMaterial m;
        m.Bounciness = Bounce;
        m.Friction = Friction;
        for (float side : {-1.f, 1.f}) {
            SceneObject* wall = SceneObject::Create("wall");
            wall->GetTransform().SetPosition({side * (HalfWidth + 0.5f), 25.f, 0.f});
            auto* box = wall->AddComponent<BoxCollider>();
            box->SetSize({1.f, 60.f, 4.f});
            box->SetMaterial(m);
        }
        for (const btVector3& p : l.Pegs) {
            SceneObject* peg = SceneObject::Create("peg");
            peg->GetTransform().SetPosition({p.x(), p.y(), p.z()});
            auto* s = peg->AddComponent<SphereCollider>();
            s->SetRadius(PegRadius);
            s->SetMaterial(m);
        }
        for (const btVector3& p : l.Balls) {
            SceneObject* ball = SceneObject::Create("ball");
            ball->GetTransform().SetPosition({p.x(), p.y(), p.z()});
            auto* s = ball->AddComponent<SphereCollider>();
            s->SetRadius(BallRadius);
            s->SetMaterial(m);
            auto* body = ball->AddComponent<Rigidbody>();
            body->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
            Bodies.push_back(body);
        }
        Physics::SyncTransforms();
    }
    ~LayerScene() { Platform::Scene::Clear(true); }

    static void StepOnce() { Platform::Physics::Simulate(Step); }
    void Recycle() {
        for (size_t i = 0; i < Bodies.size(); ++i) {
            const Platform::Vector3 p = Bodies[i]->GetTransform().Position();
            if (p.y < 0.5f) {
                const btVector3 t = TopSpot(static_cast<int>(i));
                Bodies[i]->SetPosition({t.x(), t.y(), t.z()});
                Bodies[i]->SetVelocity(Platform::Vector3::Zero());
            }
        }
    }
};

// The same scene on Bullet directly (bench/support).
struct RawScene {
    RawBulletWorld World;
    explicit RawScene(const Layout& l) { World.BuildPegField(static_cast<int>(l.Balls.size())); }
    void StepOnce() { World.Step(Step); }
    void Recycle() { World.RecyclePegField(); }
};

void BM_PegField(benchmark::State& state) {
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    Platform::Time::SetFixedDelta(Step);
    const Layout layout = MakeLayout(static_cast<int>(state.range(0)));
    LayerScene layer(layout);
    RawScene raw(layout);
    // Warm up: the balls reach the pegs and the pools and lists reach their working sizes.
    for (int i = 0; i < 900; ++i) {
        LayerScene::StepOnce();
        layer.Recycle();
        raw.StepOnce();
        raw.Recycle();
    }
    using Clock = std::chrono::steady_clock;
    double layerSeconds = 0, rawSeconds = 0;
    int64_t steps = 0, layerNews = 0, layerBulletAllocs = 0, rawBulletAllocs = 0;
    for (auto _ : state) {
        const int64_t news0 = AllocationCounter::Count(), bt0 = g_bulletAllocs.load();
        const auto t0 = Clock::now();
        LayerScene::StepOnce();
        const auto t1 = Clock::now();
        layerNews += AllocationCounter::Count() - news0;
        layerBulletAllocs += g_bulletAllocs.load() - bt0;
        const int64_t bt1 = g_bulletAllocs.load();
        raw.StepOnce();
        const auto t2 = Clock::now();
        rawBulletAllocs += g_bulletAllocs.load() - bt1;
        layerSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++steps;
        layer.Recycle();
        raw.Recycle();
    }
    const double n = static_cast<double>(steps);
    state.counters["layer_us"] = layerSeconds / n * 1e6;
    state.counters["raw_us"] = rawSeconds / n * 1e6;
    state.counters["ratio"] = layerSeconds / rawSeconds;
    state.counters["layer_news_per_step"] = static_cast<double>(layerNews) / n;
    state.counters["layer_bullet_allocs_per_step"] = static_cast<double>(layerBulletAllocs) / n;
    state.counters["raw_bullet_allocs_per_step"] = static_cast<double>(rawBulletAllocs) / n;
    state.counters["layer_news_total"] = static_cast<double>(layerNews);
}

BENCHMARK(BM_PegField)->Arg(500)->Arg(1000)->Iterations(1200)->Unit(benchmark::kMillisecond);

} // namespace
