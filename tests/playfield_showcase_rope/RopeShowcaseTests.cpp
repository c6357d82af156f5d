// The rope showcase's components: the drawn rope's points, bulge side and peak, its trigger
// and push; the game's rope settings on a physics rope and its dragger; the glyph ball's rope
// add-on with one rope collider per glyph slot, and none of it while the switch is off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/math/Rect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"
#include "platform/rope/Rope.h"
#include "platform/rope/RopeCollider.h"
#include "platform/rope/RopeParticleDragger.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboController.h"
#include "playfield/balls/NumboTemplates.h"
#include "playfield/showcase/rope/KnotfallRopeController.h"
#include "playfield/showcase/rope/NumboControllerRopeEdition.h"
#include "playfield/showcase/rope/RopeSettingsAssigner.h"
#include "tests/playfield_ball/NumboLinksDouble.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;

namespace {

// Builds the showcase's objects by hand in a real scene and steps the frame loop at a fixed rate,
// so that timed bulges, physics and first-frame setup run as they do in play. A test makes its
// objects, fills in their fields or the shared GameConfigs, and then runs at least one frame
// before it reads results. The registered rope add-on and the platform state are global, so
// TearDown clears them for the next test.
class RopeShowcaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::ResetPlayfield();
        TagsAndLayers::DefineGameLayers();
        NumboLinksRecord::Get().Reset();
        _configs = GameConfigs();
        _configs.Initialize();
        NumboControllerRopeEdition::Register();
    }
    void TearDown() override {
        // The installer is held through a static call, so without this line it would outlive the
        // fixture and could reach balls made by later tests.
        NumboController::SetRopeAddOnInstaller(nullptr);
        Tweens::ResetForTests();
        Scene::Clear(true);
        Physics::ResetForTests();
        Input::ResetForTests();
    }
    static void Frames(int count) {
        // Four frames last about 0.067 s, inside the 0.1 s bulge; ten more bring the total to
        // about 0.233 s, well past its end. The frame counts in the animation tests rest on this
        // step.
        for (int i = 0; i < count; ++i) FrameLoop::RunFrame(1.0 / 60.0);
    }
    // A drawn rope from a to b (built at its first frame).
    static KnotfallRopeController* MakeDrawnRope(const Vector3& a, const Vector3& b, int resolution, float angle) {
        SceneObject* o = SceneObject::Create("DrawnRope");
        SceneObject* first = SceneObject::Create("First", o);
        first->GetTransform().SetPosition(a);
        SceneObject* second = SceneObject::Create("Second", o);
        second->GetTransform().SetPosition(b);
        auto* line = o->AddComponent<LineRenderer>();
        // The two ends differ on purpose: the trigger test expects the larger one, 0.5, as the
        // trigger's height.
        line->SetWidth(0.3f, 0.5f);
        auto* rope = o->AddComponent<KnotfallRopeController>();
        // The fields may be set after AddComponent because the rope is built at its first frame. A
        // caller can still change force or mode until then, and must run a frame before reading
        // points or the trigger.
        rope->lineRenderer = Ref<LineRenderer>(line);
        rope->firstControlPoint = Ref<SceneObject>(first);
        rope->secondControlPoint = Ref<SceneObject>(second);
        rope->resolution = resolution;
        rope->directionAngle = angle;
        return rope;
    }
    NumboController* MakeBall(float number, const Vector3& position) {
        SceneObject* t = NumboTemplates::CreateNumboController();
        SceneObject* o = Scene::Instantiate(*t, position, Quaternion::Identity());
        auto* ball = o->GetComponent<NumboController>();
        ball->Initialize(number, Rect(-20.f, -20.f, 40.f, 80.f));
        return ball;
    }
    GameConfigs _configs;
};

// Resolution counts points, not segments, while inner points are spaced by 1 / resolution. With 20
// points over 20 units, point 18 lies at x 18, and point 19 is put on the second control point at
// 20 instead of at 19.
TEST_F(RopeShowcaseTest, DrawnRopeLaysItsPointsAtIOverResolution) {
    KnotfallRopeController* rope = MakeDrawnRope({0.f, 0.f, 1.f}, {20.f, 0.f, 1.f}, 20, 90.f);
    Frames(1);
    const auto& points = rope->LinePoints();
    ASSERT_EQ(points.size(), 20u);
    EXPECT_EQ(points[0], Vector3(0.f, 0.f, 1.f));
    EXPECT_EQ(points[19], Vector3(20.f, 0.f, 1.f));
    // Inner point i at i / 20 of the way: the last segment is two units long.
    EXPECT_NEAR(points[1].x, 1.f, 1e-5f);
    EXPECT_NEAR(points[18].x, 18.f, 1e-5f);
    // With no strike yet, the shown points, the straight points and the line renderer's positions
    // must agree exactly, so these comparisons use no tolerance.
    EXPECT_EQ(rope->OriginalLinePoints(), points);
    EXPECT_EQ(rope->lineRenderer->Positions(), points);
    EXPECT_FLOAT_EQ(rope->RopeLength(), 20.f);
    EXPECT_EQ(rope->LastIndex(), 19);
    // The factor is clamped.
    EXPECT_EQ(rope->GetPositionOnRopeBasedOnFactor(2.f), Vector3(20.f, 0.f, 1.f));
    EXPECT_EQ(rope->GetPositionOnRopeBasedOnFactor(-1.f), Vector3(0.f, 0.f, 1.f));
}

TEST_F(RopeShowcaseTest, ResolutionBelowTwoIsTakenAsTwo) {
    // The capture has to exist before the first frame, since the error about the resolution is
    // logged while the rope is being built.
    LogCapture log;
    KnotfallRopeController* rope = MakeDrawnRope({0.f, 0.f, 0.f}, {4.f, 0.f, 0.f}, 0, 90.f);
    Frames(1);
    // The corrected value is written back to the public field, so later readers of resolution see
    // 2 and not the 0 that was set.
    EXPECT_EQ(rope->resolution, 2);
    EXPECT_EQ(rope->LinePoints().size(), 2u);
    EXPECT_TRUE(log.Contains("resolution 0", LogLevel::Error));
    // A strike on so short a rope bulges nothing and indexes nothing out of range.
    rope->CollisionAccurateAnimation({2.f, 0.f});
    Frames(10);
    // Both points are ends, which stay fixed, so there is no inner point to move. Ten frames cover
    // the whole 0.1 s in which a bulge would show.
    EXPECT_EQ(rope->LinePoints()[1], Vector3(4.f, 0.f, 0.f));
}

// Each expected vector is the unit normal of the rope on the side opposite to the push angle. Two
// coinciding control points have no normal, and the expected result is then zero, not a NaN from
// dividing by the length.
TEST_F(RopeShowcaseTest, StretchDirectionFacesAwayFromThePush) {
    struct Case {
        Vector3 a, b;
        float angle;
        Vector2 expected;
    };
    const Case cases[] = {
        {{0.f, 0.f, 0.f}, {0.f, 10.f, 0.f}, 0.f, {-1.f, 0.f}},    // vertical rope pushing +X bulges to -X
        {{0.f, 0.f, 0.f}, {0.f, 10.f, 0.f}, 180.f, {1.f, 0.f}},   // pushing -X bulges to +X
        {{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, 90.f, {0.f, -1.f}},   // horizontal pushing up bulges down
        {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 90.f, {0.f, 0.f}},     // no length: no direction
    };
    for (const Case& c : cases) {
        // Removes the previous case's rope, so each case is measured in a scene of its own.
        Scene::Clear(true);
        KnotfallRopeController* rope = MakeDrawnRope(c.a, c.b, 20, c.angle);
        Frames(1);
        EXPECT_NEAR(rope->StretchDirection().x, c.expected.x, 1e-5f) << c.angle;
        EXPECT_NEAR(rope->StretchDirection().y, c.expected.y, 1e-5f) << c.angle;
    }
}

TEST_F(RopeShowcaseTest, StrikeNearPointFourPeaksAtPointFiveAndStraightensAfter) {
    KnotfallRopeController* rope = MakeDrawnRope({0.f, 0.f, 0.f}, {20.f, 0.f, 0.f}, 20, 90.f);
    Frames(1);
    // The search is limited to the given index range. The strike at x 4.1 is nearest to point 4,
    // but the range starts at 5, so 5 is the answer; this is also why the peak below is expected
    // at 5.
    EXPECT_EQ(rope->GetClosestLineRendererIndex({4.1f, 0.3f}, 5, 14), 5);
    EXPECT_EQ(rope->GetClosestLineRendererIndex({9.5f, 0.f}, 5, 14), 9); // tie: the lower index
    EXPECT_EQ(rope->GetClosestLineRendererIndex({9.5f, 0.f}, 5, 5), 5);  // fewer than two indices
    rope->CollisionAccurateAnimation({4.1f, 0.3f});
    Frames(4); // mid-way through the 0.1 s bulge
    const auto& shown = rope->LinePoints();
    const auto& straight = rope->OriginalLinePoints();
    // Stays -1 if no point moves, so the check on the peak also fails for a rope that did not
    // bulge at all.
    int peak = -1;
    float most = 0.f;
    for (int i = 0; i < 20; ++i) {
        const float offset = straight[static_cast<size_t>(i)].y - shown[static_cast<size_t>(i)].y;
        EXPECT_GE(offset, -1e-6f) << i; // downwards only: the push is upwards
        // The strict comparison keeps the lower index when two points are equally far out.
        if (offset > most) {
            most = offset;
            peak = i;
        }
    }
    EXPECT_EQ(peak, 5);
    EXPECT_GT(most, 0.1f);
    EXPECT_EQ(shown[0], straight[0]);
    EXPECT_EQ(shown[19], straight[19]);
    // Fourteen frames have now run since the strike, about 0.233 s. The points must return to
    // exactly the straight ones, with no remainder left from the animation, and the renderer must
    // have been given them too.
    Frames(10);
    EXPECT_EQ(rope->LinePoints(), rope->OriginalLinePoints());
    EXPECT_EQ(rope->lineRenderer->Positions(), rope->OriginalLinePoints());
}

TEST_F(RopeShowcaseTest, StartAnimatingBulgesTheMiddleAndEnds) {
    // With 21 points, index 10 has ten points on either side, so the peak falls on a single middle
    // point. Index 5, half-way to it, must hang lower than the straight line but less far than the
    // middle.
    KnotfallRopeController* rope = MakeDrawnRope({0.f, 0.f, 0.f}, {20.f, 0.f, 0.f}, 21, 90.f);
    Frames(1);
    rope->StartAnimating();
    // The flag is raised by the call itself, before any frame has run.
    EXPECT_TRUE(rope->IsAnimating);
    Frames(4);
    const auto& shown = rope->LinePoints();
    EXPECT_LT(shown[10].y, shown[5].y);
    EXPECT_LT(shown[5].y, 0.f);
    Frames(10);
    EXPECT_FALSE(rope->IsAnimating);
    EXPECT_EQ(rope->LinePoints(), rope->OriginalLinePoints());
}

TEST_F(RopeShowcaseTest, TriggerLiesAlongTheRopeAndPushesAGlyphBall) {
    KnotfallRopeController* rope = MakeDrawnRope({0.f, 10.f, 0.f}, {6.f, 16.f, 0.f}, 20, 135.f);
    rope->force = 12.f;
    rope->forceMode = ForceMode::VelocityChange;
    rope->enableInstantForceChange = true;
    Frames(1);
    BoxCollider* box = rope->BoxTrigger();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Object().Name(), "BoxTrigger");
    EXPECT_TRUE(box->IsTrigger());
    // The rope spans 6 units in x and in y, which gives a length of sqrt(36 + 36), about 8.49, a
    // middle at (3, 13) and a slope of 45 degrees. The push of 135 degrees is thus at a right
    // angle to it.
    EXPECT_NEAR(box->Size().x, std::sqrt(72.f), 1e-4f);
    EXPECT_FLOAT_EQ(box->Size().y, 0.5f); // the wider end of the line
    EXPECT_FLOAT_EQ(box->Size().z, 1.f);
    const Vector3 middle = box->GetTransform().Position();
    EXPECT_NEAR(middle.x, 3.f, 1e-4f);
    EXPECT_NEAR(middle.y, 13.f, 1e-4f);
    EXPECT_NEAR(box->GetTransform().EulerAngles().z, 45.f, 1e-3f);

    // A ball falling through the rope leaves along 135 degrees at the rope's speed.
    NumboController* ball = MakeBall(7.f, {3.f, 15.f, 0.f});
    ball->numboRigidBody->SetVelocity({0.f, -6.f, 0.f});
    Vector3 velocity;
    // Stops at the first frame that shows a strike, so velocity holds the ball's speed right after
    // the push, before later motion changes it. The ball has about 2 units to fall at 6 per
    // second, some 20 frames, well inside the limit of 60.
    for (int i = 0; i < 60 && !rope->IsAnimating && rope->Weight() == 0.f; ++i) {
        Frames(1);
        velocity = ball->numboRigidBody->Velocity();
    }
    EXPECT_GT(rope->Weight(), 0.f);
    // A speed of 12 along 135 degrees is about -8.5 in x and 8.5 in y. The looser bounds still
    // prove that the ball was turned from falling to rising leftwards.
    EXPECT_LT(velocity.x, -5.f);
    EXPECT_GT(velocity.y, 0.f);
}

TEST_F(RopeShowcaseTest, SettingsMapOntoTheRopeAndTheDragger) {
    struct Case {
        bool tearable;
        float tearFactor, stretchFactor;
        bool lineVisual;
        float multiplier, scale;
    };
    // The expected numbers fit two straight lines over a factor clamped to 0..1: the multiplier is
    // 100 + 1100 * tearFactor, so 0.5 gives 650, and the scale is 0.2 + 1.2 * stretchFactor, so
    // 0.5 gives 0.8.
    const Case cases[] = {
        {true, 0.5f, 0.5f, true, 650.f, 0.8f},      // the defaults
        {true, 2.f, 0.5f, false, 1200.f, 0.8f},     // factor clamped to 1
        {true, -1.f, 0.f, true, 100.f, 0.2f},       // clamped to 0
        {false, 0.5f, 1.f, true, 777.f, 1.4f},      // not tearable: the multiplier is not touched
    };
    for (const Case& c : cases) {
        Scene::Clear(true);
        auto* rope = SceneObject::Create("Rope")->AddComponent<Rope>();
        rope->Build({0.f, 0.f, 0.f}, {4.f, 0.f, 0.f}, 5);
        // Rope and dragger start with the opposite of the expected switches, and the multiplier
        // with 777, so a setting that the assigner fails to write cannot pass by chance.
        rope->SetTearingEnabled(!c.tearable);
        rope->SetTearResistanceMultiplier(777.f);
        auto* dragger = SceneObject::Create("Dragger")->AddComponent<RopeParticleDragger>();
        dragger->SetDrawSpringLine(!c.lineVisual);
        auto* assigner = rope->Object().AddComponent<RopeSettingsAssigner>();
        assigner->rope = Ref<Rope>(rope);
        assigner->ropeParticleDragger = Ref<RopeParticleDragger>(dragger);
        // The settings are written after the assigner was added, so the case passes only if the
        // assigner reads them during the frame below.
        GameConfigs::Instance->IsRopeTearable = c.tearable;
        GameConfigs::Instance->RopeTearResistanceFactor = c.tearFactor;
        GameConfigs::Instance->RopeStrechingScaleFactor = c.stretchFactor;
        GameConfigs::Instance->EnableRopeLineRendererVisual = c.lineVisual;
        Frames(1);
        SCOPED_TRACE(c.tearFactor);
        EXPECT_EQ(rope->TearingEnabled(), c.tearable);
        EXPECT_FLOAT_EQ(rope->TearResistanceMultiplier(), c.multiplier);
        EXPECT_FLOAT_EQ(rope->StretchingScale(), c.scale);
        EXPECT_EQ(dragger->DrawSpringLine(), c.lineVisual);
    }
}

TEST_F(RopeShowcaseTest, RopeCollisionOnGivesEachGlyphSlotOneRopeColliderAndAHeavyBall) {
    // Both settings must be in place before MakeBall, since the add-on is expected on the ball as
    // soon as it has been made.
    GameConfigs::Instance->EnableNumboRopeCollision = true;
    GameConfigs::Instance->RopeNumboControllerRigidbodyMassValue = 10.f;
    NumboController* ball = MakeBall(5.f, {0.f, 20.f, 0.f}); // "$5": two glyphs
    auto* addOn = ball->GetComponent<NumboControllerRopeEdition>();
    ASSERT_NE(addOn, nullptr);
    EXPECT_EQ(addOn->NumboController.Get(), ball);
    EXPECT_FLOAT_EQ(ball->numboRigidBody->Mass(), 10.f);
    // A failed ASSERT inside this lambda leaves the lambda alone; the test itself goes on with the
    // next step.
    auto check = [&](int shown) {
        ASSERT_GE(ball->CreatedGlyphCount(), shown);
        std::vector<RopeCollider*> all;
        ball->Object().GetComponentsInChildren<RopeCollider>(all, true);
        // Compared with the created slots, not the active ones: after a shorter number the unused
        // slots keep their collider, and a second one on any slot would make the sum too large.
        EXPECT_EQ(static_cast<int>(all.size()), ball->CreatedGlyphCount());
        for (const auto& glyph : ball->ActiveNumboVisuals) {
            ASSERT_TRUE(glyph);
            const auto ropeColliders = glyph->Object().GetComponents<RopeCollider>();
            ASSERT_EQ(ropeColliders.size(), 1u);
            // The game's glyphs have no collider of their own: the drawn glyph is bound.
            EXPECT_EQ(ropeColliders[0]->BoundCollider(), nullptr);
            EXPECT_EQ(ropeColliders[0]->BoundRenderer(), glyph->meshRenderer.Get());
        }
    };
    check(2);
    // A longer number makes new slots (each bound once); a shorter one reuses them.
    ball->Initialize(123456789.f, Rect(-20.f, -20.f, 40.f, 80.f));
    check(ball->ActiveGlyphCount());
    EXPECT_GT(ball->ActiveGlyphCount(), 2);
    // Remembered so that the shorter number can be shown to neither destroy slots nor create new
    // ones.
    const int slots = ball->CreatedGlyphCount();
    ball->Initialize(3.f, Rect(-20.f, -20.f, 40.f, 80.f));
    check(ball->ActiveGlyphCount());
    EXPECT_EQ(ball->CreatedGlyphCount(), slots);
    // Three Initialize calls have run on this ball by now, and they must not have stacked up
    // further add-ons.
    EXPECT_EQ(ball->Object().GetComponents<NumboControllerRopeEdition>().size(), 1u);
}

TEST_F(RopeShowcaseTest, RopeCollisionOffAddsNothing) {
    GameConfigs::Instance->EnableNumboRopeCollision = false;
    // The mass is configured although the switch is off, to show that the switch governs it too.
    GameConfigs::Instance->RopeNumboControllerRigidbodyMassValue = 10.f;
    SceneObject* t = NumboTemplates::CreateNumboController();
    // Read from a template instead of written as a number, so the test keeps working when the
    // template's mass is tuned.
    const float templateMass = t->GetComponent<NumboController>()->numboRigidBody->Mass();
    NumboController* ball = MakeBall(1234.f, {0.f, 20.f, 0.f});
    EXPECT_EQ(ball->GetComponent<NumboControllerRopeEdition>(), nullptr);
    EXPECT_FLOAT_EQ(ball->numboRigidBody->Mass(), templateMass);
    for (const auto& glyph : ball->ActiveNumboVisuals) EXPECT_EQ(glyph->Object().GetComponent<RopeCollider>(), nullptr);
}

} // namespace

namespace {

TEST_F(RopeShowcaseTest, PhysicsRopeIsPushedByTheGlyphsOfAFallingBall) {
    GameConfigs::Instance->EnableNumboRopeCollision = true;
    auto* rope = SceneObject::Create("Rope")->AddComponent<Rope>();
    rope->Build({-4.f, 10.f, 0.f}, {4.f, 10.f, 0.f}, 17, 1.1f);
    rope->SetPinned(0, true);
    rope->SetPinned(16, true);
    rope->Gravity = Vector3::Zero();
    NumboController* ball = MakeBall(88.f, {0.f, 12.f, 0.f});
    ball->numboRigidBody->SetVelocity({0.f, -8.f, 0.f});
    Frames(20);
    // The middle of the rope was carried down by the glyphs; without the add-on it stays.
    EXPECT_LT(rope->ParticlePosition(8).y, 9.5f);
}

} // namespace
