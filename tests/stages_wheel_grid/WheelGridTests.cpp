// The wheel grid: its cells, the chain of turning wheels and the end-of-frame reports, drops
// (place, merge, swap, refusal), the tutorial's limits and saving switch, the turn-speed
// multiplier, the map-unload reset, the 64-bit row sum and the transmitter stick.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "WheelGridFixture.h"
#include "platform/particles/ParticleSystem.h"
#include "stages/wheel/WheelTransmitterStick.h"
#include "tests/support/AllocationCounter.h"

namespace WheelGridTesting {
namespace {

using Platform::Vector3;

// Adds nothing to the base fixture but its own suite name. SetUp makes just the templates, so
// _grid, _board and _manager stay null until a test calls Build; saved text that the grid should
// load has to be stored before that call.
class WheelGridChainTest : public WheelGridTest {};

// Compares each component within 1e-4, for positions that come out of float arithmetic. A failure
// is reported at the line of the component that differs, not at the caller.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Row y has its centre (y + 0.5) cells above the grid's origin, while the columns are centred
// about it: with three columns and a cell of 2.4, cell (0, 0) lies at (-2.4, 1.2).
TEST_F(WheelGridChainTest, CellsAreCentredOnTheGridAndKnowTheirNeighbours) {
    Build(3, 2);
    // Moving the grid after Build leaves the local positions as they were and shifts the world
    // ones: (1, 1) is in the middle column, so its x is 10 and its y is 5 + 3.6 = 8.6.
    _grid->GetTransform().SetLocalPosition(Vector3(10.f, 5.f, 0.f));
    ExpectNear(_grid->CalculateCellLocalPosition(0, 0), Vector3(-Cell, 0.5f * Cell, 0.f));
    ExpectNear(_grid->CalculateCellLocalPosition(2, 1), Vector3(Cell, 1.5f * Cell, 0.f));
    ExpectNear(_grid->CalculateCellWorldPosition(1, 1), Vector3(10.f, 5.f + 1.5f * Cell, 0.f));
    ExpectNear(Slot(2, 1).GetTransform().LocalPosition(), _grid->CalculateCellLocalPosition(2, 1));
    EXPECT_EQ(Slot(1, 0).LeftSlotController.Get(), &Slot(0, 0));
    EXPECT_EQ(Slot(1, 0).RightSlotController.Get(), &Slot(2, 0));
    EXPECT_EQ(Slot(0, 1).LeftSlotController.Get(), nullptr);
    EXPECT_EQ(Slot(2, 1).RightSlotController.Get(), nullptr);
    // The two cells differ although x + y is even for both, so the direction cannot follow a
    // chequered pattern.
    EXPECT_FALSE(Slot(0, 0).IsTurnDirectionCCW);
    EXPECT_TRUE(Slot(1, 1).IsTurnDirectionCCW);
    EXPECT_EQ(_grid->GetWheelSlotControllerByIndex(3, 0), nullptr);
    EXPECT_EQ(_grid->GetWheelSlotControllerByIndex(0, -1), nullptr);
    // Starts as a valid pointer, so that the null afterwards shows that a failed lookup clears its
    // out argument instead of leaving the old slot in it.
    WheelSlotController* none = &Slot(0, 0);
    EXPECT_FALSE(_grid->TryGetLeftWheelSlotController(0, 0, none));
    EXPECT_EQ(none, nullptr);
    // Every slot is acquired and its stick hidden until two wheels stand side by side.
    EXPECT_TRUE(Slot(2, 1).IsAcquired);
    EXPECT_FALSE(Slot(0, 0).transmitterStick->IsVisible());
}

TEST_F(WheelGridChainTest, ARowTurnsFromItsLeftEndUpToTheFirstGap) {
    // Each entry after the # reads level?x*y, so 4?1*1 puts level 4 into cell (1, 1). The text
    // must be stored before Build, because initialising the grid loads it.
    Platform::SettingsStore::SetString(PlayerPrefKeys::WheelSlotSaveData, "110#1?0*0_2?1*0_3?2*0_4?1*1_5?2*1");
    Build(3, 2);
    // Loaded wheels stand still until their cells report at the end of the first frame.
    EXPECT_EQ(Speeds(0), "0 0 0");
    EXPECT_EQ(_valueChanges, 0);
    Frames(1);
    EXPECT_EQ(Speeds(0), "50 -50 50");
    EXPECT_EQ(Speeds(1), ". 0 0"); // no wheel in (0, 1): the row does not turn
    // One report per loaded wheel, also from row 1, whose wheels do not turn. Build subscribes
    // after loading and still catches them, since the reports wait for the end of the frame.
    EXPECT_EQ(_valueChanges, 5);
    // Row 0 gives 1 + 2 + 3 = 6. Row 1 holds 4 and 5 but counts 0, because a wheel adds its number
    // only while the chain from column 0 reaches it.
    EXPECT_EQ(_grid->CalculateTotalTurningWheelValueByRow(0), 6);
    EXPECT_EQ(_grid->CalculateTotalTurningWheelValueByRow(1), 0);
    EXPECT_TRUE(Slot(0, 0).transmitterStick->IsVisible());
    EXPECT_TRUE(Slot(0, 0).transmitterStick->IsActive);
    EXPECT_TRUE(Slot(1, 0).transmitterStick->IsVisible());
    EXPECT_FALSE(Slot(2, 0).transmitterStick->IsVisible()); // no right neighbour
    EXPECT_TRUE(Slot(1, 1).transmitterStick->IsVisible());   // two wheels, shown but not turning
    EXPECT_FALSE(Slot(1, 1).transmitterStick->IsActive);
    EXPECT_EQ(_combos.back(), std::make_pair(1, false));
    EXPECT_TRUE(_grid->CheckRowComboWithoutEventFiring(0));

    // Emptying the middle cell leaves only (0, 0) turning.
    Slot(1, 0).DestroyActiveWheelItem();
    Slot(1, 0).SetActiveWheelItem(nullptr);
    Frames(1);
    // The wheel in (2, 0) is still there but lies past the gap, so it stops and the sum falls from
    // 6 to 1.
    EXPECT_EQ(Speeds(0), "50 . 0");
    EXPECT_EQ(_grid->CalculateTotalTurningWheelValueByRow(0), 1);
    EXPECT_FALSE(Slot(0, 0).transmitterStick->IsVisible());
    // Blocking column 0 (the row's power) stops the whole row; the row counts nothing.
    Slot(0, 0).SetTurnBlockedState(true);
    _grid->RefreshSlotControllerChainMotions();
    EXPECT_EQ(Speeds(0), "0 . 0");
    EXPECT_EQ(_grid->CalculateTotalTurningWheelValueByRow(0), 0);
}

TEST_F(WheelGridChainTest, LiftingAWheelStopsItAndTheWheelsToItsRightAtOnce) {
    Build();
    Put(1, 0, 0);
    Put(1, 1, 0);
    Put(1, 2, 0);
    Frames(1);
    ASSERT_EQ(Speeds(0), "50 -50 50");
    _combos.clear();
    const int changes = _valueChanges;
    // No frame runs between the lift and the checks. The lifted wheel still belongs to its slot,
    // hence a 0 and not a dot in the speeds, but the chain now ends before it.
    Slot(1, 0).OnDragStart();
    EXPECT_EQ(Speeds(0), "50 0 0");
    EXPECT_EQ(_combos, (std::vector<std::pair<int, bool>>{{0, false}}));
    EXPECT_FALSE(Slot(0, 0).transmitterStick->IsVisible()); // its neighbour is lifted
    EXPECT_EQ(_grid->CalculateTotalTurningWheelValueByRow(0), 1);
    Frames(1);
    EXPECT_EQ(_valueChanges, changes); // lifting reports no change
    // Putting it back restores both at the end of the frame.
    Slot(1, 0).OnDragEnd(nullptr);
    EXPECT_EQ(Speeds(0), "50 0 0");
    Frames(1);
    EXPECT_EQ(Speeds(0), "50 -50 50");
    // Two wheels start again, but just the one cell that got its wheel back reports.
    EXPECT_EQ(_valueChanges, changes + 1);
    EXPECT_EQ(_combos.back(), std::make_pair(0, true));
}

TEST_F(WheelGridChainTest, DroppingOnAnEmptyCellMovesTheWheel) {
    Build();
    WheelItem* wheel = Put(2, 0, 0);
    Frames(1);
    // Drop lifts the source, asks the target for a result and ends the drag with that target. The
    // wheel object itself changes cells, which the pointer check below shows.
    EXPECT_EQ(Drop(Slot(0, 0), Slot(2, 1)), DragResult::EmptyPosition);
    EXPECT_EQ(WheelAt(2, 1), wheel);
    EXPECT_EQ(WheelAt(0, 0), nullptr);
    EXPECT_EQ(wheel->GetTransform().Position(), Slot(2, 1).GetTransform().Position());
    // The text is already written within the drop, with no frame needed, and has no entry for the
    // emptied cell.
    EXPECT_EQ(GridText(), "110#2?2*1");
    EXPECT_FALSE(Slot(0, 0).IsDragging);
    _valueChanges = 0;
    Frames(1);
    EXPECT_EQ(_valueChanges, 2); // target, then source
    EXPECT_EQ(wheel->TurnSpeed, 0.f); // row 1 has no wheel in its first cell
}

TEST_F(WheelGridChainTest, TwoEqualWheelsMergeIntoOneOfTheNextLevel) {
    Build();
    Put(4, 0, 0);
    WheelItem* dragged = Put(4, 1, 0);
    Put(1, 2, 0);
    Frames(1);
    ASSERT_EQ(GridText(), "110#4?0*0_4?1*0_1?2*0");
    EXPECT_EQ(Drop(Slot(1, 0), Slot(0, 0)), DragResult::Merge);
    EXPECT_EQ(Row(0), "5 - 1");
    EXPECT_EQ(WheelAt(0, 0)->Number, 5);
    EXPECT_EQ(GridText(), "110#5?0*0_1?2*0");
    EXPECT_TRUE(dragged->Object().IsDestroyed());
    // The sparks play at the target and then remove themselves.
    std::vector<Platform::ParticleSystem*> sparks = Platform::Scene::FindComponents<Platform::ParticleSystem>();
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_TRUE(sparks[0]->IsPlaying());
    EXPECT_EQ(sparks[0]->GetTransform().Position(), Slot(0, 0).GetTransform().Position());
    Frames(1);
    EXPECT_EQ(LiveWheels(), 2);
    // The merge leaves a gap at (1, 0), so the level 1 wheel to its right stops.
    EXPECT_EQ(Speeds(0), "50 . 0");
    // 120 frames are two seconds, enough for the sparks to run out and their object to go.
    Frames(120);
    EXPECT_TRUE(Platform::Scene::FindComponents<Platform::ParticleSystem>().empty());
    EXPECT_EQ(_grid->GetHighestWheelItemLevel(), 5);
}

TEST_F(WheelGridChainTest, UnequalWheelsSwapLevelsOnlyWithSwapping) {
    Build();
    WheelItem* two = Put(2, 0, 0);
    WheelItem* three = Put(3, 1, 0);
    Frames(1);
    // Swapping off: the dragged wheel goes back where it was.
    EXPECT_EQ(Drop(Slot(0, 0), Slot(1, 0)), DragResult::Swap);
    EXPECT_EQ(Row(0), "2 3 -");
    EXPECT_EQ(two->GetTransform().Position(), Slot(0, 0).GetTransform().Position());
    // Swapping on: each wheel object stays, the levels change places.
    EXPECT_EQ(Drop(Slot(0, 0), Slot(1, 0), true), DragResult::Swap);
    EXPECT_EQ(Row(0), "3 2 -");
    EXPECT_EQ(WheelAt(0, 0), two);
    EXPECT_EQ(WheelAt(1, 0), three);
    EXPECT_EQ(two->Number, 3);
    EXPECT_EQ(GridText(), "110#3?0*0_2?1*0");
    // With swapping, Drop calls OnSwap on both slots and no OnDragEnd, so OnSwap itself has to end
    // the drag.
    EXPECT_FALSE(Slot(0, 0).IsDragging);
}

TEST_F(WheelGridChainTest, DropRuleByTarget) {
    Build(3, 2);
    Put(2, 0, 0);
    Put(2, 1, 0);
    Put(3, 2, 0);
    // The target is asked, with the source as the argument. Asking moves nothing, so the same
    // three wheels serve all the cases below.
    EXPECT_EQ(Slot(1, 0).CalculateDragResult(&Slot(0, 0)), DragResult::Merge);
    EXPECT_EQ(Slot(2, 0).CalculateDragResult(&Slot(0, 0)), DragResult::Swap);
    EXPECT_EQ(Slot(0, 1).CalculateDragResult(&Slot(0, 0)), DragResult::EmptyPosition);
    EXPECT_EQ(Slot(0, 1).CalculateDragResult(nullptr), DragResult::None);
    // Same cell and source as in the EmptyPosition case above, so the answer changes through
    // IsAcquired alone.
    Slot(0, 1).IsAcquired = false;
    EXPECT_EQ(Slot(0, 1).CalculateDragResult(&Slot(0, 0)), DragResult::None);
    // A slot whose drag is disabled cannot be lifted; an empty one neither.
    EXPECT_TRUE(Slot(0, 0).IsDraggable());
    _grid->DisableSlotDrag(0, 0);
    EXPECT_FALSE(Slot(0, 0).IsDraggable());
    EXPECT_TRUE(Slot(1, 0).IsDraggable());
    EXPECT_FALSE(Slot(1, 1).IsDraggable());
    EXPECT_EQ(Slot(1, 1).GetLevel(), 0);
    EXPECT_EQ(Slot(1, 1).GetInfoText(), "");
    EXPECT_EQ(Slot(2, 0).GetInfoText(), "3");
}

TEST_F(WheelGridChainTest, TutorialLimitsRefuseDropsUntilLifted) {
    Build();
    Put(2, 0, 0);
    Put(2, 2, 1);
    Frames(1);
    // The limit is on being dropped upon, not on lifting: (2, 1) falls under it too, and its wheel
    // can still be picked up for the drops below.
    _grid->DisableAllSlotDropOverExcept(0, 0);
    EXPECT_TRUE(Slot(1, 0).IsDropOverDisabled);
    EXPECT_FALSE(Slot(0, 0).IsDropOverDisabled);
    EXPECT_EQ(Drop(Slot(2, 1), Slot(1, 0)), DragResult::None);
    EXPECT_EQ(Row(0), "2 - -");
    EXPECT_EQ(Row(1), "- - 2");
    // The allowed target still merges.
    _grid->DisableSlotDrag(1, 1);
    EXPECT_EQ(Drop(Slot(2, 1), Slot(0, 0)), DragResult::Merge);
    EXPECT_EQ(Row(0), "3 - -");
    // Cell (1, 1) was locked against dragging just before, so that the reset is seen to lift both
    // kinds of limit.
    _grid->ResetAllDisabledDragDropProperties();
    EXPECT_FALSE(Slot(1, 0).IsDropOverDisabled);
    EXPECT_FALSE(Slot(1, 1).IsDragDisabled);
    EXPECT_EQ(Drop(Slot(0, 0), Slot(1, 0)), DragResult::EmptyPosition);
}

TEST_F(WheelGridChainTest, SavingSwitchedOffStillTellsOfChangesAndWritesWhenBack) {
    Build();
    Put(2, 0, 0);
    ASSERT_EQ(GridText(), "110#2?0*0");
    _grid->SetSaveDisabledState(true);
    const int changed = _slotsChanged;
    EXPECT_EQ(Drop(Slot(0, 0), Slot(1, 1)), DragResult::EmptyPosition);
    EXPECT_EQ(GridText(), "110#2?0*0");
    // A move touches two cells, so the test asks for more events than before and not for an exact
    // count.
    EXPECT_GT(_slotsChanged, changed);
    // Switching back on writes the current state in the same call; without that the stored text
    // would keep the wheel at (0, 0) until the next change.
    _grid->SetSaveDisabledState(false);
    EXPECT_EQ(GridText(), "110#2?1*1");
}

TEST_F(WheelGridChainTest, TapSpeedReachesWheelsAndSticks) {
    Build();
    Put(1, 0, 0);
    Put(1, 1, 0);
    Frames(1);
    _grid->UpdateAllSlotControllersActiveWheelTurnSpeed(1.2f);
    EXPECT_FLOAT_EQ(WheelAt(0, 0)->TurnSpeedMultiplier, 1.2f);
    EXPECT_FLOAT_EQ(WheelAt(1, 0)->TurnSpeedMultiplier, 1.2f);
    // Cell (2, 1) has no wheel and its stick is hidden, yet the multiplier reaches it as well.
    EXPECT_FLOAT_EQ(Slot(2, 1).transmitterStick->AngularTurnSpeedMultiplier, 1.2f);
}

TEST_F(WheelGridChainTest, UnloadDestroysEveryWheelWithoutReportsAndEmptiesTheText) {
    Build();
    Put(1, 0, 0);
    Put(1, 1, 0);
    Frames(1);
    Put(3, 2, 1); // its report would come at the end of this frame
    // Taken while the report of the last Put still waits, so a higher value count later would mean
    // that it outlived the unload.
    const int changed = _slotsChanged, values = _valueChanges;
    _grid->UnloadLevel();
    EXPECT_EQ(GridText(), "");
    EXPECT_TRUE(_grid->IsEverySlotEmpty());
    // A grid without wheels answers -1, unlike a single empty slot, whose GetLevel gives 0.
    EXPECT_EQ(_grid->GetHighestWheelItemLevel(), -1);
    EXPECT_FALSE(Slot(0, 0).transmitterStick->IsVisible());
    Frames(2);
    EXPECT_EQ(LiveWheels(), 0);
    EXPECT_EQ(_slotsChanged, changed);
    EXPECT_EQ(_valueChanges, values);
}

TEST_F(WheelGridChainTest, InactiveGridStopsItsWheelsAndChecksRowsWhenBack) {
    Build();
    Put(1, 0, 0);
    Put(1, 1, 0);
    Put(1, 2, 0);
    Frames(1);
    _grid->SetActiveState(false);
    EXPECT_FALSE(WheelAt(0, 0)->IsActive);
    const float before = WheelAt(0, 0)->GetTransform().Rotation().z;
    Frames(10);
    EXPECT_EQ(WheelAt(0, 0)->GetTransform().Rotation().z, before);
    _combos.clear();
    _grid->SetActiveState(true);
    EXPECT_TRUE(WheelAt(0, 0)->IsActive);
    // Coming back raises one event per row, in row order and within the call: row 0 is full, row 1
    // is empty and so false.
    EXPECT_EQ(_combos, (std::vector<std::pair<int, bool>>{{0, true}, {1, false}}));
    _combos.clear();
    _grid->SetActiveState(true); // unchanged: nothing
    EXPECT_TRUE(_combos.empty());
}

TEST_F(WheelGridChainTest, RowSumDoesNotWrap) {
    // One entry is enough, as the wheels here are all level 1. 2.0e9 is exact in a float and fits
    // an int, whose limit is 2147483647; the sum of two, 4000000000, no longer does.
    _configs.WheelSystemWheelLevelValues = {2.0e9f};
    Build(3, 1);
    Put(1, 0, 0);
    Put(1, 1, 0);
    Put(1, 2, 0);
    Frames(1);
    EXPECT_EQ(WheelAt(0, 0)->Number, 2000000000);
    EXPECT_EQ(_grid->CalculateTotalTurningWheelValueByRow(0), 6000000000LL);
}

TEST_F(WheelGridChainTest, ReportOfASlotDestroyedInItsFrameNeverArrives) {
    Build();
    // Put leaves a report due at the end of the frame, and the grid goes before that.
    Put(1, 0, 0);
    const int values = _valueChanges;
    _grid->Object().Destroy();
    Frames(2);
    EXPECT_EQ(_valueChanges, values);
}

TEST_F(WheelGridChainTest, OddColumnStickRunsHalfATurnAhead) {
    Build();
    Put(1, 0, 0);
    Put(1, 1, 0);
    Put(1, 2, 0);
    Frames(30);
    WheelTransmitterStick& even = *Slot(0, 0).transmitterStick;
    WheelTransmitterStick& odd = *Slot(1, 0).transmitterStick;
    ASSERT_TRUE(even.IsActive && odd.IsActive);
    // Both the same speeds: half a turn ahead puts the rod on the opposite side.
    const Vector3 a = even.stickVisual->GetTransform().LocalPosition();
    const Vector3 b = odd.stickVisual->GetTransform().LocalPosition();
    EXPECT_NEAR(a.x, -b.x, 1e-4f);
    EXPECT_NEAR(a.z, -b.z, 1e-4f);
    // Two rods at the centre would pass the checks above, since 0 equals -0; this asks for a real
    // distance from the axis.
    EXPECT_GT(std::abs(a.x) + std::abs(a.z), 0.01f);
    // It stands midway between its two wheels, in front of them.
    const Vector3 mid = (Slot(0, 0).GetTransform().Position() + Slot(1, 0).GetTransform().Position()) * 0.5f;
    EXPECT_NEAR(even.GetTransform().Position().x, mid.x, 1e-4f);
    EXPECT_NEAR(even.GetTransform().Position().z, WheelSlotFactory::StickDepth, 1e-4f);
    // A stopped stick keeps its place.
    Slot(1, 0).OnDragStart();
    // Read after the lift, which has already stopped this stick, so a difference after the ten
    // frames could come from the stick alone.
    const Vector3 stopped = even.stickVisual->GetTransform().LocalPosition();
    Frames(10);
    EXPECT_FALSE(even.IsVisible());
    EXPECT_EQ(even.stickVisual->GetTransform().LocalPosition(), stopped);
}

TEST_F(WheelGridChainTest, TurningGridAllocatesNothingPerFrame) {
    Build(5, 5, 4);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) Put(1 + (x + y) % 4, x, y);
    Frames(30);
    _grid->UpdateAllSlotControllersActiveWheelTurnSpeed(1.5f);
    // The calls that are measured run here once beforehand, so memory taken on first use does not
    // count as a cost per frame.
    Frames(2);
    AllocationCounter::Start();
    for (int i = 0; i < 120; ++i) {
        // The multiplier differs in each frame, from 1.0 up to 1.119, so the update has a new
        // value to pass on each time. No expectation stands inside the loop, as it could allocate
        // too.
        _grid->UpdateAllSlotControllersActiveWheelTurnSpeed(1.f + 0.001f * static_cast<float>(i));
        Frames(1);
    }
    EXPECT_EQ(AllocationCounter::Stop(), 0);
}

} // namespace
} // namespace WheelGridTesting
