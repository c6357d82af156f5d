// The magnet: balls in its circle are pulled towards its centre once in their lives, only while
// it is shown and for the effect duration; leaving, hiding and the end of the time release
// them for good; destroyed balls leave its records; its key shows and hides it at the pointer,
// whose drag moves it. Real balls in the physics world, without gravity.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/config/ConfigCurves.h"
#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "playfield/balls/NumboControllerBase.h"
#include "playfield/balls/NumboTemplates.h"
#include "playfield/magnet/Magnet.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;

namespace {

constexpr float Step = 1.f / 60.f;
constexpr float Power = 60.f;

class MagnetTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::ResetPlayfield();
        TagsAndLayers::DefineGameLayers();
        Physics::SetGravity(Vector3::Zero());
        _configs.physicsGravity = 0.f; // the balls' own extra pull down
        _configs.MagnetDefaultAttractionPower = Power;
        _configs.MagnetEffectDuration = 10.f;
        _configs.MagnetAttractionPowerMultiplierCurve = "Curves/MagnetFalloff";
        _configs.Initialize();
        ConfigCurves::SetFolder(GAME_DATA_DIR);
        _ballTemplate = NumboTemplates::CreateNumboSimpleController();
        _magnet = Magnet::Create(Ref<CameraController>());
        _magnet->GetTransform().SetPosition(Vector3::Zero());
    }
    void TearDown() override {
        Scene::Clear(true);
        Physics::ResetForTests();
        Input::ResetForTests();
        ConfigCurves::ResetForTests();
        GameConfigs::Instance = nullptr;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) FrameLoop::RunFrame(Step);
    }
    // Shows the magnet and plays its sequence to the end.
    void ShowNow() {
        _magnet->Show();
        Frames(12);
        ASSERT_TRUE(_magnet->IsActive);
    }
    void HideNow() {
        _magnet->Hide();
        Frames(12);
        ASSERT_FALSE(_magnet->IsActive);
    }
    // A ball at rest (never initialised, so it neither falls nor leaves by itself).
    NumboControllerBase* Ball(const Vector3& at) {
        SceneObject* o = Scene::Instantiate(*_ballTemplate, at, Quaternion::Identity());
        return o->GetComponent<NumboControllerBase>();
    }
    static Rigidbody& Body(NumboControllerBase* ball) { return *ball->numboRigidBody.Get(); }
    static void PlaceAtRest(NumboControllerBase* ball, const Vector3& at) {
        Body(ball).SetPosition(at);
        Body(ball).SetVelocity(Vector3::Zero());
    }

    GameConfigs _configs;
    SceneObject* _ballTemplate = nullptr;
    Magnet* _magnet = nullptr;
};

} // namespace

TEST_F(MagnetTest, ABallInTheCirclePullsTowardsTheCentreByThePowerTheCurveAndTheStep) {
    ShowNow();
    NumboControllerBase* ball = Ball({3.f, 0.f, 0.f});
    Frames(1); // comes in
    ASSERT_TRUE(_magnet->IsPulling(&Body(ball)));
    PlaceAtRest(ball, {3.f, 0.f, 0.f});
    Frames(1);
    // 3 of 5 units out: the shipped curve gives 0.7 there; a change of velocity in one step.
    const Vector3 v = Body(ball).Velocity();
    EXPECT_NEAR(v.x, -0.7f * Power * Step, 0.02f);
    EXPECT_NEAR(v.y, 0.f, 1e-4f);
    Frames(20);
    EXPECT_LT(ball->GetTransform().Position().x, 3.f);
    ball->Object().Destroy();

    // A ball exactly at the centre gets no force at all.
    NumboControllerBase* centred = Ball(Vector3::Zero());
    Frames(1);
    ASSERT_TRUE(_magnet->IsPulling(&Body(centred)));
    PlaceAtRest(centred, Vector3::Zero());
    Frames(1);
    EXPECT_EQ(Body(centred).Velocity(), Vector3::Zero());
}

TEST_F(MagnetTest, AHiddenMagnetTakesBallsInButPullsThemOnlyOnceShownForWhatIsLeftOfTheirTime) {
    _configs.MagnetEffectDuration = 1.f;
    NumboControllerBase* early = Ball({2.f, 0.f, 0.f});
    Frames(1);
    EXPECT_TRUE(_magnet->IsRecorded(&Body(early)));
    EXPECT_TRUE(_magnet->IsPulling(&Body(early)));
    Frames(30);
    EXPECT_EQ(Body(early).Velocity(), Vector3::Zero()) << "no pull while hidden";

    ShowNow(); // 0.7 s of the 1 s gone by the end of the showing
    EXPECT_TRUE(_magnet->IsPulling(&Body(early)));
    Frames(20);
    EXPECT_FALSE(_magnet->IsPulling(&Body(early))) << "its time is up";
    EXPECT_TRUE(_magnet->IsRecorded(&Body(early)));
    PlaceAtRest(early, {2.f, 0.f, 0.f});
    Frames(5);
    EXPECT_EQ(Body(early).Velocity(), Vector3::Zero());
}

TEST_F(MagnetTest, ABallThatLeavesAndComesBackIsNotPulledAgain) {
    ShowNow();
    NumboControllerBase* ball = Ball({2.f, 0.f, 0.f});
    Frames(1);
    ASSERT_TRUE(_magnet->IsPulling(&Body(ball)));
    PlaceAtRest(ball, {12.f, 0.f, 0.f});
    Frames(1);
    EXPECT_FALSE(_magnet->IsPulling(&Body(ball)));
    EXPECT_TRUE(_magnet->IsRecorded(&Body(ball)));
    PlaceAtRest(ball, {2.f, 0.f, 0.f});
    Frames(5);
    EXPECT_FALSE(_magnet->IsPulling(&Body(ball)));
    EXPECT_EQ(Body(ball).Velocity(), Vector3::Zero());
}

TEST_F(MagnetTest, HidingReleasesEveryBallAtOnceAndShowingAgainPullsOnlyNewOnes) {
    ShowNow();
    NumboControllerBase* a = Ball({2.f, 0.f, 0.f});
    NumboControllerBase* b = Ball({-2.f, 1.f, 0.f});
    Frames(1);
    ASSERT_EQ(_magnet->DynamicBodyDatas.size(), 2u);
    HideNow();
    EXPECT_TRUE(_magnet->DynamicBodyDatas.empty());
    EXPECT_FALSE(_magnet->model->ActiveSelf());
    EXPECT_FALSE(_magnet->handle->Enabled());

    PlaceAtRest(a, {2.f, 0.f, 0.f});
    PlaceAtRest(b, {-2.f, 1.f, 0.f});
    ShowNow();
    NumboControllerBase* fresh = Ball({0.f, 3.f, 0.f});
    Frames(3);
    EXPECT_EQ(Body(a).Velocity(), Vector3::Zero());
    EXPECT_EQ(Body(b).Velocity(), Vector3::Zero());
    EXPECT_TRUE(_magnet->IsPulling(&Body(fresh)));
    EXPECT_LT(Body(fresh).Velocity().y, 0.f);
}

TEST_F(MagnetTest, DestroyedBallsLeaveItsRecordsSoANewBallIsAlwaysPulled) {
    ShowNow();
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        NumboControllerBase* ball = Ball({1.f, 0.f, 0.f});
        Frames(1);
        ASSERT_TRUE(_magnet->IsPulling(&Body(ball))) << "a new ball, wherever it was made";
        if (i % 2 == 0) {
            ball->ForceDestroySelf(); // as the grinder or the field's edge ends it
            EXPECT_FALSE(_magnet->IsPulling(&Body(ball)));
        } else {
            PlaceAtRest(ball, {20.f, 0.f, 0.f}); // leaves, then goes without telling
            Frames(1);
        }
        ball->Object().Destroy();
        Frames(1);
        EXPECT_LE(_magnet->PersistentRecordedRigidbodies.size(), 2u);
    }
    EXPECT_TRUE(_magnet->DynamicBodyDatas.empty());
}

TEST_F(MagnetTest, TheBallIsFoundOnTheCollidersObjectOrItsParentsOnly) {
    NumboControllerBase* ball = Ball({30.f, 0.f, 0.f});
    auto* sphere = ball->Object().GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(Magnet::FindNumbo(*sphere), ball);
    SceneObject* part = SceneObject::Create("Part", &ball->Object());
    EXPECT_EQ(Magnet::FindNumbo(*part->AddComponent<SphereCollider>()), ball);

    // A ball two levels below another one is found on itself, not on its grandparent.
    NumboControllerBase* outer = Ball({40.f, 0.f, 0.f});
    SceneObject* holder = SceneObject::Create("Holder", &outer->Object());
    NumboControllerBase* inner = Ball({40.f, 5.f, 0.f});
    inner->Object().GetTransform().SetParent(&holder->GetTransform());
    EXPECT_EQ(Magnet::FindNumbo(*inner->Object().GetComponent<SphereCollider>()), inner);

    // A collider of no ball belongs to none, whatever is above it.
    SceneObject* map = SceneObject::Create("Map");
    SceneObject* wall = SceneObject::Create("Wall", SceneObject::Create("Walls", map));
    EXPECT_EQ(Magnet::FindNumbo(*wall->AddComponent<SphereCollider>()), nullptr);
}

TEST_F(MagnetTest, WithoutItsCurveTheFactorIsOneAndThatIsSaidOnce) {
    _configs.MagnetAttractionPowerMultiplierCurve = "Curves/NoSuchCurve";
    LogCapture log;
    ShowNow();
    NumboControllerBase* ball = Ball({3.f, 0.f, 0.f});
    Frames(1);
    PlaceAtRest(ball, {3.f, 0.f, 0.f});
    Frames(1);
    EXPECT_NEAR(Body(ball).Velocity().x, -1.f * Power * Step, 0.02f);
    Frames(30);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Curves/NoSuchCurve"));
}

TEST_F(MagnetTest, ARadiusOfZeroOrLessTakesAndPullsNothing) {
    for (float radius : {0.f, -3.f}) {
        SCOPED_TRACE(radius);
        _magnet->effectRadius = radius;
        ShowNow();
        NumboControllerBase* ball = Ball({0.5f, 0.f, 0.f});
        Frames(5);
        EXPECT_FALSE(_magnet->IsRecorded(&Body(ball)));
        EXPECT_EQ(Body(ball).Velocity(), Vector3::Zero());
        EXPECT_FLOAT_EQ(_magnet->AttractionFactor(0.5f), 0.f);
        ball->Object().Destroy();
        HideNow();
    }
}

// The game's key and pointer: M shows it where the pointer points on the playfield plane, a drag
// on its model moves it, M again hides it.
TEST_F(MagnetTest, ItsKeyShowsItAtThePointerAndHidesItAndThePointerDragsIt) {
    Screen::SetSize(540, 960);
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    cameraObject->GetTransform().SetPosition({0.f, 21.f, -80.f});

    Input::FeedPointer(270.f, 480.f, false);
    Input::FeedKey(Key::M, true);
    Frames(1);
    Input::FeedKey(Key::M, false);
    const Vector3 shownAt = _magnet->GetTransform().Position();
    EXPECT_NEAR(shownAt.x, 0.f, 1e-3f);
    EXPECT_NEAR(shownAt.y, 21.f, 1e-3f);
    EXPECT_NEAR(shownAt.z, 0.f, 1e-3f);
    EXPECT_TRUE(_magnet->model->ActiveSelf());
    EXPECT_FALSE(_magnet->IsActive) << "pulls only once its showing has played";
    Frames(12);
    EXPECT_TRUE(_magnet->IsActive);
    EXPECT_NEAR(_magnet->model->GetTransform().LocalScale().x, 1.f, 1e-4f);

    Input::FeedPointer(270.f, 480.f, true);
    Frames(1);
    Input::FeedPointer(330.f, 480.f, true);
    Frames(1);
    EXPECT_TRUE(_magnet->IsDragging);
    const Vector3 dragged = _magnet->GetTransform().Position();
    EXPECT_GT(dragged.x, 2.f);
    EXPECT_NEAR(dragged.z, 0.f, 1e-3f);
    Input::FeedPointer(330.f, 480.f, false);
    Frames(1);
    EXPECT_FALSE(_magnet->IsDragging);

    Input::FeedKey(Key::M, true);
    Frames(1);
    Input::FeedKey(Key::M, false);
    Frames(12);
    EXPECT_FALSE(_magnet->IsActive);
    EXPECT_FALSE(_magnet->model->ActiveSelf());
    EXPECT_NEAR(_magnet->GetTransform().Position().x, dragged.x, 1e-4f) << "hidden where it was";
}

TEST_F(MagnetTest, PullingBallsAllocatesNothingPerStep) {
    ShowNow();
    std::vector<NumboControllerBase*> balls;
    for (int i = 0; i < 6; ++i) balls.push_back(Ball({-3.f + static_cast<float>(i), 2.f, 0.f}));
    Frames(5); // every ball taken in
    ASSERT_EQ(_magnet->DynamicBodyDatas.size(), balls.size());
    AllocationCounter::Start();
    Frames(30);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    EXPECT_EQ(_magnet->DynamicBodyDatas.size(), balls.size());
}
