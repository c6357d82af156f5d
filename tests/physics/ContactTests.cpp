// Contact and trigger hooks: start/end once per contact, both sides, layer filtering,
// triggers, and changes made from inside the hooks.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/log/Log.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Ref.h"

namespace PhysicsTesting {
namespace {

class ContactTest : public PhysicsFixture {};

TEST_F(ContactTest, StartFiresOncePerContactWithPointsAndEndFiresOnSeparation) {
    SceneObject* floor = StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject* ball = Ball("ball", {0, 2, 0});
    auto* ballLog = ball->AddComponent<HookRecorder>();
    auto* floorLog = floor->AddComponent<HookRecorder>();

    Frames(120); // lands (from 1.5 m: ~33 steps) and rests
    ASSERT_EQ(ballLog->Count("start:floor"), 1) << "once per contact, not every step";
    ASSERT_EQ(floorLog->Count("start:ball"), 1) << "both sides hear it";
    EXPECT_EQ(ballLog->Count("end:"), 0);

    const Collision& c = ballLog->Starts[0];
    EXPECT_EQ(c.ThisCollider, ball->GetComponent<SphereCollider>());
    EXPECT_EQ(c.OtherCollider, floor->GetComponent<BoxCollider>());
    EXPECT_EQ(c.OtherRigidbody, nullptr);
    EXPECT_EQ(c.OtherLayer, 0);
    ASSERT_GE(c.ContactCount, 1);
    EXPECT_NEAR(c.GetContact(0).Point.y, 0.f, 0.1f);
    EXPECT_NEAR(c.GetContact(0).Point.x, 0.f, 0.05f);
    EXPECT_NEAR(c.GetContact(0).Normal.y, 1.f, 1e-3f) << "from the floor towards the ball";
    EXPECT_LT(c.GetContact(0).Separation, 0.05f);
    EXPECT_GT(c.RelativeVelocity.y, 4.f) << "the floor's velocity relative to the falling ball points up";
    EXPECT_GT(c.Impulse.y, 0.f) << "the floor pushed the ball up";

    const Collision& f = floorLog->Starts[0];
    EXPECT_EQ(f.ThisCollider, floor->GetComponent<BoxCollider>());
    EXPECT_EQ(f.OtherRigidbody, ball->GetComponent<Rigidbody>());
    EXPECT_NEAR(f.GetContact(0).Normal.y, -1.f, 1e-3f) << "the floor's side sees the normal the other way";
    EXPECT_LT(f.RelativeVelocity.y, -4.f);

    ball->GetTransform().SetPosition({0, 3, 0});
    Frames(1);
    EXPECT_EQ(ballLog->Count("end:floor"), 1);
    EXPECT_EQ(floorLog->Count("end:ball"), 1);
    Frames(120);
    EXPECT_EQ(ballLog->Count("start:floor"), 2) << "a new landing is a new contact";
}

TEST_F(ContactTest, LayerMatrixFiltersPairs) {
    Layers::Define(8, "Ball");
    Layers::Define(9, "Ghost");
    const int ballLayer = Layers::IndexOf("Ball");
    const int ghostLayer = Layers::IndexOf("Ghost");
    Physics::SetLayerCollision(ballLayer, ghostLayer, false);
    EXPECT_FALSE(Physics::GetLayerCollision(ghostLayer, ballLayer)) << "the matrix is symmetric";
    EXPECT_TRUE(Physics::GetLayerCollision(ballLayer, ballLayer));

    SceneObject* ghostFloor = StaticBox("ghostFloor", {0, -0.5f, 0}, {10, 1, 10});
    ghostFloor->SetLayer(ghostLayer);
    SceneObject* lowFloor = StaticBox("lowFloor", {0, -10.5f, 0}, {10, 1, 10});
    SceneObject* ball = Ball("ball", {0, 2, 0});
    ball->SetLayer(ballLayer);
    SceneObject* other = Ball("other", {3, 2, 0}); // Default layer
    auto* log = ball->AddComponent<HookRecorder>();

    Frames(60);
    EXPECT_EQ(log->Count("start:ghostFloor"), 0);
    EXPECT_LT(ball->GetTransform().Position().y, -1.f) << "fell through the filtered floor";
    EXPECT_NEAR(other->GetTransform().Position().y, 0.5f, 0.05f) << "other layers still land";

    // Changing the object's layer at run time takes effect at the next step.
    ball->SetLayer(0);
    Frames(120);
    EXPECT_EQ(log->Count("start:lowFloor"), 1);
    (void)lowFloor;

    // So does a static collider's: the floor on the Default layer holds a Ball-layer ball.
    ghostFloor->SetLayer(0);
    SceneObject* third = Ball("third", {-3, 2, 0});
    third->SetLayer(ballLayer);
    Frames(60);
    EXPECT_NEAR(third->GetTransform().Position().y, 0.5f, 0.05f) << "lands on the floor moved to another layer";

    // A missing layer name is -1 with an error line, and its mask is empty (no shift by -1).
    LogCapture capture;
    const int missing = Layers::IndexOf("NoSuchLayer");
    EXPECT_EQ(missing, -1);
    EXPECT_TRUE(capture.Contains("NoSuchLayer", LogLevel::Error));
    EXPECT_EQ(Layers::Mask(missing), 0u);
    EXPECT_FALSE(Physics::Raycast(Ray({3, 5, 0}, {0, -1, 0}), 100.f, Layers::Mask(missing)));
    Physics::SetLayerCollision(missing, 0, false);
    EXPECT_TRUE(capture.Contains("bad layer", LogLevel::Error));
}

TEST_F(ContactTest, LayerMatrixChangedAtRunTimeRefiltersExistingPairs) {
    Layers::Define(8, "Ball");
    SceneObject* floor = StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject* ball = Ball("ball", {0, 0.5f, 0});
    ball->SetLayer(8);
    auto* log = ball->AddComponent<HookRecorder>();
    Frames(10);
    ASSERT_EQ(log->Count("start:floor"), 1);
    Physics::SetLayerCollision(8, 0, false);
    Frames(1);
    EXPECT_EQ(log->Count("end:floor"), 1);
    Frames(30);
    EXPECT_LT(ball->GetTransform().Position().y, 0.f);
    (void)floor;
}

TEST_F(ContactTest, TriggerEntersStaysEveryStepAndExits) {
    SceneObject* zone = StaticBox("zone", {0, 0, 0}, {4, 1, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<HookRecorder>();
    SceneObject* ball = Ball("ball", {0, 3, 0}, 0.25f);
    auto* ballLog = ball->AddComponent<HookRecorder>();
    StaticBox("wallInside", {1, 0, 0}, {0.2f, 0.2f, 0.2f}); // static: never reported against the trigger

    Frames(90);
    EXPECT_EQ(zoneLog->Count("enter:ball"), 1);
    EXPECT_EQ(zoneLog->Count("exit:ball"), 1);
    EXPECT_EQ(ballLog->Count("enter:zone"), 1) << "the other side hears it too";
    EXPECT_EQ(zoneLog->Count("enter:wallInside"), 0);
    EXPECT_EQ(ballLog->Count("start:"), 0) << "a trigger does not collide";
    // Stay on every step from the entry step to the step before the exit, without gaps.
    const auto& steps = zoneLog->StayStepsList;
    ASSERT_GE(steps.size(), 3u);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i], steps[i - 1] + 1);
    // The ball (r 0.25) falls through the 1 m slab: it overlaps for 1.5 m of its path.
    const auto enterAt = std::find(zoneLog->Events.begin(), zoneLog->Events.end(), "enter:ball");
    ASSERT_NE(enterAt, zoneLog->Events.end());
    EXPECT_EQ(*(enterAt + 1), "stay:ball") << "the entry step has a stay too, after the enter";
    EXPECT_EQ(zoneLog->Events.back(), "exit:ball");
}

TEST_F(ContactTest, ABallIsInATriggerBoxExactlyWhereItOverlapsIt) {
    // A turned box, and a ball of radius 0.5 set down around it: deep inside, just inside and
    // just outside its faces, edges and corners. One ball is made before the box and one after,
    // so that either can come first in Bullet's pair.
    SceneObject* early = Ball("early", {20, 0, 0});
    SceneObject* zone = StaticBox("zone", {1, 2, 0}, {4, 2, 3});
    const Quaternion turn = Quaternion::Euler(0, 30, 20);
    zone->GetTransform().SetRotation(turn);
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<HookRecorder>();
    SceneObject* late = Ball("late", {-20, 0, 0});
    for (SceneObject* b : {early, late}) {
        b->GetComponent<Rigidbody>()->SetIsKinematic(true);
        b->AddComponent<HookRecorder>();
    }
    const Vector3 half{2, 1, 1.5f};
    struct Spot {
        Vector3 Local; // in the box's frame, from its centre
        bool Inside;
    };
    const Spot spots[] = {
        {{0, 0, 0}, true},                                          // centre
        {{1.5f, 0.5f, -1}, true},                                    // deep, off centre
        {{half.x + 0.4f, 0, 0}, true},       {{half.x + 0.6f, 0, 0}, false},
        {{0, -half.y - 0.4f, 0}, true},      {{0, -half.y - 0.6f, 0}, false},
        {{0, 0, half.z + 0.4f}, true},       {{0, 0, -half.z - 0.6f}, false},
        {{half.x + 0.3f, half.y + 0.3f, 0}, true},                   // by an edge: 0.42 away
        {{half.x + 0.4f, half.y + 0.4f, 0}, false},                  // 0.57 away
        {{-half.x - 0.25f, half.y + 0.25f, half.z + 0.25f}, true},   // by a corner: 0.43 away
        {{-half.x - 0.35f, half.y + 0.35f, half.z + 0.35f}, false},  // 0.61 away
        {{half.x - 0.1f, -half.y + 0.1f, -half.z + 0.1f}, true},     // inside, by a corner
    };
    auto inside = [&](const char* name) {
        const std::string n = name;
        return zoneLog->Count("enter:" + n) - zoneLog->Count("exit:" + n) == 1;
    };
    for (int round = 0; round < 2; ++round) // in and out of the box again, from another spot
        for (const Spot& spot : spots) {
            const Vector3 at = Vector3{1, 2, 0} + turn * spot.Local;
            for (SceneObject* b : {early, late}) b->GetTransform().SetPosition(at);
            const int staysBefore = zoneLog->Count("stay:early");
            Frames(2);
            EXPECT_EQ(inside("early"), spot.Inside) << "round " << round << " at " << spot.Local.x << ", "
                                                   << spot.Local.y << ", " << spot.Local.z;
            EXPECT_EQ(inside("late"), spot.Inside) << "round " << round << " at " << spot.Local.x << ", "
                                                  << spot.Local.y << ", " << spot.Local.z;
            EXPECT_EQ(zoneLog->Count("stay:early") - staysBefore, spot.Inside ? 2 : 0) << "a stay on every step inside";
            // Out of the way between spots, so each spot is a fresh entry.
            for (SceneObject* b : {early, late}) b->GetTransform().SetPosition({30, 30, 0});
            Frames(2);
            EXPECT_FALSE(inside("early"));
            EXPECT_FALSE(inside("late"));
        }
    EXPECT_EQ(early->GetComponent<HookRecorder>()->Count("start:"), 0) << "a trigger does not collide";
}

TEST_F(ContactTest, DeactivatedBodyEndsItsContactsDestroyedOneEndsSilently) {
    SceneObject* zone = StaticBox("zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<HookRecorder>();
    SceneObject* a = Ball("a", {-1, 0, 0});
    SceneObject* b = Ball("b", {1, 0, 0});
    for (SceneObject* o : {a, b}) o->GetComponent<Rigidbody>()->SetUseGravity(false);
    Frames(3);
    ASSERT_EQ(zoneLog->Count("enter:"), 2);

    a->SetActive(false);
    b->Destroy();
    Frames(1);
    EXPECT_EQ(zoneLog->Count("exit:a"), 1) << "a deactivated body leaves the trigger";
    EXPECT_EQ(zoneLog->Count("exit:b"), 0) << "a destroyed one ends silently";
    a->SetActive(true);
    Frames(1);
    EXPECT_EQ(zoneLog->Count("enter:a"), 2) << "and comes back when activated";
}

TEST_F(ContactTest, DestroyingAnObjectInsideItsOwnHookIsSafe) {
    SceneObject* floor = StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    std::vector<std::string> floorJournal;
    floor->AddComponent<HookRecorder>()->Journal = &floorJournal;
    Ref<SceneObject> first, second;
    for (int i = 0; i < 2; ++i) {
        SceneObject* ball = Ball(i == 0 ? "first" : "second", {static_cast<float>(i) * 2.f, 0.6f, 0});
        auto* log = ball->AddComponent<HookRecorder>();
        log->WhenStart = [ball](const Collision&) { ball->Destroy(); };
        ball->AddComponent<HookRecorder>(); // a second listener on the same object
        (i == 0 ? first : second) = Ref<SceneObject>(ball);
    }
    // A third ball that, on landing, destroys the floor and makes a new collider.
    SceneObject* wrecker = Ball("wrecker", {-3, 2.f, 0});
    bool wrecked = false;
    wrecker->AddComponent<HookRecorder>()->WhenStart = [floor, &wrecked](const Collision& c) {
        if (wrecked) return;
        wrecked = true;
        c.OtherObject->Destroy();
        StaticBox("replacement", {0, -0.5f, 0}, {10, 1, 10});
        floor->GetComponent<BoxCollider>()->SetEnabled(false);
    };

    Frames(60);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    const auto count = [&floorJournal](const std::string& e) { return std::count(floorJournal.begin(), floorJournal.end(), e); };
    EXPECT_EQ(count("start:first"), 1) << "the other side still hears a contact whose ball went in its own hook";
    EXPECT_EQ(count("start:second"), 1);
    EXPECT_EQ(count("start:wrecker"), 1);
    EXPECT_EQ(count("end:first") + count("end:second"), 0) << "no end with a collider that no longer exists";
    EXPECT_EQ(Scene::Find("floor"), nullptr);
    ASSERT_NE(Scene::Find("replacement"), nullptr);
    Frames(60);
    EXPECT_NEAR(wrecker->GetTransform().Position().y, 0.5f, 0.05f) << "lands on the replacement";
}

TEST_F(ContactTest, BodiesChangedInsideHooks) {
    // A grinder-like catch: the ball turns kinematic in its own start hook and stays put;
    // another loses its Rigidbody in the hook and becomes static; a third adds a body to a
    // new object in the hook.
    StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject* caught = Ball("caught", {0, 0.6f, 0});
    caught->AddComponent<HookRecorder>()->WhenStart = [caught](const Collision&) {
        caught->GetComponent<Rigidbody>()->SetIsKinematic(true);
    };
    SceneObject* stripped = Ball("stripped", {3, 0.6f, 0});
    stripped->AddComponent<HookRecorder>()->WhenStart = [stripped](const Collision&) {
        if (auto* b = stripped->GetComponent<Rigidbody>()) b->Destroy();
    };
    SceneObject* spawner = Ball("spawner", {-3, 0.6f, 0});
    SceneObject* spawned = nullptr;
    spawner->AddComponent<HookRecorder>()->WhenStart = [&spawned](const Collision&) {
        if (!spawned) spawned = Ball("spawned", {-6, 3.f, 0});
    };
    Frames(60);
    EXPECT_TRUE(caught->GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_EQ(caught->GetComponent<Rigidbody>()->Velocity(), Vector3::Zero());
    EXPECT_EQ(stripped->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(stripped->GetComponent<SphereCollider>()->AttachedRigidbody(), nullptr);
    ASSERT_NE(spawned, nullptr);
    EXPECT_NEAR(spawned->GetTransform().Position().y, 0.5f, 0.05f);
}

// A component with no contact hooks of its own.
class Quiet : public Component {};

TEST_F(ContactTest, PairsNoHookHearsBuildNoEventsAndHeardOnesKeepTheirOrder) {
    Layers::Define(8, "Ball");
    const int ballLayer = Layers::IndexOf("Ball");
    SceneObject* floor = StaticBox("floor", {0, -0.5f, 0}, {20, 1, 4});
    std::vector<SceneObject*> balls;
    for (int i = 0; i < 4; ++i) {
        SceneObject* ball = Ball("b" + std::to_string(i + 1), {-4.5f + 3.f * static_cast<float>(i), 0.6f, 0});
        ball->SetLayer(ballLayer);
        ball->AddComponent<Quiet>();
        balls.push_back(ball);
    }
    const auto& world = PhysicsWorld::Get();
    std::vector<std::string> journal;
    auto drop = [&] {
        for (SceneObject* ball : balls) ball->GetComponent<Rigidbody>()->SetPosition(ball->GetTransform().Position() + Vector3{0, 2.f, 0});
        Frames(1);
        journal.clear();
        Frames(60);
    };
    // The first landing and lifting run the default hooks once (they are not known to be
    // missing before); from then on the contacts cost nothing.
    Frames(30);
    EXPECT_EQ(world.TrackedPairCount(), 4u);
    drop();
    for (SceneObject* ball : balls) ASSERT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f) << "resting on the floor";
    EXPECT_EQ(world.TrackedPairCount(), 0u) << "four contacts, and no hook that hears them";

    // b2 hears only balls: its landing on the floor stays untracked.
    auto* b2 = balls[1]->AddComponent<HookRecorder>();
    b2->SetContactLayers(Layers::Mask(ballLayer));
    drop();
    EXPECT_TRUE(b2->Events.empty()) << "nothing it hears touched it";
    EXPECT_EQ(world.TrackedPairCount(), 0u);

    // Hooks on the floor, b1 and b4 (b3 has none): the four landings in one step, each pair in
    // creation order, the floor's side first; b2 hears its landing too, as the floor hears it.
    for (auto [object, label] : {std::pair{floor, "floor"}, {balls[0], "b1"}, {balls[3], "b4"}}) {
        auto* log = object->AddComponent<HookRecorder>();
        log->Label = label;
        log->Journal = &journal;
    }
    b2->Label = "b2";
    b2->Journal = &journal;
    drop();
    const std::vector<std::string> landed{"floor start:b1", "b1 start:floor", "floor start:b2", "b2 start:floor",
                                          "floor start:b3", "floor start:b4", "b4 start:floor"};
    EXPECT_EQ(journal, landed);
    EXPECT_EQ(world.TrackedPairCount(), 4u);

    for (SceneObject* ball : balls) ball->GetComponent<Rigidbody>()->SetPosition(ball->GetTransform().Position() + Vector3{0, 2.f, 0});
    journal.clear();
    Frames(1);
    const std::vector<std::string> lifted{"floor end:b1", "b1 end:floor", "floor end:b2", "b2 end:floor",
                                          "floor end:b3", "floor end:b4", "b4 end:floor"};
    EXPECT_EQ(journal, lifted);
}

TEST_F(ContactTest, WhatAContactsHooksHearIsSeenAtTheNextStep) {
    // A body resting on a floor, its collider on a child (a compound body) or on the body's own
    // object (the one-collider body a ball is, whose hearing the world notes beside its Bullet
    // object): hooks on the collider's object and on the body's object decide whether the
    // contact is tracked, and every change to them counts from the next step on.
    Layers::Define(8, "Ball");
    const uint32_t ballsOnly = Layers::Mask(Layers::IndexOf("Ball"));
    for (const bool onChild : {true, false}) {
        SCOPED_TRACE(onChild ? "collider on a child" : "collider on the body's object");
        Scene::Clear();
        StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
        SceneObject* body = SceneObject::Create("body");
        body->GetTransform().SetPosition({0, 0.5f, 0});
        body->AddComponent<Rigidbody>();
        SceneObject* shape = body;
        if (onChild) {
            shape = SceneObject::Create("shape");
            shape->GetTransform().SetParent(&body->GetTransform(), false);
            shape->GetTransform().SetLocalPosition({0.1f, 0, 0});
        }
        shape->AddComponent<SphereCollider>()->SetRadius(0.5f);
        auto* onShape = shape->AddComponent<HookRecorder>();
        onShape->SetContactLayers(ballsOnly);
        const auto& world = PhysicsWorld::Get();
        // The landing is heard while the other components' default hooks are not yet known to
        // be missing; once they are, the contact is not.
        Frames(30);
        ASSERT_NEAR(body->GetTransform().Position().y, 0.5f, 0.05f) << "resting on the floor";
        EXPECT_EQ(world.TrackedPairCount(), 0u) << "its one hook hears balls only";
        onShape->Events.clear();
        Frames(5);

        onShape->SetContactLayers(0xFFFFFFFFu);
        Frames(1);
        EXPECT_EQ(world.TrackedPairCount(), 1u) << "the hook now hears the floor";
        EXPECT_EQ(onShape->Count("start:floor"), 1);
        onShape->SetContactLayers(ballsOnly);
        Frames(5);
        EXPECT_EQ(world.TrackedPairCount(), 0u) << "and no longer";

        auto* onBody = body->AddComponent<HookRecorder>();
        Frames(1);
        EXPECT_EQ(world.TrackedPairCount(), 1u) << "a hook added on the body's object hears it";
        EXPECT_EQ(onBody->Count("start:floor"), 1);
        onBody->Destroy();
        Frames(1);
        EXPECT_EQ(world.TrackedPairCount(), 0u) << "a hook asked to go no longer counts, in its last frame too";
        Frames(5);

        // A listener on the floor's side hears the resting contact too.
        auto* onFloor = Scene::Find("floor")->AddComponent<HookRecorder>();
        Frames(1);
        EXPECT_EQ(world.TrackedPairCount(), 1u);
        EXPECT_EQ(onFloor->Count(onChild ? "start:shape" : "start:body"), 1);
    }
}

TEST_F(ContactTest, AHookThatClearsTheSceneEndsTheDispatch) {
    StaticBox("floor", {0, -0.5f, 0}, {20, 1, 4});
    int heard = 0;
    for (int i = 0; i < 3; ++i) {
        SceneObject* ball = Ball("b" + std::to_string(i), {-3.f + 3.f * static_cast<float>(i), 0.6f, 0});
        auto* log = ball->AddComponent<HookRecorder>();
        log->WhenStart = [&heard](const Collision&) {
            if (++heard == 1) Scene::Clear();
        };
        ball->AddComponent<HookRecorder>(); // a second listener on the cleared object
    }
    Frames(20);
    EXPECT_EQ(heard, 1) << "the landings of the other balls had no colliders any more";
    EXPECT_TRUE(Scene::Roots().empty());
    Frames(5);
}

TEST_F(ContactTest, StepRequestedInsideAHookIsRefused) {
    StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject* ball = Ball("ball", {0, 0.6f, 0});
    int64_t stepsSeen = -1;
    ball->AddComponent<HookRecorder>()->WhenStart = [&stepsSeen](const Collision&) {
        const int64_t before = Physics::StepCount();
        Physics::Simulate(1.f / 60.f);
        stepsSeen = Physics::StepCount() - before;
    };
    LogCapture capture;
    Frames(10);
    EXPECT_EQ(stepsSeen, 0);
    EXPECT_TRUE(capture.Contains("cannot step", LogLevel::Error));
}

} // namespace
} // namespace PhysicsTesting
