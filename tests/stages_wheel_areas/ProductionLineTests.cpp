// The production line of the wheel stage as the game builds it: the spawn cycle in step with
// the spouts (rates 1 and 2, a long frame crossing both marks, the rate re-read at a map load),
// the texts before and after the gate under the start-count boost and a permanent bonus, a
// number passing the gate and the end in one frame, the line following the stage, the tap speed
// for the belt and gears, and an inactive spawner refusing new numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"
#include "stages/wheel/ProductionLineNumboSpawnerGearAnimator.h"
#include "stages/wheel/ProductionLinePath.h"
#include "stages/wheel/WheelBonusGate.h"
#include "tests/stages_wheel/WheelStageFixture.h"
#include "tests/support/AllocationCounter.h"

using namespace WheelStageTesting;

namespace {

class ProductionLineTest : public WheelStageTest {
protected:
    void SetUp() override {
        WheelStageTest::SetUp();
        Build(false);
        spawner->spawnRateSource = [this] { return rate; };
        spawner->isStartCountBoostActive = [this] { return boost; };
        spawner->permanentStartCountEarned = [this] { return bonus; };
        manager->permanentStartCountEarned = [this] { return bonus; };
        manager->Initialize();
        line = spawner->productionLinePath.Get();
        gears = spawner->productionLineNumboSpawnerGearAnimator.Get();
        ASSERT_NE(line, nullptr);
        ASSERT_NE(gears, nullptr);
        // The line stands still during the frames the tests run; they drive it by hand.
        SetRate(0.f);
    }
    void SetRate(float value) {
        rate = value;
        spawner->RefreshSpawnRate();
    }
    // The glyph meshes of a dummy's live glyphs match text, character by character.
    static bool ShowsText(const Platform::SceneObject& dummy, const ProductionLineMeshAssigner& glyphs,
                          const std::u32string& text) {
        std::vector<const Platform::Mesh*> shown;
        for (const auto& child : dummy.Children())
            if (!child->IsDestroyed())
                if (auto* r = child->GetComponent<Platform::MeshRenderer>()) shown.push_back(r->GetMesh().get());
        if (shown.size() != text.size()) return false;
        for (size_t i = 0; i < text.size(); ++i)
            if (shown[i] != glyphs.FindMesh(text[i])) return false;
        return true;
    }
    float Length() const { return line->ProductionLineLength(); }

    float rate = 1.f;
    bool boost = false;
    int bonus = 0;
    ProductionLinePath* line = nullptr;
    ProductionLineNumboSpawnerGearAnimator* gears = nullptr;
};

TEST_F(ProductionLineTest, ANumberComesEveryCycleAtTheSpoutsDropPoint) {
    struct Case {
        float rate;
        int expected;
        float interval;
    };
    for (const Case c : {Case{1.f, 10, 1.6f}, Case{2.f, 20, 0.8f}}) {
        SCOPED_TRACE(c.rate);
        SetRate(c.rate);
        std::vector<float> times;
        const float step = 1.f / 60.f;
        for (int frame = 1; frame <= 960; ++frame)
            if (spawner->AdvanceCycle(step) == 1) times.push_back(static_cast<float>(frame) * step);
        ASSERT_EQ(static_cast<int>(times.size()), c.expected);
        EXPECT_NEAR(times[0], 0.675f / c.rate, step + 1e-4f);
        for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], c.interval, step + 1e-4f) << i;
        // Back to a fresh cycle for the next rate.
        while (spawner->CountdownTimer() != 0.f) spawner->AdvanceCycle(step);
    }
}

TEST_F(ProductionLineTest, ALongFrameCrossingBothMarksProducesOnceAndRestartsTheCycle) {
    SetRate(1.f);
    EXPECT_EQ(spawner->AdvanceCycle(0.5f), 0);
    EXPECT_EQ(spawner->AdvanceCycle(1.2f), 1);
    EXPECT_EQ(spawner->CountdownTimer(), 0.f);
    EXPECT_FALSE(spawner->SpawnedInCycle());
    EXPECT_EQ(line->FollowerObjects().size(), 1u);
    EXPECT_EQ(spawner->AdvanceCycle(0.7f), 1) << "the line keeps producing";
    EXPECT_EQ(line->FollowerObjects().size(), 2u);
}

TEST_F(ProductionLineTest, TheRateOfFireIsReadAgainAtEveryMapLoad) {
    SetRate(1.f);
    EXPECT_FLOAT_EQ(spawner->SpawnRate(), 1.f);
    rate = 1.5f; // a map change reset the speed upgrade: no upgrade event
    manager->LevelLoaded(nullptr);
    EXPECT_FLOAT_EQ(spawner->SpawnRate(), 1.5f);
    rate = 2.f;
    spawner->UpgradesController_OnItemUpgraded();
    EXPECT_FLOAT_EQ(spawner->SpawnRate(), 2.f);
    rate = std::nanf("");
    spawner->RefreshSpawnRate();
    EXPECT_EQ(spawner->SpawnRate(), 0.f) << "a broken rate stops the line";
    EXPECT_EQ(spawner->AdvanceCycle(10.f), 0);
}

// Grid value 7 under the start-count boost (times 2) shows $14; the gate adds the permanent
// bonus of 5: $19 after it, with the gate's particles.
TEST_F(ProductionLineTest, TheGateRelabelsTheNumberWithThePermanentBonus) {
    boost = true;
    bonus = 5;
    spawner->SetNumboCreateValue(7);
    Frames(1); // the gate shows its bonus
    WheelBonusGate* gate = manager->wheelBonusGate.Get();
    ASSERT_TRUE(gate->IsActive());
    SetRate(1.f);
    ASSERT_EQ(spawner->AdvanceCycle(0.7f), 1);
    SetRate(0.f);
    ASSERT_EQ(line->FollowerObjects().size(), 1u);
    const ProductionLinePath::FollowerObject& number = line->FollowerObjects()[0];
    EXPECT_EQ(number.modifiedValue, 19);
    Platform::SceneObject* dummy = number.objectTransform.Get();
    ASSERT_NE(dummy, nullptr);
    const ProductionLineMeshAssigner& glyphs = *spawner->productionLineMeshAssigner;
    EXPECT_TRUE(ShowsText(*dummy, glyphs, U"$14"));
    EXPECT_NEAR(Platform::Vector3::Distance(dummy->GetTransform().Position(), line->FirstPointOfPath()), 0.f, 1e-4f);

    // Just short of the gate, then just past it.
    const float toGate = Length() * static_cast<float>(line->TriggerPercent());
    line->Advance((toGate - 0.5f) / ProductionLinePath::DEFAULT_SPEED);
    EXPECT_FALSE(line->FollowerObjects()[0].IsMeshModified);
    EXPECT_FALSE(gate->gateParticle->IsPlaying());
    line->Advance(1.f / ProductionLinePath::DEFAULT_SPEED);
    EXPECT_TRUE(line->FollowerObjects()[0].IsMeshModified);
    EXPECT_TRUE(gate->gateParticle->IsPlaying());
    EXPECT_TRUE(ShowsText(*dummy, glyphs, U"$19"));
    // The dummy rides the belt with its glyphs stood up towards the camera, as a wheel's are.
    EXPECT_GT(dummy->GetTransform().Position().x, line->FirstPointOfPath().x);
    EXPECT_LT(Platform::Quaternion::Angle(dummy->GetTransform().Rotation(), Platform::Quaternion::Euler(-90.f, 0.f, 0.f)),
              0.1f);

    // At the end of the line the number leaves it and its dummy is destroyed.
    line->Advance(Length() / ProductionLinePath::DEFAULT_SPEED);
    EXPECT_TRUE(line->FollowerObjects().empty());
    Frames(1);
    EXPECT_EQ(number.objectTransform.Get(), nullptr);
}

TEST_F(ProductionLineTest, ANumberReachingTheGateAndTheEndInOneFramePassesTheGateOnce) {
    spawner->SetActiveState(true);
    int completed = 0;
    Platform::SceneObject* dummy = spawner->SpawnNumboWith("$3", 4, nullptr, 1.f, [&completed] { ++completed; });
    ASSERT_NE(dummy, nullptr);
    ASSERT_EQ(line->FollowerObjects().size(), 1u);
    line->Advance(2.f * Length() / ProductionLinePath::DEFAULT_SPEED);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(line->FollowerObjects().empty());
    EXPECT_TRUE(ShowsText(*dummy, *spawner->productionLineMeshAssigner, U"$4")) << "re-labelled on its way out";
    line->Advance(1.f);
    EXPECT_EQ(completed, 1);
}

TEST_F(ProductionLineTest, TheLineFollowsTheStageWhenAMapMovesIt) {
    const Platform::Vector3 before = line->FirstPointOfPath();
    const float length = Length();
    const Platform::Vector3 offset{0.f, 40.f, 0.f};
    manager->GetTransform().SetPosition(manager->GetTransform().Position() + offset);
    EXPECT_NEAR(Platform::Vector3::Distance(line->FirstPointOfPath(), before + offset), 0.f, 1e-3f);
    EXPECT_NEAR(Length(), length, 1e-3f);
    SetRate(1.f);
    ASSERT_EQ(spawner->AdvanceCycle(0.7f), 1);
    Platform::SceneObject* dummy = line->FollowerObjects()[0].objectTransform.Get();
    EXPECT_NEAR(Platform::Vector3::Distance(dummy->GetTransform().Position(), before + offset), 0.f, 1e-3f);
    line->Advance(0.1f);
    EXPECT_NEAR(dummy->GetTransform().Position().y, (before + offset).y, 1e-3f) << "a straight belt";
}

TEST_F(ProductionLineTest, TappingSpeedsUpTheBeltAndTheGearsAndTheirReturnToNormal) {
    spawner->SetActiveState(true);
    spawner->SpawnNumboWith("$1", 1, nullptr, 1.f);
    Platform::SceneObject* big = gears->gearBig.Get();
    const auto turnOver = [&](float seconds) {
        const Platform::Quaternion start = big->GetTransform().LocalRotation();
        gears->Advance(seconds);
        return Platform::Quaternion::Angle(start, big->GetTransform().LocalRotation());
    };
    const float normal = turnOver(0.1f);
    EXPECT_NEAR(normal, 0.1f * 360.f * std::fabs(gears->gearBigAngularSpeedInTurn), 0.05f);

    manager->WheelSystemInputHandler_OnTappedSpeedChange(2.f);
    EXPECT_FLOAT_EQ(line->ProductionLineBendSpeedMultiplier, 2.f);
    EXPECT_FLOAT_EQ(gears->AngularSpeedMultiplier, 2.f);
    EXPECT_NEAR(turnOver(0.1f), 2.f * normal, 0.1f);
    line->Advance(0.1f);
    EXPECT_NEAR(line->FollowerObjects()[0].travelledDistance, 2.f, 1e-4f);

    manager->WheelSystemInputHandler_OnTappedSpeedChange(1.f);
    line->Advance(0.1f);
    EXPECT_NEAR(line->FollowerObjects()[0].travelledDistance, 3.f, 1e-4f);
    EXPECT_NEAR(turnOver(0.1f), normal, 0.05f);
}

TEST_F(ProductionLineTest, AnInactiveSpawnerMakesNoNumbersButTheLineKeepsMoving) {
    SetRate(1.f);
    ASSERT_EQ(spawner->AdvanceCycle(0.7f), 1);
    spawner->SetActiveState(false);
    EXPECT_FALSE(line->IsActive);
    EXPECT_FALSE(gears->IsActive);
    EXPECT_EQ(spawner->AdvanceCycle(5.f), 0);
    spawner->SpawnNumboWith("$1", 1, nullptr, 1.f);
    EXPECT_EQ(line->FollowerObjects().size(), 1u) << "new numbers are refused";
    line->Advance(0.1f);
    EXPECT_NEAR(line->FollowerObjects()[0].travelledDistance, 1.f, 1e-4f);
}

// Frames in which the line neither produces, re-labels nor finishes a number allocate nothing:
// numbers riding the belt, the gears, the spawn cycle and the locked areas' per-frame state. (A
// finished number's dummy is destroyed through the scene's destroy queue, which takes a new
// buffer for every frame that destroys something.)
TEST_F(ProductionLineTest, QuietFramesOfTheLineAllocateNothing) {
    SetRate(1.f);
    Frames(120); // numbers on the belt, the first ones past the gate
    ASSERT_FALSE(line->FollowerObjects().empty());
    int quiet = 0;
    long news = 0;
    for (int i = 0; i < 240; ++i) {
        const int64_t added = line->AddedCount();
        const int64_t relabelled = line->RelabelledCount();
        const int64_t finished = line->FinishedCount();
        AllocationCounter::Start();
        Frames(1);
        const long made = AllocationCounter::Stop();
        if (line->AddedCount() != added || line->RelabelledCount() != relabelled || line->FinishedCount() != finished)
            continue;
        ++quiet;
        news += made;
    }
    EXPECT_GT(quiet, 150);
    EXPECT_EQ(news, 0) << "over " << quiet << " quiet frames";
}

} // namespace
