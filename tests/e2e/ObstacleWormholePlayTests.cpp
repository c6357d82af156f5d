// Obstacles and the wormhole in the running game, headless: on map 2 the balls wear the
// obstacles down through their own contacts, "ObstacleData" follows every point, an obstacle
// that explodes shows its marker and stays gone after a restart of the game; on map 3 the
// wormhole swallows balls and throws each one out of its exit with its number unchanged.
#include <gtest/gtest.h>

#include "GameSession.h"

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/maps/Level.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"
#include "platform/random/Random.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "playfield/balls/NumboControllerBase.h"
#include "playfield/balls/NumboManager.h"
#include "playfield/field/BrickManager.h"
#include "playfield/field/ObstacleManager.h"
#include "playfield/field/Wormhole.h"

namespace {

using Platform::Vector3;

bool OnMap(int id) {
    GameManager* manager = GameManager::Instance;
    Level* map = GameSession::CurrentMap();
    return manager != nullptr && manager->CurrentGameState == GameState::Gameplay && map != nullptr && map->Data &&
           map->Data->ID == id && GameSession::Services() != nullptr;
}

// Frames of 1/60 s for the time given; the hook runs after every frame with the time since start.
void PlayFor(double seconds, const std::function<void(double)>& hook) {
    const double step = 1.0 / 60.0;
    for (int frame = 0; frame * step < seconds; ++frame) {
        Platform::FrameLoop::RunFrame(step);
        if (hook) hook((frame + 1) * step);
    }
}

class ObstaclePlayTest : public testing::Test {
protected:
    void TearDown() override { _game.Stop(); }
    GameSession _game;
};

TEST_F(ObstaclePlayTest, BallsWearTheObstaclesDownAndAnExplodedOneStaysGoneAfterARestart) {
    Platform::Random::Seed(2024u);
    // Map 2's first obstacle one point from exploding, the second as the table gives it.
    ASSERT_TRUE(_game.Start("obstacles", {{"LinearLevelIndex", 1}, {"IsTutorialCompleted", 1}}, {{"ObstacleData", "2#1_50"}}));
    ASSERT_TRUE(GameSession::RunUntil([] { return OnMap(2); }, 10.0));
    Level* map = GameSession::CurrentMap();
    ObstacleManager* obstacles = map->Object().GetComponent<ObstacleManager>();
    ASSERT_NE(obstacles, nullptr) << "the map's obstacles are set up by the game";
    ASSERT_TRUE(obstacles->IsInitialized);
    ASSERT_EQ(obstacles->activeObstacleControllers.size(), 2u);
    ObstacleController* first = obstacles->activeObstacleControllers[0].Get();
    ObstacleController* second = obstacles->activeObstacleControllers[1].Get();
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ(first->obstacleValue, 1);
    EXPECT_EQ(second->obstacleValue, 50);
    EXPECT_EQ(second->DefaultValue(), 50);
    ASSERT_NE(first->referanceTransform.Get(), nullptr) << "map 2's obstacles are marked";
    EXPECT_FALSE(first->referanceTransform->ActiveSelf()) << "the mark is hidden while the obstacle stands";

    // A few balls over the first obstacle, then one a second over the second for ten seconds;
    // the stored text follows every change.
    int mismatches = 0;
    NumboManager* balls = GameSession::Services()->numboManager;
    ASSERT_NE(balls, nullptr);
    PlayFor(20.0, [&](double now) {
        const int frame = static_cast<int>(now * 60.0 + 0.5);
        if (now < 3.0 && frame % 20 == 0)
            for (float x : {-8.f, -7.f, -6.f})
                balls->CreateNumboController(1.f, 0.f, Vector3(1.f, 0.f, 0.f),
                                             Vector3(x + Platform::Random::Range(-0.3f, 0.3f), 33.f, 0.f));
        if (now < 10.0 && frame % 60 == 0)
            balls->CreateNumboController(1.f, 0.f, Vector3(1.f, 0.f, 0.f),
                                         Vector3(7.f + Platform::Random::Range(-0.5f, 0.5f), 33.f, 0.f));
        std::vector<int> stored;
        if (!BrickManager::ParseMapBoundText(ObstacleManager::ObstacleDataString(), 2, stored) ||
            stored != obstacles->ActiveObstacleValueList())
            ++mismatches;
    });
    std::cout << "obstacles: " << first->obstacleValue << ", " << second->obstacleValue << "; stored \""
              << ObstacleManager::ObstacleDataString() << "\"\n";
    EXPECT_EQ(mismatches, 0) << "\"ObstacleData\" lags the obstacles";
    EXPECT_EQ(first->obstacleValue, 0);
    EXPECT_FALSE(first->Object().ActiveSelf()) << "an exploded obstacle is hidden";
    EXPECT_TRUE(first->referanceTransform->ActiveSelf()) << "and its mark shows";
    EXPECT_LT(second->obstacleValue, 50);
    EXPECT_GT(second->obstacleValue, 0);
    const int secondLeft = second->obstacleValue;

    // A restart of the game on the same map: the stored points stand.
    GameManager::Instance->HardRestart();
    ASSERT_TRUE(GameSession::RunUntil([] { return GameManager::Instance == nullptr || !OnMap(2); }, 2.0));
    ASSERT_TRUE(GameSession::RunUntil([] { return OnMap(2); }, 15.0)) << "map 2 again after the scene reload";
    obstacles = GameSession::CurrentMap()->Object().GetComponent<ObstacleManager>();
    ASSERT_NE(obstacles, nullptr);
    ASSERT_EQ(obstacles->activeObstacleControllers.size(), 2u);
    first = obstacles->activeObstacleControllers[0].Get();
    second = obstacles->activeObstacleControllers[1].Get();
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_FALSE(first->Object().ActiveSelf()) << "the exploded obstacle stays gone";
    EXPECT_EQ(second->obstacleValue, secondLeft);
    EXPECT_EQ(ObstacleManager::ObstacleDataString(), "2#0_" + std::to_string(secondLeft));
}

class WormholePlayTest : public testing::Test {
protected:
    void TearDown() override { _game.Stop(); }
    GameSession _game;
};

TEST_F(WormholePlayTest, MapThreesWormholeSwallowsBallsAndThrowsThemFromItsExit) {
    Platform::Random::Seed(99u);
    ASSERT_TRUE(_game.Start("wormhole", {{"LinearLevelIndex", 2}, {"IsTutorialCompleted", 1}}));
    ASSERT_TRUE(GameSession::RunUntil([] { return OnMap(3); }, 10.0));
    Level* map = GameSession::CurrentMap();
    Wormhole* hole = map->Object().GetComponentInChildren<Wormhole>();
    ASSERT_NE(hole, nullptr) << "map 3's wormhole is set up by the game";
    ASSERT_TRUE(hole->IsInitialized);
    WormholeEnterPortal* entry = hole->enterPortal.Get();
    ASSERT_NE(entry, nullptr);
    ASSERT_GE(hole->ExitPortalsCount(), 1);
    WormholeExitPortal* exit = hole->exitPortals[0].Get();
    ASSERT_NE(exit, nullptr);
    const Vector3 entryPoint = entry->GetTransform().Position();
    const Vector3 spawnPoint = exit->spawnPoint->GetTransform().Position();

    // Every swallowed ball, with its number, until it is seen thrown from the exit.
    struct Swallowed {
        Platform::Ref<NumboControllerBase> Ball;
        float Number = 0.f;
        double At = 0.0;
        bool Thrown = false;
        bool FromExit = false;
        bool SameNumber = false;
        bool InCone = false;
    };
    std::vector<Swallowed> swallowed;
    double clock = 0.0;
    entry->OnNumboEnteredPortal.Subscribe([&](NumboControllerBase* ball, Vector3) {
        swallowed.push_back({Platform::Ref<NumboControllerBase>(ball), ball->Number, clock});
    });
    NumboManager* balls = GameSession::Services()->numboManager;
    ASSERT_NE(balls, nullptr);
    PlayFor(22.0, [&](double now) {
        clock = now;
        // A ball now and then straight above the portal, so that one is in its range whenever
        // it opens.
        if (static_cast<int>(now * 60.0) % 45 == 0)
            balls->CreateNumboController(7.f, 0.f, Vector3(1.f, 0.f, 0.f),
                                         entryPoint + Vector3(Platform::Random::Range(-0.5f, 0.5f), 4.f, 0.f));
        for (Swallowed& s : swallowed) {
            NumboControllerBase* ball = s.Ball.Get();
            const Platform::Rigidbody* body = ball != nullptr ? ball->numboRigidBody.Get() : nullptr;
            if (s.Thrown || body == nullptr || body->IsKinematic()) continue;
            // The first frame it is free again: where it came out and how it goes.
            s.Thrown = true;
            s.FromExit = (ball->GetTransform().Position() - spawnPoint).Magnitude() < 1.5f;
            s.SameNumber = ball->Number == s.Number;
            const Vector3 v = body->Velocity();
            const float degrees = std::atan2(v.y, v.x) * 57.29578f;
            const float half = exit->angle * 0.5f + 10.f; // gravity bends it a little in one frame
            float off = degrees - (exit->AngleStart() + exit->angle * 0.5f);
            while (off > 180.f) off -= 360.f;
            while (off < -180.f) off += 360.f;
            s.InCone = std::fabs(off) <= half && v.Magnitude() > 1.f;
        }
    });
    std::cout << "wormhole: " << swallowed.size() << " swallowed\n";
    ASSERT_GE(swallowed.size(), 3u) << "the portal opens every 5 s after its first 5.5 s";
    EXPECT_GE(swallowed.front().At, 5.5);
    EXPECT_LE(swallowed.front().At, 7.0);
    int thrown = 0;
    for (const Swallowed& s : swallowed) {
        if (!s.Thrown) continue;
        ++thrown;
        EXPECT_TRUE(s.FromExit) << "swallowed at " << s.At;
        EXPECT_TRUE(s.SameNumber) << "swallowed at " << s.At;
        EXPECT_TRUE(s.InCone) << "swallowed at " << s.At;
    }
    EXPECT_GE(thrown, static_cast<int>(swallowed.size()) - 1) << "every swallowed ball but the last comes out";
}

} // namespace
