// The bumper: timed destruction, carried properties, merge test, form choice, labels and
// negative materials.
#include <gtest/gtest.h>

#include "PlayfieldTestFixture.h"
#include "playfield/bumpers/BumperController.h"
#include "platform/render/Material.h"

namespace {

class BumperTest : public PlayfieldTest {
protected:
    // Makes a bumper from the fixture's template and initialises it at once, so the configured
    // tables must be final before this call. The scene owns the result and frees it in TearDown.
    BumperController* NewBumper(MathOperationType operation, int level, const BumperMaterialSet& set = {}) {
        Platform::SceneObject* object = Platform::Scene::Instantiate(*_bumperTemplate);
        auto* bumper = object->GetComponent<BumperController>();
        bumper->Initialize(operation, level, nullptr, set);
        return bumper;
    }
};

TEST_F(BumperTest, TimedDestructionRaisesOnceAndHoldsWhilePaused) {
    BumperController* bumper = NewBumper(MathOperationType::Addition, 0);
    int raised = 0;
    bumper->OnDestroyTimedBumper.Subscribe([&](BumperBase*) { ++raised; });

    bumper->SetDestructDuration(2.f);
    EXPECT_TRUE(bumper->IsTimeDestructed());
    // 2 - 0.5 leaves 1.5 seconds, and 1.5 / 2 is the 0.75 checked as the share left.
    bumper->AdvanceDestructTimer(0.5f);
    EXPECT_FLOAT_EQ(bumper->DestructionTimeLeft(), 1.5f);
    EXPECT_FLOAT_EQ(bumper->DestructionLeftPercentage(), 0.75f);
    bumper->SetDestructTimerPaused(true);
    // More than the time left. Paused time is dropped, not saved up: after the pause the full 1.5
    // seconds are still needed.
    bumper->AdvanceDestructTimer(10.f);
    EXPECT_EQ(raised, 0) << "a paused countdown never runs out";
    bumper->SetDestructTimerPaused(false);
    // Uses up exactly what is left; reaching 0 is enough to raise the event.
    bumper->AdvanceDestructTimer(1.5f);
    EXPECT_EQ(raised, 1);
    bumper->AdvanceDestructTimer(1.f);
    EXPECT_EQ(raised, 1) << "raised once even if the owner keeps the item";

    // Counts into the same variable, so the 1 expected at the end is still the first bumper's
    // event.
    BumperController* untimed = NewBumper(MathOperationType::Addition, 0);
    untimed->OnDestroyTimedBumper.Subscribe([&](BumperBase*) { ++raised; });
    untimed->SetDestructDuration(0.f);
    untimed->AdvanceDestructTimer(100.f);
    EXPECT_EQ(raised, 1) << "a duration of 0 is not timed";
}

TEST_F(BumperTest, ClonePropertiesCarriesFlagsAndTimeLeftButNotTheItem) {
    BumperController* source = NewBumper(MathOperationType::Multiplication, 3);
    // Only the fourth flag is true, and it arrives as CanBeDragged, so a mix-up of the order would
    // show in the checks below.
    source->SetProperties(false, false, false, true, false);
    source->SetAsGift();
    source->SetDestructDuration(10.f);
    // Leaves 6 of 10 seconds, so time left and full duration can be told apart after the copy.
    source->AdvanceDestructTimer(4.f);
    source->SetDestructTimerPaused(true);

    BumperController* target = NewBumper(MathOperationType::Addition, 1);
    target->ClonePropertiesFrom(*source);
    EXPECT_FALSE(target->IsSaveable);
    EXPECT_FALSE(target->CanBeDraggedToBoard);
    EXPECT_FALSE(target->CanBeMerged);
    EXPECT_TRUE(target->CanBeDragged);
    EXPECT_FALSE(target->CanBeRecycable);
    EXPECT_TRUE(target->IsGift);
    EXPECT_FLOAT_EQ(target->DestructionTimeLeft(), 6.f);
    EXPECT_FLOAT_EQ(target->DestructDuration(), 10.f);
    // The source is paused but the pause is not carried: the target's countdown runs on from 6
    // seconds.
    EXPECT_FALSE(target->IsDestructTimePaused);
    EXPECT_EQ(target->Operation, MathOperationType::Addition);
    EXPECT_EQ(target->Level, 1);

    // Possible although CanBeMerged was just copied as false, so a caller that cares about the
    // flag has to test it separately.
    EXPECT_TRUE(target->CanMergePossibleWith(MathOperationType::Addition, 1));
    EXPECT_FALSE(target->CanMergePossibleWith(*source)) << "operation and level decide, flags do not";
}

TEST_F(BumperTest, InitializeShowsTheConfiguredFormLabelAndMaterials) {
    // Level 0 gives +4 and level 1 gives 0, one normal and one negative bumper from the same
    // table; the factors 0.5 and 1 do the same for multiplication.
    _configs.AddOperationNumbersList = {4.f, 0.f};
    _configs.MultiplyOperationNumbersList = {0.5f, 1.f};
    _configs.BumperFormType = BumperForms::Triangle;
    _configs.BumperScale = 0.f;
    auto add = Platform::Material::Create(Platform::ShaderKind::Lit, Platform::Color::White(), "add");
    auto sub = Platform::Material::Create(Platform::ShaderKind::Lit, Platform::Color::White(), "sub");
    auto mul = Platform::Material::Create(Platform::ShaderKind::Lit, Platform::Color::White(), "mul");
    auto div = Platform::Material::Create(Platform::ShaderKind::Lit, Platform::Color::White(), "div");
    // The order is add, multiply, subtract, divide. The last list is left empty on purpose, to see
    // it filled from the template.
    const BumperMaterialSet set({add}, {mul}, {sub}, {div}, {});

    BumperController* bumper = NewBumper(MathOperationType::Addition, 0, set);
    EXPECT_EQ(bumper->Form(), BumperForms::Triangle);
    ASSERT_NE(bumper->VisibleMesh(), nullptr);
    // The triangle is entry 3 of the renderers; the form that is not chosen has its object
    // switched off.
    EXPECT_EQ(bumper->VisibleMesh(), bumper->bumperMeshRenderers[3].Get());
    EXPECT_FALSE(bumper->bumperMeshRenderers[1]->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(bumper->GetTransform().LocalScale().x, 0.1f) << "the scale never goes below 0.1";
    EXPECT_EQ(bumper->OperationString, "+4");
    // The saved text holds the sign and the level, not the number: level 0 is saved as "+0" though
    // it shows "+4".
    EXPECT_EQ(bumper->SaveString, "+0");
    EXPECT_EQ(bumper->numberText->GetText(), "+4");
    EXPECT_EQ(bumper->VisibleMesh()->SharedMaterial(), add);
    EXPECT_FALSE(bumper->ActiveMaterialSet().collisionMaterials.empty()) << "filled from the template's set";

    // An addition of 0 counts as negative: it wears the subtract material, and its label has no
    // plus sign.
    BumperController* zero = NewBumper(MathOperationType::Addition, 1, set);
    EXPECT_TRUE(zero->IsNegative());
    EXPECT_EQ(zero->VisibleMesh()->SharedMaterial(), sub);
    EXPECT_EQ(zero->OperationString, "0");

    BumperController* half = NewBumper(MathOperationType::Multiplication, 0, set);
    EXPECT_TRUE(half->IsNegative());
    EXPECT_EQ(half->VisibleMesh()->SharedMaterial(), div);
    // The limit for factors is 1, and 1 itself is still on the positive side, so the multiply
    // material stays.
    BumperController* one = NewBumper(MathOperationType::Multiplication, 1, set);
    EXPECT_FALSE(one->IsNegative());
    EXPECT_EQ(one->VisibleMesh()->SharedMaterial(), mul);
}

TEST_F(BumperTest, RotationStartsStopsAndResets) {
    BumperController* bumper = NewBumper(MathOperationType::Addition, 0);
    bumper->InitOrUpdateRotateTweener(BumperRotationType::Any, 0.f);
    EXPECT_FALSE(bumper->IsRotating());
    bumper->InitOrUpdateRotateTweener(BumperRotationType::Clockwise, 90.f);
    EXPECT_TRUE(bumper->IsRotating());
    // Lets it turn part of the way, so the identity check at the end shows a real reset and not a
    // bumper that never moved.
    Platform::Tweens::Update(0.5f, 0.5f);
    bumper->InitOrUpdateRotateTweener(BumperRotationType::Any, 0.f);
    EXPECT_FALSE(bumper->IsRotating());
    EXPECT_EQ(bumper->GetTransform().LocalRotation(), Platform::Quaternion::Identity());
}

} // namespace
