// Bodies: falling, bouncing, forces, kinematic motion, teleports, scale, constraints.
#include <algorithm>
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "platform/log/Log.h"
#include "platform/physics/BodySlab.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/time/Time.h"

namespace PhysicsTesting {
namespace {

// Adds nothing to PhysicsFixture but a suite name. The tests below count on a frame of 1/60 s, so
// 60 frames are one second.
class BodyTest : public PhysicsFixture {};

TEST_F(BodyTest, BallDroppedOnStaticSphereBouncesOffToTheSide) {
    StaticSphere("peg", {0, 0, 0}, 1.f, 0.8f);
    // The 0.3 offset in x tilts the contact normal, which throws the ball to +x. Without it the
    // ball would bounce straight up and down.
    SceneObject* ball = Ball("ball", {0.3f, 3.f, 0.f}, 0.25f, 0.8f);
    auto* body = ball->GetComponent<Rigidbody>();
    auto* log = ball->AddComponent<HookRecorder>();

    // Starts above any distance the ball can have, so the first frame replaces it.
    float closest = 100.f;
    bool movedUpAfterHit = false;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        const Vector3 p = ball->GetTransform().Position();
        closest = std::min(closest, p.Magnitude());
        // The recorded contact has to come first, so that upward speed counts only as a result of
        // the hit.
        if (log->Count("start:") > 0 && body->Velocity().y > 1.f) movedUpAfterHit = true;
    }
    EXPECT_EQ(log->Count("start:peg"), 1);
    EXPECT_TRUE(movedUpAfterHit) << "a bouncy ball leaves the peg upwards";
    // The centres are 1 + 0.25 = 1.25 apart when the surfaces touch; 0.05 is the overlap allowed
    // to the solver.
    EXPECT_GT(closest, 1.25f - 0.05f) << "never sinks into the peg";
    EXPECT_GT(ball->GetTransform().Position().x, 1.f) << "an off-centre drop is thrown to that side";
    EXPECT_NEAR(ball->GetTransform().Position().z, 0.f, 1e-4f);
}

TEST_F(BodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode Mode;
        float Mass;
        float ExpectedSpeedAfterStep;  // force / impulse of 6 along +x, gravity off, step 1/60
    };
    const float step = 1.f / 60.f;
    // With mass 2 the four modes give 0.05, 0.1, 3 and 6 m/s. Mass divides Force and Impulse, and
    // the step length scales Force and Acceleration, so no two modes can be mixed up unnoticed.
    const Case cases[] = {
        {ForceMode::Force, 2.f, 6.f / 2.f * step},
        {ForceMode::Acceleration, 2.f, 6.f * step},
        {ForceMode::Impulse, 2.f, 6.f / 2.f},
        {ForceMode::VelocityChange, 2.f, 6.f},
    };
    for (const Case& c : cases) {
        SceneObject* ball = Ball("ball", {0, 0, 0});
        auto* body = ball->GetComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetMass(c.Mass);
        body->AddForce({6.f, 0, 0}, c.Mode);
        Frames(1);
        EXPECT_NEAR(body->Velocity().x, c.ExpectedSpeedAfterStep, 1e-4f) << static_cast<int>(c.Mode);
        // No force is added before this second step, so a force that was not cleared would double
        // the speed of the first two modes.
        Frames(1);
        EXPECT_NEAR(body->Velocity().x, c.ExpectedSpeedAfterStep, 1e-4f) << "continuous forces last one step only";
        // The extra frame lets the destruction finish before the next case puts its ball in the
        // same place.
        ball->Destroy();
        Frames(1);
    }
}

TEST_F(BodyTest, GravityDragAndBadSettings) {
    SceneObject* ball = Ball("ball", {0, 10, 0});
    auto* body = ball->GetComponent<Rigidbody>();
    Physics::SetGravity({0, -20.f, 0});
    // Thirty frames are 0.5 s, so the ball reaches -10 m/s.
    Frames(30);
    EXPECT_NEAR(body->Velocity().y, -20.f * 0.5f, 0.05f);

    Physics::SetGravity({0, 0, 0});
    // Replaces the falling speed of the first part, so just the drag acts from here on.
    body->SetVelocity({4, 0, 0});
    body->SetDrag(1.f);
    // The speed shrinks by a factor of 60/61 per step; after 60 steps 4 m/s has become about 1.48
    // m/s.
    Frames(60);
    // v *= 1 / (1 + drag * step) every step.
    EXPECT_NEAR(body->Velocity().x, 4.f * std::pow(1.f / (1.f + 1.f / 60.f), 60.f), 0.02f);

    LogCapture capture;
    // Bad values are refused and the old ones kept. No valid mass was set before, so the ball
    // still has the 1 it started with, and the three calls log at least three errors.
    body->SetMass(-1.f);
    body->SetMass(std::nanf(""));
    body->SetVelocity({std::nanf(""), 0, 0});
    EXPECT_EQ(body->Mass(), 1.f);
    EXPECT_FALSE(std::isnan(body->Velocity().x));
    EXPECT_GE(capture.Count(LogLevel::Error), 3);
}

TEST_F(BodyTest, RotatingKinematicBarPushesABall) {
    SceneObject* bar = SceneObject::Create("bar");
    bar->AddComponent<BoxCollider>()->SetSize({4.f, 0.2f, 1.f});
    bar->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // The bar's top is at 0.1 and the ball's underside at 0.35, so they start 0.25 apart and the
    // ball stays at rest until the bar turns.
    SceneObject* ball = Ball("ball", {1.5f, 0.6f, 0.f}, 0.25f);
    auto* ballBody = ball->GetComponent<Rigidbody>();
    ballBody->SetUseGravity(false);
    Frames(1);
    ASSERT_NEAR(ballBody->Velocity().Magnitude(), 0.f, 1e-4f);

    // Turning about z by a positive angle lifts the +x arm (a point at (1.5, 0, 0) goes up).
    ASSERT_GT((Quaternion::Euler(0, 0, 10) * Vector3(1.5f, 0, 0)).y, 0.f);
    float angle = 0.f;
    for (int i = 0; i < 30; ++i) {
        angle += 3.f; // 180 degrees a second
        // The bar is moved through its transform before each step. The body has to derive a speed
        // from the change of pose, otherwise the contact would just push the ball out without
        // throwing it.
        bar->GetTransform().SetRotation(Quaternion::Euler(0, 0, angle));
        Frames(1);
    }
    EXPECT_GT(ballBody->Velocity().y, 1.f) << "the arm swept into the ball and threw it upwards";
    // The arm's surface speed at 1.5 m is pi * 1.5 = 4.7 m/s; a push is of that order.
    EXPECT_LT(ballBody->Velocity().Magnitude(), 12.f);
    // Three degrees a frame is 180 degrees a second, about 3.14 rad/s.
    EXPECT_GT(bar->GetComponent<Rigidbody>()->AngularVelocity().Magnitude(), 2.f) << "the kinematic sweep has a speed";
}

TEST_F(BodyTest, ExplosionPushesNearBodiesAndNotFarOnes) {
    SceneObject* near = Ball("near", {1, 0, 0});
    SceneObject* mid = Ball("mid", {0, 3.5f, 0});
    SceneObject* far = Ball("far", {10, 0, 0});
    for (SceneObject* o : {near, mid, far}) o->GetComponent<Rigidbody>()->SetUseGravity(false);
    // Puts the new bodies through one step before the blast; with gravity off they stay where they
    // are.
    Frames(1);
    for (SceneObject* o : {near, mid, far})
        o->GetComponent<Rigidbody>()->AddExplosionForce(10.f, Vector3::Zero(), 5.f, 0.f, ForceMode::Impulse);
    // Read without a step in between: an impulse changes the velocity at once.
    const Vector3 vNear = near->GetComponent<Rigidbody>()->Velocity();
    const Vector3 vMid = mid->GetComponent<Rigidbody>()->Velocity();
    // Fall-off from the nearest point of the body: 0.5 m and 3 m of 5 m.
    EXPECT_NEAR(vNear.x, 10.f * (1.f - 0.5f / 5.f), 0.05f);
    EXPECT_NEAR(vMid.y, 10.f * (1.f - 3.f / 5.f), 0.05f);
    EXPECT_NEAR(vMid.x, 0.f, 1e-4f);
    EXPECT_EQ(far->GetComponent<Rigidbody>()->Velocity(), Vector3::Zero());

    // Upwards modifier: the centre moves down, so a body level with it is lifted too.
    SceneObject* side = Ball("side", {-2, 0, 0});
    auto* sideBody = side->GetComponent<Rigidbody>();
    sideBody->SetUseGravity(false);
    Frames(1);
    // The centre drops by 1 to (0, -1, 0), so the push on the ball at (-2, 0, 0) runs along (-2,
    // 1): away in x and up in y.
    sideBody->AddExplosionForce(10.f, Vector3::Zero(), 5.f, 1.f, ForceMode::VelocityChange);
    EXPECT_LT(sideBody->Velocity().x, 0.f);
    EXPECT_GT(sideBody->Velocity().y, 0.f);
}

// A ball held in its plane by moving it back every step (before the world steps).
class PlaneKeeper : public Component {
public:
    PLATFORM_CLONEABLE(PlaneKeeper)
    void OnPhysicsStep() override {
        // Only z is put back. x and y stay with the simulation, and the velocity is not touched,
        // so the ball drifts off the plane again in the next step.
        Transform& t = GetTransform();
        const Vector3 p = t.Position();
        t.SetPosition({p.x, p.y, 0.f});
    }
};

TEST_F(BodyTest, BodyTeleportedToAPlaneEveryStepStaysStable) {
    StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject* ball = Ball("ball", {0, 2, 0});
    ball->AddComponent<PlaneKeeper>();
    auto* log = ball->AddComponent<HookRecorder>();
    auto* body = ball->GetComponent<Rigidbody>();
    // The 3 m/s along z is what the keeper works against: 3 / 60 = 0.05 m of drift per step, just
    // under the limit of 0.06 below.
    body->SetVelocity({1.f, 0.f, 3.f});
    float worstZ = 0.f;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        // Measured after the world has stepped and before the next correction, when the drift is
        // at its largest.
        worstZ = std::max(worstZ, std::fabs(ball->GetTransform().Position().z));
    }
    EXPECT_LT(worstZ, 0.06f) << "one step of drift at most before the keeper moves it back";
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_TRUE(std::isfinite(body->Velocity().x));
    EXPECT_LT(std::fabs(body->Velocity().y), 0.05f);
    EXPECT_EQ(log->Count("start:floor"), 1);
    EXPECT_EQ(log->Count("end:"), 0) << "teleports within the plane do not break the contact";
}

TEST_F(BodyTest, ScaleChangeResizesTheShape) {
    StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject* ball = Ball("ball", {0, 0.5f, 0});
    Frames(30);
    ASSERT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);

    // The radius goes from 0.5 to 1, which leaves the ball half sunk into the floor. The solver
    // then has 60 frames to lift it to its new resting height.
    ball->GetTransform().SetLocalScale({2, 2, 2});
    Frames(1);
    EXPECT_NEAR(ball->GetComponent<SphereCollider>()->WorldBounds().Extents.y, 1.f, 1e-3f);
    Frames(60);
    EXPECT_NEAR(ball->GetTransform().Position().y, 1.f, 0.03f) << "the grown ball rests on its new radius";

    // A static collider's scale counts too, for queries at once.
    SceneObject* peg = StaticSphere("peg", {10, 5, 0}, 0.5f);
    // The peg ends at x = 10.5 and the probe reaches down to 11.1, so they miss. Scaled by 3 the
    // radius is 1.5, the peg ends at 11.5 and they overlap. No frame runs between the two queries.
    EXPECT_FALSE(Physics::CheckSphere({11.2f, 5, 0}, 0.1f));
    peg->GetTransform().SetLocalScale({3, 1, 1});
    EXPECT_TRUE(Physics::CheckSphere({11.2f, 5, 0}, 0.1f)) << "a sphere takes the largest axis of the scale";
}

TEST_F(BodyTest, KinematicSwitchStopsAndReleasesTheBody) {
    SceneObject* ball = Ball("ball", {0, 10, 0});
    auto* body = ball->GetComponent<Rigidbody>();
    Frames(20);
    ASSERT_LT(body->Velocity().y, -1.f);
    body->SetIsKinematic(true);
    // Taken after the switch, so it is the height at which the body was halted.
    const float y = ball->GetTransform().Position().y;
    Frames(20);
    EXPECT_NEAR(ball->GetTransform().Position().y, y, 1e-5f) << "a kinematic body does not fall";
    // On a dynamic body this impulse would show in the velocity immediately, so the check needs no
    // frame.
    body->AddForce({0, 100, 0}, ForceMode::Impulse);
    EXPECT_EQ(body->Velocity(), Vector3::Zero()) << "forces on a kinematic body are ignored";

    body->SetIsKinematic(false);
    EXPECT_EQ(body->Velocity(), Vector3::Zero()) << "made dynamic again, it starts at rest";
    // The ball falls again from rest, which shows that gravity is back and that the ignored
    // impulse was not saved up.
    Frames(10);
    EXPECT_LT(ball->GetTransform().Position().y, y - 0.01f);
}

TEST_F(BodyTest, ContinuousDetectionStopsAFastBallAtAThinWall) {
    StaticBox("wall", {5, 0, 0}, {0.05f, 10, 10});
    SceneObject* ball = Ball("ball", {0, 0, 0}, 0.1f);
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    body->SetVelocity({300.f, 0, 0}); // 5 m per step: passes the wall in one step without sweeping
    auto* log = ball->AddComponent<HookRecorder>();
    // Ten steps at this speed would cover 50 m. The wall's near face is at 4.975, so the ball's
    // centre has to stop around 4.875.
    Frames(10);
    EXPECT_LT(ball->GetTransform().Position().x, 5.f);
    EXPECT_EQ(log->Count("start:wall"), 1);
}

TEST_F(BodyTest, ConstraintsFreezeAxes) {
    SceneObject* ball = Ball("ball", {0, 5, 0});
    auto* body = ball->GetComponent<Rigidbody>();
    // The constraints come first, so the velocity, torque and impulse that follow all meet frozen
    // axes.
    body->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
    body->SetVelocity({1, 0, 4});
    body->AddTorque({5, 5, 5}, ForceMode::Impulse);
    body->AddForce({0, 0, 50}, ForceMode::Impulse);
    Frames(20);
    // Compared exactly: a frozen axis gets no motion at all, not merely a small one.
    EXPECT_EQ(ball->GetTransform().Position().z, 0.f);
    EXPECT_EQ(body->AngularVelocity(), Vector3::Zero());
    // x is free and 1 m/s over 20 frames is about 0.33 m; y is free as well, so gravity pulls the
    // ball down.
    EXPECT_GT(ball->GetTransform().Position().x, 0.2f);
    EXPECT_LT(ball->GetTransform().Position().y, 5.f);
}

TEST_F(BodyTest, CompoundBodyFollowsChildCollidersSwitchedOnAndOff) {
    StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject* root = SceneObject::Create("root");
    root->GetTransform().SetPosition({0, 3, 0});
    // The one body in the hierarchy. The colliders on the children have none of their own and so
    // become parts of this one.
    root->AddComponent<Rigidbody>();
    SceneObject* upper = SceneObject::Create("upper", root);
    upper->GetTransform().SetLocalPosition({0, 0, 0});
    upper->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    SceneObject* foot = SceneObject::Create("foot", root);
    // The foot's underside is 1 + 0.5 = 1.5 below the root, lower than the box's at 0.5, so the
    // foot carries the body.
    foot->GetTransform().SetLocalPosition({0, -1, 0});
    foot->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* rootLog = root->AddComponent<HookRecorder>();
    Frames(90);
    // Resting on the foot: the body's origin is 1.5 above the floor's top.
    EXPECT_NEAR(root->GetTransform().Position().y, 1.5f, 0.05f);
    EXPECT_EQ(root->GetComponent<Rigidbody>()->Colliders().size(), 2u);
    EXPECT_EQ(rootLog->Count("start:floor"), 1) << "the body's object hears its child colliders' contacts";

    // The body now drops 1 m onto the box. Its shape has to be rebuilt from the one collider that
    // is left.
    foot->SetActive(false);
    Frames(90);
    EXPECT_NEAR(root->GetTransform().Position().y, 0.5f, 0.05f) << "without the foot it rests on the box";
    EXPECT_EQ(root->GetComponent<Rigidbody>()->Colliders().size(), 1u);
    EXPECT_EQ(rootLog->Count("end:floor"), 1) << "the foot's contact ended when it was switched off";

    // A collider added under a moving body joins its compound.
    SceneObject* hat = SceneObject::Create("hat", root);
    hat->GetTransform().SetLocalPosition({0, 1, 0});
    hat->AddComponent<CapsuleCollider>();
    Frames(1);
    EXPECT_EQ(hat->GetComponent<CapsuleCollider>()->AttachedRigidbody(), root->GetComponent<Rigidbody>());
    RaycastHit hit;
    // The ray comes from above and meets the hat first. The hit names the child's collider but the
    // root's body.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.Collider, hat->GetComponent<CapsuleCollider>());
    EXPECT_EQ(hit.Rigidbody, root->GetComponent<Rigidbody>());
}

TEST_F(BodyTest, TemplatesAreCopiedWithTheirSettingsAndStayOutOfTheWorld) {
    StaticBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    SceneObject* prototype = Scene::CreateTemplate("ball");
    auto* body = prototype->AddComponent<Rigidbody>();
    body->SetMass(3.f);
    body->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
    body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    // The colliders sit on a child of the template, so the copy has to tie them to the copied body
    // and not to the template's.
    SceneObject* glyph = Scene::CreateTemplate("glyph", prototype);
    auto* sphere = glyph->AddComponent<SphereCollider>();
    sphere->SetRadius(0.3f);
    PhysicMaterial bouncy;
    bouncy.Bounciness = 0.5f;
    sphere->SetMaterial(bouncy);
    glyph->AddComponent<SphereCollider>()->SetIsTrigger(true);
    EXPECT_FALSE(sphere->InWorld());

    std::vector<SceneObject*> copies;
    // Copies stand 3 m apart, at x = 0, 3 and 6, so they cannot touch one another.
    for (int i = 0; i < 3; ++i) copies.push_back(Scene::Instantiate(*prototype, {static_cast<float>(i) * 3.f, 2.f, 0.f}, Quaternion::Identity()));
    Frames(120);
    for (SceneObject* copy : copies) {
        auto* b = copy->GetComponent<Rigidbody>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Mass(), 3.f);
        EXPECT_EQ(b->DetectionMode(), CollisionDetectionMode::Continuous);
        // The order of the components is kept: the solid collider that was added first is at 0,
        // the trigger at 1.
        const auto colliders = copy->GetTransform().GetChild(0)->Object().GetComponents<SphereCollider>();
        ASSERT_EQ(colliders.size(), 2u);
        EXPECT_EQ(colliders[0]->Radius(), 0.3f);
        EXPECT_EQ(colliders[0]->Material().Bounciness, 0.5f);
        EXPECT_TRUE(colliders[1]->IsTrigger());
        EXPECT_EQ(colliders[0]->AttachedRigidbody(), b);
        // The solid collider's radius of 0.3 alone sets the resting height, since a trigger holds
        // nothing up.
        EXPECT_NEAR(copy->GetTransform().Position().y, 0.3f, 0.03f);
    }
    EXPECT_FALSE(sphere->InWorld()) << "the template is never simulated";
    EXPECT_FALSE(body->InWorld());
}

TEST_F(BodyTest, BulletObjectsShareCacheLineSlotsAndAreWalkedInTheirOrder) {
    // Balls come and go in any order; their Bullet objects take the lowest free slots, and the
    // world walks its objects in the order of their places, each knowing its own index (which
    // Bullet uses to take it out again).
    StaticBox("floor", {0, -0.5f, 0}, {40, 1, 4});
    Frames(1);
    // Slots may already be taken, so later counts are compared with this number and not with zero.
    const size_t before = BodySlab::SlotsInUse();
    std::vector<SceneObject*> balls;
    // At 2.5 m apart the balls do not touch, and they start 0.1 m above their resting height.
    for (int i = 0; i < 12; ++i) balls.push_back(Ball("b" + std::to_string(i), {-15.f + 2.5f * static_cast<float>(i), 0.6f, 0}));
    Frames(2);
    EXPECT_EQ(BodySlab::SlotsInUse(), before + 12);
    const btCollisionObjectArray& objects = PhysicsWorld::Get().Bullet().getCollisionObjectArray();
    // Finds a ball's Bullet object through the record in its user pointer; the result is null if
    // no object in the world belongs to the ball's body.
    auto bulletOf = [&objects](SceneObject* ball) -> const btCollisionObject* {
        for (int i = 0; i < objects.size(); ++i) {
            const auto* record = static_cast<const PhysicsObject*>(objects[i]->getUserPointer());
            if (record != nullptr && record->Body == ball->GetComponent<Rigidbody>()) return objects[i];
        }
        return nullptr;
    };
    auto checkOrder = [&objects] {
        for (int i = 0; i < objects.size(); ++i) {
            EXPECT_EQ(objects[i]->getWorldArrayIndex(), i);
            if (i > 0) {
                // std::less gives a total order for pointers even into separate objects, where a
                // plain < would not promise one.
                EXPECT_TRUE(std::less<>{}(objects[i - 1], objects[i])) << "object " << i << " out of order";
            }
            EXPECT_EQ(reinterpret_cast<uintptr_t>(objects[i]) % 64, 0u) << "a slot starts a cache line";
        }
    };
    checkOrder();
    std::vector<const btCollisionObject*> freed;
    for (size_t i : {10u, 3u, 7u}) {
        // The address has to be looked up before Destroy, while the body can still be found. Later
        // it serves for comparison and is never followed.
        freed.push_back(bulletOf(balls[i]));
        balls[i]->Destroy();
    }
    Frames(2);
    EXPECT_EQ(BodySlab::SlotsInUse(), before + 9);
    checkOrder();
    SceneObject* again = Ball("again", {0, 3.f, 0});
    Frames(2);
    EXPECT_EQ(BodySlab::SlotsInUse(), before + 10);
    // Three slots are free, and the new ball must take the one with the lowest address, whatever
    // the order in which they were released.
    EXPECT_EQ(bulletOf(again), *std::min_element(freed.begin(), freed.end(), std::less<>{})) << "the lowest free slot";
    checkOrder();
    for (size_t i = 0; i < balls.size(); i += 2)
        if (i != 10) balls[i]->Destroy();
    again->Destroy();
    Frames(60);
    checkOrder();
    for (size_t i : {1u, 5u, 9u, 11u}) EXPECT_NEAR(balls[i]->GetTransform().Position().y, 0.5f, 0.05f) << "the rest rest on the floor";
    EXPECT_EQ(BodySlab::SlotsInUse(), before + 4);
}

TEST_F(BodyTest, RemovingTheBodyLeavesStaticColliders) {
    SceneObject* crate = SceneObject::Create("crate");
    crate->GetTransform().SetPosition({0, 5, 0});
    auto* box = crate->AddComponent<BoxCollider>();
    auto* body = crate->AddComponent<Rigidbody>();
    Frames(10);
    EXPECT_EQ(box->AttachedRigidbody(), body);
    // Destroys the component, not the object. The box collider stays and has to re-enter the world
    // as a static one.
    body->Destroy();
    Frames(2);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(box->InWorld());
    // Read after the removal has taken effect, because the crate was falling until then.
    const float y = crate->GetTransform().Position().y;
    Frames(10);
    EXPECT_EQ(crate->GetTransform().Position().y, y) << "static now: it stays where it was";
    // The query shows that the static shape stands where the crate stopped, not where it was
    // created.
    EXPECT_TRUE(Physics::CheckSphere(crate->GetTransform().Position(), 0.1f));
}

TEST_F(BodyTest, MeshCollidersStaticAndConvex) {
    // A static triangle mesh floor (two triangles) catches a convex mesh body.
    SceneObject* ground = SceneObject::Create("ground");
    // Both triangles are wound so that their normals point up, towards the falling rock.
    ground->AddComponent<MeshCollider>()->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    SceneObject* rock = SceneObject::Create("rock");
    rock->GetTransform().SetPosition({0, 3, 0});
    auto* hull = rock->AddComponent<MeshCollider>();
    hull->SetConvex(true);
    // The eight corners of a unit cube with no indices: a convex hull is built from its points
    // alone. Half the cube's height gives the resting height of 0.5.
    hull->SetMesh({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f},
                   {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}},
                  {});
    rock->AddComponent<Rigidbody>();
    Frames(120);
    EXPECT_NEAR(rock->GetTransform().Position().y, 0.5f, 0.05f);

    LogCapture capture;
    SceneObject* broken = SceneObject::Create("broken");
    // Index 7 is beyond the three vertices, and the last 0 is left over without a full triple. The
    // triangle 0, 1, 2 survives, so the collider still enters the world.
    broken->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7, 0, 1, 2, 0});
    Frames(1);
    EXPECT_TRUE(capture.Contains("bad triangles were dropped", LogLevel::Error));
    EXPECT_TRUE(broken->GetComponent<MeshCollider>()->InWorld());
}

} // namespace
} // namespace PhysicsTesting
