// The game's side of NumboLinks with the real bumper and grinder and no game manager: the
// ball finds them on the touched object and reads their numbers and sides.
#include <gtest/gtest.h>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboLinks.h"
#include "playfield/balls/NumboNumberMaterials.h"
#include "playfield/bumpers/BumperController.h"
#include "playfield/grinder/Grinder.h"

using namespace Platform;

// Each test starts from an empty scene with the layers defined and the configs initialized. No
// game manager is created, which is what sends texts and materials to their fallbacks.
class NumboLinksGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Clear(true);
        Tweens::ResetForTests();
        TagsAndLayers::DefineGameLayers();
        _configs.Initialize();
    }
    void TearDown() override {
        // Tweens go before the scene, so none is left running on an object that the clear
        // destroys.
        Tweens::ResetForTests();
        Scene::Clear(true);
    }
    GameConfigs _configs;
};

TEST_F(NumboLinksGameTest, FindsTheBumperOnTheObjectOrAParent) {
    SceneObject* bumperTemplate = BumperController::CreateTemplate();
    SceneObject* bumperObject = Scene::Instantiate(*bumperTemplate);
    auto* bumper = bumperObject->GetComponent<BumperController>();
    ASSERT_NE(bumper, nullptr);
    bumper->Operation = MathOperationType::Multiplication;
    bumper->Number = 3.f;
    // The child has no bumper of its own, so the hit can come only from the search up through its
    // parents.
    SceneObject* child = SceneObject::Create("Part", bumperObject);
    NumboBumperHit hit;
    ASSERT_TRUE(NumboLinks::FindBumper(*child, hit));
    EXPECT_EQ(hit.Bumper, bumper);
    EXPECT_EQ(hit.Operation, MathOperationType::Multiplication);
    EXPECT_EQ(hit.Number, 3.f);
    EXPECT_FALSE(hit.Slot); // a free bumper
    NumboLinks::PlayBumperCollisionAnimation(*bumper);
    SceneObject* bare = SceneObject::Create("Bare");
    // The hit passed here is still filled from the first search, so the return value is what tells
    // a miss.
    EXPECT_FALSE(NumboLinks::FindBumper(*bare, hit));
}

TEST_F(NumboLinksGameTest, FindsTheGrinderAndItsSideOnThatObjectOnly) {
    SceneObject* grinderObject = SceneObject::Create("Grinder");
    Grinder* grinder = Grinder::AddTo(*grinderObject, Grinder::Aligment::Left, Vector3(6.f, 1.f, 1.f));
    ASSERT_NE(grinder, nullptr);
    NumboGrinderHit hit;
    ASSERT_TRUE(NumboLinks::FindGrinder(*grinderObject, hit));
    EXPECT_EQ(hit.Grinder, grinder);
    EXPECT_EQ(hit.Side, GrinderSide::Left);
    SceneObject* child = SceneObject::Create("Child", grinderObject);
    // Grinders are not searched for in parents: a child of a grinder gives no hit, where a child
    // of a bumper does.
    EXPECT_FALSE(NumboLinks::FindGrinder(*child, hit));
}

TEST_F(NumboLinksGameTest, WithoutGameManagerTextsAndMaterialsFallBack) {
    EXPECT_EQ(NumboLinks::KiloFormatNumber(1250.f), "1.25k");
    // This compares shared pointers, so both calls must hand out the same material object, not two
    // equal copies.
    EXPECT_EQ(NumboLinks::MaterialForNumber(5), NumboNumberMaterials::Default(5));
    EXPECT_EQ(NumboLinks::MaterialForNumber(2000000), NumboNumberMaterials::Default(2000000));
    EXPECT_NE(NumboLinks::MaterialForNumber(5), NumboLinks::MaterialForNumber(5000));
    NumboLinks::PlayBumperHitFeedback(); // no game manager: nothing happens
}
