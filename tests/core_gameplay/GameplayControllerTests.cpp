// The gameplay controller: the stage machine and its events, the start number of a ball, the
// grinder credit with rounding and saturation, gravity, and the texts of an operation item.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

#include "FakeGameplayServices.h"
#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"

using Platform::LogCapture;
using Platform::LogLevel;
using Platform::SettingsStore;
using Stage = GameplayStage;

// Raw is the rounded money without the boost, Credited the rounded money with it. Both start from
// the unrounded amount: 12.5 boosted by 2 credits 25, where doubling the rounded 12 would give 24.
// Both stop at 2147483646, one below the largest int.
TEST(GrinderCredit, RoundsHalfToEvenBoostsAndSaturates) {
    struct Case {
        float Money;
        bool Boosted;
        // Has an effect only when Boosted is set: the first row passes 2 and still credits 12.
        int Multiplier;
        int Raw, Credited;
    };
    // The row with 2147483648 matters because the largest int has no exact float and rounds up to
    // that value. A check for "greater than the largest int", done in float, would let it through
    // to a conversion that overflows.
    const Case cases[] = {
        {12.5f, false, 2, 12, 12},
        {13.5f, false, 2, 14, 14},
        {12.5f, true, 2, 12, 25},  // the boost multiplies before rounding
        {13.5f, true, 3, 14, 40},  // 40.5 -> 40
        {0.4f, false, 2, 0, 0},
        {3.0e9f, false, 2, 2147483646, 2147483646},
        {1.5e9f, true, 2, 1500000000, 2147483646},  // only the boosted amount passes the top
        {2147483648.f, false, 2, 2147483646, 2147483646},
        {std::numeric_limits<float>::max(), true, 2, 2147483646, 2147483646},
        {std::numeric_limits<float>::infinity(), false, 2, 2147483646, 2147483646},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Money << (c.Boosted ? " boosted x" : " x") << c.Multiplier);
        const auto credit = GameplayController::CalculateGrinderCredit(c.Money, c.Boosted, c.Multiplier);
        EXPECT_EQ(credit.Raw, c.Raw);
        EXPECT_EQ(credit.Credited, c.Credited);
    }
    // Negative and NaN amounts are refused with zero credit, unlike infinity above, which counts
    // as a very large amount and saturates.
    for (float bad : {-1.f, std::nanf("")}) {
        // Created anew for each value, so the count of one error belongs to that value alone.
        LogCapture log;
        const auto credit = GameplayController::CalculateGrinderCredit(bad, true, 2);
        EXPECT_EQ(credit.Raw, 0);
        EXPECT_EQ(credit.Credited, 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

// Puts a real controller and level manager on one scene object and connects them to the fake
// services. A test sets its inputs in _configs and _services, calls the controller, and then reads
// what the fake recorded and the stage events gathered in _events. A stage change with a camera
// move stays half done until the test calls FinishCameraMove. The settings store is a real file,
// opened before anything else is set up and closed after the scene is gone.
class GameplayControllerTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from sharing one store file.
        // The remove below drops a file left by an earlier run that had the same id.
        _storePath = (std::filesystem::temp_directory_path() / ("gc_gameplay_" + std::to_string(::getpid()) + ".db")).string();
        std::filesystem::remove(_storePath);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without a store.
        ASSERT_TRUE(SettingsStore::Open(_storePath));
        _configs.Initialize();
        // With no chance of gold ore a drop gives a ball, which makes ball counts exact. Tests
        // about ore raise the chance themselves.
        _configs.FaucetProbabilityOfGoldOreDrop = 0.f;
        _root = Platform::SceneObject::Create("Gameplay");
        _levels = _root->AddComponent<LevelManager>();
        _controller = _root->AddComponent<GameplayController>();
        // Both references must be set before Initialize, which otherwise leaves the controller
        // uninitialised.
        _controller->levelManager = _levels;
        _controller->services = &_services;
        // Subscribed before Initialize, so a stage event raised during it would be recorded too.
        _controller->OnStageChangeStart.Subscribe([this](Stage a, Stage b) { _events.push_back({"start", a, b}); });
        _controller->OnStageChangeEnd.Subscribe([this](Stage a, Stage b) { _events.push_back({"end", a, b}); });
        _controller->Initialize();
        ASSERT_TRUE(_controller->IsInitialized);
    }
    void TearDown() override {
        // Destroys the components while the services and configs they point to still exist and the
        // store is open. The file can be removed only once the store has let go of it.
        Platform::Scene::Clear(true);
        SettingsStore::Close();
        std::filesystem::remove(_storePath);
    }

    struct StageEvent {
        std::string Kind;
        Stage Previous, New;
        bool operator==(const StageEvent&) const = default;
        // Found by the test framework through the argument type; a failed comparison then prints
        // readable events instead of raw bytes.
        friend void PrintTo(const StageEvent& e, std::ostream* os) {
            *os << e.Kind << "(" << static_cast<int>(e.Previous) << "->" << static_cast<int>(e.New) << ")";
        }
    };

    std::string _storePath;
    GameConfigs _configs;
    FakeGameplayServices _services;
    Platform::SceneObject* _root = nullptr;
    LevelManager* _levels = nullptr;
    GameplayController* _controller = nullptr;
    std::vector<StageEvent> _events;
};

TEST_F(GameplayControllerTest, InitializeRunsEconomyThenMapsThenTheRest) {
    // Stops the test here if there are fewer calls, before the indexing below reads past the end.
    ASSERT_GE(_services.Calls.size(), 2u);
    EXPECT_EQ(_services.Calls[0], "InitializeEconomy");
    EXPECT_EQ(_services.Calls[1], "InitializeMapManagers");
    EXPECT_TRUE(_levels->IsInitialized);
    EXPECT_FALSE(_levels->levelDatas.empty());
}

TEST_F(GameplayControllerTest, StageChangesAtOnceAtMapStartAndUnloadAfterTheCameraMoveOtherwise) {
    // From stage None the camera is placed, not moved, so start and end both arrive within this
    // call and no FinishCameraMove is needed.
    _controller->PrepareGameplay(0, false);
    EXPECT_EQ(_events, (std::vector<StageEvent>{{"start", Stage::None, Stage::Numbo}, {"end", Stage::None, Stage::Numbo}}));
    EXPECT_EQ(_controller->CurrentStage, Stage::Numbo);
    ASSERT_TRUE(_services.PlacedAt.has_value());
    EXPECT_FLOAT_EQ(_services.PlacedAt->y, 21.f);
    EXPECT_FLOAT_EQ(_services.PlacedAt->z, -80.f);
    EXPECT_EQ(_services.GeneratorsActive, true);
    EXPECT_FALSE(_levels->CurrentLevelInstanceAsLevel->AreFaucetsPaused());

    // To the wheel: the start now, the end once the 1 s camera move is over.
    _events.clear();
    _controller->ChangeCurrentStage(Stage::Wheel, false);
    EXPECT_EQ(_events, (std::vector<StageEvent>{{"start", Stage::Numbo, Stage::Wheel}}));
    // The old stage stays current for the whole camera move. Code that must know a change is under
    // way has to ask IsStageChanging.
    EXPECT_EQ(_controller->CurrentStage, Stage::Numbo);
    EXPECT_TRUE(_controller->IsStageChanging());
    EXPECT_FLOAT_EQ(_services.MoveDuration, 1.f);
    EXPECT_FLOAT_EQ(_services.MoveTarget.y, 30.f);
    // Height comes from the services' wheel point, distance from the configuration. The distance
    // is kept positive there and applied as a negative z.
    EXPECT_FLOAT_EQ(_services.MoveTarget.z, -_configs.WheelSystemCameraDistance);
    _services.FinishCameraMove();
    EXPECT_EQ(_events.back(), (StageEvent{"end", Stage::Numbo, Stage::Wheel}));
    EXPECT_EQ(_controller->CurrentStage, Stage::Wheel);
    EXPECT_EQ(_services.Calls.back(), "Wheel on");

    // The current stage again: nothing.
    _events.clear();
    _controller->ChangeCurrentStage(Stage::Wheel, false);
    EXPECT_TRUE(_events.empty());

    // Back to the ball stage, then the mine: spouts pause and generators stop.
    _controller->ChangeCurrentStage(Stage::Numbo, false);
    // Each move is finished before the next change is asked for; otherwise the changes would
    // overlap, which is the subject of the next test.
    _services.FinishCameraMove();
    _controller->ChangeCurrentStage(Stage::MineEvent, false);
    _services.FinishCameraMove();
    EXPECT_EQ(_controller->CurrentStage, Stage::MineEvent);
    EXPECT_TRUE(_levels->CurrentLevelInstanceAsLevel->AreFaucetsPaused());
    EXPECT_EQ(_services.GeneratorsActive, false);
    EXPECT_FLOAT_EQ(_services.MoveTarget.x, 60.f);
    _controller->ChangeCurrentStage(Stage::Numbo, false);
    _services.FinishCameraMove();
    // Coming back to the ball stage switches the wheel on with the "everything" flag, while
    // entering the wheel stage gave plain "Wheel on".
    EXPECT_EQ(_services.Calls.back(), "Wheel on all");
    EXPECT_FALSE(_levels->CurrentLevelInstanceAsLevel->AreFaucetsPaused());

    // Unload: stage None at once, after the map and its managers are gone.
    _events.clear();
    // Cleared so that the comparison below covers exactly the calls made by the unload, in their
    // order.
    _services.Calls.clear();
    _controller->UnloadGameplay();
    EXPECT_EQ(_events, (std::vector<StageEvent>{{"start", Stage::Numbo, Stage::None}, {"end", Stage::Numbo, Stage::None}}));
    EXPECT_EQ(_services.Calls, (std::vector<std::string>{"UnloadBoardAndStorage", "ResetMapUpgrades", "UnloadMapManagers"}));
    EXPECT_EQ(_levels->CurrentLevelInstance, nullptr);
}

TEST_F(GameplayControllerTest, AMoveStartedDuringAnotherCompletesTheFirstBeforeItsOwnMove) {
    _controller->PrepareGameplay(0, false);
    _events.clear();
    _controller->ChangeCurrentStage(Stage::Wheel, false);
    _controller->ChangeCurrentStage(Stage::MineEvent, false);
    // The second change starts from the stage still current (Numbo); the running move is then
    // completed before the second move begins, so the second ends from the wheel stage.
    EXPECT_EQ(_events, (std::vector<StageEvent>{{"start", Stage::Numbo, Stage::Wheel},
                                                {"start", Stage::Numbo, Stage::MineEvent},
                                                {"end", Stage::Numbo, Stage::Wheel}}));
    // The mine was asked for last, yet the wheel is current: completing the first move made it so,
    // and the second has not ended.
    EXPECT_EQ(_controller->CurrentStage, Stage::Wheel);
    EXPECT_TRUE(_controller->IsStageChanging());  // the second move is still running
    _services.FinishCameraMove();
    EXPECT_FALSE(_controller->IsStageChanging());
    // The start event of this change named Numbo as the previous stage, its end event names the
    // wheel. A listener that pairs the two by their previous stage would not match them.
    EXPECT_EQ(_events.back(), (StageEvent{"end", Stage::Wheel, Stage::MineEvent}));
    EXPECT_EQ(_controller->CurrentStage, Stage::MineEvent);
}

TEST_F(GameplayControllerTest, BonusLevelStartsInTheBonusStage) {
    _controller->PrepareGameplay(0, true);
    EXPECT_EQ(_controller->CurrentStage, Stage::Bonus);
    EXPECT_EQ(_levels->CurrentLevelUniqueID(), 1001);
    // Checks just that the call was made; its place among the other calls is left open.
    EXPECT_NE(std::find(_services.Calls.begin(), _services.Calls.end(), "PrepareBonusLevel"), _services.Calls.end());
}

TEST_F(GameplayControllerTest, GrinderMoneyGoesToTheWalletAndTheMapTotalSaturates) {
    _controller->PrepareGameplay(0, false);
    std::vector<int> totals;
    // The event carries the running total, not the amount added: 12, then 12 + 25 = 37.
    _controller->OnTotalEarnedSoftCurrencyAmountChanged.Subscribe([&](int t) { totals.push_back(t); });
    _controller->NumboManager_AddMoney(12.5f, {1.f, 2.f, 0.f}, {0.f, 1.f});
    _controller->ActivateMoneyMultiplyBoost(2);
    EXPECT_TRUE(_levels->CurrentLevelInstanceAsLevel->IsGrindersBoostPlaying());
    _controller->NumboManager_AddMoney(12.5f, {1.f, 2.f, 0.f}, {0.f, 1.f});
    ASSERT_EQ(_services.MoneyAdded.size(), 2u);
    EXPECT_EQ(_services.MoneyAdded[0].Amount, 12);
    EXPECT_EQ(_services.MoneyAdded[1].Amount, 25);
    EXPECT_EQ(_services.MoneyAdded[1].Source, "Grinder");
    EXPECT_TRUE(_services.MoneyAdded[1].HasPosition);
    // The raw report leaves the boost out, so it is 12 both times although the wallet got 12 and
    // 25.
    EXPECT_EQ(_services.RawReported, (std::vector<int>{12, 12}));
    EXPECT_EQ(totals, (std::vector<int>{12, 37}));
    EXPECT_EQ(GameplayController::TotalEarnedSoftCurrencyAmount(), 37);

    // Starts just below the top: adding a credit of 2147483646 would overflow an int, so the total
    // has to be limited without first forming that sum as an int.
    GameplayController::SetTotalEarnedSoftCurrencyAmount(2147483000);
    _controller->NumboManager_AddMoney(3.0e9f, {}, {});
    EXPECT_EQ(GameplayController::TotalEarnedSoftCurrencyAmount(), 2147483646);

    // The total and the boost belong to one map and must not carry over to the next.
    _controller->UnloadGameplay();
    EXPECT_EQ(GameplayController::TotalEarnedSoftCurrencyAmount(), 0);
    EXPECT_FALSE(_controller->IsMoneyMultiplyBoostActive);
}

TEST_F(GameplayControllerTest, StartNumberOfADroppedBall) {
    struct Case {
        int NumberLevel, Permanent;
        bool Boost;
        float BoostMultiplier;
        int Extra;
        int Expected;
    };
    // Halves go to the even neighbour, hence 4.5 -> 4 but 7.5 -> 8. The two large rows add up to
    // more than an int holds, 2147483000 + 2147483000 = 4294966000, and must stop at the top
    // instead of wrapping to a negative start number.
    const Case cases[] = {
        {3, 0, false, 1.5f, 0, 3},
        {3, 0, true, 1.5f, 0, 4},  // 4.5 -> 4
        {5, 0, true, 1.5f, 0, 8},  // 7.5 -> 8
        {2, 3, false, 2.f, 0, 5},  // the permanent start count joins the upgrade value
        {2, 0, false, 2.f, 10, 12},
        {2147483000, 2147483000, false, 2.f, 0, 2147483646},
        {2147483000, 0, true, 2.f, 2147483000, 2147483646},
    };
    _controller->PrepareGameplay(0, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.NumberLevel << " + " << c.Permanent);
        _services.NumberLevel = c.NumberLevel;
        _services.Permanent = c.Permanent;
        _configs.SideRewardStartCountMultiplier = c.BoostMultiplier;
        _configs.NumboStartAmountExtra = c.Extra;
        // Reports the new level as an upgrade would, so the row holds whether the controller keeps
        // the value or asks the services again.
        _controller->UpgradesController_OnItemUpgraded(c.NumberLevel, std::nullopt);
        // The controller is shared by all rows and a boost stays on until it is ended, so each row
        // sets it one way or the other.
        if (c.Boost) _controller->ActivateStartCountBoost();
        else _controller->EndStartCountBoost();
        EXPECT_EQ(_controller->CalculateStartNumber(), c.Expected);
    }
    _configs.NumboStartAmountExtra = 0;
    // The last row left the start count boost on at x2, so getting 42 and not 84 shows that the
    // wheel value bypasses it.
    _services.WheelEnabled = true;
    _services.WheelValue = 42;
    EXPECT_EQ(_controller->CalculateStartNumber(), 42);  // the wheel value, not boosted
    // The wheel is still enabled here, so this also shows that the forced value wins over it.
    _configs.EnableForcedNumboStartAmount = true;
    EXPECT_EQ(_controller->CalculateStartNumber(), _configs.ForcedNumboStartAmountValue);
}

TEST_F(GameplayControllerTest, GoldOreChanceNeverAndAlways) {
    _controller->PrepareGameplay(0, false);
    Level* level = _levels->CurrentLevelInstanceAsLevel;
    ASSERT_NE(level, nullptr);
    // Makes the run repeatable. The choice between ball and ore must not depend on the seed, as
    // the chance is either zero or above one hundred percent.
    Platform::Random::Seed(7);
    _configs.FaucetProbabilityOfGoldOreDrop = 0.f;
    for (int i = 0; i < 200; ++i) level->RaiseDrop(0);
    EXPECT_TRUE(_services.GoldOres.empty());
    EXPECT_EQ(_services.Balls.size(), 200u);
    _services.Balls.clear();
    _configs.FaucetProbabilityOfGoldOreDrop = 95.f;
    // 95 + 10 = 105 percent makes ore certain. If the extra were ignored, 200 drops at 95 percent
    // would almost surely include a ball and fail the check below.
    _services.GoldOreExtra = 10.f;  // the vault perk adds to the chance
    for (int i = 0; i < 200; ++i) level->RaiseDrop(0);
    EXPECT_TRUE(_services.Balls.empty());
    ASSERT_EQ(_services.GoldOres.size(), 200u);
    for (int v : _services.GoldOres) {
        EXPECT_GE(v, _configs.GoldOreMinValue);
        EXPECT_LE(v, _configs.GoldOreMaxValue);
    }
}

TEST_F(GameplayControllerTest, HighestLevelIsRaisedOnlyWhenItGrows) {
    _controller->PrepareGameplay(0, false);
    std::vector<std::pair<MathOperationType, int>> raised;
    _controller->OnHighestLevelChanged.Subscribe([&](MathOperationType op, int l) { raised.push_back({op, l}); });
    // Slot 1 is addition and slot 2 multiplication, as the expected events below show.
    _services.Highest[1] = 2;
    // Levels are polled once a frame, and only while the gameplay is active. The value set above
    // is not lost: the first active frame reports it.
    _controller->OnFrame();  // not active yet
    EXPECT_TRUE(raised.empty());
    _controller->StartGameplay();
    _controller->OnFrame();
    _services.Highest[2] = 1;
    _services.Highest[1] = 1;  // lower: nothing
    _controller->OnFrame();
    EXPECT_EQ(raised, (std::vector<std::pair<MathOperationType, int>>{{MathOperationType::Addition, 2},
                                                                       {MathOperationType::Multiplication, 1}}));
    // Both operations are at 1 now, so the earlier addition level of 2 is not kept as a record.
    EXPECT_EQ(_controller->GetHighestItemLevel(), 1);
}

TEST_F(GameplayControllerTest, FinishRaisesTheResultAndGravityFollowsTheConfiguration) {
    std::vector<bool> finished;
    _controller->OnGameplayFinished.Subscribe([&](bool s) { finished.push_back(s); });
    _controller->PrepareGameplay(0, false);
    _controller->StartGameplay();
    EXPECT_TRUE(_controller->IsActive);
    _controller->FinishGameplay(true);
    EXPECT_FALSE(_controller->IsActive);
    EXPECT_EQ(finished, std::vector<bool>{true});

    // The configuration holds gravity as a positive strength, and the step writes it as a negative
    // y while leaving x alone. The gameplay has already finished here, so gravity is applied while
    // it is inactive too.
    _configs.physicsGravity = 20.f;
    Platform::Physics::SetGravity({1.f, -9.81f, 0.f});
    _controller->OnPhysicsStep();
    EXPECT_FLOAT_EQ(Platform::Physics::Gravity().y, -20.f);
    EXPECT_FLOAT_EQ(Platform::Physics::Gravity().x, 1.f);
}

TEST_F(GameplayControllerTest, OperationTexts) {
    // Covers the sign rules: zero has no sign, a positive number gets a plus, a negative one keeps
    // its own minus. The half checks that 4.5 goes to the even 4.
    _configs.AddOperationNumbersList = {0.f, 2.f, 4.5f, -5.f};
    _configs.MultiplyOperationNumbersList = {1.5f, 2.f};
    _configs.ShowMultiplyOperationWithPercent = true;
    EXPECT_EQ(GameplayController::GetOperationString(MathOperationType::Addition, 0), "0");
    EXPECT_EQ(GameplayController::GetOperationString(MathOperationType::Addition, 1), "+2");
    EXPECT_EQ(GameplayController::GetAdditionNumberFromLevel(2), 4);  // 4.5 -> 4
    EXPECT_EQ(GameplayController::GetOperationString(MathOperationType::Addition, 3), "-5");
    // The percentage is the gain over x1: (1.5 - 1) * 100 = 50.
    EXPECT_EQ(GameplayController::GetOperationString(MathOperationType::Multiplication, 0), "%50");
    _configs.ShowMultiplyOperationWithPercent = false;
    EXPECT_EQ(GameplayController::GetOperationString(MathOperationType::Multiplication, 0), "x1.5");
    EXPECT_EQ(GameplayController::GetOperationString(MathOperationType::Multiplication, 1), "x2");
    EXPECT_EQ(GameplayController::GetOperationString(MathOperationType::None, 0), "NA");
    // The saved text holds the level, 3, and not the table's number for it, which is -5. Saved
    // pieces thus keep their level when the table is changed.
    EXPECT_EQ(GameplayController::GetSaveString(MathOperationType::Addition, 3, 5), "+3?5");

    // Empty tables: an error line and 0, never a read past the end.
    _configs.AddOperationNumbersList.clear();
    _configs.MultiplyOperationNumbersList.clear();
    LogCapture log;
    EXPECT_EQ(GameplayController::GetAdditionNumberFromLevel(3), 0);
    EXPECT_FLOAT_EQ(GameplayController::GetMultiplicationNumberFromLevel(3), 0.f);
    // One error line for each of the two lookups.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// Runs without the fixture, so neither the level manager nor the services are set. Both calls must
// return without using the missing pointers, leaving two error lines between them.
TEST(GameplayControllerSetup, WithoutItsReferencesItStaysUninitialised) {
    auto* root = Platform::SceneObject::Create("Gameplay");
    auto* controller = root->AddComponent<GameplayController>();
    LogCapture log;
    controller->Initialize();
    controller->PrepareGameplay(0, false);
    EXPECT_FALSE(controller->IsInitialized);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    // There is no fixture TearDown here, so the test clears its own scene object.
    Platform::Scene::Clear(true);
}

TEST_F(GameplayControllerTest, AMapDestroyedElsewhereLeavesNoDanglingSubscription) {
    _controller->PrepareGameplay(0, false);
    // Goes round the controller's own UnloadGameplay, so the controller gets no chance there to
    // drop its subscription to the map's drops.
    _levels->UnloadLevel();
    // Destruction waits for the end of the frame; without this step the old map would still exist
    // during the next prepare.
    Platform::Scene::EndOfFrame();  // the map is gone now
    _controller->PrepareGameplay(1, false);
    ASSERT_NE(_levels->CurrentLevelInstanceAsLevel, nullptr);
    _levels->CurrentLevelInstanceAsLevel->RaiseDrop(0);
    // Exactly one ball: the new map's drop arrives, and is not handled twice.
    EXPECT_EQ(_services.Balls.size(), 1u);
}

// The asked level is replaced by the lowest one on the board only if the check is on, fewer than
// two places are empty, no two pieces are equal, none equals the asked piece, and there is a piece
// of the asked operation to merge with. In the other cases the asked level comes back unchanged.
TEST_F(GameplayControllerTest, MergeLockSafetyGivesTheLowestLevelOnlyWhenTheBoardWouldLock) {
    using Op = MathOperationType;
    struct Case {
        const char* Name;
        bool Check;
        int Empty;
        std::vector<OperationSaveEntry> Placed, Stored;
        bool Storage;
        // 5 is the level asked for below, so 5 here means "unchanged".
        int Expected;
    };
    // In the locked row the additions are 4 and 2, so a new 2 can merge with the one there. The
    // multiplication at 0 is lower but belongs to another operation and does not count. The two
    // storage rows differ only in the panel setting: a stored 1 gives 1 with the panel on, and
    // with it off the placed 4 is the lowest.
    const Case cases[] = {
        {"check off", false, 1, {{Op::Addition, 3}}, {}, false, 5},
        {"two empty places", true, 2, {{Op::Addition, 3}}, {}, false, 5},
        {"a pair can merge", true, 1, {{Op::Addition, 3}, {Op::Multiplication, 1}, {Op::Multiplication, 1}}, {}, false, 5},
        {"one of the asked kind", true, 1, {{Op::Addition, 5}, {Op::Addition, 2}}, {}, false, 5},
        {"locked: lowest addition", true, 1, {{Op::Addition, 4}, {Op::Addition, 2}, {Op::Multiplication, 0}}, {}, false, 2},
        {"storage counts when on", true, 1, {{Op::Addition, 4}}, {{Op::Addition, 1}}, true, 1},
        {"storage ignored when off", true, 1, {{Op::Addition, 4}}, {{Op::Addition, 1}}, false, 4},
        {"no piece of the operation", true, 0, {{Op::Multiplication, 2}}, {}, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // All five inputs are set anew in each round, so no row depends on the one before it.
        _configs.MergeLockSafetyCheck = c.Check;
        _configs.EnableStoragePanel = c.Storage;
        _services.EmptyPlaces = c.Empty;
        _services.Placed = c.Placed;
        _services.Stored = c.Stored;
        EXPECT_EQ(_controller->GetMinMergableData(Op::Addition, 5), c.Expected);
    }
}
