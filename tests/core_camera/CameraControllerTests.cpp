// CameraController: timed stage moves on game time, placement, the target chase (instant
// and smoothed), the pivot clamp, the final offset and the saved tunables.
#include <gtest/gtest.h>

#include <vector>

#include "core/camera/CameraController.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "tests/core_camera/CameraTestFixture.h"

using Platform::Quaternion;
using Platform::SceneObject;
using Platform::Transform;
using Platform::Vector3;

namespace {

// Compares axis by axis, since moves and rotations leave rounding errors that an exact comparison
// would reject.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraControllerTest : public CameraTest {
protected:
    void SetUp() override {
        // The base set-up goes first: it clears the scene and would destroy a rig created before
        // it.
        CameraTest::SetUp();
        _rig = SceneObject::Create("CameraRig");
        _controller = _rig->AddComponent<CameraController>();
        _controller->Initialize();
    }
    Transform& Rig() { return _rig->GetTransform(); }

    // Both are owned by the scene. The pointers are valid until the rig is destroyed or the base
    // fixture clears the scene.
    SceneObject* _rig = nullptr;
    CameraController* _controller = nullptr;
};

TEST_F(CameraControllerTest, StageMoveReachesThePointAfterOneSecondOfGameTimeAndNotBefore) {
    _controller->UpdateTransformPosition(0.f, 21.f, -80.f);
    int completed = 0;
    const Vector3 wheelPoint(0.f, 40.f, -80.f);
    // The last argument says what happens to a move still running: true completes it, false drops
    // it. None is running here.
    _controller->TransitionTo(wheelPoint, CameraController::StageTransitionDuration, [&] { ++completed; }, true);
    EXPECT_TRUE(_controller->IsInTransitionProcess());

    Frames(9, 0.1); // 0.9 s
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(_controller->IsInTransitionProcess());
    EXPECT_GT(Rig().Position().y, 21.f);
    // After 0.9 s the rig has left y = 21 but has to be visibly short of 40, so a move that
    // arrives early fails.
    EXPECT_LT(Rig().Position().y, wheelPoint.y - 0.01f);

    // Game time stands still while the time scale is 0 (shop, advertisement, console).
    Platform::Time::SetTimeScale(0.f);
    const Vector3 held = Rig().Position();
    // Two seconds of frames, twice the length of the move, add nothing to its progress while the
    // scale is 0.
    Frames(20, 0.1);
    EXPECT_EQ(Rig().Position(), held);
    EXPECT_EQ(completed, 0);
    Platform::Time::SetTimeScale(1.f);

    Frames(1, 0.1); // 1.0 s of game time
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(_controller->IsInTransitionProcess());
    ExpectNear(Rig().Position(), wheelPoint);
    // More frames must neither run the completion again nor carry the rig past its point.
    Frames(5, 0.1);
    EXPECT_EQ(completed, 1);
    ExpectNear(Rig().Position(), wheelPoint);
}

TEST_F(CameraControllerTest, ANewMoveCompletesOrDropsTheRunningOne) {
    _controller->UpdateTransformPosition(Vector3(0.f, 21.f, -80.f));
    std::vector<int> order;
    _controller->TransitionTo({0.f, 40.f, -80.f}, 1.f, [&] { order.push_back(1); }, true);
    Frames(3, 0.1);
    // Completing the live move first: it lands on its point and its completion runs.
    _controller->TransitionTo({30.f, 21.f, -80.f}, 1.f, [&] {
        order.push_back(2);
        // A move no longer counts as running when its completion is called, so the callback can
        // tell that the rig is free.
        EXPECT_FALSE(_controller->IsInTransitionProcess());
    }, true);
    // No frame has run since the second call, so the first completion ran inside TransitionTo
    // itself, after only 0.3 s of its 1 s.
    ASSERT_EQ(order, std::vector<int>{1});
    ExpectNear(Rig().Position(), {0.f, 40.f, -80.f});
    Frames(10, 0.1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    ExpectNear(Rig().Position(), {30.f, 21.f, -80.f});

    // Without completing: the old completion never runs and the new move starts from where the rig is.
    _controller->TransitionTo({30.f, 60.f, -80.f}, 1.f, [&] { order.push_back(3); }, false);
    Frames(5, 0.1);
    const Vector3 midway = Rig().Position();
    _controller->TransitionTo({0.f, 21.f, -80.f}, 1.f, [&] { order.push_back(4); }, false);
    // The new move has not advanced yet, so the rig must not jump when the old one is dropped,
    // neither to that move's end nor back to its start.
    ExpectNear(Rig().Position(), midway);
    Frames(10, 0.1);
    // 3 is absent for good: the dropped move stays silent even after its full second has passed.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));
    ExpectNear(Rig().Position(), {0.f, 21.f, -80.f});
}

TEST_F(CameraControllerTest, CompletionMayStartTheNextMoveAndDestructionKillsTheMove) {
    int completed = 0;
    _controller->TransitionTo({0.f, 10.f, 0.f}, 1.f, [&] {
        ++completed;
        // Started from inside the first move's completion with the completing flag set. The
        // finished move must not be completed a second time, which would count twice.
        _controller->TransitionTo({0.f, 20.f, 0.f}, 1.f, [&] { ++completed; }, true);
    }, true);
    Frames(10, 0.1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(_controller->IsInTransitionProcess());
    Frames(3, 0.1);
    // Destroyed 0.3 s into the second move. The 12 frames after it are 1.2 s, more than the 0.7 s
    // that was left, so a move that survived would have raised the count to 2.
    _rig->Destroy();
    Frames(12, 0.1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Platform::Tweens::ActiveCount(), 0);
}

TEST_F(CameraControllerTest, InstantChaseWithTheDefaults) {
    SceneObject* target = SceneObject::Create("Target");
    _controller->SetTarget(&target->GetTransform());
    _controller->ForceUpdateInstantly();
    // The tilt is applied first and the pan then turns the result about the world's up axis. In
    // the other order a pan would tip the view sideways.
    const Quaternion rotation = Quaternion::AngleAxis(0.f, Vector3::Up()) * Quaternion::AngleAxis(20.f, Vector3::Right());
    // The target stands at the origin and the default height lifts the focus by 2. Going back 7
    // along a view tilted by 20 degrees puts the rig at about (0, 4.39, -6.58).
    const Vector3 focus(0.f, 2.f, 0.f);
    ExpectNear(Rig().Position(), focus - (rotation * Vector3::Forward()) * 7.f);
    ExpectNear(Rig().Forward(), (focus - Rig().Position()).Normalized());
    EXPECT_NEAR(Vector3::Distance(Rig().Position(), focus), 7.f, 1e-3f);
    // Looking down at 20 degrees from behind.
    EXPECT_GT(Rig().Position().y, focus.y);
    EXPECT_LT(Rig().Position().z, 0.f);
}

TEST_F(CameraControllerTest, PivotClampFactorIsClampedToZeroToHundredPercent) {
    SceneObject* target = SceneObject::Create("Target");
    SceneObject* pivot = SceneObject::Create("Pivot");
    target->GetTransform().SetPosition({10.f, 0.f, 0.f});
    pivot->GetTransform().SetPosition({0.f, 0.f, 0.f});
    _controller->SetTarget(&target->GetTransform());
    _controller->SetPivot(&pivot->GetTransform());
    _controller->tiltAngle = 0.f;
    // The factor is the percentage of the way from the pivot at x = 0 to the target at x = 10. 80
    // gives 8, 150 is cut to 100 and gives 10, and -20 is raised to 0 and stays on the pivot.
    const struct {
        int Factor;
        float FocusX;
    } cases[] = {{80, 8.f}, {150, 10.f}, {100, 10.f}, {-20, 0.f}, {0, 0.f}, {50, 5.f}};
    for (const auto& c : cases) {
        _controller->positionClampFactor = c.Factor;
        // Skips the smoothing, so one call shows the result of the new factor.
        _controller->ForceUpdateInstantly();
        // Tilt 0 and pan 0: the rig stands straight behind the focus point at the height.
        ExpectNear(Rig().Position(), {c.FocusX, 2.f, -7.f});
    }
}

TEST_F(CameraControllerTest, FinalOffsetMovesAlongFlatRightUpAndForward) {
    SceneObject* target = SceneObject::Create("Target");
    _controller->SetTarget(&target->GetTransform());
    _controller->tiltAngle = 0.f;
    // The rig ends at (-1, 4, -4). The x part follows cross(forward, up), so a positive value
    // moves along -x here, while FlatRightVector is +x.
    _controller->finalOffset = {1.f, 2.f, 3.f};
    _controller->ForceUpdateInstantly();
    // Forward (0, 0, 1): cross(forward, up) = (-1, 0, 0).
    ExpectNear(Rig().Position(), Vector3(0.f, 2.f, -7.f) + Vector3(-1.f, 2.f, 3.f));
    ExpectNear(_controller->FlatForwardVector(), Vector3::Forward());
    ExpectNear(_controller->FlatRightVector(), Vector3::Right());
}

TEST_F(CameraControllerTest, FlatVectorsOfACameraLookingStraightDownAreZero) {
    // Looking straight down, forward has no horizontal part. The flat vector has to be zero and
    // not a NaN from normalising nothing, while right is still defined.
    Rig().SetRotation(Quaternion::Euler(90.f, 0.f, 0.f));
    ExpectNear(_controller->FlatForwardVector(), Vector3::Zero());
    ExpectNear(_controller->FlatRightVector(), Vector3::Right());
    Rig().SetRotation(Quaternion::Euler(45.f, 90.f, 0.f));
    // At 45 degrees the flat part of forward is only about 0.71 long, so this also checks that it
    // is brought back to length 1.
    ExpectNear(_controller->FlatForwardVector(), Vector3::Right());
}

TEST_F(CameraControllerTest, SmoothedChaseEasesTowardNewValuesLateInEachFrame) {
    SceneObject* target = SceneObject::Create("Target");
    _controller->SetTarget(&target->GetTransform());
    _controller->tiltAngle = 0.f;
    // Gives the smoothed values a known start; the frames below ease from there.
    _controller->ForceUpdateInstantly();
    ExpectNear(Rig().Position(), {0.f, 2.f, -7.f});

    // distance 7 -> 17 at 10 per second over 0.05 s frames: half way each frame.
    _controller->distance = 17.f;
    Frames(1, 0.05);
    ExpectNear(Rig().Position(), {0.f, 2.f, -12.f});
    // Half of what is left and not half of the first gap: 12 + (17 - 12) * 0.5 = 14.5.
    Frames(1, 0.05);
    ExpectNear(Rig().Position(), {0.f, 2.f, -14.5f});
    Frames(60, 0.05);
    ExpectNear(Rig().Position(), {0.f, 2.f, -17.f});

    // The target moving is followed smoothly too.
    target->GetTransform().SetPosition({4.f, 0.f, 0.f});
    Frames(1, 0.05);
    // Half of the way from 0 to 4. No pivot is set, so the clamp factor does not pull the focus
    // back.
    EXPECT_NEAR(Rig().Position().x, 2.f, 1e-3f);
    // Without a target the rig stays where it is.
    _controller->SetTarget(nullptr);
    const Vector3 held = Rig().Position();
    Frames(5, 0.05);
    // Compared exactly, since without a target even a small drift would be a fault in the chase.
    EXPECT_EQ(Rig().Position(), held);
}

TEST_F(CameraControllerTest, ResetParametersRestoresTheSavedTunables) {
    // Every tunable gets a value that differs from its default, so one that the reset forgets
    // shows up below. The defaults are the numbers the chase tests rely on: distance 7, height 2,
    // tilt 20, clamp 80 and speed 10.
    _controller->distance = 30.f;
    _controller->height = -1.f;
    _controller->tiltAngle = 5.f;
    _controller->panAngle = 90.f;
    _controller->positionClampFactor = 10;
    _controller->finalOffset = {1.f, 1.f, 1.f};
    _controller->positionalTweenSpeed = 2.f;
    _controller->rotationalTweenSpeed = 3.f;
    _controller->ResetParameters();
    EXPECT_EQ(_controller->distance, 7.f);
    EXPECT_EQ(_controller->height, 2.f);
    EXPECT_EQ(_controller->tiltAngle, 20.f);
    EXPECT_EQ(_controller->panAngle, 0.f);
    EXPECT_EQ(_controller->positionClampFactor, 80);
    EXPECT_EQ(_controller->finalOffset, Vector3::Zero());
    EXPECT_EQ(_controller->positionalTweenSpeed, 10.f);
    EXPECT_EQ(_controller->rotationalTweenSpeed, 1.f);
}

} // namespace
