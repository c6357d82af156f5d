// How balls move among the field's pieces: a ball that comes to rest anywhere is nudged on,
// and fast balls never pass through the thinnest pieces of a map (continuous detection).
#include <cmath>

#include "BallFixture.h"
#include "playfield/balls/NumboTemplates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneObject.h"

using namespace Platform;

namespace {

SceneObject* StaticBox(const Vector3& position, const Vector3& size) {
    SceneObject* o = SceneObject::Create("Piece");
    o->GetTransform().SetPosition(position);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

SceneObject* StaticPeg(const Vector3& position, float radius) {
    SceneObject* o = SceneObject::Create("Peg");
    o->GetTransform().SetPosition(position);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    return o;
}

// The ball's collider radius in world units (its one sphere grows with the ball's scale).
float BallRadius(NumboControllerBase& ball) {
    const auto* sphere = ball.Object().GetComponent<SphereCollider>();
    return sphere->Radius() * ball.GetTransform().LocalScale().x;
}

} // namespace

// A ball set down exactly on top of a peg balances there for good without help (it never
// turns, and friction holds the tiny offset of a ridge too); the nudge sends it down one side.
TEST_F(BallTest, BallPerchedOnAPegIsNudgedOff) {
    _rect = {-100.f, -100.f, 200.f, 200.f}; // the ball stays in play while it falls off
    StaticPeg({0.f, 10.f, 0.f}, 0.3f);
    NumboController* ball = MakeBall(1.f, {0.f, 30.f, 0.f});
    const float r = BallRadius(*ball);
    Rigidbody* body = ball->numboRigidBody.Get();
    body->SetPosition({0.f, 10.f + 0.3f + r, 0.f});
    body->SetVelocity(Vector3::Zero());
    Frames(20);
    EXPECT_LT(std::fabs(ball->GetTransform().Position().x), 0.05f) << "still balanced before the nudge delay";
    Frames(120);
    const Vector3 p = ball->GetTransform().Position();
    EXPECT_GT(std::fabs(p.x), 0.5f);
    EXPECT_LT(p.y, 10.f + 0.3f + r - 0.2f);

    // A ball meant to wait where it lies is left there.
    NumboController* waiting = MakeBall(1.f, {20.f, 30.f, 0.f});
    waiting->RestNudgeEnabled = false;
    StaticPeg({20.f, 10.f, 0.f}, 0.3f);
    waiting->numboRigidBody->SetPosition({20.f, 10.f + 0.3f + r, 0.f});
    waiting->numboRigidBody->SetVelocity(Vector3::Zero());
    Frames(120);
    EXPECT_NEAR(waiting->GetTransform().Position().x, 20.f, 0.05f);
}

// Moving balls are never nudged: a ball in flight keeps its path exactly.
TEST_F(BallTest, MovingBallIsNeverNudged) {
    NumboController* ball = MakeBall(1.f, {0.f, 30.f, 0.f});
    Rigidbody* body = ball->numboRigidBody.Get();
    body->SetVelocity(Vector3::Zero());
    Frames(90);
    EXPECT_NEAR(ball->GetTransform().Position().x, 0.f, 1e-4f);
}

// Falling the whole height of a map and being thrown by bumpers and clones gives balls some
// 45 units a second; at twice that they still stop at a plinko stick (0.25 thick) and at a
// slanted wall (0.8 thick), from either side of a step.
TEST_F(BallTest, FastBallsDoNotTunnelThroughThinPieces) {
    struct Case {
        float Thickness;
        float Speed;
    };
    const Case cases[] = {{0.25f, 45.f}, {0.25f, 90.f}, {0.8f, 45.f}, {0.8f, 90.f}, {0.25f, 150.f}};
    for (const Case& c : cases) {
        for (const float start : {0.f, 0.37f}) {
            Scene::Clear(true);
            _ballTemplate = NumboTemplates::CreateNumboController();
            StaticBox({6.f, 20.f, 0.f}, {c.Thickness, 8.f, 2.f});
            // A ball through the piece leaves the map rectangle at x 10 and is destroyed.
            const Ref<NumboController> ball(MakeBall(1.f, {start, 20.f, 0.f}));
            ball->numboRigidBody->SetVelocity({c.Speed, 0.f, 0.f});
            for (int i = 0; i < 30; ++i) {
                Frames(1);
                ASSERT_NE(ball.Get(), nullptr) << "through a " << c.Thickness << " piece at " << c.Speed << " units/s";
                ASSERT_LT(ball->GetTransform().Position().x, 6.f)
                    << "through a " << c.Thickness << " piece at " << c.Speed << " units/s";
            }
        }
    }
}
