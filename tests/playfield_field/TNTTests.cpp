// TNT crates: the fuse, the blast by distance, one explosion per crate and one destruction
// per ball, the instant fuse, and the generator's placement on sockets and its cap.
#include <vector>

#include "FieldObjectFixture.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "playfield/field/GiftBoxController.h"
#include "playfield/field/SafePositionFinder.h"
#include "playfield/field/TNTGenerator.h"

using namespace Platform;

namespace {

// Runs a real TNTGenerator and its crates in a live scene and checks what happens to balls,
// sockets and counters. SetUp puts the position finder and the generator on one object; a test
// then changes the config, calls Start or Crate, and only after that makes contacts or advances
// time. Crates placed by hand also go through the generator, so its count covers them. Explosions
// are counted through each crate's OnDestruct, destroyed balls through their own event, and
// effects by the names of root objects.
class TNTTest : public FieldObjectTest {
protected:
    void SetUp() override {
        FieldObjectTest::SetUp();
        _configs.EnabledTNT = true; // off in the shipped data
        SceneObject* host = SceneObject::Create("Gameplay");
        _finder = host->AddComponent<SafePositionFinder>();
        _finder->Initialize();
        // Read as centre and size, this zone spans y from 20 - 5 = 15 to 20 + 5 = 25, the range
        // the free-point test expects.
        _finder->UpdateSafeZone({0.f, 20.f}, {10.f, 10.f});
        _generator = host->AddComponent<TNTGenerator>();
    }
    // Tests that change the config do so before this call, so the values hold from the generator's
    // first wait on. Without sockets the crates go to free points from the finder.
    void Start(SlotManagerBase* sockets = nullptr) {
        _generator->Initialize(_finder);
        _generator->Prepare(sockets);
        _generator->SetActiveState(true);
    }
    // A crate placed by hand; the generator places none of its own meanwhile.
    TNTController* Crate(const Vector3& at) {
        // Must be set before Start. The tests that use this helper run for about two seconds, far
        // short of this wait.
        _configs.TNTFirstSpawnDuration = 1000.f;
        Start();
        TNTController* crate = _generator->CreateNewTNT(at);
        // Only this crate is counted; a test that makes a second one has to subscribe to it
        // itself.
        crate->OnDestruct.Subscribe([this](TNTController*) { ++_explosions; });
        return crate;
    }
    int Destroyed(NumboControllerBase* ball) {
        int n = 0;
        ball->OnNumboDestroyed.Subscribe([&n](NumboControllerBase*) { ++n; });
        return n;
    }
    // Calls the contact handler directly, so the touch happens at an exact moment and the ball
    // need not really reach the crate. Only the other object and its layer are filled in.
    static void Touch(TNTController& crate, NumboControllerBase& ball) {
        Collision c;
        c.OtherObject = &ball.Object();
        c.OtherLayer = ball.Object().Layer();
        crate.OnCollisionStart(c);
    }

    SafePositionFinder* _finder = nullptr;
    TNTGenerator* _generator = nullptr;
    int _explosions = 0;
};

// The balls stand 3, 4 and 6 units away: the first is destroyed, the second pushed, the third left
// at rest.
TEST_F(TNTTest, ALitCrateBlowsUpAfterTwoSecondsDestroyingNearBallsAndPushingFartherOnes) {
    TNTController* crate = Crate({0.f, 0.f, 0.f});
    NumboControllerBase* near = MakeBall({3.f, 0.f, 0.f});
    NumboControllerBase* pushed = MakeBall({0.f, 4.f, 0.f});
    NumboControllerBase* far = MakeBall({-6.f, 0.f, 0.f});
    int destroyed[3] = {0, 0, 0};
    NumboControllerBase* balls[3] = {near, pushed, far};
    // The index is captured by value, since each handler must keep its own after the loop has
    // moved on.
    for (int i = 0; i < 3; ++i) balls[i]->OnNumboDestroyed.Subscribe([&destroyed, i](NumboControllerBase*) { ++destroyed[i]; });
    Physics::SyncTransforms();

    Touch(*crate, *near);
    EXPECT_TRUE(crate->IsCountdownRunning());
    EXPECT_TRUE(crate->fuseSparks->IsPlaying());
    Advance(1.9);
    Touch(*crate, *pushed); // a later touch changes nothing
    // 2 s less 1.9 s leaves 0.1; a fuse restarted by the second touch would read 2 again.
    EXPECT_NEAR(crate->TimeLeft(), 0.1f, 1e-3f);
    EXPECT_EQ(_explosions, 0);
    Advance(0.11);
    EXPECT_EQ(_explosions, 1);
    EXPECT_EQ(destroyed[0], 1);
    EXPECT_EQ(destroyed[1], 0);
    EXPECT_EQ(destroyed[2], 0);
    EXPECT_GT(pushed->numboRigidBody->Velocity().y, 1.f) << "thrown away from the crate";
    EXPECT_EQ(far->numboRigidBody->Velocity().Magnitude(), 0.f);
    EXPECT_EQ(_generator->CrateCount(), 0);
    EXPECT_EQ(RootsNamed("TNTExplosion"), 1);
    EXPECT_EQ(RootsNamed("TNTBallPop"), 1);
}

TEST_F(TNTTest, ACrateExplodesOnceAndABallTwoCratesReachGoesOnce) {
    TNTController* a = Crate({0.f, 0.f, 0.f});
    TNTController* b = _generator->CreateNewTNT({4.f, 0.f, 0.f});
    b->OnDestruct.Subscribe([this](TNTController*) { ++_explosions; });
    NumboControllerBase* between = MakeBall({2.f, 0.f, 0.f});
    int destroyed = 0;
    between->OnNumboDestroyed.Subscribe([&destroyed](NumboControllerBase*) { ++destroyed; });
    // No frame runs before the blasts, so the physics world must be told where the new ball
    // stands.
    Physics::SyncTransforms();

    a->StartCountdown();
    // These calls follow each other with no frame between them, so the repeats meet a crate that
    // has already exploded.
    a->Destruct(nullptr);
    a->Destruct(nullptr);
    Touch(*a, *between); // a contact in the same frame
    b->Destruct(nullptr);
    EXPECT_EQ(_explosions, 2) << "one per crate";
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(RootsNamed("TNTBallPop"), 1) << "one pop for the one ball";
    Frames(1);
    EXPECT_EQ(_explosions, 2) << "a's countdown ran out with it: no second blast";
}

// With no fuse time the blast happens inside the touch itself, so no frame is needed. The
// bystander is nearer than the toucher, 1 unit against 1.5, and still is neither destroyed nor
// pushed.
TEST_F(TNTTest, AnInstantFuseTakesOnlyTheTouchingBall) {
    _configs.TNTCountdownDuration = 0.f;
    TNTController* crate = Crate({0.f, 0.f, 0.f});
    NumboControllerBase* toucher = MakeBall({1.5f, 0.f, 0.f});
    NumboControllerBase* bystander = MakeBall({-1.f, 0.f, 0.f});
    Physics::SyncTransforms();
    Touch(*crate, *toucher);
    EXPECT_TRUE(toucher->IsDestroyRaised());
    EXPECT_FALSE(bystander->IsDestroyRaised());
    EXPECT_EQ(bystander->numboRigidBody->Velocity().Magnitude(), 0.f);
    EXPECT_EQ(_explosions, 1);
}

TEST_F(TNTTest, RevealEndsAtFullSizeAndTheFusePulseFlashesWhileActive) {
    TNTController* crate = Crate({0.f, 0.f, 0.f});
    Transform& visual = crate->visual->GetTransform();
    EXPECT_NEAR(visual.LocalScale().x, 0.01f, 1e-4f);
    Frames(30, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(visual.LocalScale().x, 1.f);
    crate->StartCountdown();
    bool flashed = false;
    // Steps of 5 ms, 0.15 s at most, so that a short flash is not jumped over.
    for (int i = 0; i < 30 && !flashed; ++i) {
        Frames(1, 0.005);
        flashed = crate->IsFlashing();
    }
    EXPECT_TRUE(flashed);
    crate->SetActiveState(false);
    const float left = crate->TimeLeft();
    Advance(0.5);
    EXPECT_FLOAT_EQ(crate->TimeLeft(), left) << "an inactive crate's fuse waits";
}

TEST_F(TNTTest, OnSocketsCratesGoOnlyOnAnEmptySocketClearOfGiftBoxesAndUpToTheCap) {
    _configs.TNTCanSpawnOnPin = true;
    _configs.TNTMaxAllowedCount = 1;
    _configs.TNTFirstSpawnDuration = 5.f;
    _configs.TNTSpawnDuration = 10.f;
    MakeSockets(2);
    Socket(0).SpawnBumperController(MathOperationType::Addition, 1);
    Socket(1).SpawnBumperController(MathOperationType::Addition, 1);
    Start(_sockets);
    // Past the first wait of 5 s, so a crate was due but had no place to go.
    Advance(6.0);
    EXPECT_EQ(_generator->CrateCount(), 0) << "every socket filled";

    Socket(1).DestroyActiveBumperController(false);
    SceneObject* box = Scene::Instantiate(*GiftBoxController::CreateTemplate(), Socket(1).GetTransform().Position(),
                                          Quaternion::Identity());
    Frames(1);
    EXPECT_EQ(_generator->CrateCount(), 0) << "a gift box stands there";
    box->Destroy();
    // Two frames are enough: a spawn that found no place stays due and does not wait another 10 s.
    Frames(2);
    ASSERT_EQ(_generator->CrateCount(), 1);
    EXPECT_FLOAT_EQ(_generator->CrateAt(0)->GetTransform().Position().x, 6.f);
    EXPECT_FLOAT_EQ(_generator->SpawnTimer(), 10.f);

    // With a socket free again, only the cap can hold back a second crate during the next 20 s.
    Socket(0).DestroyActiveBumperController(false);
    Advance(20.0);
    EXPECT_EQ(_generator->CrateCount(), 1) << "at the cap";
    _generator->CrateAt(0)->Destruct(nullptr);
    Advance(10.1);
    EXPECT_EQ(_generator->CrateCount(), 1) << "a new one once the first is gone";

    _generator->UnloadLevel();
    Frames(1);
    EXPECT_EQ(_generator->CrateCount(), 0);
    // The bracket keeps effect roots such as TNTExplosion out of the match.
    EXPECT_EQ(RootsNamed("TNT("), 0);
}

TEST_F(TNTTest, FreePointsComeFromTheFinderAndTheSwitchKeepsCratesAway) {
    _configs.TNTFirstSpawnDuration = 1.f;
    Start();
    Advance(1.1);
    ASSERT_EQ(_generator->CrateCount(), 1);
    const Vector3 p = _generator->CrateAt(0)->GetTransform().Position();
    EXPECT_GE(p.y, 15.f);
    EXPECT_LE(p.y, 25.f);
    _generator->UnloadLevel();
    Frames(1);

    // The same generator starts again with the switch off, and 10 s is well past its 1 s wait.
    _configs.EnabledTNT = false;
    Start();
    Advance(10.0);
    EXPECT_EQ(_generator->CrateCount(), 0);
}

} // namespace
