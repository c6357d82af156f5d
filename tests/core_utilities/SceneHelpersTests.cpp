/*
 * Runs the transform, vector, bounds and hierarchy helpers and the IK controller against a real
 * scene. Scene, time and frame loop are global state, so the fixture resets them around the tests.
 * In the IK tests a goal is stored on the controller, a simulated frame runs the pass that hands
 * it to the ClipPlayer, and the result is read from there. Destruction and the full IK reset are
 * deferred, which is why several tests look at the state both before and after the frame step.
 */
#include <gtest/gtest.h>

#include "core/utilities/ColorExtensionMethods.h"
#include "core/utilities/GenericUtilities.h"
#include "core/utilities/IKController.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

using namespace Platform;
using KaltroGames::Utilities::IKController;

namespace {

class SceneHelpers : public ::testing::Test {
protected:
    // Clearing here as well as in TearDown protects a test from objects left by other suites in
    // the same process.
    void SetUp() override {
        Scene::Clear(true);
        Time::ResetForTests();
        FrameLoop::ResetForTests();
    }
    void TearDown() override { Scene::Clear(true); }
    static void Frame() { FrameLoop::RunFrame(1.0 / 60.0); }
};

// Compares with a tolerance because world and local positions are computed through the parent. A
// failure is reported at these lines, not at the caller's, so the printed values have to identify
// the check.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The child at local (1, 2, 3) starts at world x 11, as the parent sits at x 10. World x 0 must
// therefore be stored as local -10, and local x 4 must give world 14. The offset is on x alone, so
// mixing up the two spaces shows there.
TEST_F(SceneHelpers, SettersChangeOneCoordinateAndKeepTheOthers) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform().SetPosition({10.f, 0.f, 0.f});
    SceneObject* child = SceneObject::Create("child", parent);
    Transform& t = child->GetTransform();
    t.SetLocalPosition({1.f, 2.f, 3.f});

    GenericUtilities::SetPositionX(t, 0.f); // world x; the parent's offset stays in the local value
    ExpectNear(t.Position(), {0.f, 2.f, 3.f});
    ExpectNear(t.LocalPosition(), {-10.f, 2.f, 3.f});
    GenericUtilities::SetPositionY(t, 5.f);
    GenericUtilities::SetPositionZ(t, -1.f);
    ExpectNear(t.Position(), {0.f, 5.f, -1.f});

    GenericUtilities::SetLocalPositionX(t, 4.f);
    GenericUtilities::SetLocalPositionY(t, 6.f);
    GenericUtilities::SetLocalPositionZ(t, 8.f);
    ExpectNear(t.LocalPosition(), {4.f, 6.f, 8.f});
    ExpectNear(t.Position(), {14.f, 6.f, 8.f});

    // y is left out at first to show that it keeps its default of 1 while x and z change.
    GenericUtilities::SetLocalScaleX(t, 2.f);
    GenericUtilities::SetLocalScaleZ(t, 3.f);
    ExpectNear(t.LocalScale(), {2.f, 1.f, 3.f});
    GenericUtilities::SetLocalScaleY(t, 0.5f);
    ExpectNear(t.LocalScale(), {2.f, 0.5f, 3.f});
}

TEST_F(SceneHelpers, VectorAndColourCopies) {
    // The helpers copy or replace components without arithmetic, so exact comparison works here.
    const Vector3 v{1.f, 2.f, 3.f};
    EXPECT_EQ(GenericUtilities::WithX(v, 9.f), (Vector3{9.f, 2.f, 3.f}));
    EXPECT_EQ(GenericUtilities::WithY(v, 9.f), (Vector3{1.f, 9.f, 3.f}));
    EXPECT_EQ(GenericUtilities::WithZ(v, 9.f), (Vector3{1.f, 2.f, 9.f}));
    EXPECT_EQ(GenericUtilities::WithXY(v, 7.f, 8.f), (Vector3{7.f, 8.f, 3.f}));
    // The flat vector takes x and z, so the z value ends up in the y of the Vector2.
    EXPECT_EQ(GenericUtilities::FlatVectorConvert(v), (Vector2{1.f, 3.f}));
    EXPECT_EQ(GenericUtilities::FlatHeight(v), (Vector3{1.f, 0.f, 3.f}));
    const Color c{0.1f, 0.2f, 0.3f, 1.f};
    EXPECT_EQ(GenericUtilities::WithAlpha(c, 0.25f), (Color{0.1f, 0.2f, 0.3f, 0.25f}));
    EXPECT_EQ(ColorExtensionMethods::A(c, 0.f), (Color{0.1f, 0.2f, 0.3f, 0.f}));
}

TEST_F(SceneHelpers, Contains2DIgnoresHeightAndIncludesTheEdges) {
    // The arguments are centre and size, so the box runs from -1 to 1 on each axis: 1 is on the
    // edge and inside, 1.01 is outside.
    const Bounds box({0.f, 0.f, 0.f}, {2.f, 2.f, 2.f});
    EXPECT_TRUE(GenericUtilities::Contains2D(box, {1.f, 100.f, -1.f}));
    EXPECT_TRUE(GenericUtilities::Contains2D(box, {0.f, -50.f, 0.f}));
    EXPECT_FALSE(GenericUtilities::Contains2D(box, {1.01f, 0.f, 0.f}));
    EXPECT_FALSE(GenericUtilities::Contains2D(box, {0.f, 0.f, -1.01f}));
}

TEST_F(SceneHelpers, DestroyAllChildrenTakesEffectAtTheEndOfTheFrame) {
    SceneObject* parent = SceneObject::Create("parent");
    for (int i = 0; i < 3; ++i) SceneObject::Create("child", parent);
    GenericUtilities::DestroyAllChildren(parent->GetTransform());
    // Within the same frame the children are marked as destroyed but still attached. Code that
    // counts them right after the call still sees 3.
    EXPECT_EQ(parent->GetTransform().ChildCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(parent->GetTransform().GetChild(i)->Object().IsDestroyed());
    Scene::EndOfFrame();
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
    EXPECT_FALSE(parent->IsDestroyed());
}

TEST_F(SceneHelpers, CumulativeRendererBoundsEncloseActiveRenderers) {
    SceneObject* root = SceneObject::Create("root");
    // Without renderers the result is a box of size zero at the origin, not an invalid one, so
    // callers cannot tell it from the position alone.
    EXPECT_EQ(GenericUtilities::CalculateCumulativeRendererBounds(*root),
              Bounds(Vector3::Zero(), Vector3::Zero()));

    auto box = MeshFactory::Box(Vector3::One());
    SceneObject* left = SceneObject::Create("left", root);
    left->GetTransform().SetPosition({-5.f, 0.f, 0.f});
    left->AddComponent<MeshRenderer>(box, nullptr);
    SceneObject* right = SceneObject::Create("right", root);
    right->GetTransform().SetPosition({5.f, 2.f, 0.f});
    right->AddComponent<MeshRenderer>(box, nullptr);
    SceneObject* hidden = SceneObject::Create("hidden", root);
    hidden->GetTransform().SetPosition({100.f, 0.f, 0.f});
    hidden->AddComponent<MeshRenderer>(box, nullptr);
    hidden->SetActive(false);

    const Bounds bounds = GenericUtilities::CalculateCumulativeRendererBounds(*root);
    // A unit box reaches 0.5 from its centre: x runs from -5 - 0.5 to 5 + 0.5 and y from -0.5 to 2
    // + 0.5. Counting the inactive object at x 100 would push the maximum to 100.5.
    ExpectNear(bounds.Min(), {-5.5f, -0.5f, -0.5f});
    ExpectNear(bounds.Max(), {5.5f, 2.5f, 0.5f});
}

TEST_F(SceneHelpers, RandomSignIsPlusOrMinusOne) {
    Random::Seed(7);
    int plus = 0;
    for (int i = 0; i < 2000; ++i) {
        const int sign = GenericUtilities::GetRandomSign();
        ASSERT_TRUE(sign == 1 || sign == -1);
        if (sign == 1) ++plus;
    }
    // About 1000 of the 2000 draws should be positive, with a standard deviation near 22. The
    // bounds are wide enough not to depend on the seed, yet catch a constant or clearly biased
    // sign.
    EXPECT_GT(plus, 800);
    EXPECT_LT(plus, 1200);
}

class IKControllerTest : public SceneHelpers {
protected:
    void SetUp() override {
        // Has to come first: the base set-up clears the scene and would remove the objects created
        // below.
        SceneHelpers::SetUp();
        SceneObject* body = SceneObject::Create("body");
        animator = body->AddComponent<ClipPlayer>();
        animator->PlayAutomatically = false;
        ik = body->AddComponent<IKController>();
        hand = SceneObject::Create("handTarget");
        hand->GetTransform().SetPosition({1.f, 2.f, 3.f});
        hand->GetTransform().SetRotation(Quaternion::Euler(0.f, 90.f, 0.f));
        foot = SceneObject::Create("footTarget");
        foot->GetTransform().SetPosition({0.f, -1.f, 0.f});
    }
    // These pointers do not own anything. The objects belong to the scene and are gone after
    // TearDown, or earlier if a test destroys one.
    ClipPlayer* animator = nullptr;
    IKController* ik = nullptr;
    SceneObject* hand = nullptr;
    SceneObject* foot = nullptr;
};

TEST_F(IKControllerTest, EachPassHandsTheGoalsToTheAnimator) {
    using Goal = ClipPlayer::IkGoal;
    ik->SetIKPoint(Goal::LeftHand, hand->GetTransform(), 0.7f);
    ik->SetIKPoint(Goal::RightFoot, foot->GetTransform(), 0.4f);
    // The controller reports the weight at once, but the animator receives it with the next frame.
    // The single weight is used for both position and rotation, and a goal that was never set
    // reads 0.
    EXPECT_FLOAT_EQ(ik->GetIKWeight(Goal::LeftHand), 0.7f);
    EXPECT_FLOAT_EQ(ik->GetIKWeight(Goal::RightHand), 0.f);
    Frame();
    EXPECT_FLOAT_EQ(animator->IkPositionWeight(Goal::LeftHand), 0.7f);
    EXPECT_FLOAT_EQ(animator->IkRotationWeight(Goal::LeftHand), 0.7f);
    ExpectNear(animator->IkPosition(Goal::LeftHand), {1.f, 2.f, 3.f});
    EXPECT_TRUE(animator->IkRotation(Goal::LeftHand) == Quaternion::Euler(0.f, 90.f, 0.f));
    ExpectNear(animator->IkPosition(Goal::RightFoot), {0.f, -1.f, 0.f});
    EXPECT_FLOAT_EQ(animator->IkPositionWeight(Goal::RightHand), 0.f);

    // The target moves: the next pass follows it. Setting a goal again replaces it.
    hand->GetTransform().SetPosition({4.f, 4.f, 4.f});
    ik->SetIKPoint(Goal::LeftHand, hand->GetTransform(), 0.2f);
    Frame();
    ExpectNear(animator->IkPosition(Goal::LeftHand), {4.f, 4.f, 4.f});
    EXPECT_FLOAT_EQ(animator->IkPositionWeight(Goal::LeftHand), 0.2f);
}

TEST_F(IKControllerTest, ResetAllClearsTargetsAndZeroesTheLimbsOnTheNextPass) {
    using Goal = ClipPlayer::IkGoal;
    ik->SetIKPoint(Goal::LeftHand, hand->GetTransform(), 0.7f);
    Frame();
    // The full reset works in two stages: targets are dropped immediately, whereas the weights
    // stay at 0.7 until the next pass zeroes them on controller and animator alike.
    ik->ResetAllIK();
    EXPECT_TRUE(ik->IsResetPending());
    EXPECT_FALSE(ik->HasIKTarget(Goal::LeftHand));
    EXPECT_FLOAT_EQ(ik->GetIKWeight(Goal::LeftHand), 0.7f); // weights wait for the pass
    Frame();
    EXPECT_FALSE(ik->IsResetPending());
    EXPECT_FLOAT_EQ(ik->GetIKWeight(Goal::LeftHand), 0.f);
    EXPECT_FLOAT_EQ(animator->IkPositionWeight(Goal::LeftHand), 0.f);
    EXPECT_FLOAT_EQ(animator->IkRotationWeight(Goal::LeftHand), 0.f);
    // Nothing is handed on afterwards.
    hand->GetTransform().SetPosition({9.f, 9.f, 9.f});
    Frame();
    // The animator keeps the last position it was given. The reset took away its weight, not the
    // value.
    ExpectNear(animator->IkPosition(Goal::LeftHand), {1.f, 2.f, 3.f});

    ik->SetIKPoint(Goal::RightHand, hand->GetTransform(), 1.f);
    // Unlike the full reset this acts on the weight at once and keeps the target, so the following
    // pass still passes on the position (9, 9, 9).
    ik->ResetIKForGoal(Goal::RightHand);
    EXPECT_FLOAT_EQ(ik->GetIKWeight(Goal::RightHand), 0.f);
    Frame(); // the target stays, with weight 0
    EXPECT_FLOAT_EQ(animator->IkPositionWeight(Goal::RightHand), 0.f);
    ExpectNear(animator->IkPosition(Goal::RightHand), {9.f, 9.f, 9.f});
}

TEST_F(IKControllerTest, DestroyedTargetIsSkippedAndAMissingAnimatorIsLoggedOnce) {
    using Goal = ClipPlayer::IkGoal;
    ik->SetIKPoint(Goal::LeftFoot, foot->GetTransform(), 0.5f);
    Frame();
    // Destroy only marks the object and EndOfFrame removes it, so both are needed before the pass
    // can meet a target that is really gone. The foot pointer must not be used after this.
    foot->Destroy();
    Scene::EndOfFrame();
    Frame(); // no access to the destroyed target
    ExpectNear(animator->IkPosition(Goal::LeftFoot), {0.f, -1.f, 0.f});

    // Opened before the component is added, so an error logged during its creation would count
    // too. The set, reset, direct pass and frame below are four further chances to repeat the
    // message, and the total must still be 1.
    LogCapture log;
    SceneObject* lonely = SceneObject::Create("lonely");
    auto* orphan = lonely->AddComponent<IKController>();
    orphan->SetIKPoint(Goal::LeftHand, hand->GetTransform(), 1.f);
    orphan->ResetIKForGoal(Goal::LeftHand);
    orphan->OnAnimatorIK();
    Frame();
    EXPECT_EQ(orphan->Animator(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("has no animator", LogLevel::Error));
}

} // namespace
