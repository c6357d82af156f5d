// The pinball flippers: a glyph ball touching a flipper is pushed along the flipper's up axis by
// the base power times the manager's curve value, at the contact's start and again at its end;
// other colliders are not pushed; the keys swing the pivots, a long frame lands them exactly on
// their targets, a duration of 0 swings at once and an angle of 0 reads as at rest.
#include <gtest/gtest.h>

#include <cmath>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/input/Input.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "playfield/balls/NumboController.h"
#include "playfield/balls/NumboSimpleController.h"
#include "playfield/showcase/pinball/PinballController.h"
#include "playfield/showcase/pinball/PinballManager.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;

namespace {

constexpr float Step = 1.f / 60.f;

class PinballTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::ResetPlayfield();
        TagsAndLayers::DefineGameLayers();
        Physics::SetGravity({0.f, -9.81f, 0.f});
        _configs.physicsGravity = 0.f;
        _configs.Initialize();
    }
    void TearDown() override {
        Scene::Clear(true);
        Physics::ResetForTests();
        Input::ResetForTests();
        GameConfigs::Instance = nullptr;
    }
    static void Frames(int count, float dt = Step) {
        for (int i = 0; i < count; ++i) FrameLoop::RunFrame(dt);
    }

    // A flipper blade (kinematic pivot body, box collider) lying flat at the origin, turned by degrees.
    PinballController* Flipper(float degrees, float base = 10.f) {
        SceneObject* pivot = SceneObject::Create("Pivot");
        pivot->GetTransform().SetRotation(Quaternion::Euler(0.f, 0.f, degrees));
        auto* body = pivot->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        SceneObject* blade = SceneObject::Create("Blade", pivot);
        blade->AddComponent<BoxCollider>()->SetSize({8.f, 1.f, 3.f});
        auto* zone = blade->AddComponent<PinballController>();
        zone->baseForcePower = base;
        zone->forceMode = ForceMode::VelocityChange;
        return zone;
    }
    // A ball body with a sphere collider, carrying the given kind of component (uninitialised,
    // so its own rules stay quiet and only the flipper moves it).
    template <typename Kind> Kind* Ball(const Vector3& at) {
        SceneObject* o = SceneObject::Create("Ball");
        o->GetTransform().SetPosition(at);
        auto* body = o->AddComponent<Rigidbody>();
        SceneObject* shape = SceneObject::Create("Glyph", o);
        shape->AddComponent<SphereCollider>()->SetRadius(0.5f);
        auto* ball = o->AddComponent<Kind>();
        ball->numboRigidBody = Ref<Rigidbody>(body);
        return ball;
    }
    static Rigidbody& Body(NumboControllerBase* ball) { return *ball->numboRigidBody.Get(); }

    GameConfigs _configs;
};

TEST_F(PinballTest, PushIsBaseTimesMultiplierAlongTheFlipperUpAxisOrDownWhenReversed) {
    struct Case {
        float Degrees;
        bool Reversed;
        float Multiplier;
    };
    Physics::SetGravity(Vector3::Zero());
    for (const Case& c : {Case{0.f, false, 1.f}, Case{30.f, false, 0.5f}, Case{-20.f, true, 2.f}}) {
        SCOPED_TRACE(c.Degrees);
        PinballController* zone = Flipper(c.Degrees, 12.f);
        zone->upReversed = c.Reversed;
        zone->ForceMultiplier = c.Multiplier;
        auto* ball = Ball<NumboController>({0.f, 20.f, 0.f});
        Frames(1);
        ASSERT_TRUE(zone->TryApplyForceToNumbo(ball));
        const float a = c.Degrees * 3.14159265f / 180.f;
        const Vector3 up = Vector3(-std::sin(a), std::cos(a), 0.f) * (c.Reversed ? -1.f : 1.f);
        const Vector3 v = Body(ball).Velocity();
        EXPECT_NEAR(v.x, up.x * 12.f * c.Multiplier, 1e-3f);
        EXPECT_NEAR(v.y, up.y * 12.f * c.Multiplier, 1e-3f);
        // It leaves the flipper without a second push at once.
        EXPECT_TRUE(ball->CompletelyIgnoreCollision);
        Scene::Clear();
    }
    EXPECT_FALSE(Flipper(0.f)->TryApplyForceToNumbo(nullptr));
}

TEST_F(PinballTest, BallRestingOnAFlipperAtRestIsPushedWithTheCurveAtOneAtContactStartAndEnd) {
    PinballController* zone = Flipper(0.f, 6.f);
    auto* manager = SceneObject::Create("Pinball")->AddComponent<PinballManager>();
    manager->leftControllerPivot = Ref<SceneObject>(zone->Object().Parent());
    manager->leftPinballController = Ref<PinballController>(zone);
    manager->forceCurve = AnimationCurve::Linear(0.f, 3.f, 1.f, 0.5f); // 0.5 at rest
    manager->CaptureRest();
    auto* ball = Ball<NumboController>({0.f, 1.05f, 0.f});
    Frames(1);
    EXPECT_FLOAT_EQ(zone->ForceMultiplier, 0.5f);
    int pushes = 0;
    float firstUp = 0.f;
    for (int i = 0; i < 120 && pushes < 2; ++i) {
        const float before = Body(ball).Velocity().y;
        Frames(1);
        if (zone->PushCount() > pushes) {
            if (pushes == 0) firstUp = Body(ball).Velocity().y - before;
            pushes = zone->PushCount();
        }
    }
    EXPECT_GE(pushes, 2); // the start and the end of the contact
    // Base 6 x curve(1) 0.5 = a change of 3 up, give or take a frame of gravity and the contact's
    // own response (the fully swung value would give 18).
    EXPECT_GT(firstUp, 2.f);
    EXPECT_LT(firstUp, 6.f);
}

TEST_F(PinballTest, ColliderWithoutAGlyphBallIsNotPushed) {
    PinballController* zone = Flipper(0.f);
    // A wall body and a label ball land on the flipper: neither is a NumboController.
    SceneObject* wall = SceneObject::Create("Crate");
    wall->GetTransform().SetPosition({-2.f, 1.2f, 0.f});
    wall->AddComponent<Rigidbody>();
    wall->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Ball<NumboSimpleController>({2.f, 1.2f, 0.f});
    Frames(60);
    EXPECT_EQ(zone->PushCount(), 0);
}

class PinballSwingTest : public PinballTest {
protected:
    void SetUp() override {
        PinballTest::SetUp();
        _left = SceneObject::Create("LeftPivot");
        _left->GetTransform().SetRotation(Quaternion::Euler(0.f, 0.f, -25.f));
        _right = SceneObject::Create("RightPivot");
        _right->GetTransform().SetRotation(Quaternion::Euler(0.f, 0.f, 25.f));
        _leftZone = SceneObject::Create("LeftZone", _left)->AddComponent<PinballController>();
        _rightZone = SceneObject::Create("RightZone", _right)->AddComponent<PinballController>();
        _manager = SceneObject::Create("Pinball")->AddComponent<PinballManager>();
        _manager->leftControllerPivot = Ref<SceneObject>(_left);
        _manager->rightControllerPivot = Ref<SceneObject>(_right);
        _manager->leftPinballController = Ref<PinballController>(_leftZone);
        _manager->rightPinballController = Ref<PinballController>(_rightZone);
        // The share of the way covered per frame is frame time x angle / duration: 1/6 here.
        _manager->angle = 50.f;
        _manager->duration = 5.f;
        _manager->restDuration = 10.f;
        _manager->forceCurve = AnimationCurve::Linear(0.f, 2.f, 1.f, 1.f);
        _manager->CaptureRest();
    }
    static float AngleTo(const SceneObject* pivot, const Quaternion& q) {
        return Quaternion::Angle(pivot->GetTransform().Rotation(), q);
    }
    SceneObject* _left = nullptr;
    SceneObject* _right = nullptr;
    PinballController* _leftZone = nullptr;
    PinballController* _rightZone = nullptr;
    PinballManager* _manager = nullptr;
};

TEST_F(PinballSwingTest, KeysSwingTheirOwnSideUpAndALongFrameLandsExactlyOnTheTarget) {
    Input::FeedKey(Key::Left, true);
    Frames(1);
    // Part of the way: the left blade's tip (its right axis) turns up, the right one stays at rest.
    const float partway = AngleTo(_left, _manager->RestRotation(PinballManager::Side::Left));
    EXPECT_GT(partway, 1.f);
    EXPECT_LT(partway, 49.f);
    EXPECT_GT(_left->GetTransform().Right().y, std::sin(-25.f * 3.14159265f / 180.f));
    EXPECT_LT(AngleTo(_right, _manager->RestRotation(PinballManager::Side::Right)), 1e-3f);
    EXPECT_GT(_leftZone->ForceMultiplier, 1.f);
    EXPECT_LT(_leftZone->ForceMultiplier, 2.f);
    EXPECT_FLOAT_EQ(_rightZone->ForceMultiplier, 1.f);

    // Both keys, one frame whose share of the way is far above 1 (a long frame for these speeds):
    // each side lands straight on its pressed rotation, fully swung.
    _manager->duration = 0.2f;
    _manager->restDuration = 0.2f;
    _manager->ComputeRotationSpeeds();
    Input::FeedKey(Key::Right, true);
    Frames(1, 0.2f);
    EXPECT_LT(AngleTo(_left, _manager->PressedRotation(PinballManager::Side::Left)), 1e-3f);
    EXPECT_LT(AngleTo(_right, _manager->PressedRotation(PinballManager::Side::Right)), 1e-3f);
    EXPECT_LT(_right->GetTransform().Right().y, std::sin(25.f * 3.14159265f / 180.f)); // its tip, on the left, rises
    EXPECT_NEAR(_leftZone->ForceMultiplier, 2.f, 1e-3f);
    EXPECT_NEAR(_rightZone->ForceMultiplier, 2.f, 1e-3f);

    // Released, a long frame puts them back on their rest rotations.
    Input::FeedKey(Key::Left, false);
    Input::FeedKey(Key::Right, false);
    Frames(1, 0.2f);
    EXPECT_LT(AngleTo(_left, _manager->RestRotation(PinballManager::Side::Left)), 1e-3f);
    EXPECT_LT(AngleTo(_right, _manager->RestRotation(PinballManager::Side::Right)), 1e-3f);
    EXPECT_NEAR(_leftZone->ForceMultiplier, 1.f, 1e-3f);
}

TEST_F(PinballSwingTest, ZeroDurationSwingsAtOnceAndZeroAngleReadsAsRest) {
    _manager->duration = 0.f;
    _manager->restDuration = 0.f;
    _manager->CaptureRest();
    Input::FeedKey(Key::Right, true);
    Frames(1);
    EXPECT_LT(AngleTo(_right, _manager->PressedRotation(PinballManager::Side::Right)), 1e-3f);
    Input::FeedKey(Key::Right, false);
    Frames(1);
    EXPECT_LT(AngleTo(_right, _manager->RestRotation(PinballManager::Side::Right)), 1e-3f);

    _manager->angle = 0.f;
    _manager->CaptureRest();
    Input::FeedKey(Key::Left, true);
    Frames(3);
    EXPECT_FLOAT_EQ(_manager->SwingPosition(PinballManager::Side::Left), 1.f);
    EXPECT_FALSE(std::isnan(_leftZone->ForceMultiplier));
    EXPECT_FLOAT_EQ(_leftZone->ForceMultiplier, 1.f);
}

} // namespace
