// The cannon showcase: the cannon's aim (a pointer on the cannon keeps the last one), its firing
// clip relay (start and end events), the ball it fires when the clip ends (registered with the
// ball manager, growing from nothing, the growth ending with the ball), the smoke and clip
// without a ball manager; the bouncy wall's reflected push; the piggy bank's swallows and growth.
#include <gtest/gtest.h>

#include <cmath>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboBouncyController.h"
#include "playfield/balls/NumboManager.h"
#include "playfield/balls/NumboTemplates.h"
#include "playfield/showcase/cannon/BouncyWall.h"
#include "playfield/showcase/cannon/NumboCannonball.h"
#include "playfield/showcase/cannon/NumboCannonballAnimationHelper.h"
#include "playfield/showcase/cannon/QuillorPiggyBank.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;

namespace {

// At this step 30 frames are half a second, which is how the waits below are measured against clip
// and tween durations.
constexpr float Step = 1.f / 60.f;

// Fixture that builds a cannon, a ball manager or both in an empty scene and drives them with
// whole engine frames. Input, clips, physics and tweens advance together in Frames, so the tests
// see the order of events that the game loop produces.
class CannonTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::ResetPlayfield();
        TagsAndLayers::DefineGameLayers();
        // Gravity is zero in the engine and in the configs, so balls stay where they are placed
        // and a change in their speed comes from a shot or a contact.
        Physics::SetGravity(Vector3::Zero());
        _configs.physicsGravity = 0.f;
        _configs.Initialize();
    }
    void TearDown() override {
        Scene::Clear(true);
        Physics::ResetForTests();
        Input::ResetForTests();
        // The global pointer is cleared because _configs is a member of this fixture and is
        // destroyed with it.
        GameConfigs::Instance = nullptr;
    }
    static void Frames(int count, float dt = Step) {
        for (int i = 0; i < count; ++i) FrameLoop::RunFrame(dt);
    }
    static ParticleSystem* Effect(SceneObject& parent, const char* name) {
        auto* p = SceneObject::Create(name, &parent)->AddComponent<ParticleSystem>();
        // Effects do not start by themselves, so IsPlaying later proves that the cannon or the
        // bank started them.
        p->Main.PlayOnAwake = false;
        p->Main.Looping = false;
        p->Main.Duration = 0.5f;
        p->Emission.RateOverTime = 0.f;
        p->Emission.Bursts = {ParticleSystem::Burst{0.f, 10, 1, 0.01f}};
        return p;
    }
    // The cannon as the scene builds it: clip player, relay, smoke, muzzle.
    NumboCannonball* Cannon() {
        SceneObject* o = SceneObject::Create("Cannon");
        SceneObject::Create("Barrel", o);
        SceneObject* muzzle = SceneObject::Create("Muzzle", o);
        muzzle->GetTransform().SetLocalPosition({2.f, 0.f, 0.f});
        auto* player = o->AddComponent<ClipPlayer>();
        // The clip must wait for a press; if it played on its own, the counts of started and
        // finished clips would prove nothing.
        player->PlayAutomatically = false;
        // The clip is given the name Barrel, matching the child created above.
        player->AddClip(NumboCannonballAnimationHelper::CreateFiringClip("Barrel", 1.f, 0.5f));
        _helper = o->AddComponent<NumboCannonballAnimationHelper>();
        _helper->animation = Ref<ClipPlayer>(player);
        _helper->onAnimationClipStarted.Subscribe([this] { ++_started; });
        _helper->onAnimationClipFinished.Subscribe([this] { ++_finished; });
        auto* cannon = o->AddComponent<NumboCannonball>();
        // The references and values are filled in before the first frame runs, so the cannon is
        // complete when it is first updated.
        cannon->numboBouncyControllerTemplate = NumboTemplates::CreateNumboBouncyController();
        cannon->muzzleTransform = Ref<SceneObject>(muzzle);
        cannon->numboCannonballAnimationHelper = Ref<NumboCannonballAnimationHelper>(_helper);
        cannon->fireSmokeParticle = Ref<ParticleSystem>(Effect(*o, "Smoke"));
        cannon->numboValue = 8.f;
        cannon->numboScale = 1.5f;
        // A quarter of a second is 15 frames, so the 30 frames that the firing test waits cover
        // the whole growth.
        cannon->scaleTweenDuration = 0.25f;
        return cannon;
    }
    NumboManager* Manager() {
        auto* manager = SceneObject::Create("Gameplay")->AddComponent<NumboManager>();
        manager->numboControllerTemplates = {NumboTemplates::CreateNumboBouncyController()};
        manager->Initialize(nullptr);
        // The play area is 100 by 100 units centred on the origin, wide enough that the balls in
        // these tests stay inside it.
        manager->Prepare(Rect(-50.f, -50.f, 100.f, 100.f));
        return manager;
    }
    // Presses and releases the pointer, then plays the firing clip out.
    void Fire() {
        // The press needs a frame of its own. If the release were fed before a frame had run, the
        // cannon would never see the pointer down.
        Input::FeedPointer(10.f, 10.f, true);
        Frames(1);
        Input::FeedPointer(10.f, 10.f, false);
        Frames(30);
    }

    GameConfigs _configs;
    NumboCannonballAnimationHelper* _helper = nullptr;
    int _started = 0;
    int _finished = 0;
};

TEST_F(CannonTest, AimTurnsTheRightAxisAlongTheDirectionAndAPointOnTheCannonKeepsTheLastAim) {
    NumboCannonball* cannon = Cannon();
    cannon->GetTransform().SetPosition({3.f, 4.f, 0.f});
    for (const Vector2 d : {Vector2(1.f, 0.f), Vector2(0.f, 1.f), Vector2(-0.6f, 0.8f), Vector2(0.f, -1.f)}) {
        // Each target lies 5 units away while the expected direction has length 1, so the distance
        // must not affect the aim. The position (3, 4) shows that the direction is taken from the
        // cannon and not from the origin.
        cannon->AimAlong(cannon->DirectionFromCannonballTo({3.f + d.x * 5.f, 4.f + d.y * 5.f}));
        const Vector2 shot = cannon->CannonballShootDirection();
        EXPECT_NEAR(shot.x, d.x, 1e-4f);
        EXPECT_NEAR(shot.y, d.y, 1e-4f);
    }
    // A target exactly on the cannon has no direction, and the answer is a plain zero vector.
    const Vector2 zero = cannon->DirectionFromCannonballTo({3.f, 4.f});
    EXPECT_EQ(zero.x, 0.f);
    EXPECT_EQ(zero.y, 0.f);
    // A zero direction leaves the rotation as it was, so the last aim of the loop, straight down,
    // remains. The check for NaN below guards against turning towards a vector of no length.
    cannon->AimAlong(zero);
    EXPECT_NEAR(cannon->CannonballShootDirection().y, -1.f, 1e-4f);
    EXPECT_FALSE(std::isnan(cannon->GetTransform().Rotation().w));
}

TEST_F(CannonTest, WithoutABallManagerAPressStillPlaysTheClipAndTheSmokeButFiresNothing) {
    NumboCannonball* cannon = Cannon();
    Fire();
    EXPECT_EQ(_started, 1);
    EXPECT_EQ(_finished, 1);
    EXPECT_FALSE(_helper->IsPlayingAnyClip());
    // FiredCount counts balls and not presses, so it stays 0 although the clip ran to its end.
    EXPECT_EQ(cannon->FiredCount(), 0);
    EXPECT_TRUE(cannon->fireSmokeParticle->IsPlaying());
    EXPECT_EQ(Scene::FindComponent<NumboBouncyController>(), nullptr);
}

TEST_F(CannonTest, ClipEndFiresARegisteredBallThatGrowsFromNothingAlongTheAim) {
    NumboManager* manager = Manager();
    NumboCannonball* cannon = Cannon();
    cannon->numboShootForce = 20.f;
    cannon->numboForceMode = ForceMode::VelocityChange;
    cannon->AimAlong({0.f, 1.f});
    // The pointer is on the cannon all along, so the aim stays up.
    cannon->GetTransform().SetPosition({0.f, 0.f, 0.f});
    Input::FeedPointer(10.f, 10.f, true);
    Frames(1);
    Input::FeedPointer(10.f, 10.f, false);
    EXPECT_EQ(cannon->FiredCount(), 0); // not before the clip ends
    NumboBouncyController* ball = nullptr;
    // The loop stops in the first frame in which a ball exists, so its scale can be checked near
    // the start of its growth. The limit of 40 frames makes the test fail instead of hang if no
    // ball appears.
    for (int i = 0; i < 40 && ball == nullptr; ++i) {
        Frames(1);
        ball = Scene::FindComponent<NumboBouncyController>();
    }
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(cannon->FiredCount(), 1);
    ASSERT_EQ(manager->ActiveNumboControllers.size(), 1u);
    // The manager must hold this very ball, since a fired ball that was not registered would be
    // missed by the manager's own clean-up.
    EXPECT_EQ(manager->ActiveNumboControllers[0].Get(), ball);
    EXPECT_FLOAT_EQ(ball->Number, 8.f);
    // The bound of 0.75 is half of the final scale 1.5; a ball created at full size would fail
    // here.
    EXPECT_LT(ball->GetTransform().LocalScale().x, 0.75f); // a frame into its growth
    Frames(30);
    EXPECT_NEAR(ball->GetTransform().LocalScale().x, 1.5f, 1e-3f);
    EXPECT_TRUE(cannon->fireSmokeParticle->IsPlaying());
}

TEST_F(CannonTest, ABallDestroyedWhileGrowingEndsItsScaleTween) {
    Manager();
    NumboCannonball* cannon = Cannon();
    // The count is taken after the manager and the cannon exist, so tweens of their own belong to
    // the baseline.
    const int before = Tweens::ActiveCount();
    // Creating the ball directly skips the press and the clip, and its growth tween starts at
    // once.
    auto* ball = cannon->CreateNumboController();
    ASSERT_NE(ball, nullptr);
    EXPECT_GT(Tweens::ActiveCount(), before);
    ball->ForceDestroySelf(); // the manager destroys it
    // Far fewer frames pass than the 15 the growth needs, so the tween can only be gone because
    // the ball's destruction ended it, not because it ran out.
    Frames(2);
    EXPECT_EQ(Scene::FindComponent<NumboBouncyController>(), nullptr);
    EXPECT_EQ(Tweens::ActiveCount(), before);
}

// BounceDirection normalises the velocity, drops Z and mirrors the rest about the wall's normal.
// The normal is an angle in degrees: 0 points along +X and 90 points up.
TEST_F(CannonTest, BouncyWallReflectsTheBallsLastVelocityAboutItsNormal) {
    auto* wall = SceneObject::Create("Wall")->AddComponent<BouncyWall>();
    struct Case {
        float Normal;
        Vector3 Velocity;
        Vector3 Expected;
    };
    const float h = std::sqrt(0.5f);
    // For the floor, (3, -3) normalises to (h, -h) with h about 0.7071, and mirroring about the up
    // axis flips Y to give (h, h). In the third case (0, -1, 1) becomes (0, -h, h), so the result
    // has length h and not 1, because Z is removed after the length was taken. In the last case
    // the velocity is too short to normalise and the push is zero.
    for (const Case& c : {Case{90.f, {3.f, -3.f, 0.f}, {h, h, 0.f}},   // floor: down-right becomes up-right
                          Case{0.f, {-2.f, 0.f, 0.f}, {1.f, 0.f, 0.f}}, // wall facing +X: straight back
                          Case{90.f, {0.f, -1.f, 1.f}, {0.f, h, 0.f}},  // Z is dropped after normalising
                          Case{90.f, {0.f, 1e-6f, 0.f}, {0.f, 0.f, 0.f}}}) {
        wall->normal = c.Normal;
        const Vector3 r = wall->BounceDirection(c.Velocity);
        EXPECT_NEAR(r.x, c.Expected.x, 1e-5f);
        EXPECT_NEAR(r.y, c.Expected.y, 1e-5f);
        EXPECT_NEAR(r.z, c.Expected.z, 1e-5f);
    }
}

TEST_F(CannonTest, BouncyWallIsSolidAndKinematicAndPushesAStrikingBouncyBall) {
    SceneObject* o = SceneObject::Create("Wall");
    o->GetTransform().SetPosition({0.f, -3.f, 0.f});
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({20.f, 1.f, 4.f});
    // The collider starts as a trigger on purpose: the wall has to make it solid, or balls would
    // pass through without a collision.
    box->SetIsTrigger(true);
    auto* wall = o->AddComponent<BouncyWall>();
    wall->normal = 90.f;
    wall->bounceForce = 50.f;
    // The wall prepares its collider and body once frames run, so the checks must wait for one.
    // The test itself adds no Rigidbody; the wall does.
    Frames(1);
    EXPECT_FALSE(box->IsTrigger());
    ASSERT_NE(o->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(o->GetComponent<Rigidbody>()->IsKinematic());

    Manager();
    SceneObject* b = Scene::Instantiate(*NumboTemplates::CreateNumboBouncyController(), {0.f, 0.f, 0.f},
                                        Quaternion::Identity());
    auto* ball = b->GetComponent<NumboBouncyController>();
    ball->Initialize(8.f, Rect(-50.f, -50.f, 100.f, 100.f));
    // The wall's top is at y = -2.5, so a ball falling at 10 units a second from the origin
    // arrives within a quarter of a second, well inside the 60 frames below.
    ball->numboRigidBody->SetVelocity({0.f, -10.f, 0.f});
    float best = -100.f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // The highest upward speed is kept because the contact happens in a frame not known in
        // advance.
        best = std::max(best, ball->numboRigidBody->Velocity().y);
    }
    // The engine's own bounce is at most the arrival speed; the wall adds its 50 up.
    EXPECT_GT(best, 30.f);
}

// Adds a bank at the origin to the cannon fixture. The bank's own object takes the lasting growth,
// while its Model child takes the short punch, so the tests can measure the two scales apart.
class PiggyBankTest : public CannonTest {
protected:
    void SetUp() override {
        CannonTest::SetUp();
        _template = NumboTemplates::CreateNumboBouncyController();
        SceneObject* o = SceneObject::Create("Bank");
        o->AddComponent<BoxCollider>()->SetSize({4.f, 4.f, 4.f});
        // Balls must enter the bank rather than bounce off it, so its box is a trigger.
        o->GetComponent<BoxCollider>()->SetIsTrigger(true);
        _model = SceneObject::Create("Model", o);
        _coin = Effect(*o, "Coin");
        _dollar = Effect(*o, "Dollar");
        _bank = o->AddComponent<QuillorPiggyBank>();
        _bank->modelTransform = Ref<SceneObject>(_model);
        _bank->coinBlastParticle = Ref<ParticleSystem>(_coin);
        _bank->dollarBlastParticle = Ref<ParticleSystem>(_dollar);
        _bank->targetScale = 0.3f;
        _bank->duration = 0.3f;
        _bank->enableScaleIncrement = true;
        // Each swallowed ball is worth 0.05 of lasting scale, added when its punch completes.
        _bank->scaleIncrementOffset = 0.05f;
        _bank->shape = QuillorPiggyBank::ParticleShape::Coin;
    }
    // A bouncy ball in play (registered, so its manager destroys it when it is swallowed).
    NumboBouncyController* Ball(const Vector3& at) {
        // The manager is made with the first ball and then shared, so the balls of one test end up
        // in a single list.
        if (_manager == nullptr) _manager = Manager();
        SceneObject* b = Scene::Instantiate(*_template, at, Quaternion::Identity());
        auto* ball = b->GetComponent<NumboBouncyController>();
        ball->Initialize(8.f, Rect(-50.f, -50.f, 100.f, 100.f));
        // The ball was instantiated directly and not by the manager, so it has to be registered by
        // hand.
        _manager->SubscribeNumboControllersEvents(ball);
        return ball;
    }
    SceneObject* _template = nullptr;
    NumboManager* _manager = nullptr;
    SceneObject* _model = nullptr;
    ParticleSystem* _coin = nullptr;
    ParticleSystem* _dollar = nullptr;
    QuillorPiggyBank* _bank = nullptr;
};

TEST_F(PiggyBankTest, TenBallsSwallowedInQuickSuccessionGrowTheBankByTenOffsets) {
    // The bank chooses its particle effect once it runs, so a frame must pass before the choice is
    // read.
    Frames(1);
    EXPECT_EQ(_bank->ChosenParticle(), _coin);
    // One ball into the trigger every other frame: each new swallow completes the running punch.
    for (int i = 0; i < 10; ++i) {
        Ball({0.f, 0.f, 0.f});
        // Two frames are far shorter than the 0.3 second punch, so each ball arrives while the
        // previous punch is still running. Growth would be lost if a new punch simply cancelled
        // the old one.
        Frames(2);
    }
    EXPECT_EQ(_bank->SwallowedCount(), 10);
    EXPECT_EQ(Scene::FindComponent<NumboBouncyController>(), nullptr);
    EXPECT_TRUE(_manager->ActiveNumboControllers.empty());
    // Nine punches have been completed by the ball that followed them, giving 1.45.
    EXPECT_NEAR(_bank->GetTransform().LocalScale().x, 1.f + 9 * 0.05f, 1e-4f); // the tenth punch still runs
    EXPECT_TRUE(_coin->IsPlaying());
    EXPECT_FALSE(_dollar->IsPlaying());
    // Half a second lets the last punch finish, which adds the tenth offset and brings the bank to
    // 1.5.
    Frames(30);
    EXPECT_NEAR(_bank->GetTransform().LocalScale().x, 1.f + 10 * 0.05f, 1e-4f);
    EXPECT_NEAR(_model->GetTransform().LocalScale().x, 1.f, 1e-4f); // the punch came back
}

TEST_F(PiggyBankTest, OtherCollidersAreIgnoredAndNoGrowthWithoutScaleIncrement) {
    // The switch and the shape are changed before the first frame, so the bank starts with them.
    _bank->enableScaleIncrement = false;
    _bank->shape = QuillorPiggyBank::ParticleShape::Dollar;
    SceneObject* crate = SceneObject::Create("Crate");
    // The crate sits at the origin inside the trigger and has a body and a collider, so it does
    // overlap the bank. It is ignored because it is not a bouncy ball, not because nothing
    // touched.
    crate->AddComponent<Rigidbody>();
    crate->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Frames(5);
    EXPECT_EQ(_bank->SwallowedCount(), 0);
    Ball({0.f, 0.f, 0.f});
    Frames(30);
    // The ball is still swallowed and counted with growth turned off; only the lasting scale stays
    // at 1.
    EXPECT_EQ(_bank->SwallowedCount(), 1);
    EXPECT_NEAR(_bank->GetTransform().LocalScale().x, 1.f, 1e-5f);
    EXPECT_EQ(_bank->ChosenParticle(), _dollar);
}

} // namespace
