// The grinder: the money a ball is worth (plinko multiplier, cap, nothing for negatives),
// the screen directions, the cover, and the banknote stack row.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlayfieldTestFixture.h"
#include "playfield/grinder/Grinder.h"
#include "playfield/grinder/GrinderPart.h"
#include "playfield/grinder/MineGrinderPart.h"
#include "playfield/grinder/MoneyStackController.h"
#include "playfield/grinder/MoneyStackManager.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"

namespace {

// The result is optional, so the cases that dereference it are those with money to credit; refused
// balls come back without a value instead of with 0.
TEST(GrinderMoneyTest, NumberTimesPlinkoMultiplierCappedAndNothingForNegatives) {
    // Has to exist before the calls, since it counts what is logged while it lives.
    Platform::LogCapture log;
    EXPECT_FLOAT_EQ(*Grinder::GrinderMoney(37.f, 1.f), 37.f);
    EXPECT_FLOAT_EQ(*Grinder::GrinderMoney(37.f, 3.f), 111.f);
    EXPECT_FLOAT_EQ(*Grinder::GrinderMoney(0.5f, 1.f), 0.5f);
    // 2e9 x 4 is 8e9, over the cap of 2^31, which a float holds exactly.
    EXPECT_FLOAT_EQ(*Grinder::GrinderMoney(2e9f, 4.f), 2147483648.f) << "at most 2147483648";
    EXPECT_FLOAT_EQ(*Grinder::GrinderMoney(std::numeric_limits<float>::max(), 10.f), 2147483648.f)
        << "computed wide: no overflow to infinity";

    EXPECT_FALSE(Grinder::GrinderMoney(-5.f, 1.f).has_value()) << "a negative ball credits nothing";
    // A negative multiplier is refused just like a negative ball, and a product of 0 gives no
    // value either.
    EXPECT_FALSE(Grinder::GrinderMoney(5.f, -2.f).has_value());
    EXPECT_FALSE(Grinder::GrinderMoney(0.f, 3.f).has_value());
    EXPECT_FALSE(Grinder::GrinderMoney(std::nanf(""), 1.f).has_value());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0) << "no refused-add error, nothing to report";
}

TEST(GrinderMoneyTest, ScreenDirectionPointsAwayFromTheEdge) {
    EXPECT_EQ(Grinder::ScreenDirection(Grinder::Aligment::Bottom), Platform::Vector2(0.f, 1.f));
    EXPECT_EQ(Grinder::ScreenDirection(Grinder::Aligment::Top), Platform::Vector2(0.f, -1.f));
    EXPECT_EQ(Grinder::ScreenDirection(Grinder::Aligment::Right), Platform::Vector2(-1.f, 0.f));
    EXPECT_EQ(Grinder::ScreenDirection(Grinder::Aligment::Left), Platform::Vector2(1.f, 0.f));
}

// Adds a grinder with a row of stacks and a cover to the common set-up. Everything stands at the
// origin, so a world x in these tests is also the row's local x.
class GrinderTest : public PlayfieldTest {
protected:
    void SetUp() override {
        // Must run first: it resets the services and settings that the objects made below rely on.
        PlayfieldTest::SetUp();
        _stackTemplate = Platform::Scene::CreateTemplate("MoneyStack");
        auto* controller = _stackTemplate->AddComponent<MoneyStackController>();
        controller->itemHeight = 0.15f; // no renderer: size 1, so with cells 2 wide a stack is 0.3 high
        Platform::SceneObject* object = Platform::SceneObject::Create("Grinder");
        _grinder = object->AddComponent<Grinder>();
        Platform::SceneObject* row = Platform::SceneObject::Create("Stacks", object);
        _stacks = row->AddComponent<MoneyStackManager>();
        _stacks->moneyStackControllerTemplate = _stackTemplate;
        // Wired by hand because this grinder is a bare component; the one made by AddTo brings its
        // own parts.
        _grinder->moneyStackManager = Platform::Ref<MoneyStackManager>(_stacks);
        Platform::SceneObject* cover = Platform::SceneObject::Create("Cover", object);
        _grinder->wallMeshRenderer = Platform::Ref<Platform::MeshRenderer>(cover->AddComponent<Platform::MeshRenderer>());
    }
    Platform::SceneObject* _stackTemplate = nullptr;
    Grinder* _grinder = nullptr;
    MoneyStackManager* _stacks = nullptr;
};

TEST_F(GrinderTest, StacksFillTheCellBelowTheBallUntilFull) {
    // Set before Initialize, so the grinder and its row start with stacks switched on.
    _configs.EnableMoneyStack = true;
    _grinder->Initialize();
    // The argument says whether stacks are shown, so true switches the cover off.
    _grinder->SetGrinderCoverVisibility(_configs.EnableMoneyStack);
    EXPECT_FALSE(_grinder->wallMeshRenderer->Object().ActiveSelf());
    ASSERT_TRUE(_stacks->IsInitialized);
    // Five cells of 2 cover the row from -5 to 5. A stack is 0.15 x 2 = 0.3 high, and 10 / 0.3 =
    // 33.3 is cut to 33.
    EXPECT_FLOAT_EQ(_stacks->CellWidth, 2.f);
    EXPECT_EQ(_stacks->StackMaxCount, 33) << "10 / 0.3";

    // (-4.9 + 5) / 2 = 0.05 falls in cell 0 and (4.9 + 5) / 2 = 4.95 in cell 4. Points beyond the
    // row, such as 7 and -7, count for the nearest end cell.
    EXPECT_EQ(_stacks->CellIndexForLocalX(-4.9f), 0);
    EXPECT_EQ(_stacks->CellIndexForLocalX(4.9f), 4);
    EXPECT_EQ(_stacks->CellIndexForLocalX(7.f), 4);
    EXPECT_EQ(_stacks->CellIndexForLocalX(-7.f), 0);

    // Fills cell 4 to its limit through the grinder, each finished ball adding one stack.
    for (int i = 0; i < 33; ++i) _grinder->NumboGrindComplete(Platform::Vector3(4.9f, 0.f, 0.f));
    EXPECT_EQ(_stacks->StackCountInCell(4), 33);
    // A full cell refuses with null, so callers must check the pointer before they use it.
    EXPECT_EQ(_stacks->StartMoneyStackDrop(Platform::Vector3(4.9f, 0.f, 0.f)), nullptr) << "the 34th adds none";
    EXPECT_NE(_stacks->StartMoneyStackDrop(Platform::Vector3(-7.f, 0.f, 0.f)), nullptr) << "other cells still fill";
    EXPECT_EQ(_stacks->StackCountInCell(0), 1);

    // The argument runs from 0 at the left end to 2 at the right end, so 1 would be the middle.
    EXPECT_EQ(_stacks->GetLocalPoint(0.f), Platform::Vector3(-5.f, 0.f, 0.f));
    EXPECT_EQ(_stacks->GetLocalPoint(2.f), Platform::Vector3(5.f, 0.f, 0.f));
    // Cell 2 spans -1 to 1, and half way across it is x 0.
    EXPECT_EQ(_stacks->CalculateCellWorldPoint(2, 0.5f), Platform::Vector3(0.f, 0.f, 0.f));
}

TEST_F(GrinderTest, StacksOffMakeNoStacksAndKeepTheCover) {
    _grinder->Initialize();
    _grinder->SetGrinderCoverVisibility(_configs.EnableMoneyStack);
    // Must be harmless with stacks off: the ball is still reported, but no cell gains a stack.
    _grinder->NumboGrindComplete(Platform::Vector3::Zero());
    for (int cell = 0; cell < 5; ++cell) EXPECT_EQ(_stacks->StackCountInCell(cell), 0);
    EXPECT_TRUE(_grinder->wallMeshRenderer->Object().ActiveSelf());
}

TEST_F(GrinderTest, BuiltGrinderHasItsSideCoverAndParts) {
    Platform::SceneObject* object = Platform::SceneObject::Create("Built");
    // Built on the right side, so its screen direction points left, into the field.
    Grinder* grinder = Grinder::AddTo(*object, Grinder::Aligment::Right, Platform::Vector3(8.f, 1.f, 1.f));
    EXPECT_EQ(object->Layer(), TagsAndLayers::GrinderLayerIndex());
    EXPECT_EQ(grinder->ScreenDirection(), Platform::Vector2(-1.f, 0.f));
    std::vector<GrinderPart*> parts;
    object->GetComponentsInChildren(parts);
    EXPECT_EQ(parts.size(), 2u);
    grinder->Initialize();
    EXPECT_TRUE(grinder->IsInitialized);
    grinder->SetGrinderCoverVisibility(true);
    // True hides the cover on a built grinder too, which also shows that AddTo has set the
    // renderer.
    EXPECT_FALSE(grinder->wallMeshRenderer->Object().ActiveSelf());
    grinder->PlayBoostParticle(); // no effect set: nothing happens
}

TEST_F(GrinderTest, GrinderPartsSpinAndTheMinePartKeepsThePersistentId) {
    Platform::SceneObject* part = Platform::SceneObject::Create("Part");
    auto* grinderPart = part->AddComponent<GrinderPart>();
    Platform::SceneObject* minePart = Platform::SceneObject::Create("MinePart");
    auto* mine = minePart->AddComponent<MineGrinderPart>();
    // Both parts spin as soon as they are added, with no call to start them.
    EXPECT_TRUE(grinderPart->Sequence.IsActive());
    ASSERT_TRUE(mine->Sequence.IsActive());
    EXPECT_EQ(mine->Sequence.Id(), MineGrinderPart::PersistentTweenId);
    // Spares tweens by their id alone, so the mine part's sequence goes on only because it carries
    // the persistent id.
    Platform::Tweens::KillAllExcept(MineGrinderPart::PersistentTweenId);
    EXPECT_FALSE(grinderPart->Sequence.IsActive());
    EXPECT_TRUE(mine->Sequence.IsActive());
}

} // namespace
