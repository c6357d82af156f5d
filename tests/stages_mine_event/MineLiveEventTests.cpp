// The mine event's own rules: the first-run map marks, the stage switch of spout and gems, the
// grouped "MineGrinder" reports (purchases at once; pending income at pause, quit and before the
// finish reset), the finish reset key by key with the mine working again afterwards, the
// highest levels and their event, and the mine's numbers and labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/constants/PlayerPrefKeys.h"
#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/GameplayController.h"
#include "core/session/TickTime.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/upgrades/MineEventRateOfFireUpgrade.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "playfield/sockets/SlotState.h"
#include "stages/mine/MineAchievementManager.h"
#include "stages/mine/MineFaucetController.h"
#include "stages/mine/MineGemControllerManager.h"
#include "stages/mine/MineLiveEventManager.h"
#include "stages/mine/MineSlotManager.h"
#include "tests/stages_mine_event/MineEventFixture.h"

using namespace Platform;

namespace {

// Tests that need a running event call StartAndEnter; those about marks, labels or the stage
// switch build just the parts they use.
class MineLiveEventTest : public MineEventFixture {
protected:
    // A running event, the mine stage shown.
    void StartAndEnter() {
        // The clock is dated before Boot and the event started after it, so StartEvent finds both
        // a date and an initialised mine. The stage is changed last, once the event is known to be
        // running.
        BuildScene();
        ASSERT_TRUE(DateClock());
        Boot();
        manager->CurrentGameState = GameState::Gameplay; // past the loading screen
        mine->StartEvent();
        ASSERT_TRUE(LiveEventManagerBase::IsLiveEventOnGoing());
        controller->ChangeCurrentStage(GameplayStage::MineEvent, true);
        ASSERT_TRUE(mine->IsActive());
    }
    // Valid only after Boot, when the mine has set up its wallet.
    PlayerWallet& Wallet() { return *mine->PlayerWallet(); }
};

// On a first run the start mark is the map minus 4 and the finish mark the map minus 1; the next
// event comes three maps after the finish mark. For map 7 that is 3, 6 and 9. For map 0 both marks
// are negative, which is a normal value here.
TEST_F(MineLiveEventTest, FirstRunMarksPutTheFirstEventTwoMapsOn) {
    struct Case {
        int map, start, finish, next;
    };
    for (const Case c : {Case{0, -4, -1, 2}, Case{7, 3, 6, 9}}) {
        SCOPED_TRACE(c.map);
        GameManager::SetLinearLevelIndex(c.map);
        BuildScene();
        Boot();
        EXPECT_EQ(MineLiveEventManager::MineLastStartAtLevelIndex(), c.start);
        EXPECT_EQ(MineLiveEventManager::MineLastFinishAtLevelIndex(), c.finish);
        EXPECT_EQ(MineLiveEventManager::NextEventLevelIndex(), c.next);
        EXPECT_EQ(manager->NextMineEventLevelIndex(), c.next);
        // Each case needs a first run, so the fixture is taken down and set up again by hand. This
        // also restores the default configuration, and the pass after the last case leaves a fresh
        // fixture for the rest of the test.
        TearDown();
        SetUp();
    }
    // Set once: a later run keeps them.
    SettingsStore::SetInt(PlayerPrefKeys::MineLastFinishAtLevelIndex, 12);
    GameManager::SetLinearLevelIndex(13);
    config.EnableMineLiveEventUnlockLoop = true;
    // With the event already played, the unlock loop decides whether another one follows.
    SettingsStore::SetInt(PlayerPrefKeys::IsMineEventEverPlayed, 1);
    BuildScene();
    Boot();
    EXPECT_EQ(MineLiveEventManager::MineLastFinishAtLevelIndex(), 12);
    EXPECT_EQ(MineLiveEventManager::NextEventLevelIndex(), 15) << "the loop: three maps after the last finish";
    // Changed on the live instance, as the scene is already built. With the loop off and the event
    // played there is no next event, given as -1.
    GameConfigs::Instance->EnableMineLiveEventUnlockLoop = false;
    EXPECT_EQ(MineLiveEventManager::NextEventLevelIndex(), -1);
}

// Both ways in are tried, through the game manager and on the mine itself, with a dated clock, so
// a missing date cannot be what stops the start.
TEST_F(MineLiveEventTest, SwitchedOffTheEventObjectGoesInactiveWithoutMarks) {
    config.EnableMineLiveEvent = false;
    BuildScene();
    ASSERT_TRUE(DateClock());
    Boot();
    EXPECT_FALSE(mine->IsLiveEventEnabled());
    EXPECT_NE(mine->PlayerWallet(), nullptr) << "the wallet and the rest are still set up";
    EXPECT_EQ(MineLiveEventManager::MineLastFinishAtLevelIndex(), MineLiveEventManager::NeverSetLevelIndex);
    manager->TryStartMineLiveEvent();
    mine->StartEvent();
    EXPECT_FALSE(LiveEventManagerBase::IsLiveEventOnGoing());
}

// No event is started and the clock has no date: the shown stage alone switches the spout and the
// gems.
TEST_F(MineLiveEventTest, TheMineSpoutAndGemsRunOnlyWhileTheMineStageIsShown) {
    BuildScene();
    Boot();
    MineFaucetController* spout = mine->mineFaucetController.Get();
    MineGemControllerManager* gems = mine->mineGemControllerManager.Get();
    ASSERT_NE(spout, nullptr);
    ASSERT_NE(gems, nullptr);
    // Boot has already set the mine active through the services, so the first change goes to
    // another stage to see it switched off.
    controller->ChangeCurrentStage(GameplayStage::Numbo, true);
    EXPECT_FALSE(mine->IsActive());
    EXPECT_FALSE(spout->IsActive);
    EXPECT_FALSE(gems->IsActive);
    controller->ChangeCurrentStage(GameplayStage::MineEvent, true);
    EXPECT_TRUE(mine->IsActive());
    EXPECT_TRUE(spout->IsActive);
    EXPECT_TRUE(gems->IsActive);
    controller->ChangeCurrentStage(GameplayStage::Numbo, true);
    EXPECT_FALSE(spout->IsActive);
}

// Follows one pending sum through the interval: an empty interval, a late report, a wait inside
// the interval, a wait off the stage, then the sends at pause and at quit.
TEST_F(MineLiveEventTest, GrinderIncomeIsReportedPerIntervalAndPurchasesAtOnce) {
    StartAndEnter();
    log->Clear();
    // Just over the 60 s interval, so the report is already due when the first income arrives.
    RunGameSeconds(61.0);
    EXPECT_EQ(TransactionCount("MineGrinder"), 0) << "no income: nothing is sent";

    Wallet().AddCurrency(30, "MineGrinder");
    Wallet().AddCurrency(200, "MineGrinder");
    // The purchase is reported by itself and leaves the pending income alone: the next report says
    // 30 + 200 = 230, not 130.
    ASSERT_TRUE(Wallet().TryPurchase(100, "MineSlotPurchase"));
    EXPECT_EQ(TransactionCount(-100, "MineSlotPurchase"), 1) << "purchases at once";
    Frame();
    EXPECT_EQ(TransactionCount(230, "MineGrinder"), 1) << "the interval had passed: the next active frame reports";
    // The sum is emptied by the report, so the same income is not sent twice.
    EXPECT_EQ(mine->PendingGrinderTransactionSum(), 0);

    Wallet().AddCurrency(7, "MineGrinder");
    RunGameSeconds(30.0);
    EXPECT_EQ(TransactionCount(7, "MineGrinder"), 0) << "within the interval the sum waits";
    // Off the mine stage nothing is sent by the frame step...
    controller->ChangeCurrentStage(GameplayStage::Numbo, true);
    // With the 30 s before it this makes 70 s, past the interval, so only the hidden stage can be
    // holding the 7 back.
    RunGameSeconds(40.0);
    EXPECT_EQ(TransactionCount(7, "MineGrinder"), 0);
    // ... but a pause sends what waits, and so does quitting.
    Application::NotifyPause(true);
    EXPECT_EQ(TransactionCount(7, "MineGrinder"), 1);
    Wallet().AddCurrency(4, "MineGrinder");
    Application::NotifyQuit();
    EXPECT_EQ(TransactionCount(4, "MineGrinder"), 1);
    EXPECT_EQ(mine->PendingGrinderTransactionSum(), 0);
    // Adding nothing must not produce a transaction of amount 0.
    Wallet().AddCurrency(0, "MineGrinder");
    EXPECT_EQ(TransactionCount(0, "MineGrinder"), 0);
}

// Fills the store and the wallet with leftovers, finishes the event, then checks the stored keys,
// the live objects and the state needed to play on.
TEST_F(MineLiveEventTest, TheFinishReportsPendingIncomeThenResetsEveryMineKey) {
    StartAndEnter();
    MineSlotManager* sockets = mine->slotManager.Get();
    ASSERT_NE(sockets, nullptr);
    // What an event leaves behind.
    Wallet().AddCurrency(500, "MineGrinder");
    // Differs from the 500 in the wallet, since the earned total is kept under its own key and
    // must be cleared separately.
    MineGemControllerManager::SetTotalEarnedSoftCurrencyAmount(900);
    SettingsStore::SetInt("MineEventRateOfFireUpgrade", 3);
    SettingsStore::SetString(PlayerPrefKeys::MineSlotSaveData, "110#+2?1*0");
    SettingsStore::SetString(PlayerPrefKeys::MineAcquiredSlotSaveData, "110#0_1_2");
    SettingsStore::SetString(PlayerPrefKeys::MineBoardSlotSaveData, "110#+3_+3");
    SettingsStore::SetInt(PlayerPrefKeys::MineAddNumberButtonLevelData, 4);
    SettingsStore::SetInt("UnlockAdditionBumperAchievementKey", 4);
    mine->GetGameplayController(); // the controller is known
    // The finish mark takes the current map, hence the 5 expected below.
    GameManager::SetLinearLevelIndex(5);
    // Drops the records of the set-up, so the count below covers FinishEvent alone.
    log->Clear();

    mine->FinishEvent();
    EXPECT_EQ(TransactionCount(500, "MineGrinder"), 1) << "pending income goes out before the reset";
    const struct {
        const char* key;
        int expected;
    } ints[] = {
        {"IsMineEventOnGoing", 0},
        {"MinePlayerCurrencyAmount", 0},
        {"TotalEarnedSoftCurrencyAmount", 0},
        {"MineEventRateOfFireUpgrade", 1},
        {"UnlockAdditionBumperAchievementKey", 0},
        {"MineLastFinishAtLevelIndex", 5},
        {"MineAddNumberButtonLevelData", 4}, // the button's sale count carries on
        {"IsMineEventEverPlayed", 1},
    };
    // The default of -999 tells a missing key from one holding 0. The rate-of-fire level goes back
    // to 1, its lowest level, while the add button's level and the ever-played mark survive.
    for (const auto& entry : ints) EXPECT_EQ(SettingsStore::GetInt(entry.key, -999), entry.expected) << entry.key;
    EXPECT_EQ(SettingsStore::GetString(PlayerPrefKeys::MineEventStartTime), "0");
    EXPECT_EQ(SettingsStore::GetString(PlayerPrefKeys::MineSlotSaveData), "");
    EXPECT_EQ(SettingsStore::GetString(PlayerPrefKeys::MineAcquiredSlotSaveData), "");
    // Checked only for the old layout being gone; what the renewed set-up stores in its place is
    // left open.
    EXPECT_NE(SettingsStore::GetString(PlayerPrefKeys::MineBoardSlotSaveData), "110#+3_+3");
    // From here the objects in memory are checked too: clearing the store alone would leave the
    // old wallet and levels in use until the next launch.
    EXPECT_EQ(Wallet().CurrencyAmount(), 0);
    EXPECT_EQ(mine->HighestAdditionLevel(), 0);
    EXPECT_EQ(mine->HighestMultiplicationLevel(), 0);
    ASSERT_NE(mine->MineEventRateOfFireUpgrade(), nullptr);
    EXPECT_EQ(mine->MineEventRateOfFireUpgrade()->Level(), 1);
    // The mine works again at once: the sockets are set up anew from their purchase codes.
    EXPECT_TRUE(sockets->IsInitialized);
    // Guards the access to socket 0 below.
    ASSERT_FALSE(sockets->slotControllers.empty());
    EXPECT_EQ(sockets->slotControllers[0]->GetSlotState(), SlotState::Acquired) << "socket 0 is free";
    EXPECT_EQ(mine->MineAchievementManager()->UnClaimedAchievementCount(), 0);
    // And the next start is refused without the loop.
    EXPECT_EQ(MineLiveEventManager::NextEventLevelIndex(), -1);
}

// The highest level is a record: it rises with a better piece, is announced once, and stays when
// that piece is gone.
TEST_F(MineLiveEventTest, HighestLevelsGrowWithTheMinePiecesAndRaiseOnce) {
    StartAndEnter();
    std::vector<std::pair<MathOperationType, int>> raised;
    mine->OnHighestLevelChanged.Subscribe([&](MathOperationType op, int level) { raised.emplace_back(op, level); });
    MineSlotManager* sockets = mine->slotManager.Get();
    SlotControllerBase* socket = nullptr;
    ASSERT_TRUE(sockets->TryGetEmptySlotWithAttachAttribute(socket));
    socket->SpawnBumperController(MathOperationType::Addition, 4, nullptr);
    // Two frames give the new piece time to be noticed, and the count shows that the second one
    // does not announce it again.
    Frame();
    Frame();
    // Fatal on purpose, since the next line reads the first element.
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], std::make_pair(MathOperationType::Addition, 4));
    EXPECT_EQ(mine->HighestAdditionLevel(), 4);
    EXPECT_EQ(mine->GetHighestItemLevelForOperation(MathOperationType::Addition), 4);
    // Clears the sockets and with them the piece that set the record.
    sockets->ResetSaveData();
    Frame();
    EXPECT_EQ(mine->HighestAdditionLevel(), 4) << "removing the piece does not lower the level";
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(MineLiveEventTest, MineNumbersAndLabels) {
    BuildScene();
    Boot();
    // A reference to the live configuration: the number and label functions read it at each call,
    // so a table changed here takes effect at once.
    GameConfigs& live = *GameConfigs::Instance;
    // Additions: the table, continued past its end, to the nearest integer.
    EXPECT_EQ(MineLiveEventManager::GetAdditionNumberFromLevel(0), 1);
    EXPECT_EQ(MineLiveEventManager::GetAdditionNumberFromLevel(4), 8);
    // Past the end the last step is repeated. The table ends in 5, 8, so level 6, two past the
    // last index, gives 8 + 2 * 3 = 14.
    EXPECT_EQ(MineLiveEventManager::GetAdditionNumberFromLevel(6), 14);
    // Levels below 0 use the first entry.
    EXPECT_EQ(MineLiveEventManager::GetAdditionNumberFromLevel(-3), 1);
    // The two halves show the rounding: 2.5 goes down to 2 and 3.5 up to 4, both even. The third
    // entry lies above the largest int.
    live.MineLiveEventAddOperationNumbersList = {2.5f, 3.5f, 3e9f};
    EXPECT_EQ(MineLiveEventManager::GetAdditionNumberFromLevel(0), 2) << "ties to even";
    EXPECT_EQ(MineLiveEventManager::GetAdditionNumberFromLevel(1), 4);
    EXPECT_EQ(MineLiveEventManager::GetAdditionNumberFromLevel(2), 2147483647) << "saturated, never wrapped";
    // A huge level must saturate as well, although its continued value is far outside the int
    // range.
    EXPECT_EQ(MineLiveEventManager::GetAdditionNumberFromLevel(2000000000), 2147483647);
    // One entry below the smallest int checks the lower bound. The expected value is written as a
    // subtraction because 2147483648 does not fit an int literal.
    live.MineLiveEventAddOperationNumbersList = {-3e10f};
    EXPECT_EQ(MineLiveEventManager::GetAdditionNumberFromLevel(0), -2147483647 - 1);

    struct Case {
        bool asMultiply;
        std::vector<float> adds, factors;
        MathOperationType operation;
        int level;
        const char* label;
    };
    // Shown as a multiplier, the label takes the factor at the piece's level and ignores the
    // addition table. Shown as an addition, 0 has no plus sign and 1500 is shortened to +1.5k.
    // Operations other than addition give NA in both modes.
    const Case cases[] = {
        {true, {1, 2}, {1.2f, 1.5f, 2.f}, MathOperationType::Addition, 0, "x1.2"},
        {true, {1, 2}, {1.2f, 1.5f, 2.f}, MathOperationType::Addition, 1, "x1.5"},
        {true, {1, 2}, {1.2f, 1.5f, 2.f}, MathOperationType::Addition, 2, "x2"},
        {true, {1, 2}, {1.2f, 1.5f, 2.f}, MathOperationType::Multiplication, 1, "NA"},
        {false, {0, 3, 1500}, {}, MathOperationType::Addition, 0, "0"},
        {false, {0, 3, 1500}, {}, MathOperationType::Addition, 1, "+3"},
        {false, {0, 3, 1500}, {}, MathOperationType::Addition, 2, "+1.5k"},
        {false, {0, 3, 1500}, {}, MathOperationType::None, 2, "NA"},
    };
    for (const Case& c : cases) {
        // All three settings are written for each case, so none depends on the one before it.
        live.MineLiveEventDisplayOperationAsMultiply = c.asMultiply;
        live.MineLiveEventAddOperationNumbersList = c.adds;
        live.MineLiveEventMultiplyDisplayList = c.factors;
        EXPECT_EQ(MineLiveEventManager::GetOperationString(c.operation, c.level), c.label) << c.label;
    }
}

// The lookups answer 0 on an empty table without logging, so a mistake in the configuration cannot
// flood the log from code that asks often.
TEST_F(MineLiveEventTest, AnEmptyMineTableIsReportedOnceAtSetUp) {
    config.MineLiveEventAddOperationNumbersList = {};
    BuildScene();
    // Clearing after the build leaves only what Boot and the lookups write.
    log->Clear();
    Boot();
    for (int level = 0; level < 5; ++level) EXPECT_EQ(MineLiveEventManager::GetAdditionNumberFromLevel(level), 0);
    int lines = 0;
    for (const LogCapture::Record& record : log->Records())
        if (record.Level == LogLevel::Error && record.Message.find("MineLiveEventAddOperationNumbersList") != std::string::npos)
            ++lines;
    EXPECT_EQ(lines, 1);
}

// Only the corner moves, by the object's position; width and height stay. Nothing here needs Boot,
// as the rectangle depends on the transform alone.
TEST_F(MineLiveEventTest, TheGemsRectangleIsTheLocalRectangleMovedIntoTheWorld) {
    BuildScene();
    mine->rectBoundary = Rect(-5.f, -2.f, 10.f, 30.f);
    const Vector3 origin = mine->GetTransform().Position();
    const Rect world = mine->RectBoundary();
    EXPECT_FLOAT_EQ(world.x, origin.x - 5.f);
    EXPECT_FLOAT_EQ(world.y, origin.y - 2.f);
    EXPECT_FLOAT_EQ(world.width, 10.f);
    EXPECT_FLOAT_EQ(world.height, 30.f);
}

} // namespace
