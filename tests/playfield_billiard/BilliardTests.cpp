// The billiard showcase: a ball struck through two socket bumpers into the hole, mirror bounces
// and their speed loss, the cue's pull (speed and strike time, a release on the ball), the cue
// lining up after the ball stops, the hole's grab (only a moving ball) and payout range, the
// label pulse, and a ball without size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "core/constants/TagsAndLayers.h"
#include "core/wallet/PlayerWallet.h"
#include "playfield/bumpers/BumperController.h"
#include "playfield/showcase/billiard/BilliardBall.h"
#include "playfield/showcase/billiard/BilliardCueController.h"
#include "playfield/showcase/billiard/BilliardHole.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextLabel3D.h"
#include "platform/tween/Tweens.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;

namespace {

// One frame at 60 frames a second, so 60 calls make one second of play.
constexpr float Step = 1.f / 60.f;

// Builds the parts of the table one by one in the xy plane, with the real ball, cue, hole and
// bumpers, so that each test places just what it needs.
class BilliardTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::ResetPlayfield();
        TagsAndLayers::DefineGameLayers();
        // The table lies in the xy plane, so gravity along y would pull the ball across it.
        Physics::SetGravity(Vector3::Zero());
        _wallet = std::make_unique<PlayerWallet>("BilliardTestMoney", 0, 0, false);
        // Payout checks compare whole amounts, so each test has to start from zero.
        _wallet->ResetCurrencyAmount();
    }
    void TearDown() override {
        Tweens::ResetForTests();
        // The scene goes while the wallet still exists: holes keep a raw pointer to it, and the
        // member is destroyed only after TearDown.
        Scene::Clear(true);
        Physics::ResetForTests();
        Input::ResetForTests();
    }
    static void Frames(int count, float dt = Step) {
        for (int i = 0; i < count; ++i) FrameLoop::RunFrame(dt);
    }
    // The layers the ball may hit: walls are on the default layer, sockets on the slot layer.
    static uint32_t Mask() {
        return Layers::Mask(TagsAndLayers::DefaultLayerIndex()) | Layers::Mask(TagsAndLayers::SlotLayerIndex());
    }
    // A wall on the default layer, centre and size in the plane.
    static void Wall(const Vector2& at, const Vector2& size) {
        SceneObject* o = SceneObject::Create("Wall");
        o->GetTransform().SetPosition({at.x, at.y, 0.f});
        // A depth of 3 around z = 0 reaches from -1.5 to 1.5, on both sides of the plane the ball
        // moves in.
        o->AddComponent<BoxCollider>()->SetSize({size.x, size.y, 3.f});
    }
    // The table of the showcase: inner faces at x = +-10, y = 6 and 40.
    static void Table() {
        // Walls are 1 thick, so a centre at -10.5 puts the inner face at -10. The side walls span
        // y from 5 to 41 and overlap the end walls, which leaves no gap in the corners.
        Wall({-10.5f, 23.f}, {1.f, 36.f});
        Wall({10.5f, 23.f}, {1.f, 36.f});
        Wall({0.f, 5.5f}, {22.f, 1.f});
        Wall({0.f, 40.5f}, {22.f, 1.f});
    }
    // A socket as the map builds it (trigger sphere on "Slot") with a bumper of its own.
    static BumperController* Socket(const Vector2& at, MathOperationType operation, float number) {
        SceneObject* place = SceneObject::Create("Socket");
        // Layer and trigger sit on the socket, the bumper on its child. What the ball hits is
        // therefore the socket, and the bumper has to be looked up from there.
        place->SetLayer(TagsAndLayers::SlotLayerIndex());
        place->GetTransform().SetPosition({at.x, at.y, 0.f});
        auto* sphere = place->AddComponent<SphereCollider>();
        sphere->SetRadius(1.2f);
        sphere->SetIsTrigger(true);
        auto* bumper = SceneObject::Create("Bumper", place)->AddComponent<BumperController>();
        bumper->Operation = operation;
        bumper->Number = number;
        // Returns the bumper, not the socket; a test that needs the socket takes the parent of the
        // bumper's object.
        return bumper;
    }
    static BilliardBall* Ball(const Vector3& at, float value = 10.f) {
        SceneObject* o = SceneObject::Create("BilliardBall");
        // Built inactive and switched on last, so the ball is not active before its model, label
        // and numbers are set.
        o->SetActive(false);
        o->GetTransform().SetPosition(at);
        SceneObject* model = SceneObject::Create("Model", o);
        auto* label = SceneObject::Create("Value", o)->AddComponent<TextLabel3D>();
        // The size the label pulse scales from: at a scale of 1.4 the text is 28.
        label->FontSize = 20.f;
        auto* ball = o->AddComponent<BilliardBall>();
        ball->model = Ref<SceneObject>(model);
        ball->valueText = Ref<TextLabel3D>(label);
        ball->ballRadius = 0.6f;
        ball->speedLostPercentageOnBounce = 10.f;
        ball->frictionCoefficient = 3.f;
        ball->collisionMask = Mask();
        ball->value = value;
        o->SetActive(true);
        return ball;
    }
    BilliardHole* Hole(const Vector3& at, BilliardBall* ball) {
        SceneObject* o = SceneObject::Create("Hole");
        o->GetTransform().SetPosition(at);
        auto* hole = o->AddComponent<BilliardHole>();
        hole->billiardBall = Ref<BilliardBall>(ball);
        hole->radius = 1.f;
        hole->sequenceDuration = 0.3f;
        hole->loopCount = 3;
        hole->shrinkScale = 0.1f;
        // The hole only borrows the wallet; the fixture owns it.
        hole->wallet = _wallet.get();
        return hole;
    }
    // The hole may be null for tests that do not look at the lining up after a shot.
    static BilliardCueController* Cue(const Vector3& at, BilliardBall* ball, SceneObject* hole) {
        SceneObject* o = SceneObject::Create("Cue");
        o->SetActive(false);
        o->GetTransform().SetPosition(at);
        auto* cue = o->AddComponent<BilliardCueController>();
        cue->billiardBall = Ref<BilliardBall>(ball);
        cue->billiardHoleTransform = Ref<SceneObject>(hole);
        // A strike lasts 0.6 divided by the pull, held between 0.06 and 0.3 s, so a longer pull
        // strikes faster.
        cue->sequenceSpeedPerUnitDistance = 0.6f;
        cue->minSequenceDuration = 0.06f;
        cue->maxSequenceDuration = 0.3f;
        // The launch speed is 6 times the pull: a pull of 3 gives 18.
        cue->shootForceMultiplier = 6.f;
        // Tests place the cue below the ball, so up is the direction of the shot.
        cue->TurnToward(Vector3::Up());
        o->SetActive(true);
        return cue;
    }
    std::unique_ptr<PlayerWallet> _wallet;
};

TEST_F(BilliardTest, PlusFiveThenTimesThreeOnTenIsHoledAsFortyFive) {
    Table();
    BumperController* plus = Socket({-1.f, 22.f}, MathOperationType::Addition, 5.f);
    BumperController* times = Socket({5.f, 22.f}, MathOperationType::Multiplication, 3.f);
    BilliardBall* ball = Ball({0.f, 10.f, 0.f});
    BilliardHole* hole = Hole({0.f, 100.f, 0.f}, ball); // off the table until the ball is worth 45
    Frames(1);
    EXPECT_EQ(ball->valueText->GetText(), "$10");
    // The handle turns false once the ball is destroyed, so it can still be asked when the raw
    // pointer must no longer be used.
    const Ref<BilliardBall> kept(ball);
    int stoppedRaised = 0;
    ball->OnBallStopped.Subscribe([&stoppedRaised] { ++stoppedRaised; });

    // The straight shot of the showcase: "+5" struck off centre turns the ball into "x3".
    ball->StartMovement({0.f, 1.f, 0.f}, 24.f);
    // The order of the bumpers matters: (10 + 5) * 3 = 45, while 10 * 3 + 5 would be 35. The limit
    // of 600 frames is ten seconds, so a missed shot fails instead of hanging.
    for (int i = 0; i < 600 && ball->value < 45.f; ++i) Frames(1);
    ASSERT_FLOAT_EQ(ball->value, 45.f);
    EXPECT_EQ(ball->valueText->GetText(), "$45");
    // The hole takes only a moving ball, so a ball that had already stopped would make the rest of
    // the test pointless.
    EXPECT_TRUE(ball->IsMoving);
    // The hole waits where the ball runs next.
    const Vector3 ahead = ball->GetTransform().Position() + Vector3(ball->Direction().x, ball->Direction().y, 0.f) * 1.5f;
    // The hole is put 1.5 ahead with a radius of 1, so the ball still has to roll in.
    hole->GetTransform().SetPosition(ahead);
    for (int i = 0; i < 120 && kept; ++i) Frames(1);
    ASSERT_FALSE(kept) << "the ball should have been swallowed";
    EXPECT_TRUE(hole->IsScored());
    EXPECT_EQ(_wallet->CurrencyAmount(), 45);
    EXPECT_EQ(stoppedRaised, 0) << "a swallowed ball never raises OnBallStopped";
    (void)plus;
    (void)times;
    // Nothing more is paid afterwards.
    Frames(60);
    EXPECT_EQ(_wallet->CurrencyAmount(), 45);
}

TEST_F(BilliardTest, WithoutDeviationEveryBounceIsAMirrorAndSpeedNeverGoesNegative) {
    Wall({5.5f, 0.f}, {1.f, 40.f}); // face at x = 5, normal (-1, 0)
    struct Case {
        float Degrees; // heading, from +x
        float LossPercent;
        float ExpectedSpeed;
    } cases[] = {{0.f, 10.f, 9.f}, {30.f, 10.f, 9.f}, {-45.f, 0.f, 10.f}, {60.f, 50.f, 5.f}, {20.f, 150.f, 0.f}};
    // The expected speed is 10 * (1 - loss / 100). A loss of 150 percent would give -5, which has
    // to end as 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Degrees);
        const float rad = c.Degrees * 3.14159265f / 180.f;
        const Vector2 d{std::cos(rad), std::sin(rad)};
        // After this frame's step the ball stands 0.2 before the wall's face.
        BilliardBall* ball = Ball({4.8f - d.x * 10.f * Step, -d.y * 10.f * Step, 0.f});
        ball->frictionCoefficient = 0.f;
        ball->deviationAngleOnBounce = 0.f;
        ball->speedLostPercentageOnBounce = c.LossPercent;
        // Wall and ball were placed through their transforms and no frame has run, so physics has
        // to be told before the ball looks for the wall.
        Physics::SyncTransforms();
        ball->StartMovement({d.x, d.y, 0.f}, 10.f);
        ball->Advance(Step);
        // The wall's normal lies along x, so a mirror bounce flips x and keeps y.
        EXPECT_NEAR(ball->Direction().x, -d.x, 1e-5f);
        EXPECT_NEAR(ball->Direction().y, d.y, 1e-5f);
        EXPECT_NEAR(ball->Speed(), c.ExpectedSpeed, 1e-4f);
        EXPECT_GE(ball->Speed(), 0.f);
        // The ball is removed before the next case, and the frame lets the removal happen, so two
        // balls do not meet at the wall.
        ball->Object().Destroy();
        Frames(1);
    }
}

TEST_F(BilliardTest, ADeviationTurnsTheBounceWithinItsRange) {
    Wall({5.5f, 0.f}, {1.f, 40.f});
    BilliardBall* ball = Ball({4.5f, 0.f, 0.f});
    ball->deviationAngleOnBounce = 20.f;
    Physics::SyncTransforms();
    for (int i = 0; i < 20; ++i) {
        // The ball goes back to the same spot each round, so that the deviation is the only thing
        // that can differ.
        ball->GetTransform().SetPosition({4.5f, 0.f, 0.f});
        ball->StartMovement({1.f, 0.f, 0.f}, 10.f);
        ball->Advance(Step);
        const float degrees = std::atan2(ball->Direction().y, ball->Direction().x) * 180.f / 3.14159265f;
        // The range of 20 is split into 10 to either side of the mirrored heading. That heading is
        // 180 degrees, where atan2 jumps between 180 and -180, so the inner absolute value makes
        // 175 and -175 both count as 5 off.
        EXPECT_LE(std::fabs(std::fabs(degrees) - 180.f), 10.001f);
        // Turning the direction must keep its length at 1, or the ball's travel would no longer
        // match its speed.
        EXPECT_NEAR(ball->Direction().Magnitude(), 1.f, 1e-5f);
    }
}

TEST_F(BilliardTest, FrictionStopsTheBallOnceAndABallWithoutSizeGlidesWithoutRolling) {
    BilliardBall* ball = Ball({0.f, 0.f, 0.f});
    ball->ballRadius = 0.f;
    Frames(1);
    int stopped = 0;
    ball->OnBallStopped.Subscribe([&stopped] { ++stopped; });
    ball->StartMovement({0.f, 2.f, 0.f}, 3.f); // one second of friction 3
    // Ninety frames are 1.5 s, well past the one second the ball needs to stop, so a repeated stop
    // event would show in the count.
    Frames(90);
    EXPECT_FALSE(ball->IsMoving);
    EXPECT_EQ(stopped, 1);
    const Vector3 at = ball->GetTransform().Position();
    // Here 3 * 3 / (2 * 3) = 1.5. The direction passed in has length 2, so the distance also shows
    // that only its heading counts. The tolerance covers moving in frame steps.
    EXPECT_NEAR(at.y, 1.5f, 0.1f); // v^2 / 2a
    const Quaternion roll = ball->model->GetTransform().Rotation();
    EXPECT_TRUE(std::isfinite(roll.x) && std::isfinite(roll.w));
    // With no radius the perimeter is zero and a rolling angle would divide by it. A w of 1 means
    // that the model has not turned at all.
    EXPECT_FLOAT_EQ(roll.w, 1.f);

    // No direction, or no speed: it comes to rest at once, and says so.
    ball->StartMovement(Vector3::Zero(), 5.f);
    Frames(1);
    EXPECT_FALSE(ball->IsMoving);
    // NaN fails each ordered comparison, so a plain check for a speed of zero or less would let it
    // through.
    ball->StartMovement({1.f, 0.f, 0.f}, std::nanf(""));
    Frames(1);
    EXPECT_FALSE(ball->IsMoving);
    // One stop came from friction and one from each refused start, so a listener waiting for the
    // stop is not left hanging.
    EXPECT_EQ(stopped, 3);
    EXPECT_NEAR(ball->GetTransform().Position().y, at.y, 1e-6f);
}

TEST_F(BilliardTest, TheModelRollsAsFarAsTheBallTravels) {
    BilliardBall* ball = Ball({0.f, 0.f, 0.f});
    ball->frictionCoefficient = 0.f;
    Frames(1);
    // Half a perimeter of travel turns the model half a turn.
    const float perimeter = ball->BallPerimeter();
    // The speed is chosen so that a single step of 1/60 s covers half the perimeter; friction is
    // off so that nothing is lost on the way.
    ball->StartMovement({1.f, 0.f, 0.f}, perimeter * 0.5f * 60.f);
    ball->Advance(Step);
    const Quaternion r = ball->model->GetTransform().Rotation();
    // A half turn has w = cos(90 degrees) = 0, and the sign of a quaternion does not matter.
    EXPECT_NEAR(std::fabs(r.w), 0.f, 1e-4f); // 180 degrees
    EXPECT_NEAR(ball->GetTransform().Position().x, perimeter * 0.5f, 1e-4f);
}

TEST_F(BilliardTest, SocketBumpersAddOrMultiplyAndOtherHitsChangeNothing) {
    BilliardBall* ball = Ball({0.f, 0.f, 0.f});
    Frames(1);
    BumperController* plus = Socket({0.f, 10.f}, MathOperationType::Addition, 5.f);
    BumperController* times = Socket({0.f, 20.f}, MathOperationType::Multiplication, 3.f);
    // The sockets are handed over directly, so the arithmetic is tested without aiming a shot: 10
    // + 5 = 15, then 15 * 3 = 45.
    ball->HandleHitToSlotController(plus->Object().Parent());
    EXPECT_FLOAT_EQ(ball->value, 15.f);
    ball->HandleHitToSlotController(times->Object().Parent());
    EXPECT_FLOAT_EQ(ball->value, 45.f);
    EXPECT_EQ(ball->valueText->GetText(), "$45");
    // A socket on another layer, an empty one and nothing at all: no change.
    SceneObject* wall = SceneObject::Create("WallWithBumper");
    SceneObject::Create("Bumper", wall)->AddComponent<BumperController>()->Number = 100.f;
    ball->HandleHitToSlotController(wall);
    SceneObject* empty = SceneObject::Create("EmptySocket");
    // This one is on the right layer but has no bumper below it, so the lookup itself has to cope
    // with finding nothing.
    empty->SetLayer(TagsAndLayers::SlotLayerIndex());
    ball->HandleHitToSlotController(empty);
    ball->HandleHitToSlotController(nullptr);
    EXPECT_FLOAT_EQ(ball->value, 45.f);
}

TEST_F(BilliardTest, ASecondIncreaseDuringThePulseStartsFromTheNormalSize) {
    BilliardBall* ball = Ball({0.f, 0.f, 0.f});
    Frames(1);
    BumperController* plus = Socket({0.f, 10.f}, MathOperationType::Addition, 1.f);
    ball->IncreaseValue(*plus);
    Frames(12); // 0.2 s: at the top of the pulse
    EXPECT_GT(ball->TextScale(), 1.3f);
    EXPECT_NEAR(ball->valueText->FontSize, 20.f * ball->TextScale(), 1e-3f);
    ball->IncreaseValue(*plus);
    // The second increase puts the scale back to 1 at once. If it started from the current size,
    // the pulses would build on each other, up to 1.4 * 1.4 = 1.96.
    EXPECT_FLOAT_EQ(ball->TextScale(), 1.f);
    EXPECT_FLOAT_EQ(ball->valueText->FontSize, 20.f);
    float highest = 0.f;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        // The peak is sampled once a frame and may fall between two frames, hence the tolerance in
        // the check below.
        highest = std::max(highest, ball->TextScale());
    }
    EXPECT_NEAR(highest, 1.4f, 0.02f);
    EXPECT_FLOAT_EQ(ball->TextScale(), 1.f);
    EXPECT_FLOAT_EQ(ball->valueText->FontSize, 20.f);
    // Forty frames are about 0.67 s, enough for the restarted pulse to end and give back the exact
    // font size.
    EXPECT_FALSE(ball->IsTextAnimating());
}

TEST_F(BilliardTest, TwiceThePullGivesTwiceTheSpeedAndAShorterStrikeWithinTheClamp) {
    float speeds[2] = {};
    float durations[2] = {};
    const float pulls[2] = {3.f, 6.f};
    for (int i = 0; i < 2; ++i) {
        BilliardBall* ball = Ball({0.f, 0.f, 0.f});
        // Without friction the speed read after the hit is still the launch speed.
        ball->frictionCoefficient = 0.f;
        BilliardCueController* cue = Cue({0.f, -2.f, 0.f}, ball, nullptr);
        Frames(1);
        EXPECT_NEAR(ball->GetTransform().Position().y, 0.f, 1e-5f) << "the ball waits at the cue's tip end";
        cue->GetTransform().SetPosition({0.f, -pulls[i], 0.f});
        // Pulls of 3 and 6 give 0.6 / 3 = 0.2 s and 0.6 / 6 = 0.1 s, both inside the clamp, so the
        // ratio shows.
        durations[i] = cue->StrikeDuration(pulls[i]);
        cue->ReleaseAndShoot();
        EXPECT_TRUE(cue->IsStriking());
        int frames = 0;
        // The ball starts only when the cue reaches it, so the frames counted here measure the
        // strike. The limit ends the loop if the hit does not come.
        while (!ball->IsMoving && frames < 120) {
            Frames(1);
            ++frames;
        }
        ASSERT_TRUE(ball->IsMoving);
        EXPECT_NEAR(static_cast<float>(frames) * Step, durations[i], 2.f * Step);
        speeds[i] = ball->Speed();
        EXPECT_NEAR(ball->Direction().y, 1.f, 1e-5f);
        // The cue ends touching the ball.
        EXPECT_NEAR(cue->GetTransform().Position().y, -ball->ballRadius, 1e-3f);
        // Both are removed so that the next pull starts with one cue and one ball.
        cue->Object().Destroy();
        ball->Object().Destroy();
        Frames(1);
    }
    EXPECT_FLOAT_EQ(speeds[0], 6.f * 3.f);
    EXPECT_FLOAT_EQ(speeds[1], 2.f * speeds[0]);
    EXPECT_FLOAT_EQ(durations[0], 0.2f);
    EXPECT_FLOAT_EQ(durations[1], 0.1f);

    // The clamp, and no division by zero at the ball.
    BilliardCueController probe;
    probe.sequenceSpeedPerUnitDistance = 0.6f;
    probe.minSequenceDuration = 0.06f;
    probe.maxSequenceDuration = 0.3f;
    // Here 0.6 / 100 = 0.006 rises to the minimum and 0.6 / 0.5 = 1.2 falls to the maximum. A pull
    // of 0 gets the minimum.
    EXPECT_FLOAT_EQ(probe.StrikeDuration(100.f), 0.06f);
    EXPECT_FLOAT_EQ(probe.StrikeDuration(0.5f), 0.3f);
    EXPECT_FLOAT_EQ(probe.StrikeDuration(0.f), 0.06f);
}

TEST_F(BilliardTest, ACueReleasedAtTheBallShootsNothingAndIsReadyAgain) {
    BilliardBall* ball = Ball({0.f, 0.f, 0.f});
    BilliardCueController* cue = Cue({0.f, -2.f, 0.f}, ball, nullptr);
    Frames(1);
    // No camera: pointer points are world points. Press, drag the cue onto the ball, release.
    Input::FeedPointer(0.f, 5.f, true);
    Frames(1);
    // The press at y = 5 is far from the cue at y = -2 and still starts a drag.
    EXPECT_TRUE(cue->IsDragging());
    Input::FeedPointer(0.f, 7.f, true);
    Frames(1);
    // The cue follows the pointer's movement, not its position: from 5 to 7 is 2 up, which takes
    // it from -2 onto the ball at 0.
    EXPECT_NEAR(cue->GetTransform().Position().y, 0.f, 1e-5f);
    Input::FeedPointer(0.f, 7.f, false);
    Frames(1);
    EXPECT_FALSE(cue->IsDragging());
    EXPECT_FALSE(cue->IsStriking());
    EXPECT_TRUE(cue->CanInteract());
    // Half a second is longer than the longest strike of 0.3 s, so a shot that was only delayed
    // would show.
    Frames(30);
    EXPECT_FALSE(ball->IsMoving);
    // With cue and ball at the same point there is no direction between them, and normalizing it
    // blindly would put NaN into the rotation.
    EXPECT_TRUE(std::isfinite(cue->GetTransform().Rotation().w));
}

TEST_F(BilliardTest, APulledCueStrikesAndLinesUpBehindTheBallTowardTheHoleWhenItStops) {
    SceneObject* hole = SceneObject::Create("HoleMark");
    hole->GetTransform().SetPosition({10.f, 3.f, 0.f});
    BilliardBall* ball = Ball({0.f, 0.f, 0.f});
    BilliardCueController* cue = Cue({0.f, -2.f, 0.f}, ball, hole);
    Frames(1);
    // The cue's up axis points at the ball, and a pull to the side turns it along.
    EXPECT_NEAR(cue->GetTransform().Up().y, 1.f, 1e-4f);
    Input::FeedPointer(0.f, 0.f, true);
    Frames(1);
    Input::FeedPointer(-2.f, -2.f, true);
    Frames(1);
    const Vector3 at = cue->GetTransform().Position();
    EXPECT_NEAR(at.x, -2.f, 1e-5f);
    // The pointer moved by (-2, -2), which takes the cue from (0, -2) to (-2, -4).
    EXPECT_NEAR(at.y, -4.f, 1e-5f);
    Input::FeedPointer(-2.f, -2.f, false);
    Frames(1);
    EXPECT_FALSE(cue->CanInteract());
    int frames = 0;
    while (!ball->IsMoving && frames++ < 60) Frames(1);
    ASSERT_TRUE(ball->IsMoving);
    EXPECT_FALSE(cue->CanInteract()) << "waits while the ball runs";
    // The cue was pulled to the left, so the shot goes to the right.
    EXPECT_GT(ball->Direction().x, 0.f);
    while (ball->IsMoving && frames++ < 2000) Frames(1);
    // The pull is the distance from (-2, -4) to the ball, about 4.47, so the speed is about 26.8.
    // Friction of 3 stops the ball after some 9 s or 540 frames, well inside the limit.
    ASSERT_FALSE(ball->IsMoving);
    EXPECT_TRUE(cue->CanInteract());
    const Vector3 b = ball->GetTransform().Position();
    const Vector3 toHole = Vector3(10.f - b.x, 3.f - b.y, 0.f).Normalized();
    const Vector3 c = cue->GetTransform().Position();
    // The cue keeps its starting distance of 2 and stands on the far side of the ball from the
    // hole.
    EXPECT_NEAR(c.x, b.x - toHole.x * 2.f, 1e-3f);
    EXPECT_NEAR(c.y, b.y - toHole.y * 2.f, 1e-3f);
    // Both vectors have length 1, so a dot product of 1 means they point the same way.
    EXPECT_NEAR(Vector3::Dot(cue->GetTransform().Up(), toHole), 1.f, 1e-3f);
    // The start position moves along with the cue, rather than staying where the first shot began.
    EXPECT_EQ(cue->InitialPosition().x, c.x);
}

TEST_F(BilliardTest, OnlyAMovingBallIsSwallowedAndTheCueOutlivesIt) {
    BilliardBall* ball = Ball({0.3f, 0.f, 0.f});
    BilliardHole* hole = Hole({0.f, 0.f, 0.f}, ball);
    BilliardCueController* cue = Cue({0.3f, -2.f, 0.f}, ball, &hole->Object());
    Frames(1);
    // The ball is put in place again after the first frame, 0.3 from the centre and so inside the
    // radius of 1.
    ball->GetTransform().SetPosition({0.3f, 0.f, 0.f});
    Frames(10);
    EXPECT_FALSE(hole->IsScored()) << "a ball at rest in the hole stays";
    // The range check itself says no for a resting ball, though its distance would do.
    EXPECT_FALSE(hole->IsBilliardBallInRange());

    const Ref<BilliardBall> kept(ball);
    // At speed 1 the ball moves less than 0.02 in the frame, so it is the moving that changes the
    // answer, not the place.
    ball->StartMovement({1.f, 0.f, 0.f}, 1.f);
    Frames(1);
    // The hole counts as scored at the grab and the ball stops at once, while its object lives on
    // until the sequence is over.
    EXPECT_TRUE(hole->IsScored());
    EXPECT_FALSE(ball->IsMoving);
    // Half a second outlasts the grab sequence of 0.3 s, after which the ball is gone and its
    // value of 10 is paid.
    Frames(30);
    EXPECT_FALSE(kept);
    EXPECT_EQ(_wallet->CurrencyAmount(), 10);
    // The cue keeps its handle, which now reads as gone; it stays as it was (not interactable
    // only after a shot) and nothing dangles.
    Input::FeedPointer(0.f, 0.f, true);
    Frames(1);
    Input::FeedPointer(0.f, -1.f, false);
    Frames(5);
    EXPECT_FALSE(cue->IsStriking());
    // A press and release after the ball is gone starts no strike and pays nothing more.
    EXPECT_EQ(_wallet->CurrencyAmount(), 10);
}

TEST_F(BilliardTest, TheHoledValueIsCutSaturatedAndNothingBelowOne) {
    // Fractions are cut, not rounded: 45.9 pays 45 and 0.99 pays nothing. 2147483520 is the
    // largest float below 2^31 and still fits. From 2^31 on, a plain cast to int32_t would be
    // undefined, so the payout stops at INT32_MAX. Infinity pays 0, unlike the large but finite
    // 1e20.
    struct Case {
        float Value;
        int32_t Paid;
    } cases[] = {{45.9f, 45},
                 {1.f, 1},
                 {0.99f, 0},
                 {-20.f, 0},
                 {std::nanf(""), 0},
                 {INFINITY, 0},
                 {2147483520.f, 2147483520},
                 {2147483648.f, INT32_MAX},
                 {1e20f, INT32_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(BilliardHole::PayoutFor(c.Value), c.Paid);
    }
    BilliardHole::Pay(0.5f, _wallet.get());
    EXPECT_EQ(_wallet->CurrencyAmount(), 0);
    BilliardHole::Pay(45.7f, _wallet.get());
    EXPECT_EQ(_wallet->CurrencyAmount(), 45);
    // The wallet already holds 45, so adding a payout of INT32_MAX would overflow; the sum has to
    // stop at the wallet's own limit.
    BilliardHole::Pay(1e12f, _wallet.get());
    EXPECT_EQ(_wallet->CurrencyAmount(), PlayerWallet::SaturatedAmount);
}

} // namespace
