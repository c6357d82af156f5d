// Each normal map from a fresh store, headless, for a minute of game time: balls drop, a bumper
// changes a ball's number, ground balls grow the money wallet, and no ball stays on the field
// for long (balls resting on a stick top or peg would pile up and never reach a grinder).
#include <gtest/gtest.h>

#include "GameSession.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/maps/Level.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"
#include "platform/random/Random.h"
#include "platform/scene/Transform.h"
#include "platform/scene/FrameLoop.h"
#include "playfield/balls/NumboControllerBase.h"
#include "playfield/balls/NumboManager.h"
#include "playfield/field/BrickManager.h"
#include "playfield/sockets/SlotControllerBase.h"
#include "playfield/sockets/SlotManager.h"

namespace {

// A ball on the field longer than this is stuck: a free fall through any map takes a few seconds.
constexpr double StuckSeconds = 15.0;
constexpr double LongestAllowedLife = 20.0;
// A ball slower than this (units per second) is at rest; a ball perched anywhere is soon nudged on.
constexpr float RestSpeed = 0.1f;
constexpr double LongestAllowedRest = 1.0;
// In a crowd of a hundred balls the funnels queue: a ball may wait its turn, never rest.
constexpr double LongestAllowedLifeInACrowd = 25.0;

struct MapCase {
    int LinearLevelIndex = 0;
    int MapId = 0;
};

struct MapPlayReport {
    bool ReachedGameplay = false;
    int MapId = -1;
    bool BumperPresent = false;
    int BallsSeen = 0;
    int MostBallsAtOnce = 0;
    bool NumberChanged = false;
    int StartMoney = -1;
    int Money = 0;
    int BallsGone = 0;          // balls that left the field (ground, or out of bounds)
    int StuckBalls = 0;         // balls alive longer than StuckSeconds
    double LongestLife = 0.0;   // seconds, over every ball seen (still alive ones up to the end)
    double LongestRest = 0.0;   // seconds, the longest time any ball stayed at rest in one go
    float TopSpeed = 0.f;       // units per second, over every free ball and frame
    double GameSeconds = 0.0;
};

// As a player would have bought them: an addition bumper in the visible socket nearest to each
// spout's path (a fresh start has none: the first-play tutorial places the first). Gravity soon turns a ball down, so
// the path is taken both straight below the spout and along half of its sideways push.
// The bumper a test places under a spout: the level the first-play tutorial's merge gives.
constexpr int PlacedBumperLevel = 1;

bool EnsureBumperUnderSpout(SceneGameplayServices& services, Level& map) {
    SlotManager* slots = services.CurrentSlotManager();
    if (slots == nullptr || map.Spouts().empty()) return false;
    if (!slots->ActiveBumperControllers.empty()) return true;
    bool placed = false;
    for (const SpoutPoint& spout : map.Spouts())
    for (const float push : {0.f, 0.5f}) {
        const float down = std::max(std::abs(spout.Direction.y), 0.1f);
        SlotControllerBase* best = nullptr;
        float bestDx = 0.f, bestY = 0.f;
        for (const SocketPoint& s : map.Sockets()) {
            if (s.Hidden || s.Position.y >= spout.Position.y) continue;
            SlotControllerBase* slot = slots->GetSlotControllerAtIndex(s.Index);
            if (slot == nullptr || slot->GetSlotState() == SlotState::Hidden) continue;
            const float pathX = spout.Position.x + push * spout.Direction.x / down * (spout.Position.y - s.Position.y);
            const float dx = std::abs(s.Position.x - pathX);
            if (best == nullptr || dx < bestDx - 0.01f || (dx < bestDx + 0.01f && s.Position.y > bestY)) {
                best = slot;
                bestDx = dx;
                bestY = s.Position.y;
            }
        }
        if (best == nullptr || best->GetSlotState() == SlotState::Acquired) continue;
        best->ChangeSlotState(SlotState::Acquired, true);
        placed = best->SpawnBumperController(MathOperationType::Addition, PlacedBumperLevel) !=
                     nullptr ||
                 placed;
    }
    return placed;
}

class NormalMapPlayTest : public testing::TestWithParam<MapCase> {
protected:
    void SetUp() override {
        Platform::Random::Seed(12345u + static_cast<uint32_t>(GetParam().MapId));
        ASSERT_TRUE(_game.Start("map" + std::to_string(GetParam().MapId),
                                {{"LinearLevelIndex", GetParam().LinearLevelIndex}, {"IsTutorialCompleted", 1}}));
    }
    void TearDown() override { _game.Stop(); }

    // Plays frames of 1/60 s for the whole game time (the stuck check needs all of it). The
    // hook runs once per gameplay frame with the game time, after the frame.
    using FrameHook = std::function<void(SceneGameplayServices&, Level&, double)>;
    MapPlayReport Play(double gameSeconds, const FrameHook& hook = {}) {
        MapPlayReport report;
        struct Seen {
            Platform::Ref<NumboControllerBase> Ball;
            float FirstNumber = 0.f;
            double FirstSeen = 0.0;
            double LastSeen = 0.0;
            double RestSince = -1.0;
        };
        std::unordered_map<const NumboControllerBase*, Seen> seen;
        auto retire = [&report](const Seen& s) {
            const double life = s.LastSeen - s.FirstSeen;
            report.LongestLife = std::max(report.LongestLife, life);
            if (life > StuckSeconds) ++report.StuckBalls;
            if (s.LastSeen < report.GameSeconds) ++report.BallsGone;
        };
        const double step = 1.0 / 60.0;
        for (int frame = 0; frame * step < gameSeconds; ++frame) {
            Platform::FrameLoop::RunFrame(step);
            const double now = (frame + 1) * step;
            report.GameSeconds = now;
            GameManager* manager = GameManager::Instance;
            if (manager == nullptr || manager->CurrentGameState != GameState::Gameplay) continue;
            SceneGameplayServices* services = GameSession::Services();
            Level* map = GameSession::CurrentMap();
            if (services == nullptr || map == nullptr) continue;
            if (!report.ReachedGameplay) {
                report.ReachedGameplay = true;
                report.MapId = map->Data ? map->Data->ID : -1;
                report.BumperPresent = EnsureBumperUnderSpout(*services, *map);
            }
            if (hook) hook(*services, *map, now);
            if (manager->PlayerWallet) {
                if (report.StartMoney < 0) report.StartMoney = manager->PlayerWallet->CurrencyAmount();
                report.Money = manager->PlayerWallet->CurrencyAmount();
            }
            NumboManager* balls = services->numboManager;
            if (balls == nullptr) continue;
            int active = 0;
            for (const auto& ref : balls->ActiveNumboControllers) {
                const NumboControllerBase* ball = ref.Get();
                if (ball == nullptr) continue;
                ++active;
                auto it = seen.find(ball);
                if (it == seen.end() || it->second.Ball.Get() != ball || it->second.LastSeen < now - step * 1.5) {
                    // A new ball (or a pooled one back on the field): the old one's life ended.
                    if (it != seen.end()) retire(it->second);
                    seen[ball] = Seen{ref, ball->Number, now, now};
                    ++report.BallsSeen;
                } else {
                    Seen& s = it->second;
                    s.LastSeen = now;
                    if (ball->Number != s.FirstNumber) report.NumberChanged = true;
                    // At rest: slow and still a free body (a ground or captured ball is moved by
                    // its tweens, not by the physics).
                    const auto* body = ball->Object().GetComponent<Platform::Rigidbody>();
                    const float speed = body != nullptr && !body->IsKinematic() ? body->Velocity().Magnitude() : -1.f;
                    report.TopSpeed = std::max(report.TopSpeed, speed);
                    if (speed >= 0.f && speed < RestSpeed) {
                        if (s.RestSince < 0.0) s.RestSince = now;
                        report.LongestRest = std::max(report.LongestRest, now - s.RestSince);
                    } else {
                        s.RestSince = -1.0;
                    }
                }
            }
            report.MostBallsAtOnce = std::max(report.MostBallsAtOnce, active);
        }
        for (const auto& [ball, s] : seen) {
            retire(s);
            // Where the stuck ones are, to find the piece they rest on.
            if (s.LastSeen - s.FirstSeen > StuckSeconds && s.Ball.Get() == ball) {
                const Platform::Vector3 p = ball->GetTransform().Position();
                std::cout << "  stuck ball at (" << p.x << ", " << p.y << ", " << p.z << "), on the field "
                          << s.LastSeen - s.FirstSeen << " s, number " << ball->Number;
                if (const auto* body = ball->Object().GetComponent<Platform::Rigidbody>())
                    std::cout << ", sleeping " << body->IsSleeping() << ", speed " << body->Velocity().Magnitude();
                std::cout << "\n";
            }
        }
        return report;
    }

    GameSession _game;
};

void PrintReport(const MapPlayReport& r) {
    std::cout << "map " << r.MapId << ": game time " << r.GameSeconds << " s, balls seen " << r.BallsSeen
              << " (at most " << r.MostBallsAtOnce << " at once), number changed " << r.NumberChanged << ", money "
              << r.StartMoney << " -> " << r.Money << ", gone " << r.BallsGone << ", stuck " << r.StuckBalls << ", longest life " << r.LongestLife
              << " s, longest rest " << r.LongestRest << " s, top speed " << r.TopSpeed << "\n";
}

TEST_P(NormalMapPlayTest, PlaysAMinute) {
    const MapPlayReport r = Play(60.0);
    PrintReport(r);
    ASSERT_TRUE(r.ReachedGameplay);
    EXPECT_EQ(r.MapId, GetParam().MapId);
    EXPECT_TRUE(r.BumperPresent);
    EXPECT_GE(r.BallsSeen, 3);
    EXPECT_TRUE(r.NumberChanged);
    EXPECT_GT(r.Money, r.StartMoney);
}

// Balls from the spouts all leave the field: none comes to rest on a piece (the stuck ones are
// printed with where they are, to find the piece they rest on).
TEST_P(NormalMapPlayTest, NoBallStaysOnTheField) {
    const MapPlayReport r = Play(60.0);
    PrintReport(r);
    ASSERT_TRUE(r.ReachedGameplay);
    EXPECT_GE(r.BallsGone, 1); // some money came from ground balls, not only from elsewhere
    EXPECT_EQ(r.StuckBalls, 0);
    EXPECT_LE(r.LongestLife, LongestAllowedLife);
    EXPECT_LE(r.LongestRest, LongestAllowedRest);
}

// The spouts reach only a few paths; bumper bounces and clones send balls anywhere. Rows of
// balls dropped across the whole width under the ceiling, with a small sideways push each,
// find every resting place of the map (a gap narrower than a ball between a stick and a wall,
// a notch where two pieces meet, a flat top), and the crowd also shows balls that hold each
// other up.
TEST_P(NormalMapPlayTest, BallsDroppedAnywhereLeaveTheField) {
    constexpr double RainSeconds = 12.0;
    constexpr double RowEverySeconds = 1.0; // some ten balls a second: many more than the spouts give
    double rainStart = -1.0;
    double nextRow = 0.0;
    int rows = 0;
    const MapPlayReport r = Play(RainSeconds + LongestAllowedLifeInACrowd + 3.0,
                                 [&](SceneGameplayServices& services, Level& map, double now) {
        if (rainStart < 0.0) rainStart = nextRow = now;
        if (now > rainStart + RainSeconds || now < nextRow || services.numboManager == nullptr) return;
        nextRow = now + RowEverySeconds;
        const Platform::Rect& field = map.rectBoundary;
        const float top = field.y + field.height - 1.7f; // under the ceiling, above every piece
        for (float x = field.x + 1.2f; x < field.x + field.width - 1.f; x += 2.f) {
            const float jitter = Platform::Random::Range(-0.4f, 0.4f);
            NumboControllerBase* ball = services.numboManager->CreateNumboController(
                1.f, 0.f, Platform::Vector3(1.f, 0.f, 0.f), Platform::Vector3(x + jitter, top, 0.f));
            if (ball == nullptr) continue;
            if (auto* body = ball->Object().GetComponent<Platform::Rigidbody>())
                body->SetVelocity(body->Velocity() + Platform::Vector3(Platform::Random::Range(-3.f, 3.f), 0.f, 0.f));
        }
        ++rows;
    });
    PrintReport(r);
    ASSERT_TRUE(r.ReachedGameplay);
    EXPECT_GE(rows, 10);
    EXPECT_GE(r.BallsSeen, rows * 10);
    EXPECT_LE(r.LongestLife, LongestAllowedLifeInACrowd);
    EXPECT_LE(r.LongestRest, LongestAllowedRest);
}

// The bricks the game sets up on a map break under the balls: each ball contact costs a point
// through the ball's contact and the game's links, the stored text follows, and the flow stays
// free meanwhile.
class BrickMapPlayTest : public NormalMapPlayTest {};

TEST_P(BrickMapPlayTest, BallsBreakTheBricks) {
    BrickManager* bricks = nullptr;
    int startHealth = 0;
    const MapPlayReport r = Play(40.0, [&](SceneGameplayServices& services, Level& map, double now) {
        if (bricks == nullptr) {
            bricks = map.Object().GetComponent<BrickManager>();
            if (bricks == nullptr) return;
            for (const auto& b : bricks->bricks) startHealth += b->Health;
        }
        // Rows across the bricks' width, a few a second, for half the time.
        if (now > 20.0 || services.numboManager == nullptr || static_cast<int>(now * 60.0) % 30 != 0) return;
        for (float x = -9.f; x <= 9.f; x += 3.f)
            services.numboManager->CreateNumboController(1.f, 0.f, Platform::Vector3(1.f, 0.f, 0.f),
                                                        Platform::Vector3(x + Platform::Random::Range(-0.3f, 0.3f), 20.f, 0.f));
    });
    PrintReport(r);
    ASSERT_NE(bricks, nullptr) << "the map's bricks are set up by the game";
    EXPECT_TRUE(bricks->IsInitialized);
    ASSERT_GT(startHealth, 0);
    int health = 0, demolished = 0;
    std::vector<int> stored;
    for (const auto& b : bricks->bricks) {
        if (b.Get() == nullptr) ++demolished;
        else health += b->Health;
    }
    std::cout << "bricks: health " << startHealth << " -> " << health << ", demolished " << demolished << ", stored \""
              << BrickManager::BrickDataString() << "\"\n";
    EXPECT_LT(health, startHealth);
    EXPECT_GE(demolished, 1);
    ASSERT_TRUE(BrickManager::ParseMapBoundText(BrickManager::BrickDataString(), r.MapId, stored));
    EXPECT_EQ(stored.size(), bricks->bricks.size());
    EXPECT_EQ(r.StuckBalls, 0);
    EXPECT_LE(r.LongestRest, LongestAllowedRest);
}

INSTANTIATE_TEST_SUITE_P(BrickMaps, BrickMapPlayTest, testing::Values(MapCase{1, 2}),
                         [](const testing::TestParamInfo<MapCase>& info) {
                             return "Map" + std::to_string(info.param.MapId);
                         });

INSTANTIATE_TEST_SUITE_P(NormalMaps, NormalMapPlayTest,
                         testing::Values(MapCase{0, 1}, MapCase{1, 2}, MapCase{2, 3}),
                         [](const testing::TestParamInfo<MapCase>& info) {
                             return "Map" + std::to_string(info.param.MapId);
                         });

} // namespace
