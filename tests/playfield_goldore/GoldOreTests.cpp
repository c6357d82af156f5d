// Gold-ore nuggets in a live scene with physics and tweens: each nugget pays its value once,
// whichever way it leaves, and nothing outlives it.
#include <gtest/gtest.h>

#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "playfield/goldore/GoldOreManager.h"
#include "playfield/grinder/Grinder.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;

namespace {

// Spawns nuggets through a real GoldOreManager over a map rectangle and records each payment with
// its value and place. A nugget ends by leaving the rectangle or through a grinder; either way it
// leaves the active list, and a value above zero is announced through AddGoldOre, which the
// fixture stores in _paid. Unloading ends nuggets without payment and drops the listeners, so a
// test that goes on must listen again. Tween counts show whether a move outlived its nugget.
struct Paid {
    int Value;
    Vector3 Position;
};

class GoldOreTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::ResetPlayfield();
        TagsAndLayers::DefineGameLayers();
        _configs = GameConfigs();
        _configs.Initialize();
        _manager = SceneObject::Create("GoldOre")->AddComponent<GoldOreManager>();
        _manager->goldOreTemplate = GoldOreController::CreateTemplate();
        _manager->playCollectHaptic = [this] { ++_haptics; };
        _manager->Initialize();
        _manager->Prepare(_rect);
        Listen();
    }
    void TearDown() override {
        // Tweens stop first, so none is left to act on objects the scene is about to destroy.
        Tweens::ResetForTests();
        Scene::Clear(true);
        Physics::ResetForTests();
        GameConfigs::Instance = nullptr;
    }
    // Each call adds a listener: a second one beside the first would record every payment twice.
    // It is called again only after an unload has dropped the first.
    void Listen() {
        _manager->AddGoldOre.Subscribe([this](int value, Vector3 position) { _paid.push_back({value, position}); });
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) FrameLoop::RunFrame(1.0 / 60.0);
    }
    // The default place is the middle of the rectangle, 10 units from the sides and 20 from top
    // and bottom, so a nugget does not leave before the test wants it to.
    GoldOreController* Spawn(int value, Vector3 position = {0.f, 20.f, 0.f}) {
        return _manager->SpawnGoldOreController(value, position, {0.f, -1.f, 0.f});
    }
    // A bottom grinder (or another side) standing alone in the scene.
    Grinder* MakeGrinder(Grinder::Aligment side) {
        // No position is set, because the tests call HitGrinder themselves instead of waiting for
        // a physical contact.
        SceneObject* object = SceneObject::Create("Grinder");
        return Grinder::AddTo(*object, side, {10.f, 2.f, 3.f});
    }
    // A held nugget ignores gravity and the spout's push, so it moves only when a test or a tween
    // moves it.
    static void Hold(GoldOreController& nugget) {
        if (Rigidbody* body = nugget.rigidBody.Get()) body->SetIsKinematic(true);
    }

    GameConfigs _configs;
    // Corner and size: x runs from -10 to 10 and y from 0 to 40.
    Rect _rect{-10.f, 0.f, 20.f, 40.f};
    GoldOreManager* _manager = nullptr;
    std::vector<Paid> _paid;
    int _haptics = 0;
};

} // namespace

TEST_F(GoldOreTest, SpawnsListedWithItsValueZoneAndLabelAndIsPushedDown) {
    GoldOreController* nugget = Spawn(3);
    ASSERT_NE(nugget, nullptr);
    EXPECT_TRUE(nugget->IsInitialized);
    EXPECT_EQ(nugget->Value, 3);
    EXPECT_EQ(nugget->Object().Layer(), TagsAndLayers::NumboControllerLayerIndex());
    ASSERT_EQ(_manager->ActiveGoldOreControllers.size(), 1u);
    ASSERT_NE(nugget->valueLabel.Get(), nullptr);
    EXPECT_EQ(nugget->valueLabel.Get()->GetText(), "3");
    Frames(2);
    // Gravity of about 10 would give only some -0.33 in two frames, so a speed beyond -5 has to
    // come from the push.
    EXPECT_LT(nugget->rigidBody.Get()->Velocity().y, -5.f) << "an impulse of 15 along the spout";
}

TEST_F(GoldOreTest, LeavingTheMapRectanglePaysItsValueOnce) {
    GoldOreController* nugget = Spawn(4);
    Hold(*nugget);
    nugget->GetTransform().SetPosition({0.f, -3.f, 0.f});
    // More frames than the exit needs, so that a second payment would be caught.
    Frames(5);
    ASSERT_EQ(_paid.size(), 1u);
    EXPECT_EQ(_paid[0].Value, 4);
    EXPECT_FLOAT_EQ(_paid[0].Position.y, -3.f);
    EXPECT_TRUE(_manager->ActiveGoldOreControllers.empty());
    EXPECT_EQ(_haptics, 1);
}

// Two ways out compete here: from 0.5 the move heads for 0.5 - 1.5 = -1, and crosses the edge at 0
// after a third of its way. Whichever comes first must pay, and the other must not.
TEST_F(GoldOreTest, ANuggetLeavingTheRectangleWhileMovingIntoTheGrinderPaysOnceAndItsMoveDies) {
    // Just above the rectangle's lower edge: the 1.5 move into a bottom grinder leaves it.
    GoldOreController* nugget = Spawn(2, {0.f, 0.5f, 0.f});
    Hold(*nugget);
    Grinder* grinder = MakeGrinder(Grinder::Aligment::Bottom);
    Frames(1);
    const int others = Tweens::ActiveCount(); // the grinder's own
    nugget->HitGrinder(*grinder);
    EXPECT_GT(Tweens::ActiveCount(), others);
    nugget->HitGrinder(*grinder); // a second touch changes nothing
    EXPECT_TRUE(nugget->IsProcessed());
    EXPECT_TRUE(nugget->IsMovingIntoGrinder());
    // Longer than a whole move, which ends within 40 frames in the test of the four sides, so a
    // late second payment would show.
    Frames(60);
    ASSERT_EQ(_paid.size(), 1u);
    EXPECT_EQ(_paid[0].Value, 2);
    EXPECT_TRUE(_manager->ActiveGoldOreControllers.empty());
    EXPECT_EQ(Tweens::ActiveCount(), others) << "the move died with the nugget";
}

TEST_F(GoldOreTest, TheMoveIntoEachGrinderSideEndsInOnePayment) {
    struct Case {
        Grinder::Aligment side;
        Vector3 offset;
    };
    const Case cases[] = {{Grinder::Aligment::Bottom, {0.f, -1.5f, 0.f}},
                          {Grinder::Aligment::Top, {0.f, 1.5f, 0.f}},
                          {Grinder::Aligment::Right, {1.5f, 0.f, 0.f}},
                          {Grinder::Aligment::Left, {-1.5f, 0.f, 0.f}}};
    // From the middle a move of 1.5 stays inside the rectangle, so the payment comes from the end
    // of the move. For the bottom side it is made at y = 20 - 1.5 = 18.5.
    for (const Case& c : cases) {
        _paid.clear();
        const Vector3 start{0.f, 20.f, 0.f};
        GoldOreController* nugget = Spawn(3, start);
        Hold(*nugget);
        nugget->HitGrinder(*MakeGrinder(c.side));
        EXPECT_TRUE(nugget->rigidBody.Get()->IsKinematic());
        Frames(40);
        ASSERT_EQ(_paid.size(), 1u) << static_cast<int>(c.side);
        EXPECT_NEAR(_paid[0].Position.x, start.x + c.offset.x, 0.05f);
        EXPECT_NEAR(_paid[0].Position.y, start.y + c.offset.y, 0.05f);
    }
    Vector3 offset;
    // 7 is none of the four sides, so no offset is offered and the caller has to check the result.
    EXPECT_FALSE(GoldOreController::GrinderMoveOffset(7, offset));
}

TEST_F(GoldOreTest, AGrinderOfAnUnknownSideIsRefusedAndTheNuggetPaysWhereItIs) {
    GoldOreController* nugget = Spawn(2);
    Hold(*nugget);
    Grinder* grinder = MakeGrinder(Grinder::Aligment::Bottom);
    // The side is changed after creation, so the grinder itself is built normally and only the hit
    // meets the unknown value.
    grinder->AligmentType = static_cast<Grinder::Aligment>(9);
    LogCapture log;
    nugget->HitGrinder(*grinder);
    EXPECT_TRUE(log.Contains("not one of the four", LogLevel::Error));
    // No frame has run since the hit: a refused side pays within HitGrinder, with no move.
    ASSERT_EQ(_paid.size(), 1u);
    EXPECT_EQ(_paid[0].Value, 2);
}

TEST_F(GoldOreTest, AValueOfZeroOrLessPaysNothingButTheNuggetStillGoes) {
    for (int value : {0, -5}) {
        _paid.clear();
        GoldOreController* nugget = Spawn(value);
        Hold(*nugget);
        // Above the top edge at 40, where other tests leave through the bottom.
        nugget->GetTransform().SetPosition({0.f, 50.f, 0.f});
        LogCapture log;
        Frames(3);
        EXPECT_TRUE(_paid.empty()) << value;
        EXPECT_FALSE(log.Contains("", LogLevel::Error)) << value;
        EXPECT_TRUE(_manager->ActiveGoldOreControllers.empty()) << value;
    }
}

TEST_F(GoldOreTest, BumpersBounceItAwayFromTheirCentreAndNeverStraightUpAndDown) {
    GoldOreController* nugget = Spawn(2);
    Frames(1);
    const float speed = _configs.NumboCollisionBumperForceSpeed * GoldOreController::BumperBounceFactor;
    const Vector3 p = nugget->GetTransform().Position();
    // The argument is the bumper's centre, not a velocity. A bumper at (1, -1) from the nugget
    // sends it towards (-1, 1) with the full speed on each axis, so the diagonal is not scaled
    // down to one speed.
    nugget->SetVelocity(p + Vector3(1.f, -1.f, 0.f));
    EXPECT_NEAR(nugget->rigidBody.Get()->Velocity().x, -speed, 1e-3f);
    EXPECT_NEAR(nugget->rigidBody.Get()->Velocity().y, speed, 1e-3f);
    // Dead centre above the bumper: it leaves a little to the side.
    nugget->SetVelocity(p + Vector3(0.f, -1.f, 0.f));
    // A purely vertical bounce could repeat on the same bumper without end. Either side will do,
    // hence the absolute value.
    EXPECT_GT(std::abs(nugget->rigidBody.Get()->Velocity().x), 0.1f);
    EXPECT_GT(nugget->rigidBody.Get()->Velocity().y, 0.f);
}

TEST_F(GoldOreTest, UnloadDestroysFallingAndMovingNuggetsUnpaidAndDropsTheListeners) {
    GoldOreController* falling = Spawn(3);
    GoldOreController* moving = Spawn(4, {5.f, 20.f, 0.f});
    Hold(*moving);
    Grinder* grinder = MakeGrinder(Grinder::Aligment::Bottom);
    Frames(1);
    // Counted before the hit, so the nugget's own move is not part of the base.
    const int others = Tweens::ActiveCount();
    moving->HitGrinder(*grinder);
    // The unload comes straight after the hit, when the moving nugget is already processed but not
    // yet paid.
    _manager->UnloadLevel();
    EXPECT_TRUE(_manager->ActiveGoldOreControllers.empty());
    EXPECT_FALSE(_manager->AddGoldOre.HasSubscribers());
    Frames(60);
    EXPECT_TRUE(_paid.empty());
    EXPECT_EQ(Tweens::ActiveCount(), others);
    (void)falling;

    // The next map's listener hears the next nugget.
    Listen();
    GoldOreController* next = Spawn(2);
    Hold(*next);
    // The manager is not prepared again, so the rectangle from SetUp still holds and -2 lies below
    // its edge at 0.
    next->GetTransform().SetPosition({0.f, -2.f, 0.f});
    Frames(2);
    ASSERT_EQ(_paid.size(), 1u);
    EXPECT_EQ(_paid[0].Value, 2);
}
