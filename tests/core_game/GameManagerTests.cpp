// The game manager against a stand-in gameplay controller and the real wallet, configuration
// and marketing library: the state machine and its events, the once-only wheel-reset decision,
// the map-to-map flow (price, carried money and its division by 1000, bonus levels), the
// level-start reports, sounds and haptics with their stage filter and intervals, the grinder
// income batching (flushed at pause and quit) and the debug console's hold on game time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/config/SpecialEditorConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/game/GameManager.h"
#include "core/game/TimeScaleHolds.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/nextmap/MoneyTransferPriceHandler.h"
#include "economy/upgrades/NumberLevelUpgrade.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"
#include "offers/adbreak/AdInformerController.h"
#include "marketing/Utilities/TimeScaleHooks.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/debug/DebugConsole.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "stages/mine/MineLiveEventManager.h"
#include "tests/core_game/FakeGameplayController.h"
#include "tests/core_game/GameManagerSceneFixture.h"

using namespace Platform;
namespace Marketing = KaltroGames::Marketing;

namespace {

// Adds recorders to the scene fixture: state changes, clip names and haptic presets land in
// vectors that the tests compare. A test edits config before the game starts, because the manager
// makes its own working copy on the first frame; after that, changes have to go to
// GameConfigs::Instance to be seen. Tests that start the game several times clear the scene and
// set that pointer to null, so the next start copies config anew.
class GameManagerTest : public GameManagerSceneFixture {
protected:
    // The fixture's facade logs at info level: those lines carry the analytics calls.
    void SetUp() override {
        GameManagerSceneFixture::SetUp();
        Audio::ResetForTests();
        Haptics::ResetForTests();
        Haptics::SetPlayer([this](HapticPreset preset) { haptics.push_back(preset); });
        _oneShot = Audio::OnOneShot().Subscribe([this](const AudioClip& clip, float) { sounds.push_back(clip.Name()); });
        // The tests below count on these limits: 60 seconds for the grinder batch, 0.1 between
        // sounds and 0.15 between haptics. Changing one means recomputing the frame lengths they
        // pass.
        config.GrinderTransactionSendEventInterval = 60.f;
        config.SoundIntervalLimit = 0.1f;
        config.HapticIntervalLimit = 0.15f;
    }
    void TearDown() override {
        // The recorder captures this fixture, which is gone after the test, so a sound played
        // later would write into a dead object if the subscription stayed.
        Audio::OnOneShot().Unsubscribe(_oneShot);
        Haptics::ResetForTests();
        GameManagerFixture::TearDown();
    }

    // The scene's two objects, the manager's state changes recorded.
    void CreateScene() override {
        GameManagerSceneFixture::CreateScene();
        // Subscribing before the first frame is what lets the None to Loading change be recorded,
        // since that frame runs the manager's start-up.
        manager->OnGameStateChanged.Subscribe([this](GameState from, GameState to) { states.emplace_back(from, to); });
    }
    void Frame(double seconds = 1.0 / 60.0) { FrameLoop::RunFrame(seconds); }
    int Balance() const { return manager->PlayerWallet->CurrencyAmount(); }
    void SetBalance(int amount) const { manager->PlayerWallet->SetExactCurrency(amount); }
    // Wins the current map and moves on (as the finish-success screen does).
    void WinAndMoveOn() {
        // Two steps, as in the game: the controller's event puts the manager into FinishSuccess,
        // then the full finish settles the money and prepares the next map or bonus level. The
        // same pair also serves to leave a won bonus level.
        controller->FinishGameplay(true);
        manager->FullyFinishGameplay(true);
    }

    std::vector<std::pair<GameState, GameState>> states;
    std::vector<std::string> sounds;
    std::vector<HapticPreset> haptics;

private:
    uint64_t _oneShot = 0;
};

using States = std::vector<std::pair<GameState, GameState>>;

// Walks one manager through loading, a win, a loss and a retry, checking the newest recorded pair
// after each call. No frame runs after the first one, so game time stands still for all the later
// steps.
TEST_F(GameManagerTest, StateMachineRaisesEveryChangeFromLoadingToFinishAndBack) {
    CreateScene();
    EXPECT_EQ(manager->CurrentGameState, GameState::None);
    EXPECT_EQ(GameManager::Instance, manager);
    Frame();
    EXPECT_EQ(states, (States{{GameState::None, GameState::Loading}}));
    EXPECT_FALSE(manager->IsLoadingFinished());
    ASSERT_NE(GameConfigs::Instance, nullptr);
    EXPECT_NE(GameConfigs::Instance, &config) << "the asset itself is never the working copy";

    manager->InitializeAfterLoading();
    EXPECT_TRUE(manager->IsInitialized);
    EXPECT_EQ(controller->InitializeCount, 1);
    ASSERT_NE(manager->PlayerWallet, nullptr);
    // One call both prepares the map and starts it, hence the start count of 1 below.
    manager->PrepareGameplay();
    EXPECT_EQ(states.back(), std::make_pair(GameState::Loading, GameState::Gameplay));
    EXPECT_EQ(controller->Prepared, (std::vector<std::pair<int, bool>>{{0, false}}));
    EXPECT_EQ(controller->StartCount, 1);

    controller->FinishGameplay(true);
    EXPECT_EQ(states.back(), std::make_pair(GameState::Gameplay, GameState::FinishSuccess));
    ASSERT_FALSE(haptics.empty());
    EXPECT_EQ(haptics.back(), HapticPreset::Success);
    // Moving on prepares map 1, so the retry further down has to ask for map 1 and not for map 0.
    manager->FullyFinishGameplay(true);
    EXPECT_EQ(states.back(), std::make_pair(GameState::FinishSuccess, GameState::Gameplay));

    controller->FinishGameplay(false);
    EXPECT_EQ(states.back(), std::make_pair(GameState::Gameplay, GameState::FinishFail));
    // The Success haptic came at the same game time, well inside the 0.15 second limit, so a
    // haptic without the dominating flag would have been dropped here.
    EXPECT_EQ(haptics.back(), HapticPreset::Failure) << "the finish haptic dominates the interval";
    manager->RetryGameplay();
    EXPECT_EQ(states.back(), std::make_pair(GameState::FinishFail, GameState::Gameplay));
    EXPECT_EQ(controller->Prepared.back(), std::make_pair(1, false)) << "a retry prepares the same map";

    // Listeners cannot take an event as proof that the state differs: a call with the current
    // state adds one more pair with both halves equal.
    const size_t before = states.size();
    manager->ChangeCurrentGameState(GameState::Gameplay);
    ASSERT_EQ(states.size(), before + 1) << "a change to the same state is raised too";
    EXPECT_EQ(states.back(), std::make_pair(GameState::Gameplay, GameState::Gameplay));
}

// With no stored key the first frame decides from the map index: index 0 stores 1, index 3 stores
// 0. With a key present the stored value wins, even where the index alone would give the opposite,
// as with 1 at index 3.
TEST_F(GameManagerTest, WheelResetDecisionIsStoredOnceFromTheFirstStart) {
    struct Case {
        bool keyPresent;
        int storedDecision;
        int levelIndex;
        int expected;
    };
    for (const Case& c : {Case{false, 0, 0, 1}, Case{false, 0, 3, 0}, Case{true, 1, 3, 1}, Case{true, 0, 0, 0}}) {
        // Each case needs a new program start: the old manager goes with the scene, the store is
        // emptied, and the null pointer makes the next manager copy its configuration again.
        Scene::Clear(true);
        SettingsStore::DeleteAll();
        GameConfigs::Instance = nullptr;
        if (c.keyPresent) SettingsStore::SetInt(PlayerPrefKeys::CanResetWheelSystemProgress, c.storedDecision);
        // The index has to be in the store before the frame runs, because the decision is taken
        // from it there.
        GameManager::SetLinearLevelIndex(c.levelIndex);
        CreateScene();
        // Adding the component decides nothing yet; before the first frame a value exists only
        // where the case stored one.
        EXPECT_EQ(GameManager::CanResetWheelSystemProgress().has_value(), c.keyPresent);
        Frame();
        ASSERT_TRUE(GameManager::CanResetWheelSystemProgress().has_value());
        EXPECT_EQ(SettingsStore::GetInt(PlayerPrefKeys::CanResetWheelSystemProgress, -1), c.expected)
            << "key present " << c.keyPresent << ", index " << c.levelIndex;
    }
}

// Plays one win per case and checks the order of the money steps: the price is paid first, the
// rest is noted as transferred, and then it is divided by 1000 if the next map moves up a symbol.
// The noted amount is the one before division, so 124456 at index 0 leaves 123456 noted and 123 in
// the wallet.
TEST_F(GameManagerTest, MoneyIsCarriedDividedOrResetAtTheMapChange) {
    struct Case {
        bool transfer;
        bool symbolIncrease;
        int levelIndex;
        int balance; // before the price is paid
        int expectedBalance;
        int expectedTransferred;
    };
    // Prices: 1000 at index 0, 2000 at 1, continued by 1000 per map after (7 -> 8000).
    const Case cases[] = {
        {true, true, 0, 1000 + 123456, 123, 123456},
        {true, true, 0, 1000 + 1500, 2, 1500},
        {true, true, 0, 1000 + 2500, 2, 2500}, // half to even
        {true, true, 0, 1000 + 3500, 4, 3500},
        {true, true, 7, 8000 + 123456, 123456, 123456}, // the last symbol step: carried as it is
        {true, false, 0, 1000 + 123456, 123456, 123456},
        {false, true, 0, 1000 + 123456, 0, -1},
        {true, true, 0, 600, 1, 600}, // too little to pay: nothing paid, the map still changes
    };
    for (const Case& c : cases) {
        Scene::Clear(true);
        SettingsStore::DeleteAll();
        GameConfigs::Instance = nullptr;
        states.clear();
        // Both switches go into config before the start, since the running game reads its own
        // copy.
        config.EnableMoneyTransferBetweenLevels = c.transfer;
        config.EnableMoneySymbolIncreaseAtLevels = c.symbolIncrease;
        GameManager::SetLinearLevelIndex(c.levelIndex);
        StartGame();
        // The wallet exists only after the start, so the balance cannot be set earlier.
        SetBalance(c.balance);
        WinAndMoveOn();
        EXPECT_EQ(Balance(), c.expectedBalance) << "balance " << c.balance << " at index " << c.levelIndex;
        EXPECT_EQ(SettingsStore::GetInt(PlayerPrefKeys::MoneyTransferedAtLastMapChange, -1), c.expectedTransferred);
        EXPECT_EQ(GameManager::LinearLevelIndex(), c.levelIndex + 1);
        EXPECT_EQ(controller->Prepared.back(), std::make_pair(c.levelIndex + 1, false));
    }
}

// Checks the price as table entry times the factor from the transfer table, rounded half to even
// and capped at 2147483646, one below the largest int. The game is started once and the inputs are
// replaced per row, so no map change disturbs them.
TEST_F(GameManagerTest, NextMapPriceIsComputedWideAndSaturated) {
    StartGame();
    struct Case {
        std::vector<int> table;
        std::string transferTable;
        int carried;
        int index;
        int expected;
    };
    // In the second and third rows the carried money picks the factor: 1000 reaches the threshold
    // and gives 2000 x 1.5 = 3000, while 999 stays at factor 1. In the row with index 5 the last
    // step of 100000000 is added four times to 2100000000, giving 2500000000, which is past the
    // int range and so capped.
    const Case cases[] = {
        {{1000, 2000}, "", 0, 0, 1000},
        {{1000, 2000}, "0_1_1000_1.5", 1000, 1, 3000},
        {{1000, 2000}, "0_1_1000_1.5", 999, 1, 2000},
        {{16777217}, "", 0, 0, 16777217},             // exact beyond single precision
        {{1000, 1001}, "0_2.5", 0, 0, 2500},           // half to even stays 2500
        {{3, 5}, "0_0.5", 0, 0, 2},                     // 1.5 -> 2
        {{5}, "0_0.5", 0, 0, 2},                        // 2.5 -> 2
        {{2000000000, 2100000000}, "", 0, 5, 2147483646}, // the table continues and saturates
        {{2000000000}, "0_1.5", 0, 0, 2147483646},        // the product saturates
    };
    for (const Case& c : cases) {
        // The price table is read from the working copy, so writing to config here would change
        // nothing.
        GameConfigs::Instance->LevelUpPriceMultiplier = c.table;
        SettingsStore::SetInt(PlayerPrefKeys::MoneyTransferedAtLastMapChange, c.carried);
        // The handler has to be given the text again for each row, or it would go on with the
        // factors of the row before.
        manager->MoneyTransferPriceHandler->InitializeData(c.transferTable);
        GameManager::SetLinearLevelIndex(c.index);
        EXPECT_EQ(manager->GetNextMapPrice(), c.expected) << c.transferTable << " index " << c.index;
    }
}

// A win on map 2 or later leads to a bonus level before the next map, and bonus levels count from
// 0 on their own. The five moves give maps 0, 1, 2, bonus 0, map 3, bonus 1.
TEST_F(GameManagerTest, BonusLevelsFollowEveryMapFromTheConfiguredIndex) {
    config.BonusLevelStartAfterIndex = 2;
    StartGame();
    for (int i = 0; i < 5; ++i) WinAndMoveOn();
    const std::vector<std::pair<int, bool>> expected = {{0, false}, {1, false}, {2, false}, {0, true},
                                                        {3, false}, {1, true}};
    EXPECT_EQ(controller->Prepared, expected);
    // The linear index rises when the map is won, before the bonus level is entered: it is already
    // 4 during bonus 1, although map 4 has not been prepared.
    EXPECT_EQ(GameManager::LinearLevelIndex(), 4);
    EXPECT_TRUE(manager->IsInBonusLevel);
}

// A start index of -1 switches bonus levels off, so four wins lead straight from map 0 to map 4.
TEST_F(GameManagerTest, WithoutABonusIndexNoBonusLevelComes) {
    config.BonusLevelStartAfterIndex = -1;
    StartGame();
    for (int i = 0; i < 4; ++i) WinAndMoveOn();
    for (const auto& [index, bonus] : controller->Prepared) EXPECT_FALSE(bonus) << index;
    EXPECT_EQ(controller->Prepared.back().first, 4);
}

// Carrying money is off, so a change from an ordinary map leaves the wallet at 0 and the balance
// checked afterwards can come only from the bonus level.
TEST_F(GameManagerTest, OnlyAWonBonusLevelPaysThePlayersNumber) {
    config.BonusLevelStartAfterIndex = 0;
    config.EnableMoneyTransferBetweenLevels = false;
    StartGame();
    WinAndMoveOn(); // map 0 -> bonus level 0
    ASSERT_TRUE(controller->BonusLoaded);
    const int lastStart = GameManager::LastLevelStartEventIndex();
    // The number is set for the lost level too, so the balance of 0 shows that the loss withholds
    // it, and not that there was nothing to pay.
    controller->BonusNumber = 77;
    controller->FinishGameplay(false);
    manager->FullyFinishGameplay(false); // continued without retry
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(GameManager::LinearLevelIndex(), 1) << "leaving a bonus level keeps the index";
    // The stored start index counts from 1, so map 0 stores 1 and map 1 stores 2.
    EXPECT_EQ(GameManager::LastLevelStartEventIndex(), 2) << "map 1 started";
    EXPECT_EQ(lastStart, 1) << "the bonus level did not touch the start index";

    WinAndMoveOn(); // map 1 -> bonus level 1
    ASSERT_TRUE(controller->BonusLoaded);
    controller->BonusNumber = 77;
    WinAndMoveOn();
    EXPECT_EQ(Balance(), 77);
    EXPECT_FALSE(manager->IsInBonusLevel);
}

// A start is new when the map's number differs from the last one stored, and continued when they
// are equal. Retry and program restart both start map 0 again with 1 already stored, so both
// report level_continued; the win moves to map 1, stores 2 and reports a new start.
TEST_F(GameManagerTest, ARestartOnTheSameMapReportsLevelContinued) {
    LogCapture log;
    StartGame();
    EXPECT_EQ(GameManager::LastLevelStartEventIndex(), 1);
    EXPECT_FALSE(log.Contains("level_continued"));
    EXPECT_TRUE(log.Contains("Level Start")) << "a new level start goes to analytics";
    log.Clear();
    manager->RetryGameplay();
    EXPECT_TRUE(log.Contains("Send event request for level_continued"));
    log.Clear();

    // The same map after a restart of the program.
    Scene::Clear(true);
    // The settings store is deliberately not emptied here: the start index kept in it is what lets
    // the new manager recognise the map.
    GameConfigs::Instance = nullptr;
    StartGame();
    EXPECT_TRUE(log.Contains("Send event request for level_continued"));
    log.Clear();
    WinAndMoveOn();
    EXPECT_FALSE(log.Contains("level_continued"));
    EXPECT_EQ(GameManager::LastLevelStartEventIndex(), 2);
}

// Follows the count of played clips through three filters: the time limit, the stage mask and the
// configured switches. The dominating flag passes the time limit but neither of the other two.
TEST_F(GameManagerTest, SoundsWithinTheIntervalPlayOnceUnlessDominating) {
    StartGame();
    GameManager::PlaySound("pop");
    GameManager::PlaySound("pop");
    EXPECT_EQ(sounds.size(), 1u);
    GameManager::PlaySound("pop", true);
    EXPECT_EQ(sounds.size(), 2u);
    Frame(0.05);
    GameManager::PlaySound("pop");
    EXPECT_EQ(sounds.size(), 2u) << "the dominating sound renewed the last sound time";
    // The refused call at 0.05 seconds must not renew the last sound time. Counted from the
    // dominating sound 0.11 seconds have passed, over the limit of 0.1, but counted from the
    // refused call it would be only 0.06 and the next sound would be dropped.
    Frame(0.06);
    GameManager::PlaySound("pop");
    EXPECT_EQ(sounds.size(), 3u);

    // Stage filter: the stand-in is on the Numbo stage.
    Frame(0.2);
    // The mask has to contain the current stage. Wheel alone does not match Numbo, so even a
    // dominating sound is dropped, while the combined mask in the next call matches.
    GameManager::PlaySound("pop", GameplayStage::Wheel, true);
    EXPECT_EQ(sounds.size(), 3u);
    GameManager::PlaySound("pop", GameplayStage::Wheel | GameplayStage::Numbo, true);
    EXPECT_EQ(sounds.size(), 4u);

    // A configured clip with its switch off, and the sound switch.
    GameConfigs::Instance->mergeSound = "merge";
    GameConfigs::Instance->CanPlayMergeSound = false;
    GameManager::PlaySound("merge", true);
    EXPECT_EQ(sounds.size(), 4u);
    GameConfigs::Instance->CanPlayMergeSound = true;
    GameManager::PlaySound("merge", true);
    EXPECT_EQ(sounds.size(), 5u);
    manager->SetIsSoundEnabled(false);
    GameManager::PlaySound("pop", true);
    EXPECT_EQ(sounds.size(), 5u);
    // Switching sound off is also written to the store as 0, so the choice outlasts the manager.
    EXPECT_EQ(SettingsStore::GetInt(PlayerPrefKeys::IsSoundEnabled, -1), 0);
}

// The second light impact falls at the same game time as the first and is dropped. The heavy one
// is refused for its stage although it dominates, and passes once the stage is None, which means
// no stage filter.
TEST_F(GameManagerTest, HapticsKeepTheirIntervalAndStageFilter) {
    StartGame();
    // Drops whatever was recorded during the start, so the counts below begin at 0.
    haptics.clear();
    GameManager::DoHaptic(HapticPreset::LightImpact);
    GameManager::DoHaptic(HapticPreset::LightImpact);
    EXPECT_EQ(haptics.size(), 1u);
    GameManager::DoHaptic(HapticPreset::HeavyImpact, GameplayStage::MineEvent, true);
    EXPECT_EQ(haptics.size(), 1u);
    GameManager::DoHaptic(HapticPreset::HeavyImpact, GameplayStage::None, true);
    EXPECT_EQ(haptics.size(), 2u);
    manager->SetIsVibrationEnabled(false);
    EXPECT_FALSE(Haptics::IsEnabled());
}

// Money from the source "Grinder" is summed and reported as one transaction, while other sources
// are reported at once. Pause, quit and the end of the interval each send the sum and set it back
// to zero, so no income is lost from the reports or counted twice.
TEST_F(GameManagerTest, GrinderIncomeIsBatchedAndFlushedAtPauseAndQuit) {
    LogCapture log;
    StartGame();
    // The start writes its own lines, which have to go before the absence of a money line can mean
    // anything.
    log.Clear();
    manager->PlayerWallet->AddCurrency(10, "Grinder");
    manager->PlayerWallet->AddCurrency(15, "Grinder");
    Frame();
    EXPECT_FALSE(log.Contains("Type:money")) << "within the interval the sum waits";
    EXPECT_EQ(manager->PendingGrinderTransactionSum(), Decimal(25));
    manager->PlayerWallet->AddCurrency(5, "Shop");
    EXPECT_TRUE(log.Contains("Transaction event request (Type:money")) << "other sources go at once";
    log.Clear();

    // The sum of 25 is still inside its 60 seconds, so only the pause can have sent it. It must go
    // now because the program may not come back.
    Application::NotifyPause(true);
    EXPECT_TRUE(log.Contains("Transaction event request (Type:money"));
    EXPECT_TRUE(manager->PendingGrinderTransactionSum().IsZero());
    log.Clear();

    manager->PlayerWallet->AddCurrency(7, "Grinder");
    Application::NotifyQuit();
    EXPECT_TRUE(log.Contains("Transaction event request (Type:money"));
    EXPECT_TRUE(manager->PendingGrinderTransactionSum().IsZero());

    // After the interval the late-frame step sends by itself.
    log.Clear();
    manager->PlayerWallet->AddCurrency(3, "Grinder");
    // Game time 130 is more than two intervals of 60 seconds from zero. The limit of 10000 frames
    // ends the loop if game time stands still, so the test fails instead of hanging.
    for (int i = 0; i < 10000 && Time::GameTime() < 130.f; ++i) Frame(0.1);
    EXPECT_TRUE(log.Contains("Transaction event request (Type:money"));
    EXPECT_TRUE(manager->PendingGrinderTransactionSum().IsZero());
}

// Three reasons overlap: the console, the shop and an advertisement. Each is taken away while
// another still holds, and the time scale goes back to 1 only when the last one ends. A reason
// that simply wrote 1 on its way out would restart the game under an open shop or advertisement.
TEST_F(GameManagerTest, HidingTheConsoleKeepsTimeStoppedWhileAnotherReasonHolds) {
    StartGame();
    DebugConsole::SetVisible(true);
    EXPECT_EQ(Time::TimeScale(), 0.f);
    TimeScaleHolds::Hold(TimeScaleHolds::Shop);
    DebugConsole::SetVisible(false);
    EXPECT_EQ(Time::TimeScale(), 0.f) << "the shop still holds game time";
    Marketing::Utilities::TimeScaleHooks::Pause(); // an advertisement comes on screen
    TimeScaleHolds::Release(TimeScaleHolds::Shop);
    EXPECT_EQ(Time::TimeScale(), 0.f) << "the advertisement still holds game time";
    Marketing::Utilities::TimeScaleHooks::Resume();
    EXPECT_EQ(Time::TimeScale(), 1.f);
    EXPECT_FALSE(TimeScaleHolds::IsHeld());
}

// The map index gives the starting symbol, limited to 7: map 1 shows 500 as "500k" and map 20
// still uses step 7. Passing true leaves the map's symbol out, and with the switch off the step is
// 0 on every map.
TEST_F(GameManagerTest, MoneySymbolFollowsTheMapIndex) {
    config.EnableMoneySymbolIncreaseAtLevels = true;
    config.NumboLimitForLevel = 1000000;
    StartGame();
    EXPECT_EQ(GameManager::MaxStartingSymbolIndex(), 7);
    EXPECT_EQ(manager->KiloFormatNumber(500), "500");
    GameManager::SetLinearLevelIndex(1);
    EXPECT_EQ(manager->GetStartingSymbolIndexForLevel(), 1);
    EXPECT_EQ(manager->KiloFormatNumber(500), "500k");
    EXPECT_EQ(manager->KiloFormatNumber(500, true), "500");
    GameManager::SetLinearLevelIndex(20);
    EXPECT_EQ(manager->GetStartingSymbolIndexForLevel(), 7);
    GameConfigs::Instance->EnableMoneySymbolIncreaseAtLevels = false;
    EXPECT_EQ(manager->GetStartingSymbolIndexForLevel(), 0);
    EXPECT_EQ(manager->KiloFormatNumber(500), "500");
    GameConfigs::Instance->bumperMaterials = {"m0", "m1", "m2", "m3"};
    // With the switch off the material moves one place per factor of 1000: 999 takes the first,
    // 1000 the second, 1000000 the third. A negative number takes the first instead of reaching
    // before the list.
    EXPECT_EQ(manager->GetMaterialForNumber(-5), "m0");
    EXPECT_EQ(manager->GetMaterialForNumber(999), "m0");
    EXPECT_EQ(manager->GetMaterialForNumber(1000), "m1");
    EXPECT_EQ(manager->GetMaterialForNumber(1000000), "m2");
    EXPECT_EQ(manager->GetMaterialForNumber(2000000000), "m3");
    GameConfigs::Instance->EnableMoneySymbolIncreaseAtLevels = true;
    // The map is still 20, so its step of 7 is added to the 1 of the number. That lies past the
    // four materials and is cut to the last.
    EXPECT_EQ(manager->GetMaterialForNumber(1000), "m3") << "past the end: the last material";
}

// The operation labels get their text through the function the manager bound during the start, so
// they show the same symbol as the wallet: map 2 turns 5 into "5M".
TEST_F(GameManagerTest, OperationLabelsAndTheCurrencySignFollowTheMap) {
    config.EnableMoneySymbolIncreaseAtLevels = true;
    GameManager::SetLinearLevelIndex(2);
    StartGame();
    ASSERT_TRUE(BoundNumberFormatter);
    EXPECT_EQ(BoundNumberFormatter(5), "5M");
    SpecialEditorConfigs editor;
    editor.CurrencyType = MoneyType::Euro;
    editor.Initialize();
    EXPECT_EQ(manager->GetCurrencySign(), "\xE2\x82\xAC") << "U+20AC in UTF-8";
    // The currency changes without a second Initialize and the sign follows, so the manager reads
    // it at the time of the call and keeps no copy.
    editor.CurrencyType = MoneyType::Yen;
    EXPECT_EQ(manager->GetCurrencySign(), "\xC2\xA5");
}

// The event's map is the last finish index plus the unlock level: -2 + 3 = 1, and later 12 + 3 =
// 15. A start is asked for on that map or any later one, provided the event is enabled and either
// was not played before or the loop is on.
TEST_F(GameManagerTest, TheMineEventIsAskedToStartOnItsMapAndLaterOnesUntilOneStarts) {
    config.EnableMineLiveEvent = true;
    config.MineLiveEventUnlockLevel = 3;
    SettingsStore::SetInt(PlayerPrefKeys::MineLastFinishAtLevelIndex, -2); // the event comes at map 1
    StartGame();
    // Without the session clock a start cannot complete: it waits, and the wait shows the ask.
    auto makeMine = [this] {
        auto* mine = SceneObject::Create("Mine")->AddComponent<MineLiveEventManager>();
        mine->Initialize(nullptr);
        controller->Mine = mine;
        return mine;
    };
    MineLiveEventManager* mine = makeMine();
    // The event object was created after the first map was prepared, so map 0 is prepared again to
    // let the manager meet it there.
    manager->PrepareGameplay();
    EXPECT_FALSE(mine->IsStartPending()) << "map 0 is not the event's map";
    EXPECT_EQ(manager->NextMineEventLevelIndex(), 1);
    WinAndMoveOn();
    EXPECT_TRUE(manager->IsInMineEventLevel());
    EXPECT_TRUE(mine->IsStartPending()) << "map 1 prepared: the start waits for the world time";
    // Asked for and running are different things: a pending start does not yet count as an ongoing
    // event.
    EXPECT_FALSE(LiveEventManagerBase::IsLiveEventOnGoing());

    struct Case {
        const char* what;
        bool enabled, loop, everPlayed;
        int lastFinish, map;
        bool asked;
    };
    const Case cases[] = {
        {"before the event's map", true, false, false, -2, 0, false},
        {"on the event's map", true, false, false, -2, 1, true},
        {"a map past it: the missed start is asked again", true, false, false, -2, 4, true},
        {"played once without the loop", true, false, true, -2, 1, false},
        {"the loop starts it again on its map", true, true, true, 12, 15, true},
        {"the loop starts it again past its map", true, true, true, 12, 16, true},
        {"the loop: not before its map", true, true, true, 12, 14, false},
        {"switched off", false, false, false, -2, 1, false},
    };
    for (const Case& c : cases) {
        GameConfigs::Instance->EnableMineLiveEvent = c.enabled;
        GameConfigs::Instance->EnableMineLiveEventUnlockLoop = c.loop;
        SettingsStore::SetInt(PlayerPrefKeys::IsMineEventEverPlayed, c.everPlayed ? 1 : 0);
        SettingsStore::SetInt(PlayerPrefKeys::MineLastFinishAtLevelIndex, c.lastFinish);
        GameManager::SetLinearLevelIndex(c.map);
        // A pending start would carry over into the next case, so each case gets a new event
        // object, and the frame lets the old one go first.
        mine->Object().Destroy();
        Frame();
        GameConfigs::Instance->EnableMineLiveEvent = true; // the new event's object stays active
        mine = makeMine();
        GameConfigs::Instance->EnableMineLiveEvent = c.enabled;
        manager->TryStartMineLiveEvent();
        EXPECT_EQ(mine->IsStartPending(), c.asked) << c.what;
    }
    GameConfigs::Instance->EnableMineLiveEventUnlockLoop = false;
    SettingsStore::SetInt(PlayerPrefKeys::IsMineEventEverPlayed, 1);
    EXPECT_EQ(manager->NextMineEventLevelIndex(), -1) << "no loop: played once is enough";
}

// Reset reports pending income first, while the wallet and its sum still exist, then deletes the
// keys and only requests the reload. The manager stays alive until the end of the frame, which
// clears the scene, so the manager pointer must not be used after that.
TEST_F(GameManagerTest, ResetDeletesEveryKeyAndReloadsTheScene) {
    StartGame();
    SetBalance(500);
    manager->PlayerWallet->AddCurrency(9, "Grinder");
    LogCapture log;
    manager->ResetSaveData();
    EXPECT_TRUE(log.Contains("Transaction event request (Type:money")) << "pending grinder money is reported first";
    EXPECT_FALSE(SettingsStore::HasKey(PlayerPrefKeys::PlayerCurrencyAmount));
    EXPECT_FALSE(SettingsStore::HasKey(PlayerPrefKeys::LinearLevelIndex));
    EXPECT_TRUE(Scene::ReloadRequested());
    Scene::EndOfFrame(); // the reload: the scene is rebuilt (empty here)
    EXPECT_FALSE(Scene::ReloadRequested());
    EXPECT_EQ(GameManager::Instance, nullptr);
    EXPECT_EQ(Time::TimeScale(), 1.f);
}

// The read is static and works without a scene. Unreadable text gives 0 and one error in the log,
// so a damaged store does not stop the game.
TEST_F(GameManagerTest, AStoredAverageIncomeThatIsNoNumberReadsAsZero) {
    SettingsStore::SetString(PlayerPrefKeys::OfflineIncomeAverage, "garbage");
    LogCapture log;
    EXPECT_EQ(GameManager::PlayerAverageOfflineIncomeAmount(), Decimal(0));
    EXPECT_TRUE(log.Contains("is not a number", LogLevel::Error));
}

// The reward is worked out and held when the prelude starts, announced then, and paid when the
// show completes. It is average income times 25 seconds, cut to a whole number and raised to the
// configured minimum.
TEST_F(GameManagerTest, AnInterstitialBreakPaysItsHeldRewardOnlyWhenTheInterstitialWasShown) {
    config.EnableInterstitialBreak = true;
    config.InterstitialBreakMinMoneyReward = 25;
    config.InterstitialBreakMoneyRewardInSeconds = 25.f;
    StartGame();
    auto* informer = Platform::SceneObject::Create("AdInformer")->AddComponent<AdInformerController>();
    informer->Initialize();
    auto* ads = Marketing::MarketingManager::Ads();
    ASSERT_NE(ads, nullptr);
    std::vector<int> announced, completed;
    informer->OnInterstitialPreludeStart.Subscribe([&](float, int reward) { announced.push_back(reward); });
    informer->OnInterstitialRewardComplete.Subscribe([&](int reward) { completed.push_back(reward); });

    // (average income, shown) -> announced, paid: 3 a second gives 75; 0.5 gives 12 (12.5 cut),
    // so the minimum 25; a failed show pays nothing but still completes (the notice hides).
    struct Row {
        Decimal Average;
        bool Shown;
        int Announced, Paid;
    };
    int balance = 0;
    // The third row is the failed show: 10 x 25 = 250 is announced, yet the completion carries 0
    // and the balance stays.
    for (const Row& row : {Row{Decimal(3), true, 75, 75}, Row{Decimal::FromFloat(0.5f), true, 25, 25},
                           Row{Decimal(10), false, 250, 0}, Row{Decimal(0), true, 25, 25}}) {
        SCOPED_TRACE(row.Announced);
        announced.clear();
        completed.clear();
        // The average has to be set before the prelude event, because the amount is fixed at that
        // moment.
        GameManager::SetPlayerAverageOfflineIncomeAmount(row.Average);
        ads->OnInterstitialPreludeStarted.Raise(3.f);
        ads->OnInterstitialShowCompleted.Raise(row.Shown);
        EXPECT_EQ(announced, (std::vector<int>{row.Announced}));
        EXPECT_EQ(completed, (std::vector<int>{row.Paid}));
        balance += row.Paid;
        EXPECT_EQ(Balance(), balance);
    }

    // The held reward serves one break: a completion without a fresh prelude pays nothing.
    completed.clear();
    // The previous completion used up the held 25, so this one still raises its event, but with 0.
    ads->OnInterstitialShowCompleted.Raise(true);
    EXPECT_EQ(completed, (std::vector<int>{0}));
    EXPECT_EQ(Balance(), balance);

    GameManager::SetPlayerAverageOfflineIncomeAmount(Decimal(1000000000));
    // 1000000000 x 25 is far beyond an int; the result stops at 2147483646 instead of wrapping to
    // a negative reward.
    EXPECT_EQ(AdInformerController::CalculateReward(), 2147483646) << "saturated";

    // A negative configured minimum with no income: nothing announced above 0, nothing paid.
    GameManager::SetPlayerAverageOfflineIncomeAmount(Decimal(0));
    // A minimum below zero must not turn into a charge: the completion carries 0 and the wallet
    // keeps its balance.
    GameConfigs::Instance->InterstitialBreakMinMoneyReward = -40;
    completed.clear();
    ads->OnInterstitialPreludeStarted.Raise(3.f);
    ads->OnInterstitialShowCompleted.Raise(true);
    EXPECT_EQ(completed, (std::vector<int>{0}));
    EXPECT_EQ(Balance(), balance);

    // With the switch off neither event is passed on, unlike a failed show, which still completes
    // with 0.
    GameConfigs::Instance->EnableInterstitialBreak = false;
    announced.clear();
    completed.clear();
    ads->OnInterstitialPreludeStarted.Raise(3.f);
    ads->OnInterstitialShowCompleted.Raise(true);
    EXPECT_TRUE(announced.empty()) << "switched off: no announcement";
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(Balance(), balance);

    // Destroyed: the advertisement manager's events reach it no more.
    GameConfigs::Instance->EnableInterstitialBreak = true;
    informer->Object().Destroy();
    // Destruction takes effect with the frames, so they have to run before the subscription is
    // checked.
    for (int i = 0; i < 2; ++i) Platform::FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_FALSE(ads->OnInterstitialShowCompleted.IsSubscribed(informer));
}

// The upgrade starts at level 1 and the first price is 20: 25 - 20 leaves 5 and gives level 2. The
// next price of 30 is refused with level and balance unchanged, while the rewarded call raises the
// level to 3 and takes nothing.
TEST_F(GameManagerTest, UpgradesArePaidFromTheGivenWalletUnlessRewarded) {
    config.NumberLevelUpgradePriceMultiplier = {20, 30};
    StartGame();
    NumberLevelUpgrade upgrade;
    SetBalance(25);
    EXPECT_TRUE(manager->TryUpgradeItem(upgrade, manager->PlayerWallet.get(), false, false));
    EXPECT_EQ(Balance(), 5);
    EXPECT_EQ(upgrade.Level(), 2);
    EXPECT_FALSE(manager->TryUpgradeItem(upgrade, manager->PlayerWallet.get(), false, false)) << "30 > 5";
    EXPECT_EQ(upgrade.Level(), 2);
    EXPECT_TRUE(manager->TryUpgradeItem(upgrade, manager->PlayerWallet.get(), true, false));
    EXPECT_EQ(upgrade.Level(), 3);
    EXPECT_EQ(Balance(), 5);
    EXPECT_FALSE(manager->TryUpgradeItem(upgrade, nullptr, false, true)) << "no gold wallet yet";
}

// No scene is created, so the static calls find no instance and return without playing. The
// pointer query answers true in that case, as if the pointer were over the interface.
TEST_F(GameManagerTest, WithoutAGameManagerSoundsAndHapticsDoNothing) {
    ASSERT_EQ(GameManager::Instance, nullptr);
    GameManager::PlaySound("pop", true);
    GameManager::DoHaptic(HapticPreset::Success, true);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(haptics.empty());
    EXPECT_TRUE(GameManager::IsPointerOverUIObject());
}

} // namespace
