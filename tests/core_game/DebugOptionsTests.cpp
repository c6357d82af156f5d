// The debug console's options against the game manager (stand-in gameplay controller): the
// console lists the three categories; map jumps and reloads act only while a map is played;
// the cheats reach the wallets of the manager that exists when they run (a hard restart
// replaces it) and leave a missing wallet alone; the bulk re-apply skips the marked jump.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/config/SpecialEditorConfigs.h"
#include "core/game/DebugOptions.h"
#include "core/game/GameManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/debug/DebugConsole.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "stages/mine/MineLiveEventManager.h"
#include "tests/core_game/FakeGameplayController.h"
#include "tests/core_game/GameManagerSceneFixture.h"

using namespace Platform;

namespace {

// Tests change the config or the scene first and then call StartGame, which registers the options
// only if the console switch is on.
class DebugOptionsTest : public GameManagerSceneFixture {
protected:
    void SetUp() override {
        GameManagerSceneFixture::SetUp();
        config.EnableDebugConsole = true;
    }
    void TearDown() override {
        // The options and the console's entries are static, so both are removed before the next
        // test starts.
        DebugOptions::Unregister();
        DebugConsole::ResetForTests();
        GameManagerFixture::TearDown();
    }
    // True does not mean that the option had an effect: one that declines to act still returns
    // true, so tests check the state or the log as well.
    static bool Invoke(std::string_view category, std::string_view name) {
        return DebugConsole::Invoke(category, name);
    }
};

TEST_F(DebugOptionsTest, StartingTheConsoleListsEveryOptionInItsCategory) {
    StartGame();
    ASSERT_NE(DebugOptions::Current(), nullptr);
    // The lists are compared as vectors, so the order within a category matters too.
    EXPECT_EQ(DebugConsole::Names("Main Controls"), (std::vector<std::string>{"ResetSaveData", "HardRestart"}));
    EXPECT_EQ(DebugConsole::Names("Level"), (std::vector<std::string>{"JumpToLevel", "ReloadCurrentLevel"}));
    EXPECT_EQ(DebugConsole::Names("Cheats"),
              (std::vector<std::string>{"AddMoney_5K", "AddMoney_500K", "AddMoneyToMine_5K", "AddMoneyToMine_500K",
                                        "AddGoldBar_5K", "AddGoldBar_500K"}));
}

// The switch is read when the game starts, so it has to be turned off before StartGame.
TEST_F(DebugOptionsTest, WithoutTheConsoleSwitchNothingIsRegistered) {
    config.EnableDebugConsole = false;
    StartGame();
    EXPECT_EQ(DebugOptions::Current(), nullptr);
    EXPECT_TRUE(DebugConsole::Names("Cheats").empty());
}

TEST_F(DebugOptionsTest, JumpToLevelStoresTheIndexAndRebuildsOnlyForPositiveValuesInGameplay) {
    StartGame();
    const DebugConsole::Entry* jump = DebugConsole::Find("Level", "JumpToLevel");
    ASSERT_NE(jump, nullptr);
    // The console shows levels counted from 1 while the stored index counts from 0, so index 0
    // reads as 1.
    EXPECT_EQ(jump->GetInt(), 1);
    // Starting the game may already have prepared a map, so the checks below count from here.
    const std::size_t preparedBefore = controller->Prepared.size();

    // A value of 3 is stored as index 2, and the map is rebuilt within the same call, without
    // waiting for a frame.
    jump->SetInt(3);
    EXPECT_EQ(GameManager::LinearLevelIndex(), 2);
    EXPECT_EQ(jump->GetInt(), 3);
    ASSERT_EQ(controller->Prepared.size(), preparedBefore + 1) << "the map is unloaded and prepared again";
    EXPECT_EQ(controller->Prepared.back().first, 2);
    EXPECT_EQ(manager->CurrentGameState, GameState::Gameplay);

    // Zero and negative values would give an index below 0, so they are ignored: neither the index
    // nor the map changes.
    for (int value : {0, -4}) {
        jump->SetInt(value);
        EXPECT_EQ(GameManager::LinearLevelIndex(), 2) << value;
        EXPECT_EQ(controller->Prepared.size(), preparedBefore + 1) << value;
    }

    // Outside a played map the map options say so once and do nothing.
    manager->ChangeCurrentGameState(GameState::FinishSuccess);
    LogCapture log;
    // 5 is a valid level, so only the game state can be what stops it.
    jump->SetInt(5);
    EXPECT_TRUE(Invoke("Level", "ReloadCurrentLevel"));
    EXPECT_EQ(GameManager::LinearLevelIndex(), 2);
    EXPECT_EQ(controller->Prepared.size(), preparedBefore + 1);
    EXPECT_TRUE(log.Contains("JumpToLevel works only while a map is played", LogLevel::Info));
    EXPECT_TRUE(log.Contains("ReloadCurrentLevel works only while a map is played", LogLevel::Info));

    manager->ChangeCurrentGameState(GameState::Gameplay);
    // Back in gameplay the reload prepares the stored index again. It is still 2, which also shows
    // that the refused jump to 5 left nothing behind.
    EXPECT_TRUE(Invoke("Level", "ReloadCurrentLevel"));
    EXPECT_EQ(controller->Prepared.size(), preparedBefore + 2);
    EXPECT_EQ(controller->Prepared.back().first, 2);
}

TEST_F(DebugOptionsTest, ForceApplyNeverRunsTheMarkedJumpAndResetRefreshesEveryProperty) {
    StartGame();
    // Index 1 reads as 2 in the console, a value the setter would act on during gameplay. If the
    // bulk re-apply ran JumpToLevel, a further prepared map would show it.
    GameManager::SetLinearLevelIndex(1);
    const std::size_t preparedBefore = controller->Prepared.size();
    std::vector<std::string> refreshed;
    DebugConsole::OnPropertyChanged().Subscribe([&refreshed](const std::string& name) { refreshed.push_back(name); });

    SpecialEditorConfigs editor;
    // Moved off its default so that the reset to 9.8 below can be seen.
    editor.gravity = 3.f;
    editor.ForceApplyValues();
    EXPECT_EQ(controller->Prepared.size(), preparedBefore) << "JumpToLevel carries the mark";
    EXPECT_EQ(GameManager::LinearLevelIndex(), 1);

    editor.ResetValues();
    EXPECT_FLOAT_EQ(editor.gravity, 9.8f);
    // The subscription was made before ForceApplyValues, so these two names are all the refreshes
    // that both calls cause.
    EXPECT_EQ(refreshed, (std::vector<std::string>{"Current", "JumpToLevel"}));
}

TEST_F(DebugOptionsTest, CheatsAddThroughTheWalletsOfTheManagerThatExistsWhenTheyRun) {
    StartGame();
    // The manager only borrows this local wallet. The pointer is set to null further down, before
    // the wallet goes out of scope.
    PlayerWallet gold("TestGold", 0, 1, false);
    manager->GoldWallet = &gold;
    auto* mine = SceneObject::Create("Mine")->AddComponent<MineLiveEventManager>();
    // The mine's wallet is checked after this call, because the balance readers below dereference
    // it without a test of their own.
    mine->Initialize(nullptr);
    controller->Mine = mine;
    ASSERT_NE(mine->PlayerWallet(), nullptr);
    std::vector<std::string> sources;
    // Only the player's wallet is watched, so a mine or gold cheat that paid into it by mistake
    // would add an extra entry to the list.
    manager->PlayerWallet->OnCurrencyChanged.Subscribe(
        [&sources](int32_t, int32_t, const std::string& source, std::optional<Vector2>, std::optional<Vector2>) {
            sources.push_back(source);
        });

    // The balance is a function so that it is read after the option has run, not when the table is
    // built.
    struct Case {
        const char* option;
        std::function<int()> balance;
        int expected;
    };
    // The order matters, because each wallet keeps its balance between rows: 5000 first, then 5000
    // + 500000 = 505000.
    const Case cases[] = {
        {"AddMoney_5K", [this] { return manager->PlayerWallet->CurrencyAmount(); }, 5000},
        {"AddMoney_500K", [this] { return manager->PlayerWallet->CurrencyAmount(); }, 505000},
        {"AddMoneyToMine_5K", [mine] { return mine->PlayerWallet()->CurrencyAmount(); }, 5000},
        {"AddMoneyToMine_500K", [mine] { return mine->PlayerWallet()->CurrencyAmount(); }, 505000},
        {"AddGoldBar_5K", [&gold] { return gold.CurrencyAmount(); }, 5000},
        {"AddGoldBar_500K", [&gold] { return gold.CurrencyAmount(); }, 505000},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Invoke("Cheats", c.option)) << c.option;
        EXPECT_EQ(c.balance(), c.expected) << c.option;
    }
    EXPECT_EQ(sources, (std::vector<std::string>{"", ""})) << "the money cheats' change events, empty source";

    // Without a mine wallet or a gold wallet: one line each, nothing added.
    controller->Mine = nullptr;
    // Only the links are cut; both wallets still exist, so their unchanged balances can be checked
    // below.
    manager->GoldWallet = nullptr;
    LogCapture log;
    EXPECT_TRUE(Invoke("Cheats", "AddMoneyToMine_5K"));
    EXPECT_TRUE(Invoke("Cheats", "AddGoldBar_5K"));
    // The cheat finds the mine through the controller each time, so a mine that exists but is not
    // linked there receives nothing.
    EXPECT_EQ(mine->PlayerWallet()->CurrencyAmount(), 505000);
    EXPECT_EQ(gold.CurrencyAmount(), 505000);
    EXPECT_TRUE(log.Contains("there is no mine wallet", LogLevel::Info));
    EXPECT_TRUE(log.Contains("there is no gold wallet", LogLevel::Info));
}

TEST_F(DebugOptionsTest, AfterAHardRestartTheKeptEntriesReachTheNewManagerOrSayThereIsNone) {
    StartGame();
    // The option only requests the reload; the old manager stays until the frame ends.
    EXPECT_TRUE(Invoke("Main Controls", "HardRestart"));
    EXPECT_TRUE(Scene::ReloadRequested());
    Scene::EndOfFrame(); // the scene is rebuilt (empty here): the manager is gone
    ASSERT_EQ(GameManager::Instance, nullptr);
    LogCapture log;
    // The console entries outlive the manager, so each must look it up when it runs. A pointer
    // kept from registration would now dangle.
    for (const char* option : {"AddMoney_5K", "AddGoldBar_5K", "AddMoneyToMine_5K", "ReloadCurrentLevel", "HardRestart",
                               "ResetSaveData"}) {
        // The category follows from the name: everything starting with Add is a cheat,
        // ReloadCurrentLevel belongs to Level, and the other two are main controls.
        const std::string category = std::string(option).starts_with("Add") ? "Cheats"
                                     : std::string(option) == "ReloadCurrentLevel" ? "Level"
                                                                                    : "Main Controls";
        EXPECT_TRUE(Invoke(category, option)) << option;
    }
    DebugConsole::Find("Level", "JumpToLevel")->SetInt(4);
    // Six options plus the jump, one line each.
    EXPECT_EQ(log.Count(LogLevel::Info), 7);
    EXPECT_TRUE(log.Contains("there is no game manager", LogLevel::Info));
    // HardRestart and ResetSaveData were both run above without a manager, and neither may ask for
    // another reload.
    EXPECT_FALSE(Scene::ReloadRequested());

    // The rebuilt scene's manager is the one the entries reach.
    StartGame();
    EXPECT_TRUE(Invoke("Cheats", "AddMoney_5K"));
    // Exactly 5000 shows that the earlier call without a manager was dropped, not held back for
    // the next one.
    EXPECT_EQ(manager->PlayerWallet->CurrencyAmount(), 5000);
}

TEST_F(DebugOptionsTest, ResetSaveDataDeletesEveryKeyAndRestarts) {
    StartGame();
    // A key the game itself does not define shows that the whole store is emptied, not just a list
    // of known keys.
    SettingsStore::SetInt("SomeKey", 4);
    EXPECT_TRUE(Invoke("Main Controls", "ResetSaveData"));
    EXPECT_FALSE(SettingsStore::HasKey("SomeKey"));
    // The restart is again only requested here; the scene is not rebuilt within the call.
    EXPECT_TRUE(Scene::ReloadRequested());
}

} // namespace
