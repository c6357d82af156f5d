// A whole headless game frame on the first map with many balls in play (physics steps, ball
// hooks, tweens, the null renderer) against raw Bullet stepping the same number of spheres
// through a similar static scene (two walls and a field of pegs), side by side in one run; raw
// Bullet also steps the same count of two-sphere compounds, the shape of a two-digit ball in
// the game (each glyph of a ball carries its own sphere). The raw worlds take as many fixed
// steps as the game frame did. Balls that are ground or destroyed are replaced between frames,
// outside the timed part, so the count stays constant. Also counts operator new during the
// timed game frames.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/EngineRuntime.h"
#include "app/GameScene.h"
#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "platform/log/Log.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "playfield/balls/NumboController.h"
#include "playfield/balls/NumboControllerBase.h"
#include "playfield/balls/NumboVisual.h"
#include "playfield/balls/NumboManager.h"

namespace {
namespace fs = std::filesystem;

std::atomic<int64_t> g_news{0};

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr float BallRadius = 0.2f;
constexpr float PegRadius = 0.15f;
constexpr float HalfWidth = 6.f;
constexpr float Bounce = 0.3f;
constexpr float Friction = 0.6f;

btVector3 TopSpot(int i) {
    return btVector3(-5.4f + 0.45f * static_cast<float>(i % 24), 32.f + 0.5f * static_cast<float>((i / 24) % 40), 0.f);
}

// Raw Bullet: balls falling through a field of pegs between two walls; balls that leave the
// field at the bottom go back to the top (outside the timed part).
struct RawScene {
    btDefaultCollisionConstructionInfo Info;
    std::unique_ptr<btDefaultCollisionConfiguration> Config;
    std::unique_ptr<btCollisionDispatcher> Dispatcher;
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> World;
    btSphereShape BallShape{BallRadius};
    btSphereShape PegShape{PegRadius};
    btBoxShape WallShape{btVector3(0.5f, 30.f, 2.f)};
    // Two glyph spheres side by side, the shape of a two-digit ball in the game.
    btCompoundShape GlyphPairShape;
    std::vector<std::unique_ptr<btRigidBody>> Statics;
    std::vector<std::unique_ptr<btRigidBody>> Balls;

    RawScene(int balls, bool glyphPairs) {
        Info.m_defaultMaxPersistentManifoldPoolSize = 8192;
        Info.m_defaultMaxCollisionAlgorithmPoolSize = 8192;
        Config = std::make_unique<btDefaultCollisionConfiguration>(Info);
        Dispatcher = std::make_unique<btCollisionDispatcher>(Config.get());
        World = std::make_unique<btDiscreteDynamicsWorld>(Dispatcher.get(), &Broadphase, &Solver, Config.get());
        World->setGravity(btVector3(0, -9.81f, 0));
        World->setForceUpdateAllAabbs(false);
        const float bounce = std::sqrt(Bounce), friction = std::sqrt(Friction);
        auto addStatic = [&](btCollisionShape* shape, const btVector3& at) {
            btRigidBody::btRigidBodyConstructionInfo ci(0.f, nullptr, shape);
            ci.m_startWorldTransform.setOrigin(at);
            ci.m_restitution = bounce;
            ci.m_friction = friction;
            Statics.push_back(std::make_unique<btRigidBody>(ci));
            World->addRigidBody(Statics.back().get());
        };
        addStatic(&WallShape, btVector3(-(HalfWidth + 0.5f), 25.f, 0.f));
        addStatic(&WallShape, btVector3(HalfWidth + 0.5f, 25.f, 0.f));
        for (int row = 0; row < 15; ++row)
            for (int col = 0; col < 12; ++col)
                addStatic(&PegShape, btVector3(-5.5f + static_cast<float>(col) + (row % 2 ? 0.5f : 0.f),
                                               2.f + 2.f * static_cast<float>(row), 0.f));
        for (float side : {-1.f, 1.f}) {
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(side * 0.5f * BallRadius, 0.f, 0.f));
            GlyphPairShape.addChildShape(t, &BallShape);
        }
        btCollisionShape* ballShape = glyphPairs ? static_cast<btCollisionShape*>(&GlyphPairShape) : &BallShape;
        btVector3 inertia;
        ballShape->calculateLocalInertia(1.f, inertia);
        for (int i = 0; i < balls; ++i) {
            btRigidBody::btRigidBodyConstructionInfo ci(1.f, nullptr, ballShape, inertia);
            ci.m_startWorldTransform.setOrigin(TopSpot(i));
            ci.m_restitution = bounce;
            ci.m_friction = friction;
            ci.m_angularDamping = 0.f;
            Balls.push_back(std::make_unique<btRigidBody>(ci));
            btRigidBody* b = Balls.back().get();
            b->setLinearFactor(btVector3(1, 1, 0));
            b->setAngularFactor(btVector3(0, 0, 0));
            World->addRigidBody(b);
        }
    }
    ~RawScene() {
        for (auto& b : Balls) World->removeRigidBody(b.get());
        for (auto& s : Statics) World->removeRigidBody(s.get());
    }
    void Step(float step, int count) {
        for (int i = 0; i < count; ++i) World->stepSimulation(step, 0, step);
    }
    int Manifolds() const { return Dispatcher->getNumManifolds(); }
    void Recycle() {
        for (size_t i = 0; i < Balls.size(); ++i) {
            btRigidBody* b = Balls[i].get();
            if (b->getWorldTransform().getOrigin().y() < 0.5f) {
                btTransform t;
                t.setIdentity();
                t.setOrigin(TopSpot(static_cast<int>(i)));
                b->setCenterOfMassTransform(t);
                b->setLinearVelocity(btVector3(0, 0, 0));
                b->activate(true);
            }
        }
    }
};

NumboManager* Balls() {
    GameManager* manager = GameManager::Instance;
    if (manager == nullptr || manager->CurrentGameState != GameState::Gameplay) return nullptr;
    GameplayController* controller = manager->gameplayController.Get();
    auto* services = controller != nullptr ? dynamic_cast<SceneGameplayServices*>(controller->services) : nullptr;
    return services != nullptr ? services->numboManager : nullptr;
}

// The game, started once for the whole run (the benchmark cases only ever add balls).
struct Game {
    fs::path Root;
    NumboManager* Manager = nullptr;
    std::mt19937 Random{12345};

    Game() {
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
        Root = fs::temp_directory_path() / ("numberdrop_bench_" + std::to_string(::getpid()));
        fs::remove_all(Root);
        fs::create_directories(Root);
        ::setenv("XDG_DATA_HOME", Root.string().c_str(), 1);
        EngineSettings settings;
        settings.Headless = true;
        settings.StorePath = (Root / "store.db").string();
        EngineRuntime::Start(settings);
        GameScene::Register(GAME_DATA_DIR);
        Platform::Scene::Load();
        for (int frame = 0; frame < 60 * 120 && Manager == nullptr; ++frame) {
            Platform::FrameLoop::RunFrame(FrameSeconds);
            Manager = Balls();
        }
        std::atexit([] { std::error_code ec; fs::remove_all(Instance().Root, ec); });
    }
    static Game& Instance() {
        static Game game;
        return game;
    }

    // Glyph spheres showing per ball: each one is a child shape of the ball's compound body.
    double GlyphsPerBall() const {
        int balls = 0, glyphs = 0;
        for (const auto& ref : Manager->ActiveNumboControllers) {
            const auto* ball = dynamic_cast<const NumboController*>(ref.Get());
            if (ball == nullptr) continue;
            ++balls;
            for (const auto& glyph : ball->ActiveNumboVisuals)
                if (glyph.Get() != nullptr && glyph->Object().ActiveSelf()) ++glyphs;
        }
        return balls > 0 ? static_cast<double>(glyphs) / balls : 0.0;
    }
    // Share of the balls in play that are nearly at rest (piled up on the map).
    double RestingShare() const {
        int balls = 0, resting = 0;
        for (const auto& ref : Manager->ActiveNumboControllers) {
            const NumboControllerBase* ball = ref.Get();
            const Platform::Rigidbody* body = ball != nullptr ? ball->numboRigidBody.Get() : nullptr;
            if (body == nullptr) continue;
            ++balls;
            if (body->Velocity().Magnitude() < 0.5f) ++resting;
        }
        return balls > 0 ? static_cast<double>(resting) / balls : 0.0;
    }
    int Live() const {
        int live = 0;
        for (const auto& ref : Manager->ActiveNumboControllers)
            if (ref.Get() != nullptr) ++live;
        return live;
    }
    // Tops the balls in play up to count at random points of the map's rectangle.
    int TopUp(int count) {
        int made = 0;
        const Platform::Rect& r = Manager->SafeRectConstraint();
        std::uniform_real_distribution<float> x(r.XMin() + 0.05f * r.width, r.XMax() - 0.05f * r.width);
        std::uniform_real_distribution<float> y(r.YMin() + 0.3f * r.height, r.YMax() - 0.05f * r.height);
        for (int live = Live(); live < count; ++live, ++made)
            if (Manager->CreateNumboController(1.f, 0.f, Platform::Vector3(0.f, -1.f, 0.f),
                                               Platform::Vector3(x(Random), y(Random), 0.f)) == nullptr)
                break;
        return made;
    }
};

void BM_GameFrameVsRawStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Game& game = Game::Instance();
    if (game.Manager == nullptr) {
        state.SkipWithError("the game did not reach the first map's play");
        return;
    }
    RawScene raw(count, false);
    RawScene pairs(count, true);
    const float fixed = Platform::Time::FixedDelta();
    // Warm up: the balls spread over the map and the pools and lists reach their working sizes.
    for (int i = 0; i < 300; ++i) {
        game.TopUp(count);
        const float before = Platform::Time::FixedTime();
        Platform::FrameLoop::RunFrame(FrameSeconds);
        const int steps = static_cast<int>(std::lround((Platform::Time::FixedTime() - before) / fixed));
        raw.Step(fixed, steps);
        raw.Recycle();
        pairs.Step(fixed, steps);
        pairs.Recycle();
    }
    using Clock = std::chrono::steady_clock;
    double gameSeconds = 0, rawSeconds = 0, pairSeconds = 0;
    int64_t frames = 0, news = 0, physicsSteps = 0, liveSum = 0, respawned = 0;
    for (auto _ : state) {
        state.PauseTiming();
        respawned += game.TopUp(count);
        liveSum += game.Live();
        state.ResumeTiming();
        const float before = Platform::Time::FixedTime();
        const int64_t news0 = g_news.load(std::memory_order_relaxed);
        const auto t0 = Clock::now();
        Platform::FrameLoop::RunFrame(FrameSeconds);
        const auto t1 = Clock::now();
        news += g_news.load(std::memory_order_relaxed) - news0;
        const int steps = static_cast<int>(std::lround((Platform::Time::FixedTime() - before) / fixed));
        const auto t2 = Clock::now();
        raw.Step(fixed, steps);
        const auto t3 = Clock::now();
        pairs.Step(fixed, steps);
        const auto t4 = Clock::now();
        state.PauseTiming();
        raw.Recycle();
        pairs.Recycle();
        state.ResumeTiming();
        gameSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t3 - t2).count();
        pairSeconds += std::chrono::duration<double>(t4 - t3).count();
        physicsSteps += steps;
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["balls"] = static_cast<double>(liveSum) / n;
    state.counters["game_ms"] = gameSeconds / n * 1e3;
    state.counters["raw_ms"] = rawSeconds / n * 1e3;
    state.counters["ratio"] = rawSeconds > 0 ? gameSeconds / rawSeconds : 0.0;
    state.counters["raw_pairs_ms"] = pairSeconds / n * 1e3;
    state.counters["ratio_pairs"] = pairSeconds > 0 ? gameSeconds / pairSeconds : 0.0;
    state.counters["steps_per_frame"] = static_cast<double>(physicsSteps) / n;
    state.counters["news_per_frame"] = static_cast<double>(news) / n;
    state.counters["news_per_ball_frame"] = static_cast<double>(news) / n / count;
    state.counters["respawned_per_frame"] = static_cast<double>(respawned) / n;
    state.counters["glyphs_per_ball"] = game.GlyphsPerBall();
    state.counters["game_resting_share"] = game.RestingShare();
    state.counters["raw_manifolds"] = raw.Manifolds();
    const Platform::Rect& r = game.Manager->SafeRectConstraint();
    state.SetLabel("map " + std::to_string(r.width) + " x " + std::to_string(r.height));
}

BENCHMARK(BM_GameFrameVsRawStep)->Arg(200)->Arg(500)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace

// Counting global allocation for the whole binary (malloc underneath, so free is right).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, std::align_val_t align) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    const size_t a = static_cast<size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size, std::align_val_t align) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    const size_t a = static_cast<size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
// The nothrow forms too (the standard library's temporary buffers use them), so every
// allocation pairs with the free below.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    g_news.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    g_news.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    g_news.fetch_add(1, std::memory_order_relaxed);
    const size_t a = static_cast<size_t>(align);
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    g_news.fetch_add(1, std::memory_order_relaxed);
    const size_t a = static_cast<size_t>(align);
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
