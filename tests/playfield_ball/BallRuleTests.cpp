// The numbered ball's rules: map limit and 32-bit ceiling, cool-down, map rectangle, grinder
// money, clones, saturating conversions and destruction that happens once.
#include <climits>
#include <cmath>

#include "BallFixture.h"
#include "NumboLinksDouble.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/log/Log.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboLinks.h"
#include "playfield/balls/NumboSimpleController.h"
#include "playfield/balls/NumboTemplates.h"

using namespace Platform;

namespace {
// One call of ApplyOperation with its result. A Limit of 0 or less means no limit, and Expected is
// compared exactly, so it has to be a value that a float can hold.
struct OperationCase {
    float Number;
    MathOperationType Operation;
    float Bumper;
    int Limit;
    float Expected;
};
} // namespace

TEST(NumboOperationRule, LimitCeilingAndNoLimit) {
    // 900000 + 200000 is 1100000 and is cut to the limit of 1000000. 1000000 times 5000 is
    // 5000000000, past the 32-bit range, and gives the ceiling 2147483648 instead of the limit.
    // That ceiling is 2 to the power of 31, which a float holds exactly, unlike 2147483647. On the
    // next hit the old number is cut first: 2147483648 becomes 1000000, adding 5 makes 1000005,
    // and the result is cut to 1000000 again.
    const OperationCase cases[] = {
        {900000.f, MathOperationType::Addition, 200000.f, 1000000, 1000000.f},
        {1000000.f, MathOperationType::Multiplication, 5000.f, 1000000, 2147483648.f},
        // The ceiling is cut to the limit at the start of the next hit.
        {2147483648.f, MathOperationType::Addition, 0.f, 1000000, 1000000.f},
        {2147483648.f, MathOperationType::Addition, 5.f, 1000000, 1000000.f},
        // No limit at 0 or below; only the ceiling.
        {2000000.f, MathOperationType::Addition, 5.f, 0, 2000005.f},
        {2000000000.f, MathOperationType::Multiplication, 2.f, 0, 2147483648.f},
        {1500000.f, MathOperationType::Addition, 1.f, -1, 1500001.f},
        {10.f, MathOperationType::None, 3.f, 1000000, 10.f},
        {-5.f, MathOperationType::Multiplication, 2.f, 1000000, -10.f},
    };
    for (const OperationCase& c : cases)
        EXPECT_EQ(NumboControllerBase::ApplyOperation(c.Number, c.Operation, c.Bumper, c.Limit), c.Expected)
            << c.Number << " op " << static_cast<int>(c.Operation) << " " << c.Bumper << " limit " << c.Limit;
}

TEST(NumboOperationRule, RoundedNumberSaturates) {
    // Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
    EXPECT_EQ(NumboControllerBase::RoundedNumber(2.5), 2);
    EXPECT_EQ(NumboControllerBase::RoundedNumber(3.5), 4);
    EXPECT_EQ(NumboControllerBase::RoundedNumber(2147483647.0), 2147483647);
    // Above the int range the result is 2147483646, one less than the largest int, although
    // 2147483647 itself is kept. Below the range it is INT_MIN, and a NaN gives 0.
    EXPECT_EQ(NumboControllerBase::RoundedNumber(2147483648.0), 2147483646);
    EXPECT_EQ(NumboControllerBase::RoundedNumber(1e30), 2147483646);
    EXPECT_EQ(NumboControllerBase::RoundedNumber(std::nan("")), 0);
    EXPECT_EQ(NumboControllerBase::RoundedNumber(-3e9), INT_MIN);
}

TEST_F(BallTest, BallHoldsLimitThenCeilingThenIsCutAtNextHit) {
    _configs.NumboLimitForLevel = 1000000;
    NumboController* a = MakeBall(900000.f);
    ASSERT_TRUE(Hit(*a, MathOperationType::Addition, 200000.f));
    EXPECT_EQ(a->Number, 1000000.f);

    NumboController* b = MakeBall(1000000.f, {3.f, 20.f, 0.f});
    ASSERT_TRUE(Hit(*b, MathOperationType::Multiplication, 5000.f));
    EXPECT_EQ(b->Number, 2147483648.f);
    // 20 frames are about 0.33 s and outlast the cool-down of 0.25 s; without them the next hit
    // would be refused.
    Frames(20);
    // Adding 0 shows that the cut to the limit comes from the hit itself and not from a change in
    // the number.
    ASSERT_TRUE(Hit(*b, MathOperationType::Addition, 0.f));
    EXPECT_EQ(b->Number, 1000000.f);
}

TEST_F(BallTest, CoolDownAcceptsOneHitPerQuarterSecond) {
    NumboController* ball = MakeBall(10.f);
    Rigidbody* body = ball->numboRigidBody.Get();
    ASSERT_TRUE(Hit(*ball, MathOperationType::Addition, 5.f));
    EXPECT_EQ(ball->Number, 15.f);
    EXPECT_FALSE(ball->CollisionActive);
    // A sideways speed set by hand makes an unwanted bounce visible, as it would change the x
    // velocity checked below.
    body->SetVelocity(Vector3(7.f, 0.f, 0.f));
    // A second contact inside the cool-down: no number change, no bounce, no feedback.
    EXPECT_FALSE(Hit(*ball, MathOperationType::Addition, 5.f));
    EXPECT_EQ(ball->Number, 15.f);
    EXPECT_EQ(NumboLinksRecord::Get().Feedbacks, 1);
    EXPECT_NEAR(body->Velocity().x, 7.f, 1e-4f);
    Frames(13); // about 0.22 s
    EXPECT_FALSE(Hit(*ball, MathOperationType::Addition, 5.f));
    // 13 + 4 frames are about 0.28 s after the first hit. The refused hits in between must not
    // restart the cool-down, or the ball would still be inactive here.
    Frames(4); // past 0.25 s
    EXPECT_TRUE(ball->CollisionActive);
    EXPECT_TRUE(Hit(*ball, MathOperationType::Addition, 5.f));
    EXPECT_EQ(ball->Number, 20.f);
    EXPECT_EQ(NumboLinksRecord::Get().Feedbacks, 2);
}

TEST_F(BallTest, BumperContactOnTheBumperLayerIsDispatched) {
    NumboController* ball = MakeBall(3.f);
    SceneObject* bumperObject = SceneObject::Create("Bumper");
    bumperObject->SetLayer(TagsAndLayers::BumperLayerIndex());
    auto* bumper = bumperObject->AddComponent<TestBumper>();
    bumper->Operation = MathOperationType::Multiplication;
    bumper->Number = 4.f;
    // The contact is built by hand and passed straight to the ball, so the result does not hang on
    // the physics step finding a touch.
    Collision c;
    c.OtherObject = bumperObject;
    c.OtherLayer = bumperObject->Layer();
    ball->OnCollisionStart(c);
    EXPECT_EQ(ball->Number, 12.f);
    EXPECT_EQ(bumper->Animations, 1);
    // A bumper-layer object without a bumper is ignored.
    SceneObject* bare = SceneObject::Create("Bare");
    bare->SetLayer(TagsAndLayers::BumperLayerIndex());
    // The first hit's cool-down has to pass, otherwise the second contact would be ignored for
    // that reason and prove nothing.
    Frames(20);
    // Only the object is replaced; OtherLayer still holds the bumper layer, which is also the
    // layer of this object.
    c.OtherObject = bare;
    ball->OnCollisionStart(c);
    EXPECT_EQ(ball->Number, 12.f);
    // Still active means that the ignored contact started no cool-down either.
    EXPECT_TRUE(ball->CollisionActive);
}

// The rectangle starts at x -10 and is 20 wide, so a ball at -10 is in play and one at 10 is out.
TEST_F(BallTest, MapRectangleIncludesXMinExcludesXMinPlusWidth) {
    NumboController* inside = MakeBall(1.f, {_rect.x, 20.f, 0.f});
    NumboController* outside = MakeBall(1.f, {_rect.x + _rect.width, 20.f, 0.f});
    int destroyed = 0;
    outside->OnNumboDestroyed.Subscribe([&](NumboControllerBase*) { ++destroyed; });
    inside->OnNumboDestroyed.Subscribe([&](NumboControllerBase*) { ++destroyed; });
    // These references turn empty once their objects are destroyed, so they can still be tested
    // after the frame, when a plain pointer might dangle.
    Ref<SceneObject> insideObject(&inside->Object());
    Ref<SceneObject> outsideObject(&outside->Object());
    Frames(1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(insideObject);
    EXPECT_FALSE(outsideObject);
}

TEST_F(BallTest, DestructionIsRaisedOnceWhicheverWayOutComesFirst) {
    SceneObject* managerObject = SceneObject::Create("Manager");
    auto* manager = managerObject->AddComponent<NumboManager>();
    manager->numboControllerTemplates = {_ballTemplate};
    manager->Initialize(nullptr);
    manager->Prepare(_rect);
    NumboControllerBase* ball = manager->CreateNumboController(5.f, 2.f, Vector3::Down(), {0.f, 20.f, 0.f});
    ASSERT_NE(ball, nullptr);
    int destroyed = 0;
    ball->OnNumboDestroyed.Subscribe([&](NumboControllerBase*) { ++destroyed; });
    Ref<SceneObject> object(&ball->Object());
    // Two direct calls and the unload below all ask for the same end; the subscriber must hear of
    // it once. The manager drops the ball from its list at once, before a frame has run.
    ball->ForceDestroySelf();
    ball->ForceDestroySelf();
    EXPECT_TRUE(manager->ActiveNumboControllers.empty());
    manager->UnloadLevel();
    Frames(1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(object);

    // Out of the rectangle and unloaded in the same frame: forgotten once, destroyed once.
    NumboControllerBase* leaving = manager->CreateNumboController(5.f, 2.f, Vector3::Down(), {50.f, 20.f, 0.f});
    // x 50 lies far outside the rectangle, which ends at 10, so the next frame destroys the ball.
    int leavingDestroyed = 0;
    leaving->OnNumboDestroyed.Subscribe([&](NumboControllerBase*) { ++leavingDestroyed; });
    Frames(1);
    manager->UnloadLevel();
    Frames(1);
    EXPECT_EQ(leavingDestroyed, 1);
    EXPECT_TRUE(manager->ActiveNumboControllers.empty());
}

TEST_F(BallTest, GrinderPaysNumberTimesPlinkoAndCountsDown) {
    NumboController* ball = MakeBall(12.f);
    ball->PlinkoMultiplier = 3.f;
    SceneObject* grinderObject = SceneObject::Create("Grinder");
    auto* grinder = grinderObject->AddComponent<TestGrinder>();
    // The start values differ from the expected 36 and Bottom, so an event that never comes cannot
    // pass as a correct one.
    float paid = -1.f;
    GrinderSide paidSide = GrinderSide::Top;
    ball->AddMoney.Subscribe([&](NumboControllerBase*, float money, GrinderSide side) {
        paid = money;
        paidSide = side;
    });
    int destroyed = 0;
    ball->OnNumboDestroyed.Subscribe([&](NumboControllerBase*) { ++destroyed; });
    ball->OnCollisionGrinder(*grinder, GrinderSide::Bottom);
    // 12 times the multiplier 3 is 36, and it is paid on contact, before the count-down begins.
    EXPECT_EQ(paid, 36.f);
    EXPECT_EQ(paidSide, GrinderSide::Bottom);
    EXPECT_TRUE(ball->numboRigidBody->IsKinematic());
    EXPECT_TRUE(ball->IsMoneyAdded());
    // A second grinder contact does nothing.
    ball->OnCollisionGrinder(*grinder, GrinderSide::Bottom);
    // The first contact has already stored the product in Number. A second multiplication would
    // have made it 108.
    EXPECT_EQ(ball->Number, 36.f);
    // After 27 frames, 0.45 s, the text has reached zero but the grind is not complete yet. At 37
    // frames, about 0.62 s, it is, and the ball is destroyed.
    Frames(27);
    EXPECT_EQ(ball->ShownText(), "$0");
    EXPECT_EQ(grinder->GrindCompletes, 0);
    Frames(10);
    EXPECT_EQ(grinder->GrindCompletes, 1);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(BallTest, GrinderMoneyIsCappedAt2147483648) {
    // With the level limit off, only the ceiling can hold the payout: 2000000000 times 2 is
    // 4000000000, and 2147483648 is paid.
    _configs.NumboLimitForLevel = 0;
    NumboController* ball = MakeBall(2000000000.f);
    ball->PlinkoMultiplier = 2.f;
    SceneObject* grinderObject = SceneObject::Create("Grinder");
    auto* grinder = grinderObject->AddComponent<TestGrinder>();
    float paid = 0.f;
    ball->AddMoney.Subscribe([&](NumboControllerBase*, float money, GrinderSide) { paid = money; });
    ball->OnCollisionGrinder(*grinder, GrinderSide::Left);
    EXPECT_EQ(paid, 2147483648.f);
    Frames(40);
}

TEST_F(BallTest, HugeNumbersConvertSaturatingForMaterialAndDamage) {
    _configs.NumboLimitForLevel = 0;
    NumboController* ball = MakeBall(2147483648.f);
    // The number is one above the largest int. If its conversion wrapped to a negative value, the
    // ball would get the material for negative numbers.
    EXPECT_EQ(ball->NumberDefaultMaterial(), NumboLinksRecord::Get().Thousands);
    // Written straight to the field, because a hit would cut the number to the ceiling.
    ball->Number = 1e30f;
    SceneObject* brick = SceneObject::Create("Brick");
    brick->SetLayer(TagsAndLayers::BrickLayerIndex());
    Collision c;
    c.OtherObject = brick;
    c.OtherLayer = brick->Layer();
    ball->OnCollisionStart(c);
    ASSERT_EQ(NumboLinksRecord::Get().BrickDamage.size(), 1u);
    // Brick damage saturates at INT_MAX itself, while RoundedNumber stops one below it, so the two
    // conversions are not interchangeable.
    EXPECT_EQ(NumboLinksRecord::Get().BrickDamage[0], INT_MAX);
    ball->Number = -1e30f;
    // The same contact counts again at once: a brick hit starts no cool-down that would swallow
    // the second one.
    ball->OnCollisionStart(c);
    EXPECT_EQ(NumboLinksRecord::Get().BrickDamage[1], INT_MIN);
    // No value is checked after this; the hit and its count only have to run on a number this
    // large.
    Hit(*ball, MathOperationType::Addition, 1.f);
    Frames(12);
}

// Switches cloning on and sets up a manager without a splash pool, plus two sockets. Each test
// picks its own delay, which decides whether a clone is made within the hit or later.
class CloneTest : public BallTest {
protected:
    void SetUp() override {
        BallTest::SetUp();
        _configs.CanNumboDuplicateOnBumperCollision = true;
        SceneObject* managerObject = SceneObject::Create("Manager");
        _manager = managerObject->AddComponent<NumboManager>();
        _manager->numboControllerTemplates = {_ballTemplate};
        _manager->Initialize(nullptr);
        _manager->Prepare(_rect);
        _slotA = SceneObject::Create("SlotA")->AddComponent<TestSlot>();
        _slotB = SceneObject::Create("SlotB")->AddComponent<TestSlot>();
    }
    // Balls are made through the manager so that they and their clones appear in
    // ActiveNumboControllers, which the tests count. All of them start at the same point.
    NumboControllerBase* Ball(float n) {
        return _manager->CreateNumboController(n, 1.f, Vector3::Down(), {0.f, 20.f, 0.f});
    }
    NumboManager* _manager = nullptr;
    TestSlot* _slotA = nullptr;
    TestSlot* _slotB = nullptr;
};

TEST_F(CloneTest, ImmediateCloneKeepsNumberAndSocketClonesOnce) {
    // Without a delay the clone is made inside the hit, before the operation is applied: ball and
    // clone both hold 7, not 12, and no feedback is given.
    _configs.DelayDuplicationFunction = 0.f;
    NumboControllerBase* ball = Ball(7.f);
    ASSERT_TRUE(Hit(*ball, MathOperationType::Addition, 5.f, _slotA));
    EXPECT_EQ(ball->Number, 7.f); // the hit ends with the clone
    EXPECT_EQ(NumboLinksRecord::Get().Feedbacks, 0);
    ASSERT_EQ(_manager->ActiveNumboControllers.size(), 2u);
    // A clone is added behind the ball it came from, so it has index 1.
    NumboControllerBase* clone = _manager->ActiveNumboControllers[1].Get();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Number, 7.f);
    EXPECT_FALSE(clone->CollisionActive);
    EXPECT_TRUE(clone->CompletelyIgnoreCollision);
    // The clone appears on top of its ball. Its own layer and the ignore flag keep the two from
    // colliding until they have moved apart.
    EXPECT_EQ(clone->Object().Layer(), TagsAndLayers::NonCollidingNumboLayerIndex());
    EXPECT_EQ(clone->PlinkoMultiplier, 1.f);
    EXPECT_FALSE(clone->IsMoneyAdded());
    // Waits out the cool-down, so that the missing clones below are due to the socket and not to
    // refused hits.
    Frames(20);
    // The same socket clones neither the ball nor its clone again; another socket does.
    Hit(*ball, MathOperationType::Addition, 5.f, _slotA);
    Hit(*clone, MathOperationType::Addition, 5.f, _slotA);
    EXPECT_EQ(_manager->ActiveNumboControllers.size(), 2u);
    Frames(20);
    Hit(*ball, MathOperationType::Addition, 5.f, _slotB);
    EXPECT_EQ(_manager->ActiveNumboControllers.size(), 3u);
    // The clone is now 110 frames old, about 1.8 s, and has gone back to the normal ball layer.
    Frames(70);
    EXPECT_EQ(clone->Object().Layer(), TagsAndLayers::NumboControllerLayerIndex());
}

TEST_F(CloneTest, DelayedCloneUsesNumberAfterTheHit) {
    _configs.DelayDuplicationFunction = 0.2f;
    NumboControllerBase* ball = Ball(7.f);
    ASSERT_TRUE(Hit(*ball, MathOperationType::Addition, 5.f, _slotA));
    // With a delay the hit is carried out in full first, 7 + 5 = 12, and the clone made later
    // copies that number.
    EXPECT_EQ(ball->Number, 12.f);
    EXPECT_EQ(_manager->ActiveNumboControllers.size(), 1u);
    Frames(6);
    EXPECT_EQ(_manager->ActiveNumboControllers.size(), 1u);
    // 6 frames are 0.1 s, short of the delay of 0.2 s; 14 frames are about 0.23 s and past it.
    Frames(8);
    ASSERT_EQ(_manager->ActiveNumboControllers.size(), 2u);
    EXPECT_EQ(_manager->ActiveNumboControllers[1]->Number, 12.f);
}

TEST_F(CloneTest, DelayedCloneIsSkippedWhenBallIsGoneGrindingOrKinematic) {
    _configs.DelayDuplicationFunction = 0.2f;
    // Gone.
    NumboControllerBase* gone = Ball(1.f);
    Hit(*gone, MathOperationType::Addition, 1.f, _slotA);
    gone->ForceDestroySelf();
    // Grinding.
    NumboControllerBase* grinding = Ball(2.f);
    Hit(*grinding, MathOperationType::Addition, 1.f, _slotA);
    auto* grinder = SceneObject::Create("Grinder")->AddComponent<TestGrinder>();
    grinding->OnCollisionGrinder(*grinder, GrinderSide::Bottom);
    // Kinematic (captured).
    NumboControllerBase* captured = Ball(3.f);
    Hit(*captured, MathOperationType::Addition, 1.f, _slotA);
    captured->numboRigidBody->SetIsKinematic(true);
    // The destroyed ball has left the list already, while the grinding and the captured one are
    // still in it, which makes 2.
    const size_t before = _manager->ActiveNumboControllers.size();
    // 20 frames, about 0.33 s, lie past the delay but before the end of a grind. The grinding ball
    // is therefore still counted, and an unchanged size can only mean that no clone was made.
    Frames(20);
    EXPECT_EQ(_manager->ActiveNumboControllers.size(), before);
    EXPECT_EQ(before, 2u);
    // Lets the grind run to its end before the test's objects go away.
    Frames(30);
}

TEST_F(CloneTest, DestroyBumperOnCollisionDestroysTheSocketsBumper) {
    _configs.DelayDuplicationFunction = 0.f;
    _configs.NumboDestroyBumperOnCollision = true;
    NumboControllerBase* ball = Ball(7.f);
    Hit(*ball, MathOperationType::Addition, 5.f, _slotA);
    EXPECT_EQ(_slotA->BumperDestroys, 1);
    // A free bumper clones on every hit.
    Frames(20);
    // Without a socket there is nothing to remember the cloning by, so the count goes from 2 to 3.
    Hit(*ball, MathOperationType::Addition, 5.f, nullptr);
    EXPECT_EQ(_manager->ActiveNumboControllers.size(), 3u);
}

TEST_F(CloneTest, NoCountOfClonesMakesAFrameUnbounded) {
    // Set straight on the record, past what the loaders allow: one hit still makes a bounded
    // number of clones, at once.
    _configs.DelayDuplicationFunction = 0.f;
    _configs.NumboDuplicateCount = 10000;
    NumboControllerBase* ball = Ball(7.f);
    ASSERT_TRUE(Hit(*ball, MathOperationType::Addition, 5.f, _slotA));
    // The ball itself plus the most clones one hit may make; the 10000 asked for are cut to that
    // number.
    EXPECT_EQ(_manager->ActiveNumboControllers.size(), 1u + NumboControllerBase::MaxClonesPerHit);

    // However the balls come, no more than MaxBallsInPlay are in play; the refusal is said once.
    _manager->MaxBallsInPlay = 40;
    Platform::LogCapture log;
    while (_manager->ActiveNumboControllers.size() < _manager->MaxBallsInPlay - 1) ASSERT_NE(Ball(1.f), nullptr);
    // The loop above stops at 39 balls, so this one takes the last of the 40 places. The cap set
    // here must leave room for at least one ball beyond 1 + MaxClonesPerHit, or this call would
    // return null.
    NumboControllerBase* last = Ball(1.f);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Ball(1.f), nullptr);
    EXPECT_EQ(Ball(1.f), nullptr);
    ASSERT_TRUE(Hit(*last, MathOperationType::Addition, 5.f, _slotB));
    EXPECT_EQ(_manager->ActiveNumboControllers.size(), _manager->MaxBallsInPlay) << "no clone past the cap";
    // Two refused balls and a refused clone together give a single warning, so a full field does
    // not flood the log.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
    _manager->UnloadLevel();
}

TEST_F(BallTest, SimpleKindSplashesWithItsDefaultColour) {
    SceneObject* simpleTemplate = NumboTemplates::CreateNumboSimpleController();
    SceneObject* o = Scene::Instantiate(*simpleTemplate, Vector3(0.f, 20.f, 0.f), Quaternion::Identity());
    auto* ball = o->GetComponent<NumboSimpleController>();
    ball->Initialize(-5.f, _rect);
    // This kind writes the minus after the currency sign, while the glyph row puts it in front.
    EXPECT_EQ(ball->valueText->GetText(), "$-5");
    ASSERT_NE(ball->NumberDefaultMaterial(), nullptr);
    Color splash;
    int splashes = 0;
    ball->SplashParticleSpawn.Subscribe([&](Color c, Vector3, GrinderSide) {
        splash = c;
        ++splashes;
    });
    auto* grinder = SceneObject::Create("Grinder")->AddComponent<TestGrinder>();
    ball->OnCollisionGrinder(*grinder, GrinderSide::Top);
    Frames(40);
    // 40 frames cover the whole grind, so a second splash would have been counted too.
    EXPECT_EQ(splashes, 1);
    EXPECT_EQ(splash, NumboSimpleController::DefaultSplashColor);
}

TEST_F(BallTest, StartPushSkipsTheDefaultSpeedAndPushesOtherwise) {
    NumboController* ball = MakeBall(1.f);
    Rigidbody* body = ball->numboRigidBody.Get();
    body->SetVelocity(Vector3::Zero());
    // A speed of 1 is the default and gives no push, so the ball stays at rest.
    ball->AddInitialForce(1.f, Vector3::Down(), ForceMode::VelocityChange);
    EXPECT_NEAR(body->Velocity().Magnitude(), 0.f, 1e-5f);
    ball->AddInitialForce(10.f, Vector3::Down(), ForceMode::VelocityChange);
    // Read before any frame runs, so gravity has added nothing and the velocity is the push alone.
    const Vector3 v = body->Velocity();
    EXPECT_NEAR(v.Magnitude(), 10.f, 1e-3f);
    // Turned by at most 4 degrees about z.
    EXPECT_LE(std::fabs(std::atan2(v.x, -v.y)) * 180.f / 3.14159265f, 4.001f);
}
