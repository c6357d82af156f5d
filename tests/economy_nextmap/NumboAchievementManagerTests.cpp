// The next-map tasks: the per-map task lists of NextMapAchievementsPerLevel, the five kinds fed
// from the gameplay controller and the two upgrades, the counts and their events, the mode
// switch, and the tasks that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "economy/nextmap/NumboAchievementManager.h"
#include "economy/upgrades/OfflineIncomeUpgrade.h"
#include "economy/upgrades/RateOfFireUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "platform/log/Log.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;
using Task = NumboAchievementManager::AchievementItem;

namespace {

// Builds a task manager from a text of task lists, prepares it for a map and drives it through the
// events of a real gameplay controller and real upgrades. Preparing picks the map's list,
// registers a target per readable task and feeds the current values; after that, events move the
// counters, the counters move the tasks, and the manager recounts. The configuration must be
// complete before the manager is made. The manager subscribes to the controller and the upgrades,
// so the fixture keeps both alive until it is gone.
class NextMapTasksTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::Reset();
        config = GameConfigs();
        config.Initialize();
        // With 1 the manager's tracker takes feeds; with 0 it stays inactive and tasks are only
        // listed.
        config.NextMapBehaviourType = 1;
        controller = SceneObject::Create("Gameplay")->AddComponent<GameplayController>();
        upgrades = std::make_unique<UpgradesController>();
    }
    void TearDown() override {
        // The manager goes first, because its end removes its subscriptions from the upgrades and
        // from the controller, which belongs to the scene cleared below.
        tasks.reset();
        upgrades.reset();
        Scene::Clear(true);
        GameConfigs::Instance = nullptr;
        SettingsStore::DeleteAll();
    }
    // Writes the text before construction, so the new manager finds it. A test that calls this
    // repeatedly resets the old manager first, since the assignment would free it only after the
    // new one is built.
    NumboAchievementManager& Make(const std::string& perLevel) {
        config.NextMapAchievementsPerLevel = perLevel;
        tasks = std::make_unique<NumboAchievementManager>(controller, upgrades.get());
        // Subscribed before Prepare is called, so count changes raised during preparation are
        // recorded too.
        tasks->OnTotalAchievedAchievementCountChanged.Subscribe([this](int count) { achievedCounts.push_back(count); });
        return *tasks;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& task : tasks->NumboAchievements()) texts.push_back(task->GetAchievementTargetText());
        return texts;
    }
    // Pays through the controller instead of raising its event, so the controller's own earned
    // total grows as well.
    void Earn(float money) { controller->NumboManager_AddMoney(money, Vector3(), Vector2(0.f, 1.f)); }
    RateOfFireUpgrade& Speed() { return *upgrades->GetUpgradeItem<RateOfFireUpgrade>(); }

    GameConfigs config;
    GameplayController* controller = nullptr;
    std::unique_ptr<UpgradesController> upgrades;
    std::unique_ptr<NumboAchievementManager> tasks;
    std::vector<int> achievedCounts;
};

TEST_F(NextMapTasksTest, TheDefaultListsGiveFiveTasksToEvenMapsAndOneToOddOnes) {
    NumboAchievementManager& manager = Make(config.NextMapAchievementsPerLevel);
    ASSERT_EQ(manager.PerLevelAchievementData().size(), 2u);
    manager.Prepare(0);
    const std::vector<std::string> five = {
        "Unlock the " + GameplayController::GetOperationString(MathOperationType::Addition, 3) + " bumper",
        "Unlock the " + GameplayController::GetOperationString(MathOperationType::Multiplication, 3) + " bumper",
        "Earn 10k <sprite=0> in total",
        "Upgrade speed to level 3",
        "Upgrade offline income to level 3",
    };
    EXPECT_EQ(Texts(), five);
    // The list index is the map number modulo the number of lists: 3 % 2 = 1 picks the second
    // list, and 4 % 2 = 0 below picks the first again.
    manager.Prepare(3);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Unlock the " +
                                                GameplayController::GetOperationString(MathOperationType::Multiplication, 2) +
                                                " bumper"});
    manager.Prepare(4);
    EXPECT_EQ(manager.TaskCount(), 5) << "the lists repeat";
    // An upgrade begins at level 1; counted from 0, an untouched upgrade would already show a
    // third of the way to level 3.
    EXPECT_EQ(manager.NumboAchievements()[3]->Target()->InitialValue(), 1) << "an upgrade task starts at level 1";
    EXPECT_EQ(manager.NumboAchievements()[2]->Target()->InitialValue(), 0);
}

TEST_F(NextMapTasksTest, ASpeedTaskFollowsTheSpeedUpgradesLevel) {
    NumboAchievementManager& manager = Make("4*3");
    manager.Prepare(0);
    const Task& task = *manager.NumboAchievements()[0];
    EXPECT_FLOAT_EQ(task.Progress(), 0.f);
    Speed().ApplyUpgradeOneLevel();
    EXPECT_FLOAT_EQ(task.Progress(), 0.5f) << "level 2 of 1 .. 3";
    EXPECT_FALSE(manager.IsAllAchievementsAchieved());
    Speed().ApplyUpgradeOneLevel();
    EXPECT_TRUE(task.IsAchieved());
    EXPECT_EQ(manager.TotalAchievedAchievementCount(), 1);
    EXPECT_EQ(manager.UnClaimedAchievementCount(), 1);
    EXPECT_TRUE(manager.IsAllAchievementsAchieved());
    // Two upgrades raised only one count event, because the first left the number of achieved
    // tasks at 0.
    EXPECT_EQ(achievedCounts, std::vector<int>{1});
    // The counter holds the level reached, 3, not the number of upgrades bought, 2.
    EXPECT_EQ(SettingsStore::GetInt("NumboReachSpeedUpgradeLevelAchievementKey", 0), 3);

    // Claimed flags are read by the recount.
    task.Target()->SetAsRewardClaimed();
    EXPECT_EQ(manager.TotalClaimedAchievementCount(), 1);
    // Unclaimed is achieved minus claimed, here 1 - 1.
    EXPECT_EQ(manager.UnClaimedAchievementCount(), 0);
}

TEST_F(NextMapTasksTest, EveryKindIsFedFromItsSourceAndTheSameKindTwiceAdvancesTogether) {
    // Each task is kind*goal, joined by "&": kind 1 is the Addition level, 2 the Multiplication
    // level, 3 the money earned, 4 the speed level and 5 the offline income level.
    NumboAchievementManager& manager = Make("1*2 & 1*4 & 2*1 & 3*300 & 5*2");
    manager.Prepare(0);
    const auto& list = manager.NumboAchievements();
    ASSERT_EQ(list.size(), 5u);
    ASSERT_EQ(list[0]->TrackItem(), list[1]->TrackItem()) << "one counter, two targets";
    // The one shared counter becomes 2, which is 2/2 for the first task and 2/4 for the second.
    controller->OnHighestLevelChanged.Raise(MathOperationType::Addition, 2);
    EXPECT_TRUE(list[0]->IsAchieved());
    EXPECT_FLOAT_EQ(list[1]->Progress(), 0.5f);
    controller->OnHighestLevelChanged.Raise(MathOperationType::None, 9);
    EXPECT_FLOAT_EQ(list[2]->Progress(), 0.f) << "another operation feeds nothing";
    controller->OnHighestLevelChanged.Raise(MathOperationType::Multiplication, 1);
    controller->OnHighestLevelChanged.Raise(MathOperationType::Addition, 4);
    Earn(150.f);
    EXPECT_FLOAT_EQ(list[3]->Progress(), 0.5f);
    Earn(150.f);
    upgrades->GetUpgradeItem<OfflineIncomeUpgrade>()->ApplyUpgradeOneLevel();
    for (const auto& task : list) EXPECT_TRUE(task->IsAchieved()) << task->GetAchievementTargetText();
    // One entry per task, in the order the goals were met: Addition 2, Multiplication 1, Addition
    // 4, the second payment of 150, then offline income.
    EXPECT_EQ(achievedCounts, (std::vector<int>{1, 2, 3, 4, 5}));
    // The next map starts from the reset counters; the controller's current values are fed.
    manager.Unload();
    // Set directly, without an event, so only Prepare reading the controller can bring the level 3
    // in; it meets goal 2 but not goal 4.
    controller->HighestAdditionLevel = 3;
    manager.Prepare(2);
    EXPECT_EQ(SettingsStore::GetInt("NumboEarnTotalMoneyAchievementKey", -1), 300)
        << "the map's earned total as the controller stores it";
    // The reference still names the manager's own list, which Prepare has filled again.
    EXPECT_TRUE(list.size() == 5 && list[0]->IsAchieved() && !list[1]->IsAchieved());
}

TEST_F(NextMapTasksTest, OutsideTheTaskModeTasksAreListedButNeverProgress) {
    config.NextMapBehaviourType = 0;
    // Stored before Prepare, since registration reads it: 5 is past the goal of 3 even though no
    // feed is taken.
    SettingsStore::SetInt("NumboUnlockAdditionBumperAchievementKey", 5);
    NumboAchievementManager& manager = Make("1*3 & 4*2");
    manager.Prepare(0);
    EXPECT_FALSE(manager.Tracker().IsActive());
    ASSERT_EQ(manager.TaskCount(), 2);
    EXPECT_TRUE(manager.NumboAchievements()[0]->IsAchieved()) << "a stored counter at its goal counts at registration";
    EXPECT_EQ(manager.TotalAchievedAchievementCount(), 1);
    Speed().ApplyUpgradeOneLevel();
    controller->OnHighestLevelChanged.Raise(MathOperationType::Addition, 9);
    EXPECT_FLOAT_EQ(manager.NumboAchievements()[1]->Progress(), 0.f);
    // The ignored event carried 9, which an active tracker would have stored over the 5.
    EXPECT_EQ(SettingsStore::GetInt("NumboUnlockAdditionBumperAchievementKey", 0), 5);
    EXPECT_FALSE(SettingsStore::HasKey("NumboReachSpeedUpgradeLevelAchievementKey"));
}

TEST_F(NextMapTasksTest, TasksThatCannotBeReadAreLeftOutSoTheMapCanBeFinished) {
    struct Case {
        const char* Text;
        int Tasks;
        int Errors;
    };
    // In the second row, "1*3" and "2*2*9" are read, the latter with goal 2. The empty piece,
    // "7*2", "x*1", "2", "5*y" and "0*4" give one error line each, six in all. A goal too large
    // for an int is an error as well, while a wholly empty list is not.
    const Case cases[] = {
        {" 1 * 3 & 2*2 ", 2, 0},
        {"1*3&&7*2&x*1&2&5*y&0*4&2*2*9", 2, 6}, // further "*" parts are ignored
        {"1*99999999999", 0, 1},
        {"", 0, 0},                                // a map without tasks
        {"_1*3", 0, 0},                            // map 0 of two: the empty piece
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        LogCapture log;
        NumboAchievementManager& manager = Make(c.Text);
        manager.Prepare(0);
        EXPECT_EQ(manager.TaskCount(), c.Tasks);
        EXPECT_EQ(log.Count(LogLevel::Error), c.Errors);
        if (c.Errors > 0) {
            EXPECT_TRUE(log.Contains("NextMapAchievementsPerLevel", LogLevel::Error));
        }
        // Levels 3 and 2 meet exactly the goals of the readable tasks above.
        controller->OnHighestLevelChanged.Raise(MathOperationType::Addition, 3);
        controller->OnHighestLevelChanged.Raise(MathOperationType::Multiplication, 2);
        // Also true with no tasks at all, so an empty or unreadable list does not hold the map
        // back.
        EXPECT_TRUE(manager.IsAllAchievementsAchieved()) << "the readable tasks are all there is to do";
        tasks.reset();
        // Without this, the counters of 3 and 2 would make the next case's tasks start achieved.
        SettingsStore::DeleteAll();
    }
}

TEST_F(NextMapTasksTest, PrepareListensOnceAndReplacedTasksLetGoOfTheirCounters) {
    // Taken before the manager exists, so listeners that the upgrades have of their own do not
    // enter the comparison.
    const int upgradeListeners = Speed().OnUpgraded.SubscriberCount();
    NumboAchievementManager& manager = Make("3*1000");
    for (int map = 0; map < 3; ++map) {
        // Unload also runs before the first Prepare, when there is nothing to unload.
        manager.Unload();
        manager.Prepare(map);
    }
    AchievementTrackItem* counter = manager.NumboAchievements()[0]->TrackItem();
    // Three maps each registered the goal of 1000 under the same key, and Unload removed none of
    // them.
    EXPECT_EQ(counter->Targets().size(), 3u) << "earlier maps' targets stay registered";
    EXPECT_EQ(counter->OnTargetAchieveProgressChanged.SubscriberCount(), 1) << "only the current task listens";
    int progressEvents = 0;
    manager.NumboAchievements()[0]->OnAchievementProgressChanged.Subscribe([&](Task*) { ++progressEvents; });
    // If each Prepare subscribed again, this single payout would be fed three times.
    Earn(100.f);
    EXPECT_EQ(progressEvents, 1) << "one feed per payout, not one per prepared map";
    EXPECT_EQ(controller->OnTotalEarnedSoftCurrencyAmountChanged.SubscriberCount(), 1);
    EXPECT_EQ(Speed().OnUpgraded.SubscriberCount(), upgradeListeners + 1) << "one task feed";
    tasks.reset();
    EXPECT_EQ(controller->OnTotalEarnedSoftCurrencyAmountChanged.SubscriberCount(), 0) << "a manager that goes lets go";
    EXPECT_EQ(Speed().OnUpgraded.SubscriberCount(), upgradeListeners);
}

TEST_F(NextMapTasksTest, WithoutUpgradesTheUpgradeTasksStandStillAndSaySo) {
    LogCapture log;
    config.NextMapAchievementsPerLevel = "4*2 & 1*1";
    // Built by hand because Make passes the fixture's upgrades; a null here is accepted, and the
    // other kinds keep working.
    tasks = std::make_unique<NumboAchievementManager>(controller, nullptr);
    tasks->Prepare(0);
    tasks->Prepare(1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "said once, at the first map";
    EXPECT_TRUE(log.Contains("has no upgrades", LogLevel::Error));
    controller->OnHighestLevelChanged.Raise(MathOperationType::Addition, 1);
    // The Addition task is done at level 1, while the speed task has no source and keeps the map
    // from being complete.
    EXPECT_EQ(tasks->TotalAchievedAchievementCount(), 1);
    EXPECT_FALSE(tasks->IsAllAchievementsAchieved());
}

} // namespace
