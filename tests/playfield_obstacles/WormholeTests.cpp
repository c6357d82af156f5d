// Wormholes: the enter portal's timeline (opens 5 s after set-up, captures from 5.5 s, hands
// the ball on 0.7 s after the capture, reopens 5 s after it), the exit's release (0.35 s to
// open, the throw inside its cone, idle 0.6 s later), the choice of ball (nearest, a tie to
// the later collider, only the first four colliders), a held ball never taken twice, queued
// balls that left play, an exit never left open, the even draw of exits, and a wormhole
// without exits that swallows nothing.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../playfield_field/FieldObjectFixture.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/random/Random.h"
#include "platform/tween/Tweens.h"
#include "playfield/field/Wormhole.h"
#include "tests/support/AllocationCounter.h"

using namespace Platform;

namespace {

constexpr double Frame = 1.0 / 60.0;

class WormholeTest : public FieldObjectTest {
protected:
    // A wormhole as the map builds it: "Wormhole_0" with its "Entry" (two doors) at entry and an
    // "Exit_<k>" per exit, turned so that its up axis points away from the throw, with its cap
    // and spawn point; set up by the game's AddTo (capture range 2.5, door offset 1).
    Wormhole* Build(const Vector2& entry, const std::vector<WormholeExitPoint>& exits) {
        SceneObject* map = SceneObject::Create("Map");
        SceneObject* hole = SceneObject::Create("Wormhole_0", map);
        SceneObject* portal = SceneObject::Create("Entry", hole);
        portal->GetTransform().SetPosition({entry.x, entry.y, 0.f});
        SceneObject::Create("LeftDoor", portal)->GetTransform().SetLocalPosition({-0.5f, 0.f, 0.9f});
        SceneObject::Create("RightDoor", portal)->GetTransform().SetLocalPosition({0.5f, 0.f, 0.9f});
        for (size_t k = 0; k < exits.size(); ++k) {
            SceneObject* exit = SceneObject::Create("Exit_" + std::to_string(k), hole);
            exit->GetTransform().SetPosition({exits[k].Position.x, exits[k].Position.y, 0.f});
            exit->GetTransform().SetLocalEulerAngles(
                {0.f, 0.f, std::atan2(exits[k].Direction.x, -exits[k].Direction.y) * 57.29578f});
            SceneObject::Create("VentCap", exit)->GetTransform().SetLocalPosition({0.f, 1.f, 0.9f});
            SceneObject::Create("SpawnPoint", exit)->GetTransform().SetLocalPosition({0.f, -0.5f, 0.f});
        }
        WormholePoint point;
        point.Entry = entry;
        point.Exits = exits;
        std::vector<Wormhole*> holes = Wormhole::AddTo(*map, {point});
        return holes.empty() ? nullptr : holes.front();
    }
    static WormholeExitPoint ExitAt(const Vector2& position, const Vector2& direction = {1.f, 0.f}, float cone = 0.f) {
        WormholeExitPoint exit;
        exit.Position = position;
        exit.Direction = direction;
        exit.Cone = cone;
        return exit;
    }
    // A ball in play (initialised, in a field far larger than the test's) at position.
    NumboControllerBase* LiveBall(const Vector3& position, float number = 3.f) {
        NumboControllerBase* ball = MakeBall(position);
        ball->Initialize(number, Rect(-1000.f, -1000.f, 2000.f, 2000.f));
        return ball;
    }
    static bool Held(const NumboControllerBase& ball) { return ball.numboRigidBody->IsKinematic(); }
    // Frames of 1/60 s until the condition holds (at most seconds); the time they took.
    double Until(const std::function<bool()>& condition, double seconds) {
        double elapsed = 0.0;
        while (!condition() && elapsed < seconds) {
            Frames(1, Frame);
            elapsed += Frame;
        }
        return elapsed;
    }
};

TEST_F(WormholeTest, ThePortalOpensAtFiveCapturesFromFiveAndAHalfAndTheExitThrowsInItsTurn) {
    Wormhole* hole = Build({0.f, 0.f}, {ExitAt({-10.f, 0.f})});
    ASSERT_NE(hole, nullptr);
    hole->Initialize();
    ASSERT_TRUE(hole->IsInitialized);
    WormholeEnterPortal& entry = *hole->enterPortal;
    WormholeExitPortal& exit = *hole->exitPortals[0];
    NumboControllerBase* ball = LiveBall({1.f, 0.f, 0.f}, 42.f);
    const Vector3 scale = ball->GetTransform().LocalScale();
    double handedAt = -1.0;
    double clock = 0.0;
    entry.OnNumboEnteredPortal.Subscribe([&](NumboControllerBase* b, Vector3) {
        EXPECT_EQ(b, ball);
        handedAt = clock;
    });
    // The clock runs frame by frame, so the hand-over above reads the time it happened.
    auto until = [&](const std::function<bool()>& condition, double seconds) {
        for (double waited = 0.0; !condition() && waited < seconds; waited += Frame) {
            Frames(1, Frame);
            clock += Frame;
        }
        return clock;
    };

    const double opening = until([&] { return entry.IsOpening(); }, 10.0);
    EXPECT_NEAR(opening, 5.0, 0.03);
    EXPECT_FALSE(entry.CanVacuumNumbo) << "opening: not capturing yet";
    EXPECT_NEAR(entry.ClosedTimer(), 5.f, 0.02f) << "reset when the opening starts";
    const double captured = until([&] { return entry.CapturedNumbo() == ball; }, 2.0);
    EXPECT_NEAR(captured, 5.5, 0.05);
    EXPECT_NEAR(entry.ClosedTimer(), 4.5f, 0.05f) << "it ran on while the doors opened";
    EXPECT_FALSE(entry.IsOpen);
    Frames(1, Frame);
    clock += Frame;
    EXPECT_TRUE(Held(*ball)) << "kinematic from the capture on";

    until([&] { return handedAt >= 0.0; }, 2.0);
    EXPECT_NEAR(handedAt - captured, 0.7, 0.04) << "handed on 0.7 s after the capture";
    EXPECT_NEAR(ball->GetTransform().Position().x, 0.f, 1e-4f) << "sitting at the portal";
    EXPECT_LT(ball->GetTransform().LocalScale().x, 0.02f) << "shrunk";

    const double thrown = until([&] { return !Held(*ball); }, 2.0);
    EXPECT_NEAR(thrown - handedAt, 0.35, 0.05) << "the cap opens first";
    const Vector3 spawn = exit.spawnPoint->GetTransform().Position();
    EXPECT_NEAR((ball->GetTransform().Position() - spawn).Magnitude(), 0.f, 1e-4f);
    const Vector3 v = ball->numboRigidBody->Velocity();
    EXPECT_NEAR(v.x, 15.f, 0.01f) << "an impulse of 15 on a ball of mass 1, opposite the exit's up";
    EXPECT_NEAR(v.y, 0.f, 1e-4f);
    EXPECT_EQ(ball->Number, 42.f) << "the ball keeps its number";
    until([&] { return !exit.IsPlayingTween; }, 2.0);
    EXPECT_NEAR(clock - thrown, 0.6, 0.04) << "0.2 s wait and 0.4 s closing";
    EXPECT_TRUE(ball->GetTransform().LocalScale() == scale) << "back to its scale";

    // The portal reopens 4.5 s after the capture and swallows again 5 s after it.
    const double reopened = until([&] { return entry.IsOpen; }, 10.0);
    EXPECT_NEAR(reopened - captured, 5.0, 0.06);
}

TEST_F(WormholeTest, TheNearestOfTheFirstFourCollidersIsTakenATieGoingToTheLaterOne) {
    struct Case {
        const char* Name;
        std::vector<Vector3> Balls; // in creation (collider id) order
        int Taken;
    };
    const Case cases[] = {
        {"nearest", {{1.5f, 0.f, 0.f}, {0.f, 0.5f, 0.f}, {-2.f, 0.f, 0.f}}, 1},
        {"tie", {{1.f, 0.f, 0.f}, {-1.f, 0.f, 0.f}}, 1},
        {"only four", {{2.f, 0.f, 0.f}, {0.f, 2.f, 0.f}, {-2.f, 0.f, 0.f}, {0.f, -2.f, 0.f}, {0.2f, 0.f, 0.f}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Wormhole* hole = Build({0.f, 0.f}, {ExitAt({-10.f, 0.f})});
        hole->Initialize();
        std::vector<NumboControllerBase*> balls;
        for (const Vector3& p : c.Balls) balls.push_back(LiveBall(p));
        hole->enterPortal->Open(0.f);
        Until([&] { return hole->enterPortal->CapturedNumbo() != nullptr; }, 0.5);
        EXPECT_EQ(hole->enterPortal->CapturedNumbo(), balls[static_cast<size_t>(c.Taken)]);
        Scene::Clear();
    }
}

TEST_F(WormholeTest, AHeldBallIsNeverTakenAgainAndAPortalWithNothingToTakeStaysOpen) {
    Wormhole* hole = Build({0.f, 0.f}, {ExitAt({-10.f, 0.f})});
    hole->Initialize();
    WormholeEnterPortal& entry = *hole->enterPortal;
    NumboControllerBase* ball = LiveBall({0.5f, 0.f, 0.f});
    bool handed = false;
    entry.OnNumboEnteredPortal.Subscribe([&](NumboControllerBase*, Vector3) { handed = true; });
    entry.Open(0.f);
    Until([&] { return handed; }, 2.0);
    ASSERT_TRUE(handed);
    ASSERT_TRUE(Held(*ball));
    // The ball waits at the portal for the exit's cap; the portal opened again meanwhile finds
    // only the held ball and goes on capturing.
    entry.Open(0.f);
    Frames(6, Frame);
    EXPECT_TRUE(entry.IsOpen);
    EXPECT_TRUE(entry.CanVacuumNumbo);
    EXPECT_EQ(entry.CapturedNumbo(), nullptr);
    // A free ball in range is the next one taken.
    NumboControllerBase* next = LiveBall({1.f, 1.f, 0.f});
    Frames(2, Frame);
    EXPECT_EQ(entry.CapturedNumbo(), next);
}

TEST_F(WormholeTest, QueuedBallsThatLeftPlayAreSkippedAndTheExitNeverStaysOpen) {
    Wormhole* hole = Build({0.f, 0.f}, {ExitAt({-10.f, 0.f})});
    hole->Initialize();
    WormholeExitPortal& exit = *hole->exitPortals[0];
    auto held = [this](const Vector3& at) {
        NumboControllerBase* ball = LiveBall(at);
        ball->numboRigidBody->SetIsKinematic(true);
        return ball;
    };
    // Gone while waiting: skipped, the next one comes out.
    NumboControllerBase* gone = held({0.f, 0.f, 0.f});
    NumboControllerBase* waiting = held({0.f, 0.f, 0.f});
    exit.AssignToQueue(gone, Vector3::One());
    exit.AssignToQueue(waiting, Vector3::One());
    gone->ForceDestroySelf();
    gone->Object().Destroy();
    Until([&] { return !Held(*waiting); }, 1.0);
    EXPECT_FALSE(Held(*waiting));
    EXPECT_EQ(exit.QueueCount(), 0u);
    Until([&] { return !exit.IsPlayingTween; }, 1.0);

    // Gone while the cap opens for it: nothing is thrown and the exit closes as usual.
    NumboControllerBase* leaving = held({0.f, 0.f, 0.f});
    exit.AssignToQueue(leaving, Vector3::One());
    Frames(3, Frame);
    ASSERT_TRUE(exit.IsPlayingTween);
    leaving->Object().Destroy();
    EXPECT_LT(Until([&] { return !exit.IsPlayingTween; }, 2.0), 1.0);

    // Every tween killed while the cap opens (a map's end): the exit is free again and the ball
    // it was opening for is let go, not left held.
    NumboControllerBase* cut = held({0.f, 0.f, 0.f});
    exit.AssignToQueue(cut, Vector3::One());
    Frames(3, Frame);
    ASSERT_TRUE(exit.IsPlayingTween);
    Tweens::KillAll();
    EXPECT_FALSE(exit.IsPlayingTween);
    EXPECT_FALSE(Held(*cut));

    // More than the queue's first room: all come out in arrival order.
    std::vector<NumboControllerBase*> crowd;
    for (int i = 0; i < 25; ++i) {
        crowd.push_back(held({0.f, 0.f, 0.f}));
        exit.AssignToQueue(crowd.back(), Vector3::One());
    }
    for (size_t i = 0; i < crowd.size(); ++i) {
        Until([&] { return !Held(*crowd[i]); }, 1.5);
        ASSERT_FALSE(Held(*crowd[i])) << i;
        if (i + 1 < crowd.size()) {
            EXPECT_TRUE(Held(*crowd[i + 1])) << "one at a time: " << i;
        }
    }
}

TEST_F(WormholeTest, ExitsAreDrawnEvenlyAndThrowInsideTheirCones) {
    Random::Seed(3);
    Wormhole* hole = Build({0.f, 0.f}, {ExitAt({-10.f, 0.f}, {0.f, -1.f}, 0.f), ExitAt({10.f, 5.f}, {-1.f, 1.f}, 60.f)});
    hole->Initialize();
    ASSERT_EQ(hole->ExitPortalsCount(), 2);
    int drawn[2] = {0, 0};
    for (int i = 0; i < 400; ++i) {
        const int k = hole->SelectRandomWormholeExitPortal();
        ASSERT_TRUE(k == 0 || k == 1);
        ++drawn[k];
    }
    EXPECT_GT(drawn[0], 150);
    EXPECT_GT(drawn[1], 150);

    // A cone of 0: exactly opposite to the exit's up axis.
    const WormholeExitPortal& straight = *hole->exitPortals[0];
    const Vector3 down = straight.ThrowDirection(0.f);
    EXPECT_NEAR(down.x, 0.f, 1e-5f);
    EXPECT_NEAR(down.y, -1.f, 1e-5f);
    const Vector3 up = straight.GetTransform().Up();
    EXPECT_NEAR(Vector3::Dot(down, up), -1.f, 1e-5f);
    // A cone of 60 centred on its direction: 30 degrees to either side.
    const WormholeExitPortal& wide = *hole->exitPortals[1];
    const Vector3 middle = Vector3(-1.f, 1.f, 0.f).Normalized();
    for (const float into : {0.f, 60.f}) {
        const Vector3 edge = wide.ThrowDirection(into);
        EXPECT_NEAR(std::acos(std::clamp(Vector3::Dot(edge, middle), -1.f, 1.f)) * 57.29578f, 30.f, 0.01f) << into;
    }
    EXPECT_NEAR(Vector3::Dot(wide.ThrowDirection(30.f), middle), 1.f, 1e-5f);

    // Balls sent to the wide exit leave within its cone.
    for (int i = 0; i < 10; ++i) {
        NumboControllerBase* ball = LiveBall({0.f, 0.f, 0.f});
        ball->numboRigidBody->SetIsKinematic(true);
        hole->exitPortals[1]->AssignToQueue(ball, Vector3::One());
        Until([&] { return !Held(*ball); }, 2.0);
        const Vector3 v = ball->numboRigidBody->Velocity().Normalized();
        EXPECT_LE(std::acos(std::clamp(Vector3::Dot(v, middle), -1.f, 1.f)) * 57.29578f, 30.01f) << i;
    }
}

TEST_F(WormholeTest, AWormholeWithoutExitsIsNotSetUpAndSwallowsNothing) {
    Wormhole* hole = Build({0.f, 0.f}, {});
    ASSERT_NE(hole, nullptr);
    LogCapture log;
    hole->Initialize();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(hole->IsInitialized);
    EXPECT_EQ(hole->SelectRandomWormholeExitPortal(), -1) << "no draw from an empty range";
    NumboControllerBase* ball = LiveBall({0.5f, 0.f, 0.f});
    Advance(7.0);
    EXPECT_FALSE(hole->enterPortal->IsInitialized);
    EXPECT_FALSE(hole->enterPortal->IsOpen);
    EXPECT_FALSE(Held(*ball));
    EXPECT_EQ(hole->enterPortal->CapturedNumbo(), nullptr);
}

// An open portal that finds nothing to take, and an idle exit, allocate nothing per frame.
TEST_F(WormholeTest, FramesOfAnOpenPortalAndAnIdleExitAllocateNothing) {
    Wormhole* hole = Build({0.f, 0.f}, {ExitAt({-10.f, 0.f})});
    hole->Initialize();
    LiveBall({30.f, 0.f, 0.f}); // on the field, out of range
    hole->enterPortal->Open(0.f);
    Frames(3, Frame);
    ASSERT_TRUE(hole->enterPortal->CanVacuumNumbo);
    AllocationCounter::Start();
    Frames(30, Frame);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
}

} // namespace
