// The rope engine on its own: a rope hangs, shortens with its stretching scale, tears only when
// tearing is on and a segment is pulled past its resistance, is pushed out of bound colliders
// (pushing their bodies back) and is dragged by the pointer dragger.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/PhysicsFixture.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Screen.h"
#include "platform/rope/Rope.h"
#include "platform/rope/RopeCollider.h"
#include "platform/rope/RopeParticleDragger.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "tests/support/AllocationCounter.h"

using namespace Platform;

namespace {

class RopeTest : public PhysicsTesting::PhysicsFixture {
protected:
    // A rope of n particles from a to b, pinned at the first (and the last when both).
    static Rope* MakeRope(const Vector3& a, const Vector3& b, int n, bool pinBoth, float slack = 1.f) {
        auto* rope = SceneObject::Create("Rope")->AddComponent<Rope>();
        rope->Build(a, b, n, slack);
        rope->SetPinned(0, true);
        if (pinBoth) rope->SetPinned(n - 1, true);
        return rope;
    }
    static float Length(const Rope& rope) {
        float sum = 0.f;
        for (int i = 0; i + 1 < rope.ParticleCount(); ++i)
            sum += Vector3::Distance(rope.ParticlePosition(i), rope.ParticlePosition(i + 1));
        return sum;
    }
};

TEST_F(RopeTest, SlackRopeBetweenPostsSagsBelowThemAndKeepsItsLength) {
    Rope* rope = MakeRope({-5.f, 10.f, 0.f}, {5.f, 10.f, 0.f}, 21, true, 1.3f);
    Frames(240);
    // The ends stay; the middle hangs below them; the rope is about its rest length (13).
    EXPECT_EQ(rope->ParticlePosition(0), Vector3(-5.f, 10.f, 0.f));
    EXPECT_EQ(rope->ParticlePosition(20), Vector3(5.f, 10.f, 0.f));
    EXPECT_LT(rope->ParticlePosition(10).y, 7.f);
    EXPECT_NEAR(Length(*rope), 13.f, 0.4f);
    EXPECT_EQ(rope->PieceCount(), 1);
    EXPECT_EQ(rope->TornSegmentCount(), 0);
    // Drawn as one line through every particle.
    LineRenderer* line = rope->Object().GetComponentInChildren<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->PositionCount(), 21);
    EXPECT_EQ(line->GetPosition(10), rope->ParticlePosition(10));
}

TEST_F(RopeTest, StretchingScaleShortensTheHangingRope) {
    Rope* plain = MakeRope({-3.f, 10.f, 0.f}, {-3.f, 0.f, 0.f}, 11, false);
    Rope* scaled = MakeRope({3.f, 10.f, 0.f}, {3.f, 0.f, 0.f}, 11, false);
    scaled->SetStretchingScale(0.8f);
    Frames(240);
    EXPECT_NEAR(Length(*plain), 10.f, 0.3f);
    EXPECT_NEAR(Length(*scaled), 8.f, 0.3f);
    EXPECT_NEAR(scaled->ParticlePosition(10).y, 2.f, 0.4f);
}

TEST_F(RopeTest, PullTearsOnlyWhenTearingIsOnAndThePullBeatsTheResistance) {
    struct Case {
        bool tearing;
        float multiplier;
        bool tears;
    };
    // A taut rope whose middle is pulled 3 units aside: its middle segments stretch far.
    for (const Case c : {Case{false, 650.f, false}, Case{true, 650.f, true}, Case{true, 100000.f, false}}) {
        Scene::Clear(true);
        Rope* rope = MakeRope({-4.f, 10.f, 0.f}, {4.f, 10.f, 0.f}, 9, true);
        rope->SetTearingEnabled(c.tearing);
        rope->SetTearResistanceMultiplier(c.multiplier);
        int heard = 0;
        rope->OnTorn.Subscribe([&heard](int) { ++heard; });
        rope->SetDragTarget(4, {0.f, 4.f, 0.f}, 1.f);
        Frames(60);
        SCOPED_TRACE(std::to_string(c.tearing) + " " + std::to_string(c.multiplier));
        EXPECT_EQ(rope->TornSegmentCount() > 0, c.tears);
        EXPECT_EQ(heard, rope->TornSegmentCount());
        if (c.tears) {
            // Torn beside the held particle, which is let go; drawn as more than one piece.
            EXPECT_GE(rope->PieceCount(), 2);
            EXPECT_EQ(rope->DraggedParticle(), -1);
        } else {
            EXPECT_EQ(rope->PieceCount(), 1);
        }
    }
}

TEST_F(RopeTest, BadSettingsAreRefusedWithAnErrorLine) {
    LogCapture log;
    Rope* rope = SceneObject::Create("Rope")->AddComponent<Rope>();
    rope->Build({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 1);
    EXPECT_EQ(rope->ParticleCount(), Rope::MinParticleCount);
    rope->SetTearResistanceMultiplier(NAN);
    rope->SetTearResistanceMultiplier(0.f);
    rope->SetStretchingScale(-1.f);
    EXPECT_EQ(rope->TearResistanceMultiplier(), Rope::DefaultTearResistanceMultiplier);
    EXPECT_EQ(rope->StretchingScale(), 1.f);
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    // Out-of-range particles read as zero and are not written.
    rope->SetParticlePosition(-1, {5.f, 5.f, 0.f});
    EXPECT_EQ(rope->ParticlePosition(7), Vector3::Zero());
}

TEST_F(RopeTest, BoundColliderPushesParticlesOutAndTakesThePushBack) {
    // A ball held in place by nothing but its body, right under a slack rope.
    SceneObject* ball = SceneObject::Create("Ball");
    ball->GetTransform().SetPosition({0.f, 8.f, 0.f});
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->SetRadius(1.f);
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(1.f);
    auto* ropeCollider = ball->AddComponent<RopeCollider>();
    ropeCollider->Bind(sphere);

    Rope* rope = MakeRope({-5.f, 10.f, 0.f}, {5.f, 10.f, 0.f}, 21, true, 1.4f);
    rope->ParticleRadius = 0.1f;
    rope->ParticleMass = 0.2f;
    Frames(120);
    // No particle is inside the ball (in the rope's plane); the ball was pushed down.
    const Vector3 centre = ball->GetTransform().Position();
    for (int i = 0; i < rope->ParticleCount(); ++i) {
        const Vector3 p = rope->ParticlePosition(i);
        EXPECT_GE(std::hypot(p.x - centre.x, p.y - centre.y), 1.f + 0.1f - 0.05f) << i;
    }
    EXPECT_LT(centre.y, 8.f);

    // Unbound (or disabled) rope colliders leave the rope alone.
    ropeCollider->SetEnabled(false);
    EXPECT_TRUE(RopeCollider::Active().empty());
}

TEST_F(RopeTest, StepsAllocateNothingOnceRunning) {
    SceneObject* ball = SceneObject::Create("Ball");
    ball->GetTransform().SetPosition({0.f, 8.f, 0.f});
    auto* sphere = ball->AddComponent<SphereCollider>();
    ball->AddComponent<RopeCollider>()->Bind(sphere);
    Rope* rope = MakeRope({-5.f, 10.f, 0.f}, {5.f, 10.f, 0.f}, 40, true, 1.3f);
    Frames(10);
    AllocationCounter::Start();
    for (int i = 0; i < 60; ++i) rope->Step(1.f / 60.f);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
}

TEST_F(RopeTest, DraggerGrabsTheNearestFreeParticleAndDrawsItsSpringWhenAsked) {
    Rope* rope = MakeRope({-5.f, 10.f, 0.f}, {5.f, 10.f, 0.f}, 11, true);
    auto* dragger = SceneObject::Create("Dragger")->AddComponent<RopeParticleDragger>();
    dragger->Ropes = {Ref<Rope>(rope)};
    dragger->PickRadius = 0.6f;
    Frames(1);
    LineRenderer* spring = dragger->SpringLine();
    ASSERT_NE(spring, nullptr);

    // Too far from every particle, or on a pinned one: nothing is held.
    EXPECT_FALSE(dragger->Grab({0.f, 13.f, 0.f}));
    EXPECT_FALSE(dragger->Grab({-5.f, 10.f, 0.f}));
    // Near particle 6 (at x = 1).
    ASSERT_TRUE(dragger->Grab({1.2f, 10.f, 0.f}));
    EXPECT_EQ(dragger->HeldParticle(), 6);
    dragger->DragTo({1.f, 6.f, 0.f});
    EXPECT_TRUE(spring->Object().ActiveSelf());
    EXPECT_EQ(spring->GetPosition(1), Vector3(1.f, 6.f, 0.f));
    Frames(30);
    EXPECT_LT(rope->ParticlePosition(6).y, 9.f);

    // With the spring line off it is not drawn, though the particle is still pulled.
    dragger->SetDrawSpringLine(false);
    EXPECT_FALSE(spring->Object().ActiveSelf());
    EXPECT_EQ(rope->DraggedParticle(), 6);
    dragger->Release();
    EXPECT_EQ(rope->DraggedParticle(), -1);
    EXPECT_EQ(dragger->HeldParticle(), -1);
}

} // namespace
