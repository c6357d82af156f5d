// A whole headless game frame on the first map with many balls in play (physics steps, ball
// hooks, tweens, the null renderer) against raw Bullet stepping the same number of spheres in
// the same run, in two scenes: a copy of the map itself (its solid pieces as the map built
// them, spheres of the game ball's size, gravity, drag, materials and continuous detection as
// the game sets them, and its grinder grinding the balls that touch it as the game's does, so
// the balls gather and touch as in the game) and the peg field of bench/physics (small balls,
// few contacts). The raw worlds take as many fixed steps as the game frame did. Balls that are
// ground or leave the map are replaced between frames, outside the timing, so the count stays
// constant. Also counts operator new during the timed game frames, and reports what both map
// worlds are doing (moving balls, their speed, touching pairs) to show they match.
//
// The second case plays the second map with its field pieces (plinko rows, bricks, obstacles)
// as the game builds them, side by side with the same map whose pieces are plain colliders: a
// copy of each piece's solid colliders and meshes at the same places on the Default layer,
// without labels, hit counting or slot triggers. The two take turns in blocks of frames (the
// pieces of the other one inactive), so both see the same machine load and the same flow of
// balls; the balls are topped up as above. The bricks and obstacles stand for the whole run and
// take every hit as in play: they start with many times their points and are refilled between
// the blocks, outside the timing.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "app/EngineRuntime.h"
#include "bench/playfield/BallSupply.h"
#include "bench/support/RawBulletWorld.h"
#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "tests/support/AllocationCounter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "app/GameScene.h"
#include "core/game/GameManager.h"
#include "core/maps/Level.h"
#include "core/maps/LevelManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "platform/log/Log.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextLabel3D.h"
#include "platform/time/Time.h"
#include "playfield/balls/NumboController.h"
#include "playfield/balls/NumboControllerBase.h"
#include "playfield/balls/NumboLinks.h"
#include "playfield/balls/NumboVisual.h"
#include "playfield/balls/NumboManager.h"
#include "bench/playfield/HeadlessGame.h"
#include "playfield/field/Brick.h"
#include "playfield/field/ObstacleController.h"
#include "playfield/plinko/PlinkoController.h"

namespace {

// Frames measured per ball count: $PLAYFIELD_BENCH_FRAMES, else 600 (more steadies the
// ratios on a busy machine).
int64_t FrameCount() {
    const char* text = std::getenv("PLAYFIELD_BENCH_FRAMES");
    const long frames = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return frames > 0 ? frames : 600;
}

// The calling thread's processor time in seconds.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}


constexpr double FrameSeconds = 1.0 / 60.0;

// The timed game frame and raw steps, each in a function of its own so that a profiler can
// count them apart from the warm-up (valgrind --tool=callgrind --toggle-collect=TimedGameFrame).
[[gnu::noinline]] void TimedGameFrame() { Platform::FrameLoop::RunFrame(FrameSeconds); }
[[gnu::noinline]] void TimedRawSteps(RawBulletWorld& world, float fixed, int steps) { world.Step(fixed, steps); }

NumboManager* Balls() {
    SceneGameplayServices* services = HeadlessGame::Services();
    return services != nullptr ? services->numboManager : nullptr;
}

// The game, started once for the whole run (the benchmark cases only ever add balls).
struct Game {
    NumboManager* Manager = nullptr;
    std::mt19937 Random{12345};

    Game() {
        HeadlessGame::Start("bench");
        Manager = Balls();
    }
    static Game& Instance() {
        static Game game;
        return game;
    }

    // The normal map in play (none on a bonus level or before play).
    static Level* CurrentMap() {
        GameManager* manager = GameManager::Instance;
        GameplayController* controller = manager != nullptr ? manager->gameplayController.Get() : nullptr;
        return controller != nullptr && controller->levelManager != nullptr
                   ? controller->levelManager->CurrentLevelInstanceAsLevel
                   : nullptr;
    }
    // Starts the map at the linear index afresh, as a retry does (the map rebuilt with its
    // pieces as its file gives them, no balls), and runs a few frames into its play.
    bool StartMap(int linearIndex) {
        GameManager* manager = GameManager::Instance;
        if (manager == nullptr) return false;
        GameManager::SetLinearLevelIndex(linearIndex);
        manager->RetryGameplay();
        Manager = nullptr;
        for (int frame = 0; frame < 60 * 10 && Manager == nullptr; ++frame) {
            Platform::FrameLoop::RunFrame(FrameSeconds);
            Manager = Balls();
        }
        for (int frame = 0; frame < 10 && Manager != nullptr; ++frame) Platform::FrameLoop::RunFrame(FrameSeconds);
        return Manager != nullptr && CurrentMap() != nullptr;
    }
    // The map at the linear index, started only when another map is in play.
    bool EnsureMap(int linearIndex) {
        if (Manager != nullptr && CurrentMap() != nullptr && GameManager::LinearLevelIndex() == linearIndex) return true;
        return StartMap(linearIndex);
    }

    // Glyphs showing per ball.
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
    int Live() const { return BallSupply::Live(*Manager); }
    // Tops the balls in play up to count at random points of the map's rectangle.
    int TopUp(int count) { return BallSupply::TopUp(*Manager, count, Random); }
};

// The engine layer's damping per step for a drag (as the physics world sets it).
float DampingFor(float drag, float step) {
    if (!(drag > 0.f) || !(step > 0.f)) return 0.f;
    const double d = 1.0 - std::pow(1.0 + static_cast<double>(drag) * step, -1.0 / static_cast<double>(step));
    return static_cast<float>(std::clamp(d, 0.0, 1.0));
}

// The map's solid pieces: static colliders (no body above them) that are no triggers. A
// grinder is copied as a grinder box: the raw balls that touch it are ground as the game's
// are, made kinematic and carried into it for the same time, and then put back.
void CopySolidPieces(const Platform::SceneObject& object, RawBulletWorld& world, int& pieces) {
    if (!object.ActiveSelf()) return;
    if (object.GetComponentInParent<Platform::Rigidbody>() != nullptr) return;
    const Platform::Transform& t = object.GetTransform();
    const Platform::Vector3 p = t.Position();
    const Platform::Quaternion q = t.Rotation();
    const Platform::Vector3 scale = t.LossyScale();
    btTransform at;
    at.setIdentity();
    at.setOrigin(btVector3(p.x, p.y, p.z));
    at.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    if (const auto* box = object.GetComponent<Platform::BoxCollider>();
        box != nullptr && box->IsActiveAndEnabled() && !box->IsTrigger()) {
        const Platform::Vector3 size = box->Size();
        const btVector3 half(0.5f * size.x * std::fabs(scale.x), 0.5f * size.y * std::fabs(scale.y),
                             0.5f * size.z * std::fabs(scale.z));
        NumboGrinderHit grinder;
        if (object.Layer() == TagsAndLayers::GrinderLayerIndex() &&
            NumboLinks::FindGrinder(const_cast<Platform::SceneObject&>(object), grinder)) {
            const Platform::Vector3 travel = NumboControllerBase::GrindTravel(grinder.Side);
            world.AddGrinderBox(half, at, btVector3(travel.x, travel.y, travel.z), NumboControllerBase::GrindSeconds);
        } else {
            world.AddStaticBox(half, at);
        }
        ++pieces;
    }
    if (const auto* sphere = object.GetComponent<Platform::SphereCollider>();
        sphere != nullptr && sphere->IsActiveAndEnabled() && !sphere->IsTrigger()) {
        world.AddStaticSphere(sphere->Radius() * std::fabs(scale.x), at.getOrigin());
        ++pieces;
    }
    for (const auto& child : object.Children()) CopySolidPieces(*child, world, pieces);
}

// Raw Bullet in a copy of the map: its solid pieces, and count spheres of the game ball's
// size falling from (and put back at) random points of the map's rectangle, as TopUp does.
struct RawMapScene {
    RawBulletWorld World;
    Platform::Rect Field;
    int Pieces = 0;

    RawMapScene(int count, const NumboManager& manager)
        // The world's gravity and the ball's own small push down each step (a force of
        // physicsGravity x the step on a body of mass 1).
        : World(Platform::Physics::Gravity().y -
                (GameConfigs::Instance ? GameConfigs::Instance->physicsGravity * Platform::Time::FixedDelta() : 0.f)),
          Field(manager.SafeRectConstraint()) {
        // Ball and pieces as the game makes them: the ball's sphere (bounce 0.3, friction 0.05
        // taken as the minimum) against pieces of the default material (no bounce, averaged).
        World.SetSurface(0.15f, 0.05f);
        for (const auto& root : Platform::Scene::Roots()) CopySolidPieces(*root, World, Pieces);
        RawBulletWorld::BallSettings ball;
        ball.Radius = 0.9f;
        for (const auto& ref : manager.ActiveNumboControllers)
            if (const NumboControllerBase* b = ref.Get())
                if (const auto* sphere = b->Object().GetComponent<Platform::SphereCollider>()) {
                    ball.Radius = sphere->Radius() * b->GetTransform().LossyScale().x;
                    break;
                }
        ball.Bounce = 0.15f;
        ball.Friction = 0.05f;
        ball.LinearDamping = DampingFor(0.1f, Platform::Time::FixedDelta());
        ball.Continuous = true;
        std::mt19937 random{54321};
        std::vector<btVector3> spots;
        std::uniform_real_distribution<float> x(Field.XMin() + 0.05f * Field.width, Field.XMax() - 0.05f * Field.width);
        std::uniform_real_distribution<float> y(Field.YMin() + 0.3f * Field.height, Field.YMax() - 0.05f * Field.height);
        for (int i = 0; i < count; ++i) spots.emplace_back(x(random), y(random), 0.f);
        const auto spot = [&spots](int i) { return spots[static_cast<size_t>(i)]; };
        World.AddBalls(count, ball, spot, spot);
    }
    // Outside the timing, once a frame: the grinders' work, then balls gone from the field.
    int Recycle() {
        return World.Grind(static_cast<float>(FrameSeconds)) +
               World.Recycle(Field.XMin(), Field.YMin(), Field.XMax(), Field.YMax());
    }
};

// What a world is doing, summed over frames (outside the timing): how many bodies the
// simulation moves, how fast, and how many pairs touch with a response (the solver's work).
// Read from both worlds, it shows the raw copy doing the game's physical work.
struct WorldLoad {
    double Frames = 0, Moving = 0, Speed = 0, Contacts = 0;
    void Take(btDiscreteDynamicsWorld& world) {
        Frames += 1;
        const btCollisionObjectArray& objects = world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btRigidBody* body = btRigidBody::upcast(objects[i]);
            if (body == nullptr || body->isStaticOrKinematicObject()) continue;
            Moving += 1;
            Speed += body->getLinearVelocity().length();
        }
        btDispatcher& dispatcher = *world.getDispatcher();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() > 0 && m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse())
                Contacts += 1;
        }
    }
    void Report(benchmark::State& state, const std::string& prefix) const {
        if (Frames <= 0) return;
        state.counters[prefix + "_moving"] = Moving / Frames;
        state.counters[prefix + "_speed"] = Moving > 0 ? Speed / Moving : 0.0;
        state.counters[prefix + "_contacts"] = Contacts / Frames;
    }
};

void BM_GameFrameVsRawStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Game& game = Game::Instance();
    if (game.Manager == nullptr || !game.EnsureMap(0)) {
        state.SkipWithError("the game did not reach the first map's play");
        return;
    }
    game.TopUp(count);
    RawMapScene raw(count, *game.Manager);
    RawBulletWorld pegs;
    pegs.BuildPegField(count);
    const float fixed = Platform::Time::FixedDelta();
    // Warm up: the balls spread over the map and the pools and lists reach their working sizes.
    for (int i = 0; i < 300; ++i) {
        game.TopUp(count);
        const float before = Platform::Time::FixedTime();
        Platform::FrameLoop::RunFrame(FrameSeconds);
        const int steps = static_cast<int>(std::lround((Platform::Time::FixedTime() - before) / fixed));
        raw.World.Step(fixed, steps);
        raw.Recycle();
        pegs.Step(fixed, steps);
        pegs.RecyclePegField();
    }
    using Clock = std::chrono::steady_clock;
    double gameSeconds = 0, rawSeconds = 0, pegSeconds = 0, gameCpu = 0, rawCpu = 0;
    WorldLoad gameLoad, rawLoad;
    const double bullet0 = Platform::PhysicsWorld::Get().BulletSeconds();
    int64_t frames = 0, news = 0, physicsSteps = 0, liveSum = 0, respawned = 0, rawRespawned = 0;
    for (auto _ : state) {
        state.PauseTiming();
        respawned += game.TopUp(count);
        liveSum += game.Live();
        state.ResumeTiming();
        const float before = Platform::Time::FixedTime();
        const int64_t news0 = AllocationCounter::Count();
        const double c0 = ThreadCpuSeconds();
        const auto t0 = Clock::now();
        TimedGameFrame();
        const auto t1 = Clock::now();
        const double c1 = ThreadCpuSeconds();
        news += AllocationCounter::Count() - news0;
        const int steps = static_cast<int>(std::lround((Platform::Time::FixedTime() - before) / fixed));
        const double c2 = ThreadCpuSeconds();
        const auto t2 = Clock::now();
        TimedRawSteps(raw.World, fixed, steps);
        const auto t3 = Clock::now();
        const double c3 = ThreadCpuSeconds();
        gameCpu += c1 - c0;
        rawCpu += c3 - c2;
        pegs.Step(fixed, steps);
        const auto t4 = Clock::now();
        state.PauseTiming();
        gameLoad.Take(Platform::PhysicsWorld::Get().Bullet());
        rawLoad.Take(raw.World.World());
        rawRespawned += raw.Recycle();
        pegs.RecyclePegField();
        state.ResumeTiming();
        gameSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t3 - t2).count();
        pegSeconds += std::chrono::duration<double>(t4 - t3).count();
        physicsSteps += steps;
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["balls"] = static_cast<double>(liveSum) / n;
    state.counters["game_ms"] = gameSeconds / n * 1e3;
    state.counters["raw_ms"] = rawSeconds / n * 1e3;
    state.counters["ratio"] = rawSeconds > 0 ? gameSeconds / rawSeconds : 0.0;
    // The same on the thread's processor time: what a loaded machine's waits leave out.
    state.counters["ratio_cpu"] = rawCpu > 0 ? gameCpu / rawCpu : 0.0;
    state.counters["raw_pegs_ms"] = pegSeconds / n * 1e3;
    state.counters["ratio_pegs"] = pegSeconds > 0 ? gameSeconds / pegSeconds : 0.0;
    state.counters["steps_per_frame"] = static_cast<double>(physicsSteps) / n;
    state.counters["news_per_frame"] = static_cast<double>(news) / n;
    state.counters["news_per_ball_frame"] = static_cast<double>(news) / n / count;
    state.counters["respawned_per_frame"] = static_cast<double>(respawned) / n;
    state.counters["raw_respawned_per_frame"] = static_cast<double>(rawRespawned) / n;
    state.counters["glyphs_per_ball"] = game.GlyphsPerBall();
    state.counters["game_resting_share"] = game.RestingShare();
    state.counters["raw_manifolds"] = raw.World.Manifolds();
    state.counters["raw_pieces"] = raw.Pieces;
    gameLoad.Report(state, "game");
    // Bullet's own stepping inside the game frames: the rest of game_ms is the game's.
    state.counters["game_bullet_ms"] = (Platform::PhysicsWorld::Get().BulletSeconds() - bullet0) / n * 1e3;
    rawLoad.Report(state, "raw");
    const Platform::Rect& r = game.Manager->SafeRectConstraint();
    state.SetLabel("map " + std::to_string(r.width) + " x " + std::to_string(r.height));
}

BENCHMARK(BM_GameFrameVsRawStep)->Arg(200)->Arg(500)->Arg(1000)->Iterations(FrameCount())->Unit(benchmark::kMillisecond);

// Whether a subtree is part of a piece's plain shape: labels and effects are not.
bool PlainPart(const Platform::SceneObject& object) {
    return object.ActiveSelf() && object.GetComponent<Platform::TextLabel3D>() == nullptr &&
           object.GetComponent<Platform::ParticleSystem>() == nullptr;
}

// Copies the solid colliders and meshes of from's tree under parent, each object at the same
// local placement on the Default layer; objects with neither in their tree (labels, effects,
// triggers) are left out. Counts the solid colliders copied.
bool CopyPlain(const Platform::SceneObject& from, Platform::SceneObject& parent, int& colliders,
               Platform::SceneObject** made = nullptr) {
    if (!PlainPart(from)) return false;
    std::vector<std::shared_ptr<Platform::Component>> parts;
    for (const auto& component : from.Components()) {
        const auto* collider = dynamic_cast<const Platform::Collider*>(component.get());
        const bool solid = collider != nullptr && collider->Enabled() && !collider->IsTrigger();
        const bool mesh = dynamic_cast<const Platform::MeshRenderer*>(component.get()) != nullptr;
        if (solid || mesh)
            if (auto copy = component->CloneComponent()) parts.push_back(std::move(copy));
    }
    Platform::SceneObject* object = Platform::SceneObject::Create("Plain" + from.Name(), &parent);
    object->SetLayer(TagsAndLayers::DefaultLayerIndex());
    const Platform::Transform& t = from.GetTransform();
    object->GetTransform().SetLocalPositionAndRotation(t.LocalPosition(), t.LocalRotation());
    object->GetTransform().SetLocalScale(t.LocalScale());
    bool kept = !parts.empty();
    for (auto& part : parts) {
        if (dynamic_cast<const Platform::Collider*>(part.get()) != nullptr) ++colliders;
        object->AddComponent(std::move(part));
    }
    for (const auto& child : from.Children()) kept = CopyPlain(*child, *object, colliders) || kept;
    if (!kept) {
        object->Destroy();
        return false;
    }
    if (made != nullptr) *made = object;
    return true;
}

// Counts the solid colliders in the active part of a tree.
int SolidColliders(const Platform::SceneObject& object) {
    if (!object.ActiveSelf()) return 0;
    int count = 0;
    for (const auto& component : object.Components())
        if (const auto* collider = dynamic_cast<const Platform::Collider*>(component.get()))
            if (collider->Enabled() && !collider->IsTrigger()) ++count;
    for (const auto& child : object.Children()) count += SolidColliders(*child);
    return count;
}

// The field pieces of the map in play (plinko rows, bricks and obstacles: the children of the
// map's root that carry their behaviour) and a plain copy of each beside them; one of the two
// sets is active at a time.
struct FieldPieceScene {
    struct Piece {
        Platform::Ref<Platform::SceneObject> Field;
        Platform::Ref<Platform::SceneObject> Plain;
    };
    // A brick or an obstacle and its points when last looked at.
    template <typename T> struct Counted {
        Platform::Ref<T> Ref;
        int Last = 0;
    };
    std::vector<Piece> Pieces;
    std::vector<Counted<Brick>> Bricks;
    std::vector<Counted<ObstacleController>> Obstacles;
    int PlinkoSlots = 0;
    int FieldColliders = 0; // solid ones; the slots' triggers come on top
    int PlainColliders = 0;
    int MostHits = 0;       // on one piece in one timed frame
    bool Plain = false;

    // A brick's points here are its map's hits times BrickReserve, an obstacle's its full
    // points times ObstacleReserve (a few hundred each, so every hit still changes the label):
    // a piece among hundreds of balls takes dozens of hits between two of its refills, more than
    // a map's 3 or 25. A hit costs the same whatever the points.
    static constexpr int BrickReserve = 100;
    static constexpr int ObstacleReserve = 20;

    explicit FieldPieceScene(Level& map) {
        Platform::SceneObject& root = map.Object();
        std::vector<Platform::SceneObject*> fields;
        for (const auto& child : root.Children()) {
            if (child->IsDestroyed() || !child->ActiveSelf()) continue;
            if (auto* brick = child->GetComponent<Brick>()) {
                if (brick->IsInitialized) {
                    brick->defaultHealth *= BrickReserve;
                    brick->Initialize(brick->defaultHealth);
                }
                Bricks.push_back({Platform::Ref<Brick>(brick), brick->Health});
            } else if (auto* obstacle = child->GetComponent<ObstacleController>()) {
                if (obstacle->IsInitialized) {
                    const int full = obstacle->DefaultValue() * ObstacleReserve;
                    obstacle->Initialize(full, full);
                }
                Obstacles.push_back({Platform::Ref<ObstacleController>(obstacle), obstacle->obstacleValue});
            } else if (auto* row = child->GetComponent<PlinkoController>()) {
                PlinkoSlots += static_cast<int>(row->PlinkoSlots.size());
            } else {
                continue;
            }
            fields.push_back(child.get());
        }
        for (Platform::SceneObject* field : fields) {
            FieldColliders += SolidColliders(*field);
            Platform::SceneObject* plain = nullptr;
            CopyPlain(*field, root, PlainColliders, &plain);
            if (plain != nullptr) plain->SetActive(false);
            Pieces.push_back({Platform::Ref<Platform::SceneObject>(field), Platform::Ref<Platform::SceneObject>(plain)});
        }
    }

    // The plain copies in place of the field pieces, or the field pieces back (an obstacle
    // comes back at rest).
    void Show(bool plain) {
        Plain = plain;
        for (const auto& counted : Obstacles)
            if (ObstacleController* obstacle = counted.Ref.Get()) {
                obstacle->UnloadLevel();
                obstacle->GetTransform().SetPosition(obstacle->DefaultPosition());
            }
        for (const Piece& piece : Pieces) {
            if (Platform::SceneObject* field = piece.Field.Get()) field->SetActive(!plain);
            if (Platform::SceneObject* copy = piece.Plain.Get()) copy->SetActive(plain);
        }
    }

    // Every brick and obstacle back at its full points (with its label).
    void Refill() {
        for (auto& counted : Bricks)
            if (Brick* brick = counted.Ref.Get()) {
                brick->Health = brick->defaultHealth;
                brick->UpdateHealthText();
                counted.Last = brick->Health;
            }
        for (auto& counted : Obstacles)
            if (ObstacleController* obstacle = counted.Ref.Get()) {
                obstacle->obstacleValue = obstacle->DefaultValue();
                obstacle->UpdateValueText();
                counted.Last = obstacle->obstacleValue;
            }
    }

    // The points lost since the last look (the hits counted); timed: one frame's, for MostHits.
    int64_t TakeHits(bool timed) {
        int64_t hits = 0;
        const auto take = [&](int& last, int now) {
            const int lost = last - now;
            last = now;
            hits += lost;
            if (timed) MostHits = std::max(MostHits, lost);
        };
        for (auto& counted : Bricks)
            if (const Brick* brick = counted.Ref.Get()) take(counted.Last, brick->Health);
        for (auto& counted : Obstacles)
            if (const ObstacleController* obstacle = counted.Ref.Get()) take(counted.Last, obstacle->obstacleValue);
        return hits;
    }

    // Bricks and obstacles that burst or exploded all the same.
    int Lost() const {
        int lost = 0;
        for (const auto& counted : Bricks)
            if (counted.Ref.Get() == nullptr || counted.Ref->Object().IsDestroyed()) ++lost;
        for (const auto& counted : Obstacles)
            if (counted.Ref.Get() == nullptr || counted.Ref->obstacleValue <= 0) ++lost;
        return lost;
    }
};

void BM_FieldPiecesVsPlain(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    constexpr int MapIndex = 1;       // the second map of the order (map 2)
    constexpr int BlockFrames = 60;   // timed frames of one kind in a row
    constexpr int SettleFrames = 30;  // untimed frames after each change of kind
    Game& game = Game::Instance();
    // Afresh for every run, so that each repetition starts with the map's own pieces.
    if (game.Manager == nullptr || !game.StartMap(MapIndex)) {
        state.SkipWithError("the game did not reach the second map's play");
        return;
    }
    Level* map = Game::CurrentMap();
    FieldPieceScene pieces(*map);
    if (pieces.Bricks.empty() && pieces.Obstacles.empty() && pieces.PlinkoSlots == 0) {
        state.SkipWithError("the second map has no field pieces");
        return;
    }
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            game.TopUp(count);
            Platform::FrameLoop::RunFrame(FrameSeconds);
        }
    };
    // Refilled, turned and settled, all outside the timing.
    const auto turn = [&](bool plain) {
        pieces.Refill();
        pieces.Show(plain);
        run(SettleFrames);
        pieces.TakeHits(false);
    };
    // Warm up with the field pieces: the balls spread over the map and the pools and lists
    // reach their working sizes; then a short turn of the plain map for its own first contacts.
    run(300);
    turn(true);
    turn(false);

    struct Kind {
        double Seconds = 0;
        int64_t Frames = 0, News = 0, LiveSum = 0;
    };
    Kind kinds[2]; // 0: field pieces, 1: plain
    int64_t respawned = 0, fieldHits = 0;
    int inBlock = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        if (inBlock == BlockFrames) {
            turn(!pieces.Plain);
            inBlock = 0;
        }
        respawned += game.TopUp(count);
        Kind& kind = kinds[pieces.Plain ? 1 : 0];
        kind.LiveSum += game.Live();
        state.ResumeTiming();
        const int64_t news0 = AllocationCounter::Count();
        const auto t0 = Clock::now();
        Platform::FrameLoop::RunFrame(FrameSeconds);
        const auto t1 = Clock::now();
        const int64_t news = AllocationCounter::Count() - news0;
        state.PauseTiming();
        fieldHits += pieces.TakeHits(true);
        state.ResumeTiming();
        kind.Seconds += std::chrono::duration<double>(t1 - t0).count();
        kind.News += news;
        ++kind.Frames;
        ++inBlock;
    }
    const auto perFrame = [](const Kind& k, double total) {
        return k.Frames > 0 ? total / static_cast<double>(k.Frames) : 0.0;
    };
    const Kind& field = kinds[0];
    const Kind& plain = kinds[1];
    const double fieldMs = perFrame(field, field.Seconds) * 1e3;
    const double plainMs = perFrame(plain, plain.Seconds) * 1e3;
    state.counters["balls"] = perFrame(field, static_cast<double>(field.LiveSum));
    state.counters["plain_balls"] = perFrame(plain, static_cast<double>(plain.LiveSum));
    state.counters["field_ms"] = fieldMs;
    state.counters["plain_ms"] = plainMs;
    state.counters["ratio"] = plainMs > 0 ? fieldMs / plainMs : 0.0;
    state.counters["news_per_frame"] = perFrame(field, static_cast<double>(field.News));
    state.counters["plain_news_per_frame"] = perFrame(plain, static_cast<double>(plain.News));
    state.counters["news_per_ball_frame"] = perFrame(field, static_cast<double>(field.News)) / count;
    state.counters["plain_news_per_ball_frame"] = perFrame(plain, static_cast<double>(plain.News)) / count;
    state.counters["piece_hits_per_frame"] = perFrame(field, static_cast<double>(fieldHits));
    state.counters["most_hits_on_a_piece_in_a_frame"] = pieces.MostHits;
    state.counters["pieces_lost"] = pieces.Lost();
    state.counters["respawned_per_frame"] =
        static_cast<double>(respawned) / static_cast<double>(std::max<int64_t>(1, field.Frames + plain.Frames));
    state.counters["field_colliders"] = pieces.FieldColliders;
    state.counters["plain_colliders"] = pieces.PlainColliders;
    state.counters["plinko_slots"] = pieces.PlinkoSlots;
    state.SetLabel("map " + std::to_string(map->Data ? map->Data->ID : -1) + ": " + std::to_string(pieces.Bricks.size()) +
                   " bricks, " + std::to_string(pieces.Obstacles.size()) + " obstacles, " +
                   std::to_string(pieces.PlinkoSlots) + " plinko slots");
}

BENCHMARK(BM_FieldPiecesVsPlain)->Arg(500)->Iterations(1200)->Unit(benchmark::kMillisecond);

} // namespace
