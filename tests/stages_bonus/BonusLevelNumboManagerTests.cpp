// The bonus map's rules on a stage built from a small description: colouring against the
// player's number (equal is green), absorbing, operations always applied, the final object
// winning at an equal number and ending the map for every later contact, two objects in one
// pass judged in order, the restore after a send-back (appended, recoloured, full scale, a
// running shrink stopped), contacts with anything else ignored, and the success splash that
// removes itself once played.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/particles/ParticleSystem.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "stages/bonus/NumboMeshGenerator.h"
#include "tests/stages_bonus/BonusRulesFixture.h"

using Kaltro::Tallix::BonusLevel::InGameNumboController;
using Kaltro::Tallix::BonusLevel::LastNumboController;
using Platform::Vector3;

namespace {

class BonusRulesTest : public BonusRulesFixture {};

TEST_F(BonusRulesTest, ObjectsAreColouredAgainstThePlayersNumberEqualIsGreen) {
    description.MainPlayerStartNumber = 5;
    AddNumber(-4.f, 10.f, 4);
    AddNumber(0.f, 10.f, 5);
    AddNumber(4.f, 10.f, 6);
    AddOperation(0.f, 20.f, BonusOperationKind::Multiplication, 1000);
    description.FinalNumber = 5;
    description.FinishPoint = {0.f, 30.f};
    Build();
    ASSERT_TRUE(rules->IsInitialized);
    EXPECT_EQ(rules->MainPlayerNumber(), 5);
    ASSERT_EQ(rules->baseNumboControllers.size(), 5u);

    struct Case {
        InGameNumboController* object;
        InGameNumboController::NumberColor color;
    } cases[] = {{Nth<Numbo>(0), InGameNumboController::NumberColor::Green},
                 {Nth<Numbo>(1), InGameNumboController::NumberColor::Green},
                 {Nth<Numbo>(2), InGameNumboController::NumberColor::Red}};
    for (const Case& c : cases) {
        ASSERT_NE(c.object, nullptr);
        SCOPED_TRACE(c.object->number);
        EXPECT_EQ(c.object->currentColor, c.color);
        // Every glyph of the row carries the colour's material.
        const auto& expected = c.color == InGameNumboController::NumberColor::Green ? c.object->greenMaterial
                                                                                   : c.object->redMaterial;
        EXPECT_EQ(c.object->numboMeshGenerator->DefaultMaterial, expected);
    }
    EXPECT_EQ(Final()->currentColor, LastNumboController::NumberColor::Green) << "the final object is recoloured at once";

    // A smaller player number turns the equal ones red; touched objects keep their colour.
    Touch(Nth<Numbo>(0));
    player->SetNumber(4);
    EXPECT_EQ(Nth<Numbo>(1)->currentColor, InGameNumboController::NumberColor::Red);
    EXPECT_EQ(Final()->currentColor, LastNumboController::NumberColor::Red);
    player->SetNumber(1);
    EXPECT_EQ(Nth<Numbo>(0)->currentColor, InGameNumboController::NumberColor::Green) << "no longer live: not recoloured";
}

TEST_F(BonusRulesTest, TouchingJudgesEachObjectOnceAndOperationsAreAlwaysApplied) {
    description.MainPlayerStartNumber = 5;
    AddNumber(0.f, 10.f, 5);
    AddOperation(0.f, 20.f, BonusOperationKind::Multiplication, 1000);
    AddOperation(0.f, 25.f, BonusOperationKind::Addition, 7);
    description.FinalNumber = 1;
    description.FinishPoint = {0.f, 40.f};
    Build();

    Touch(Nth<Numbo>(0));
    EXPECT_EQ(rules->MainPlayerNumber(), 10) << "an equal number is absorbed";
    EXPECT_FALSE(IsLive(Nth<Numbo>(0)));
    Touch(Nth<Numbo>(0));
    EXPECT_EQ(rules->MainPlayerNumber(), 10) << "judged once per life in the live list";

    Touch(Nth<Operation>(0));
    EXPECT_EQ(rules->MainPlayerNumber(), 10000) << "applied whatever the numbers";
    Touch(Nth<Operation>(1));
    EXPECT_EQ(rules->MainPlayerNumber(), 10007);
    EXPECT_TRUE(finishes.empty());

    // Something on the layer that is no object of the map is ignored.
    Platform::SceneObject* stray = Platform::SceneObject::Create("Stray");
    stray->SetLayer(TagsAndLayers::NumboControllerLayerIndex());
    auto* sphere = stray->AddComponent<Platform::SphereCollider>();
    sphere->SetIsTrigger(true);
    rules->PlayerBumpedIntoSomething(*sphere);
    EXPECT_EQ(rules->MainPlayerNumber(), 10007);

    // Touched objects shrink and are then deactivated.
    Seconds(1.f);
    EXPECT_FALSE(Nth<Numbo>(0)->Object().ActiveSelf());
    EXPECT_FALSE(Nth<Operation>(0)->Object().ActiveSelf());
    EXPECT_TRUE(Final()->Object().ActiveSelf());
}

TEST_F(BonusRulesTest, TheFinalObjectWinsAtAnEqualNumberAndEndsTheMapForEveryLaterContact) {
    struct Case {
        int finalNumber;
        bool success;
    } cases[] = {{5, true}, {4, true}, {6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finalNumber);
        TearDown();
        SetUp();
        description.MainPlayerStartNumber = 5;
        AddNumber(0.f, 10.f, 1);
        description.FinalNumber = c.finalNumber;
        description.FinishPoint = {0.f, 30.f};
        Build();
        Touch(Final());
        ASSERT_EQ(finishes, std::vector<bool>{c.success});
        EXPECT_EQ(rules->MainPlayerNumber(), 5);
        EXPECT_FALSE(drawer->IsActive) << "drawing stays off";

        // The rest of the pass and every later contact, movement end or path are ignored: the
        // credit stays the number at the final object.
        Touch(Nth<Numbo>(0));
        Touch(Final());
        EXPECT_EQ(rules->MainPlayerNumber(), 5);
        EXPECT_TRUE(IsLive(Nth<Numbo>(0)));
        rules->PlayerMovementEnded(true);
        EXPECT_FALSE(drawer->IsActive);
        EXPECT_FALSE(IsLive(Final())) << "nothing restored after the end";
        EXPECT_EQ(finishes.size(), 1u);
    }
}

TEST_F(BonusRulesTest, TwoObjectsInOnePassAreJudgedInTheOrderReported) {
    // Player 5, a smaller 3 and a larger 7: the order decides whether 7 sends the player back.
    struct Case {
        bool largerFirst;
        int numberAfter;
        bool sentBack;
    } cases[] = {{true, 8, true}, {false, 15, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largerFirst ? "larger first" : "smaller first");
        TearDown();
        SetUp();
        description.MainPlayerStartNumber = 5;
        AddNumber(0.f, 10.f, 3);
        AddNumber(0.f, 10.5f, 7);
        description.FinalNumber = 100;
        description.FinishPoint = {0.f, 30.f};
        Build();
        Numbo* smaller = Nth<Numbo>(0);
        Numbo* larger = Nth<Numbo>(1);
        if (c.largerFirst) {
            Touch(larger);
            Touch(smaller); // still live: judged in the same pass, after the send-back began
        } else {
            Touch(smaller);
            Touch(larger);
        }
        EXPECT_EQ(rules->MainPlayerNumber(), c.numberAfter);
        EXPECT_FALSE(IsLive(smaller));
        EXPECT_FALSE(IsLive(larger));
        Seconds(3.f);
        if (c.sentBack) {
            EXPECT_EQ(rules->MainPlayerNumber(), 5) << "back at the start with the start number";
            EXPECT_TRUE(IsLive(smaller));
            EXPECT_TRUE(IsLive(larger));
        } else {
            EXPECT_EQ(rules->MainPlayerNumber(), 15);
        }
        EXPECT_TRUE(finishes.empty());
    }
}

TEST_F(BonusRulesTest, ASendBackRestoresEveryTouchedObjectAppendedAndRecolouredAtFullScale) {
    // The path absorbs 2, adds 10 (player 13, so 12 turns green), then meets 50.
    description.MainPlayerStartNumber = 3;
    AddNumber(0.f, 4.f, 2);
    AddNumber(6.f, 20.f, 12);  // never touched
    AddNumber(0.f, 16.f, 50);
    AddOperation(0.f, 10.f, BonusOperationKind::Addition, 10);
    description.FinalNumber = 100;
    description.FinishPoint = {8.f, 40.f};
    Build();
    Numbo* two = Nth<Numbo>(0);
    Numbo* twelve = Nth<Numbo>(1);
    Numbo* fifty = Nth<Numbo>(2);
    Operation* plusTen = Nth<Operation>(0);
    EXPECT_EQ(twelve->currentColor, InGameNumboController::NumberColor::Red);

    std::vector<bool> ends;
    player->OnMovementEnded.Subscribe([&ends](bool back) { ends.push_back(back); });
    Draw({Vector3(0.f, 1.f, 0.f), Vector3(0.f, 18.f, 0.f)});
    Frames(2);
    EXPECT_FALSE(drawer->IsActive) << "no drawing while the player moves";
    // Until the larger number: absorbed and applied, 12 green for 15.
    for (int i = 0; i < 600 && IsLive(fifty); ++i) Frames(1);
    ASSERT_FALSE(IsLive(fifty));
    EXPECT_FALSE(IsLive(two));
    EXPECT_FALSE(IsLive(plusTen));
    EXPECT_EQ(twelve->currentColor, InGameNumboController::NumberColor::Green);
    // Back to the start, faster than a shrink runs out for the last touched object.
    for (int i = 0; i < 600 && ends.empty(); ++i) Frames(1);
    ASSERT_EQ(ends, std::vector<bool>{true});
    EXPECT_EQ(rules->MainPlayerNumber(), 3);
    EXPECT_TRUE(drawer->IsActive);
    EXPECT_EQ(drawer->PointCount(), 0) << "the line is cleared";

    // The untouched object first, then the restored ones in the map's order.
    ASSERT_EQ(rules->baseNumboControllers.size(), 5u);
    EXPECT_EQ(rules->baseNumboControllers[0].Get(), twelve);
    EXPECT_EQ(rules->baseNumboControllers[1].Get(), Final());
    EXPECT_EQ(rules->baseNumboControllers[2].Get(), two);
    EXPECT_EQ(rules->baseNumboControllers[3].Get(), fifty);
    EXPECT_EQ(rules->baseNumboControllers[4].Get(), plusTen);
    EXPECT_EQ(twelve->currentColor, InGameNumboController::NumberColor::Red) << "recoloured for the start number";
    EXPECT_EQ(two->currentColor, InGameNumboController::NumberColor::Green);
    EXPECT_EQ(fifty->currentColor, InGameNumboController::NumberColor::Red);
    // Restored objects stay, at full scale, long after any shrink would have ended.
    Seconds(2.f);
    for (Base* object : {static_cast<Base*>(two), static_cast<Base*>(fifty), static_cast<Base*>(plusTen)}) {
        SCOPED_TRACE(object->number);
        EXPECT_TRUE(object->Object().ActiveSelf());
        EXPECT_TRUE(object->IsActive);
        EXPECT_NEAR(object->GetTransform().LocalScale().x, object->InitialScale().x, 1e-5f);
    }

    // The next attempt absorbs them again.
    Draw({Vector3(0.f, 1.f, 0.f), Vector3(0.f, 12.f, 0.f)});
    for (int i = 0; i < 600 && (ends.size() < 2); ++i) Frames(1);
    ASSERT_EQ(ends, (std::vector<bool>{true, false}));
    EXPECT_EQ(rules->MainPlayerNumber(), 15);
    EXPECT_TRUE(drawer->IsActive) << "drawing allowed again at the path's end";
}

TEST_F(BonusRulesTest, TheSuccessSplashIsDetachedAndRemovesItselfOncePlayed) {
    description.MainPlayerStartNumber = 5;
    AddNumber(0.f, 10.f, 2);
    AddNumber(0.f, 20.f, 9);
    description.FinalNumber = 1;
    description.FinishPoint = {0.f, 30.f};
    Build();
    Touch(Nth<Numbo>(1));
    EXPECT_EQ(rules->LiveSplashCount(), 0) << "no splash for a refusal";
    Seconds(3.f);
    Touch(Nth<Numbo>(0));
    ASSERT_EQ(rules->LiveSplashCount(), 1);
    Numbo* touched = Nth<Numbo>(0);
    std::vector<Platform::ParticleSystem*> underObject;
    touched->Object().GetComponentsInChildren<Platform::ParticleSystem>(underObject, true);
    EXPECT_TRUE(underObject.empty()) << "detached from the touched object";
    Seconds(3.f);
    EXPECT_EQ(rules->LiveSplashCount(), 0);
}

TEST_F(BonusRulesTest, ARestoreWhileTheShrinkRunsKeepsTheObjectForGood) {
    description.MainPlayerStartNumber = 5;
    AddNumber(0.f, 10.f, 2);
    AddOperation(0.f, 20.f, BonusOperationKind::Multiplication, 3);
    description.FinalNumber = 100;
    description.FinishPoint = {0.f, 30.f};
    Build();
    Touch(Nth<Numbo>(0));
    Touch(Nth<Operation>(0));
    Frames(2); // both shrinks are running
    rules->PlayerMovementEnded(true);
    Seconds(1.5f);
    for (Base* object : {static_cast<Base*>(Nth<Numbo>(0)), static_cast<Base*>(Nth<Operation>(0))}) {
        SCOPED_TRACE(object->number);
        EXPECT_TRUE(IsLive(object));
        EXPECT_TRUE(object->Object().ActiveSelf()) << "the stopped shrink never deactivates it later";
        EXPECT_NEAR(object->GetTransform().LocalScale().x, object->InitialScale().x, 1e-5f);
    }
}

TEST_F(BonusRulesTest, AMapLeftMidAttemptTakesEveryTweenWithIt) {
    // A retry unloads the bonus map without the map change's tween clean-up: the player's
    // movement, its punches and count-ups, the objects' shrinks and the splash go with the map.
    const int before = Platform::Tweens::ActiveCount();
    description.MainPlayerStartNumber = 5;
    AddNumber(0.f, 4.f, 2);
    AddOperation(0.f, 8.f, BonusOperationKind::Multiplication, 3);
    AddNumber(0.f, 30.f, 100);
    description.FinalNumber = 100;
    description.FinishPoint = {8.f, 40.f};
    Build();
    Draw({Vector3(0.f, 1.f, 0.f), Vector3(0.f, 20.f, 0.f)});
    for (int i = 0; i < 600 && IsLive(Nth<Operation>(0)); ++i) Frames(1);
    ASSERT_EQ(rules->MainPlayerNumber(), 21);
    ASSERT_GT(Platform::Tweens::ActiveCount(), before) << "mid-attempt: movement, count-up and shrink run";
    rules->Object().Parent()->Destroy();
    Frames(2);
    EXPECT_EQ(Platform::Tweens::ActiveCount(), before);
    Seconds(3.f); // nothing left calls into the gone map
}

} // namespace
