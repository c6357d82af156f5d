// The mine's frame: the real game started headless with the mine event on and the mine active
// (the map's spouts paused and its balls gone), its ten sockets holding bumpers and its spout still, with 50 or 200 gems kept in
// flight (gems replaced at the grinder are replaced between frames, outside the timing), beside
// raw Bullet stepping as many spheres of the gem's size in a copy of the mine's solid pieces
// (walls and the sockets' bumpers), each frame as many fixed steps as the game took.
// Counters: game_ms, raw_ms, ratio, news_per_gem_frame (allocations per gem per frame),
// news_per_gem_frame_in_flight (the same over frames in which no gem was made, paid or lost) and
// replaced_per_frame (gems that left the field, nearly all paid at the grinder: each payment
// is an event of its own, with its store write and floating text).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "bench/playfield/HeadlessGame.h"
#include "bench/support/RawBulletWorld.h"
#include "core/constants/TagsAndLayers.h"
#include "core/maps/Level.h"
#include "core/maps/LevelManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/Time.h"
#include "stages/mine/MineFaucetController.h"
#include "stages/mine/MineGemController.h"
#include "stages/mine/MineGemControllerManager.h"
#include "stages/mine/MineLiveEventManager.h"
#include "stages/mine/MineSlotManager.h"
#include "tests/support/AllocationCounter.h"

namespace {

using HeadlessGame::FrameSeconds;

struct Mine {
    MineLiveEventManager* Event = nullptr;
    MineGemControllerManager* Gems = nullptr;
    Platform::Rect Field;
    std::mt19937 Random{12345};

    static Mine& Instance() {
        static Mine mine = Start();
        return mine;
    }

    static Mine Start() {
        Mine mine;
        SceneGameplayServices* services = HeadlessGame::Start("mine", "{\"EnableMineLiveEvent\": true}");
        if (services == nullptr) return mine;
        mine.Event = dynamic_cast<MineLiveEventManager*>(services->mineLiveEventManager);
        GameplayController* controller = GameManager::Instance->gameplayController.Get();
        if (mine.Event == nullptr || controller == nullptr || !mine.Event->IsLiveEventEnabled()) {
            mine.Event = nullptr;
            return mine;
        }
        // The mine shown without an event running (no world time here, so the stage itself is
        // not entered): the map's spouts paused and its balls ground first, then the mine active.
        if (controller->levelManager != nullptr)
            if (Level* level = controller->levelManager->CurrentLevelInstanceAsLevel) level->PauseFaucets();
        for (int i = 0; i < 60 * 8; ++i) Platform::FrameLoop::RunFrame(FrameSeconds);
        mine.Event->SetActiveState(true);
        mine.Gems = mine.Event->mineGemControllerManager.Get();
        // The gems come from the benchmark, not from the spout.
        if (MineFaucetController* spout = mine.Event->mineFaucetController.Get()) spout->SetMineFaucetPauseState(true);
        // Every socket owned and holding a bumper of a small level.
        if (MineSlotManager* sockets = mine.Event->slotManager.Get())
            for (SlotControllerBase* socket : sockets->slotControllers) {
                socket->ChangeSlotState(SlotState::Acquired, true);
                socket->SpawnBumperController(MathOperationType::Addition, static_cast<int>(socket->SlotIndex % 3));
            }
        mine.Field = mine.Event->RectBoundary();
        return mine;
    }

    btVector3 Spot() {
        std::uniform_real_distribution<float> x(Field.XMin() + 0.1f * Field.width, Field.XMax() - 0.1f * Field.width);
        std::uniform_real_distribution<float> y(Field.YMin() + 0.35f * Field.height, Field.YMax() - 0.12f * Field.height);
        return {x(Random), y(Random), 0.f};
    }

    // New gems up to count at random points of the field's upper part; returns how many.
    int TopUp(int count) {
        int made = 0;
        while (static_cast<int>(Gems->MineGemControllers.size()) < count) {
            const btVector3 p = Spot();
            if (Gems->SpawnMineGemController({p.x(), p.y(), 0.f}, {0.f, -1.f, 0.f}) == nullptr) break;
            ++made;
        }
        return made;
    }
};

float DampingFor(float drag, float step) {
    if (!(drag > 0.f) || !(step > 0.f)) return 0.f;
    const double d = 1.0 - std::pow(1.0 + static_cast<double>(drag) * step, -1.0 / static_cast<double>(step));
    return static_cast<float>(std::clamp(d, 0.0, 1.0));
}

// The mine's solid pieces for the raw world: static boxes (walls; the grinder is left out, the
// raw spheres leave the field there instead) and the sockets' bumpers as static spheres.
void CopyPieces(const Platform::SceneObject& object, RawBulletWorld& world, int& pieces) {
    if (!object.ActiveSelf() || object.Layer() == TagsAndLayers::GrinderLayerIndex()) return;
    if (object.GetComponent<MineGemController>() != nullptr) return;
    const Platform::Transform& t = object.GetTransform();
    const Platform::Vector3 p = t.Position();
    const Platform::Quaternion q = t.Rotation();
    const Platform::Vector3 scale = t.LossyScale();
    btTransform at;
    at.setIdentity();
    at.setOrigin(btVector3(p.x, p.y, p.z));
    at.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    if (const auto* box = object.GetComponent<Platform::BoxCollider>(); box != nullptr && !box->IsTrigger()) {
        const Platform::Vector3 size = box->Size();
        world.AddStaticBox(btVector3(0.5f * size.x * std::fabs(scale.x), 0.5f * size.y * std::fabs(scale.y),
                                     0.5f * size.z * std::fabs(scale.z)),
                           at);
        ++pieces;
    }
    if (const auto* sphere = object.GetComponent<Platform::SphereCollider>(); sphere != nullptr && !sphere->IsTrigger()) {
        world.AddStaticSphere(sphere->Radius() * std::fabs(scale.x), at.getOrigin());
        ++pieces;
    }
    for (const auto& child : object.Children()) CopyPieces(*child, world, pieces);
}

void BM_MineFrameVsRawStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Mine& mine = Mine::Instance();
    if (mine.Event == nullptr || mine.Gems == nullptr) {
        state.SkipWithError("the game did not reach the mine stage");
        return;
    }
    mine.TopUp(count);
    RawBulletWorld raw(Platform::Physics::Gravity().y);
    raw.SetSurface(0.175f, 0.1f);
    int pieces = 0;
    CopyPieces(mine.Event->Object(), raw, pieces); // the event stands at the field's root
    RawBulletWorld::BallSettings ball;
    ball.Radius = 0.55f;
    ball.Bounce = 0.35f;
    ball.Friction = 0.1f;
    ball.LinearDamping = DampingFor(0.1f, Platform::Time::FixedDelta());
    ball.Continuous = true;
    std::vector<btVector3> spots;
    for (int i = 0; i < count; ++i) spots.push_back(mine.Spot());
    const auto spot = [&spots](int i) { return spots[static_cast<size_t>(i)]; };
    raw.AddBalls(count, ball, spot, spot);
    const Platform::Rect f = mine.Field;
    const float fixed = Platform::Time::FixedDelta();
    for (int i = 0; i < 120; ++i) {
        mine.TopUp(count);
        const float before = Platform::Time::FixedTime();
        Platform::FrameLoop::RunFrame(FrameSeconds);
        const int steps = static_cast<int>(std::lround((Platform::Time::FixedTime() - before) / fixed));
        raw.Step(fixed, steps);
        raw.Recycle(f.XMin(), f.YMin() + 2.f, f.XMax(), f.YMax());
    }
    using Clock = std::chrono::steady_clock;
    double gameSeconds = 0, rawSeconds = 0;
    int64_t frames = 0, news = 0, replaced = 0, liveSum = 0, quietNews = 0, quietFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int made = mine.TopUp(count);
        replaced += made;
        const size_t liveBefore = mine.Gems->MineGemControllers.size();
        liveSum += static_cast<int64_t>(liveBefore);
        state.ResumeTiming();
        const float before = Platform::Time::FixedTime();
        const int64_t news0 = AllocationCounter::Count();
        const auto t0 = Clock::now();
        Platform::FrameLoop::RunFrame(FrameSeconds);
        const auto t1 = Clock::now();
        news += AllocationCounter::Count() - news0;
        // A frame with every gem in flight: none made before it, none paid or lost in it.
        if (made == 0 && mine.Gems->MineGemControllers.size() == liveBefore) {
            quietNews += AllocationCounter::Count() - news0;
            ++quietFrames;
        }
        const int steps = static_cast<int>(std::lround((Platform::Time::FixedTime() - before) / fixed));
        const auto t2 = Clock::now();
        raw.Step(fixed, steps);
        const auto t3 = Clock::now();
        state.PauseTiming();
        raw.Recycle(f.XMin(), f.YMin() + 2.f, f.XMax(), f.YMax());
        state.ResumeTiming();
        gameSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t3 - t2).count();
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["gems"] = static_cast<double>(liveSum) / n;
    state.counters["game_ms"] = gameSeconds / n * 1e3;
    state.counters["raw_ms"] = rawSeconds / n * 1e3;
    state.counters["ratio"] = rawSeconds > 0 ? gameSeconds / rawSeconds : 0.0;
    state.counters["news_per_frame"] = static_cast<double>(news) / n;
    state.counters["news_per_gem_frame"] = static_cast<double>(news) / n / count;
    state.counters["news_per_gem_frame_in_flight"] =
        quietFrames > 0 ? static_cast<double>(quietNews) / static_cast<double>(quietFrames) / count : 0.0;
    state.counters["frames_in_flight"] = static_cast<double>(quietFrames);
    state.counters["replaced_per_frame"] = static_cast<double>(replaced) / n;
    state.counters["raw_pieces"] = pieces;
}

BENCHMARK(BM_MineFrameVsRawStep)->Arg(50)->Arg(200)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace
