// The wheel system manager on the stage as the game builds it: the total turning value from
// rows, gaps and power sources (and when it is not recomputed), the enable rule and its stored
// flag, the highest-level event, wheels for the board, the transfer rules at a map unload, and
// the spawner's boosted and bonus values with their saturation.
#include <cmath>
#include <limits>

#include "tests/stages_wheel/WheelStageFixture.h"

#include "stages/wheel/WheelNumboItem.h"
#include "stages/wheel/WheelSystemDragInputManager.h"

namespace WheelStageTesting {
namespace {

using Platform::SettingsStore;

// Establishes the layout that the other tests rely on: row y is paired with source y, which is why
// the purchase-type lists below have five entries.
TEST_F(WheelStageTest, BuiltStageHasFiveRowsWithASourceEachAndItsBoard) {
    Build();
    EXPECT_EQ(grid->yCount, 5);
    EXPECT_EQ(sources->PowerSourceCount(), 5);
    EXPECT_EQ(static_cast<int>(board->boardSlotControllers.size()), WheelStageBuilder::BoardSlotCount);
    ASSERT_NE(manager->cameraPoint.Get(), nullptr);
    EXPECT_TRUE(manager->IsWheelSystemEnabled());
    // Stage at depth 0 and x 0; every slot collider on the "Wheel" layer.
    EXPECT_FLOAT_EQ(manager->GetTransform().Position().z, 0.f);
    EXPECT_FLOAT_EQ(manager->GetTransform().Position().x, 0.f);
    const int wheelLayer = TagsAndLayers::WheelLayerIndex();
    for (int x = 0; x < grid->xCount; ++x)
        for (int y = 0; y < grid->yCount; ++y) EXPECT_EQ(grid->GetWheelSlotControllerByIndex(x, y)->Object().Layer(), wheelLayer);
    for (auto& slot : board->boardSlotControllers) EXPECT_EQ(slot->Object().Layer(), wheelLayer);
}

// The expected value is the whole total, including the 1 that an empty grid already yields.
struct TotalCase {
    const char* name;
    std::vector<int> row0;   // levels from column 0 (0: empty)
    std::vector<int> types;  // power-source purchase types
    int expected;
};

// A row sums its wheels from column 0 up to the first gap, and the multiplier applies only to a
// full row. So {1, 2, 0, 4} gives 1 + 1 + 2 = 4: the last wheel is cut off and the 1.5 is not
// used.
TEST_F(WheelStageTest, TotalTurningValueFollowsRowsGapsAndPoweredSources) {
    // Four columns; level n is worth n; source 0 multiplies by 1.5 when acquired and powering.
    const std::vector<TotalCase> cases = {
        {"empty grid", {}, {0, 0, 0, 0, 0}, 1},
        {"full powered row summing to 5: 1 + 7.5 rounds to 8", {1, 1, 1, 2}, {0, 0, 0, 0, 0}, 8},
        {"full powered row summing to 7: 1 + 10.5 rounds to 12", {1, 2, 2, 2}, {0, 0, 0, 0, 0}, 12},
        {"gap: wheels right of an empty cell do not count", {1, 2, 0, 4}, {0, 0, 0, 0, 0}, 4},
        {"no wheel in column 0: the row counts 0", {0, 2, 3, 4}, {0, 0, 0, 0, 0}, 1},
        {"source not acquired: no multiplier", {1, 1, 1, 2}, {2, 0, 0, 0, 0}, 6},
    };
    for (const TotalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::Scene::Clear(true);
        // Put saves each wheel, so without this the next stage would load the row of the previous
        // case.
        SettingsStore::DeleteAll();
        configs.WheelSystemPowerSourcesPurchaseTypes = c.types;
        // Publishes the changed purchase types; this has to come before Build, which sets up the
        // sources from them.
        configs.Initialize();
        Build();
        EXPECT_EQ(Total(), 1);
        PutRow(0, c.row0);
        // Placing wheels does not update the total at once; it is worked out as frames run.
        Frames(2);
        EXPECT_EQ(Total(), c.expected);
    }
}

TEST_F(WheelStageTest, RowsAboveAddUpWhenTheRowsBelowCarryPower) {
    Build();
    PutRow(0, {1, 1, 1, 2}); // 5 x 1.5
    PutRow(1, {3, 0, 0, 0}); // 3, row not full
    Frames(2);
    EXPECT_EQ(Total(), 12); // 1 + 7.5 + 3 = 11.5 -> 12
    // Emptying (0, 0) cuts the power to every row above.
    grid->GetWheelSlotControllerByIndex(0, 0)->DestroyActiveWheelItem();
    grid->GetWheelSlotControllerByIndex(0, 0)->SetActiveWheelItem(nullptr);
    Frames(2);
    // Row 0 counts nothing without its first wheel, and the untouched 3 in row 1 is lost too
    // because no power reaches it. Only the base 1 remains.
    EXPECT_EQ(Total(), 1);
}

TEST_F(WheelStageTest, LiftingAWheelOrAcquiringASourceDoesNotRecomputeTheTotal) {
    // Type 2 leaves source 0 locked at the start, so the full row counts plainly: 1 + 5 = 6.
    configs.WheelSystemPowerSourcesPurchaseTypes = {2, 0, 0, 0, 0};
    configs.Initialize();
    Build();
    PutRow(0, {1, 1, 1, 2});
    Frames(2);
    ASSERT_EQ(Total(), 6);

    // Acquiring the row's source: the total waits for the next grid change.
    sources->GetPowerSource(0)->SetAsAcquired(true);
    // The supply is refreshed by hand, so the source is acquired and up to date while the grid
    // itself has not changed. A total still at 6 then shows that only grid changes trigger the
    // sum.
    sources->UpdateEachPowerSourcePowerSupplyStatus();
    Frames(2);
    EXPECT_EQ(Total(), 6);

    // Lifting the first wheel stops the row at once, the total stays.
    WheelSlotController* first = grid->GetWheelSlotControllerByIndex(0, 0);
    first->OnDragStart();
    Frames(2);
    EXPECT_EQ(Total(), 6);
    // Putting it back is a grid change: now the acquired source counts.
    first->OnDragEnd(nullptr);
    Frames(2);
    // 1 + 5 x 1.5 = 8.5, which rounds to the even 8.
    EXPECT_EQ(Total(), 8);
}

TEST_F(WheelStageTest, SavedWheelsCountAtTheEndOfTheFirstFrame) {
    // Entries are separated by underscores and read level?column*row, so the last one is a level 5
    // wheel in column 0 of row 1. Row 0 is full with 1, 1, 1 and 2.
    SettingsStore::SetString(PlayerPrefKeys::WheelSlotSaveData, "110#1?0*0_1?1*0_1?2*0_2?3*0_5?0*1");
    Build();
    EXPECT_EQ(Total(), 1); // right after start-up
    Frames(1);
    EXPECT_EQ(Total(), 14); // 1 + 7.5 + 5 = 13.5 -> 14 (half to even)
}

TEST_F(WheelStageTest, TotalsSaturateAndRoundHalfToEven) {
    // Both sums lie exactly halfway between two integers and go to the even neighbour, so one
    // rounds down and the other up.
    EXPECT_EQ(WheelSystemManager::TotalFromSum(8.5f), 8);
    EXPECT_EQ(WheelSystemManager::TotalFromSum(11.5f), 12);
    // The sum is above 2147483647, the largest 32-bit value, and is clamped to it. Infinity ends
    // the same way, while a sum that is not a number gives 0.
    EXPECT_EQ(WheelSystemManager::TotalFromSum(3.0e9f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(WheelSystemManager::TotalFromSum(std::numeric_limits<float>::infinity()), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(WheelSystemManager::TotalFromSum(std::nanf("")), 0);

    // Wheel numbers past the table saturate; a row of them sums without wrapping.
    configs.WheelSystemWheelLevelValues = {1.f, 2.0e9f};
    configs.Initialize();
    EXPECT_EQ(WheelSystemManager::GetWheelNumberFromLevel(2), 2000000000);
    // The table has two entries, so level 3 is past its end and gets the maximum. Levels below 1
    // read the first entry instead.
    EXPECT_EQ(WheelSystemManager::GetWheelNumberFromLevel(3), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(WheelSystemManager::GetWheelNumberFromLevel(0), 1);
    EXPECT_EQ(WheelSystemManager::GetWheelNumberFromLevel(-5), 1);
    Build();
    // Two wheels of 2000000000 sum to 4000000000, which no longer fits in 32 bits. The row is not
    // full, so no multiplier takes part.
    PutRow(0, {2, 2, 0, 0});
    Frames(2);
    EXPECT_EQ(Total(), std::numeric_limits<int32_t>::max());
}

TEST_F(WheelStageTest, SpawnerBoostsAndAddsThePermanentBonusWithoutWrapping) {
    Build();
    bool boost = false;
    int bonus = 0;
    // Both sources capture the locals by reference, so assigning boost or bonus later changes what
    // the spawner reads on its next call.
    spawner->isStartCountBoostActive = [&] { return boost; };
    spawner->permanentStartCountEarned = [&] { return bonus; };
    spawner->SetNumboCreateValue(7);
    EXPECT_EQ(spawner->NumboCreateValueWithoutBonus(), 7);
    EXPECT_EQ(spawner->TotalNumboCreateValue(), 7);
    boost = true;
    bonus = 5;
    // The boost doubles 7 to 14, and the bonus is added after it: 14 + 5 = 19. The bonus itself is
    // not doubled.
    EXPECT_EQ(spawner->NumboCreateValueWithoutBonus(), 14);
    EXPECT_EQ(spawner->TotalNumboCreateValue(), 19);
    configs.SideRewardStartCountMultiplier = 2.5f;
    configs.Initialize();
    spawner->SetNumboCreateValue(3); // 7.5 -> 8
    EXPECT_EQ(spawner->NumboCreateValueWithoutBonus(), 8);
    // 1000000000 x 2.5 is beyond the 32-bit range, so the boosted value is already clamped before
    // a bonus is added.
    spawner->SetNumboCreateValue(1000000000);
    EXPECT_EQ(spawner->NumboCreateValueWithoutBonus(), std::numeric_limits<int32_t>::max());
    // Both parts are now at the maximum, so a plain integer addition would overflow; the total has
    // to stay at the limit.
    bonus = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(spawner->TotalNumboCreateValue(), std::numeric_limits<int32_t>::max());
}

struct EnableCase {
    const char* name;
    bool enabledSwitch, onlyNewUsers;
    int everFlag; // -1: absent
    int tutorialCompleted;
    bool expected;
};

// The stage is on when the switch is on and one of three things holds: it is open to everyone, the
// stored flag is exactly 1, or the tutorial is not completed. The switch wins over a stored flag.
TEST_F(WheelStageTest, EnableRuleDecidesOnceAndStoresTheFlag) {
    const std::vector<EnableCase> cases = {
        {"switch off", false, false, -1, 0, false},
        {"switch off, flag set", false, false, 1, 1, false},
        {"on for everyone", true, false, -1, 1, true},
        {"new users only, tutorial done, never enabled", true, true, -1, 1, false},
        {"new users only, flag 0, tutorial done", true, true, 0, 1, false},
        {"new users only, tutorial not done", true, true, -1, 0, true},
        {"new users only, enabled before, tutorial done", true, true, 1, 1, true},
        {"flag 2 is not 1", true, true, 2, 1, false},
    };
    for (const EnableCase& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::Scene::Clear(true);
        SettingsStore::DeleteAll();
        // Build subscribes to a new manager for each case but adds to the same counter, so the
        // counter starts again here.
        enabledEvents = 0;
        configs.WheelSystemEnabled = c.enabledSwitch;
        configs.WheelSystemOnlyEnabledToNewUsers = c.onlyNewUsers;
        configs.Initialize();
        // For -1 nothing is written, so the case runs with the key missing rather than with a
        // stored number.
        if (c.everFlag >= 0) SettingsStore::SetInt(PlayerPrefKeys::IsWheelSystemEverInitialized, c.everFlag);
        SettingsStore::SetInt(PlayerPrefKeys::IsTutorialCompleted, c.tutorialCompleted);
        // Build also initialises the manager, which makes the decision, so the configuration and
        // both stored values must be in place by now.
        Build();
        EXPECT_TRUE(manager->IsInitialized);
        EXPECT_EQ(manager->IsWheelSystemEnabled(), c.expected);
        EXPECT_EQ(manager->Object().ActiveSelf(), c.expected);
        EXPECT_EQ(enabledEvents, c.expected ? 1 : 0);
        // Enabling writes 1 whatever was there before. A refusal leaves the key as it was, and a
        // missing key reads back as the default -1, which equals the case's own -1.
        if (c.expected)
            EXPECT_EQ(SettingsStore::GetInt(PlayerPrefKeys::IsWheelSystemEverInitialized, -1), 1);
        else
            EXPECT_EQ(SettingsStore::GetInt(PlayerPrefKeys::IsWheelSystemEverInitialized, -1), c.everFlag);
        // A disabled stage has still built its grid.
        EXPECT_TRUE(grid->IsInitialized);
    }
}

TEST_F(WheelStageTest, NewUserKeepsTheStageAfterFinishingTheTutorial) {
    configs.WheelSystemOnlyEnabledToNewUsers = true;
    configs.Initialize();
    Build(); // tutorial not completed
    EXPECT_TRUE(manager->IsWheelSystemEnabled());
    // Only the scene is cleared. The flag stored by the first stage survives, and it alone lets
    // the second one start once the tutorial is marked completed.
    Platform::Scene::Clear(true);
    SettingsStore::SetInt(PlayerPrefKeys::IsTutorialCompleted, 1);
    Build();
    EXPECT_TRUE(manager->IsWheelSystemEnabled());
}

// The saves put levels 3 and 7 on the grid and 2 and 5 on the board; the highest level is taken
// over both places.
TEST_F(WheelStageTest, HighestLevelIsRaisedOnceLateAndNeverFalls) {
    SettingsStore::SetString(PlayerPrefKeys::WheelSlotSaveData, "110#3?0*0_7?1*0");
    SettingsStore::SetString(PlayerPrefKeys::WheelBoardSlotSaveData, "110#2_5");
    Build();
    // The test subscribed before initialisation, so an empty list shows that the event is held
    // back until frames run, though the level can already be read.
    EXPECT_TRUE(highestEvents.empty());
    EXPECT_EQ(manager->GetHighestWheelItemLevel(), 7);
    Frames(3);
    EXPECT_EQ(highestEvents, std::vector<int>{7});
    // Removing the 7 lowers the grid's highest; nothing is raised, HighestWheelLevel stays.
    grid->GetWheelSlotControllerByIndex(1, 0)->DestroyActiveWheelItem();
    Frames(2);
    // The grid keeps only its 3, so the board's 5 is now the highest present. HighestWheelLevel is
    // the record and stays at 7.
    EXPECT_EQ(manager->GetHighestWheelItemLevel(), 5);
    EXPECT_EQ(manager->HighestWheelLevel, 7);
    EXPECT_EQ(highestEvents, std::vector<int>{7});
    // Level 8 beats the record of 7, so the event is raised a second time.
    Put(8, 2, 0);
    Frames(1);
    EXPECT_EQ(highestEvents, (std::vector<int>{7, 8}));
}

TEST_F(WheelStageTest, NewBoardWheelsNeedAnEmptySlotAndLeaveNoOrphan) {
    Build();
    // Fills the board with levels 1 to 5; the save lists them in slot order.
    for (int i = 0; i < WheelStageBuilder::BoardSlotCount; ++i) EXPECT_TRUE(manager->AddNewWheelToBoard(i + 1));
    EXPECT_EQ(Stored(PlayerPrefKeys::WheelBoardSlotSaveData), "110#1_2_3_4_5");
    const size_t wheels = Platform::Scene::FindComponents<WheelItem>(true).size();
    EXPECT_FALSE(manager->AddNewWheelToBoard(3));
    // A refused wheel must not remain in the scene, so the number of wheel items is compared with
    // the count taken before the attempt.
    EXPECT_EQ(Platform::Scene::FindComponents<WheelItem>(true).size(), wheels);
    // Level 0 draws from the add-wheel perk: without it the level is 1.
    board->boardSlotControllers[0]->DestroyActiveWheelItem();
    EXPECT_TRUE(manager->AddNewWheelToBoard(0));
    EXPECT_EQ(board->boardSlotControllers[0]->GetLevel(), 1);
    // From level 1, three sure steps give level 4. With no rest left to chance, the result is the
    // same on every run.
    manager->addWheelChanceFactor = [] { return 300.f; }; // three steps up, no rest
    board->boardSlotControllers[0]->DestroyActiveWheelItem();
    EXPECT_TRUE(manager->AddNewWheelToBoard(0));
    EXPECT_EQ(board->boardSlotControllers[0]->GetLevel(), 4);
}

TEST_F(WheelStageTest, WheelsTakeTheirFormAndLevelColours) {
    Build();
    WheelItem* numbered = manager->CreateWheelItem(3, true);
    ASSERT_NE(numbered, nullptr);
    EXPECT_NE(dynamic_cast<WheelNumboItem*>(numbered), nullptr);
    // In this configuration a wheel's number equals its level.
    EXPECT_EQ(numbered->Number, 3);
    EXPECT_TRUE(numbered->IsRevealPlaying());
    EXPECT_EQ(numbered->Object().GetTransform().Parent(), &manager->GetTransform());
    // The form is chosen when a wheel is created, so the published change affects the next wheel
    // and leaves the first one as it is.
    configs.IsWheelInNumboForm = false;
    configs.Initialize();
    WheelItem* plain = manager->CreateWheelItem(2, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<WheelNumboItem*>(plain), nullptr);

    // Level colours: levels below 1 read as 1, the list cycles; an empty list gives white.
    const Platform::Color first = manager->GetMainColorForWheelLevel(1);
    EXPECT_EQ(manager->GetMainColorForWheelLevel(0), first);
    EXPECT_EQ(manager->GetMainColorForWheelLevel(-4), first);
    // One past the end of the list wraps round to the first colour.
    EXPECT_EQ(manager->GetMainColorForWheelLevel(1 + static_cast<int>(manager->wheelLevelMaterials.size())), first);
    manager->wheelLevelMaterials.clear();
    // Earlier messages are dropped, so the count below covers just the lookup in the empty list,
    // which reports one error and still returns a colour.
    errors.clear();
    EXPECT_EQ(manager->GetMainColorForWheelLevel(2), Platform::Color::White());
    EXPECT_EQ(errors.size(), 1u);
}

struct UnloadCase {
    const char* name;
    bool transfer, resetOnlyNewUsers;
    int canReset; // -1: absent
    bool reset;
};

// Progress is reset only when transfer is off and either the reset applies to everyone or the
// stored decision is 1. A missing decision counts as no reset.
TEST_F(WheelStageTest, MapUnloadKeepsOrResetsTheProgressByTheTransferRules) {
    const std::vector<UnloadCase> cases = {
        {"transfer on (default)", true, true, 1, false},
        {"transfer off, new users only, no decision", false, true, -1, false},
        {"transfer off, new users only, decision 0", false, true, 0, false},
        {"transfer off, new users only, decision 1", false, true, 1, true},
        {"transfer off for everyone", false, false, -1, true},
    };
    for (const UnloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::Scene::Clear(true);
        SettingsStore::DeleteAll();
        unloadEvents = 0;
        configs.EnableWheelSystemTransferBetweenLevels = c.transfer;
        configs.WheelSystemTransferResetOnlyToNewUsers = c.resetOnlyNewUsers;
        configs.Initialize();
        if (c.canReset >= 0) SettingsStore::SetInt(PlayerPrefKeys::CanResetWheelSystemProgress, c.canReset);
        // Each case starts with a level 2 wheel in grid cell (0, 0) and a level 4 wheel in the
        // first board slot.
        SettingsStore::SetString(PlayerPrefKeys::WheelSlotSaveData, "110#2?0*0");
        SettingsStore::SetString(PlayerPrefKeys::WheelBoardSlotSaveData, "110#4");
        Build();
        Frames(2);
        // A wheel in the hand when the map goes.
        manager->dragInputManager->SetActiveState(true);
        // The lifted wheel is the only one on the grid. When progress is kept, it must still be in
        // its cell and in the save after the unload.
        grid->GetWheelSlotControllerByIndex(0, 0)->OnDragStart();
        manager->UnloadLevel();
        Frames(2);
        EXPECT_EQ(unloadEvents, c.reset ? 1 : 0);
        EXPECT_EQ(Stored(PlayerPrefKeys::WheelSlotSaveData), c.reset ? "" : "110#2?0*0");
        EXPECT_EQ(Stored(PlayerPrefKeys::WheelBoardSlotSaveData), c.reset ? "" : "110#4");
        EXPECT_EQ(grid->IsEverySlotEmpty(), c.reset);
        EXPECT_EQ(board->IsEveryBoardSlotEmpty(), c.reset);
        // The drag ends in both outcomes, so no wheel stays in the hand once the map has gone.
        EXPECT_FALSE(manager->dragInputManager->IsDragging());
        // A reset clears the wheels but leaves the enable flag, so a player who has finished the
        // tutorial does not lose the stage.
        EXPECT_EQ(SettingsStore::GetInt(PlayerPrefKeys::IsWheelSystemEverInitialized, 0), 1);
    }
}

TEST_F(WheelStageTest, StageActivityAndTapSpeedReachTheParts) {
    Build();
    PutRow(0, {1, 1, 0, 0});
    Frames(2);
    auto* taps = manager->wheelInputHandler.Get();
    manager->SetActiveState(true, false);
    EXPECT_TRUE(taps->IsActive);
    EXPECT_TRUE(manager->dragInputManager->IsActive);
    manager->SetActiveState(false, true);
    EXPECT_FALSE(taps->IsActive);
    EXPECT_FALSE(grid->IsActive);
    EXPECT_FALSE(spawner->IsActive);
    EXPECT_TRUE(board->IsActive); // the board is never switched by the stages
    manager->SetActiveState(true, true);
    EXPECT_TRUE(grid->IsActive);
    EXPECT_TRUE(spawner->IsActive);

    // Raised on the input handler itself, so the check covers the manager's subscription as well
    // as its passing the speed on to the spawner and the placed wheels.
    taps->OnTappedSpeedChange.Raise(1.4f);
    EXPECT_FLOAT_EQ(spawner->ProductionLineBendSpeedMultiplier, 1.4f);
    EXPECT_FLOAT_EQ(spawner->CosmeticGearSpeedMultiplier, 1.4f);
    EXPECT_FLOAT_EQ(grid->GetWheelSlotControllerByIndex(0, 0)->ActiveWheelItem->TurnSpeedMultiplier, 1.4f);

    // A map load stops auto tapping and says so, also when it was off.
    std::vector<bool> autoTap;
    taps->OnAutoTapStatusChange.Subscribe([&](bool on) { autoTap.push_back(on); });
    // Setting the field directly raises no event, so both entries in the list come from the two
    // map loads.
    taps->IsAutoTapping = true;
    manager->LevelLoaded(nullptr);
    EXPECT_FALSE(taps->IsAutoTapping);
    manager->LevelLoaded(nullptr);
    EXPECT_EQ(autoTap, (std::vector<bool>{false, false}));
}

} // namespace
} // namespace WheelStageTesting
