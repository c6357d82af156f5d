// The mine tasks over their own achievement tracker: the configuration text and the entries
// it refuses, the texts of a task, the feeds from the mine event, the claims into the main
// game (money, a gift piece, a full main board) and the finish's reset.
#include <string>
#include <vector>

#include "core/ui/hud/MessageNotificationItem.h"
#include "core/ui/hud/MessageNotificationWidget.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "playfield/board/DraggableNumber.h"
#include "stages/mine/MineGemControllerManager.h"
#include "tests/stages_mine_ui/MineUiFixture.h"

using namespace Platform;
using Task = MineAchievementManager::AchievementItem;

namespace {

// Drives the tasks through the mine's own events and reads the toast's error text; the game itself
// comes from the shared fixture.
class MineTasksTest : public MineUiFixture {
protected:
    // The text is set before the game starts because the task manager reads it when it is built; a
    // later change would not reach the tasks returned here.
    MineAchievementManager& StartWith(const std::string& text) {
        config.MineLiveEventAchievementsAndReward = text;
        StartMineGame();
        return Tasks();
    }
    // Raises the event the mine sends when a higher bumper is reached, so no bumper has to be
    // built or merged.
    void ReachAddition(int level) { mine->OnHighestLevelChanged.Raise(MathOperationType::Addition, level); }
    // Reads the error text, a separate field from the info text. It is empty when no toast is up,
    // so a toast that did not come fails the comparison and does not crash.
    std::string ToastError() const {
        const MessageNotificationWidget* toast = MessageNotificationWidget::Instance;
        return toast != nullptr && toast->Item() != nullptr ? toast->Item()->errorText->GetText() : "";
    }
};

TEST_F(MineTasksTest, TheDefaultTextGivesTwoTasksOnOneCounterThatLevelFourAchievesAtOnce) {
    // The text comes from a fresh GameConfigs, so this test checks the shipped default whatever
    // the fixture has put into its own configuration.
    MineAchievementManager& tasks = StartWith(GameConfigs().MineLiveEventAchievementsAndReward);
    ASSERT_EQ(tasks.TaskCount(), 2);
    const Task& three = *tasks.MineAchievements()[0];
    const Task& four = *tasks.MineAchievements()[1];
    // The same tracker object and not just equal keys: a single raise moves both tasks, each
    // against its own target.
    EXPECT_EQ(three.TrackItem(), four.TrackItem()) << "one counter, two targets";
    EXPECT_EQ(three.TrackItem()->Key(), "UnlockAdditionBumperAchievementKey");
    EXPECT_EQ(three.GetAchievementTargetText(), "Unlock the x2.5 bumper") << "level 3 of the display list";
    EXPECT_EQ(four.GetAchievementTargetText(), "Unlock the x3 bumper");
    EXPECT_EQ(three.RewardType(), MineAchievementManager::RewardType::Money);
    EXPECT_EQ(four.RewardAmount(), 2000);

    std::vector<int> unclaimed;
    // Subscribed before the level is raised, so the change is caught. The last value reported is
    // what counts; steps in between are left open.
    tasks.OnUnClaimedAchievementCountChanged.Subscribe([&](int n) { unclaimed.push_back(n); });
    ReachAddition(4);
    EXPECT_TRUE(three.IsAchieved());
    EXPECT_TRUE(four.IsAchieved());
    EXPECT_EQ(tasks.UnClaimedAchievementCount(), 2);
    EXPECT_EQ(unclaimed.back(), 2);
    // The counter holds the level reached and not the number of events: one raise with level 4
    // stores 4.
    EXPECT_EQ(SettingsStore::GetInt("UnlockAdditionBumperAchievementKey", 0), 4);
    // A lower level arriving later must not pull the counter back, or an achieved task could
    // become open again.
    ReachAddition(2);
    EXPECT_EQ(SettingsStore::GetInt("UnlockAdditionBumperAchievementKey", 0), 4) << "the counter only grows";
}

TEST_F(MineTasksTest, EntriesThatBreakTheGrammarAreLeftOutWithAnErrorLine) {
    struct Case {
        const char* Text;
        int Tasks;
        bool Error;
    };
    // A refused entry is dropped on its own and the good ones beside it stay. An empty text is
    // valid and means no tasks, but an empty entry between two separators is reported.
    const Case cases[] = {
        {"1 * 3 > 1 * 1 000", 1, false},          // white space anywhere, inside numbers too
        {"1*3>1*1000_4*2>2*105", 2, false},
        {"", 0, false},
        {"1*3", 0, true},                         // no reward
        {"1*3>1", 0, true},                       // reward without amount
        {"5*3>1*10", 0, true},                    // kind outside 1-4
        {"0*3>1*10", 0, true},
        {"1*3>3*10", 0, true},                    // reward type 3
        {"1*3>0*10", 0, true},                    // reward type none
        {"1*-3>1*10", 0, true},                   // negative number
        {"1*3>1*99999999999", 0, true},           // over-long number
        {"1*3>1*10>1*20", 0, true},
        {"a*3>1*10_2*500>1*5", 1, true},          // one bad, one good
        {"1*3>1*10__2*5>1*5", 2, true},           // an empty entry between
    };
    // No game is started here, so the configuration is installed by hand; the task manager built
    // below reads it from there.
    GameConfigs::Instance = &config;
    for (const Case& c : cases) {
        config.MineLiveEventAchievementsAndReward = c.Text;
        // A new capture for each case, so an error from one text cannot count for the next.
        LogCapture log;
        // Reading the text needs no mine, so a null argument is enough to count the tasks.
        MineAchievementManager tasks(nullptr);
        EXPECT_EQ(tasks.TaskCount(), c.Tasks) << c.Text;
        // Compared both ways: a bad text must log, and a good one must stay silent.
        EXPECT_EQ(log.Contains("MineLiveEventAchievementsAndReward", LogLevel::Error), c.Error) << c.Text;
    }
}

TEST_F(MineTasksTest, TargetAndRewardTextsByKind) {
    struct Case {
        const char* Entry;
        const char* Target;
        const char* Reward;
        MineAchievementManager::RewardType Type;
    };
    // One entry for each of kinds 2 and 4 and two for kind 3. An index without a name, such as 12,
    // still makes a valid task and reads "NA".
    const Case cases[] = {
        {"2*500>2*105", "Earn 500 <sprite=1> in total", "x2", MineAchievementManager::RewardType::Bumper},
        {"3*2>1*300", "Unlock Gold", "300", MineAchievementManager::RewardType::Money},
        {"3*12>1*1", "Unlock NA", "1", MineAchievementManager::RewardType::Money},
        {"4*3>2*4", "Upgrade speed to level 3", "+16", MineAchievementManager::RewardType::Bumper},
    };
    std::string text;
    // Joins the entries with "_" and puts none before the first, since an empty entry would log an
    // error.
    for (const Case& c : cases) text += std::string(text.empty() ? "" : "_") + c.Entry;
    MineAchievementManager& tasks = StartWith(text);
    ASSERT_EQ(tasks.TaskCount(), 4);
    // Money rows are compared with the Reward column. For a piece the expected label is asked from
    // GameplayController, so it follows the main game's numbers and not the mine's.
    for (size_t i = 0; i < 4; ++i) {
        const Task& task = *tasks.MineAchievements()[i];
        EXPECT_EQ(task.GetAchievementTargetText(), cases[i].Target) << cases[i].Entry;
        EXPECT_EQ(task.RewardType(), cases[i].Type) << cases[i].Entry;
        // The main game's label of the piece (multiplication level 5, addition level 4).
        if (cases[i].Type == MineAchievementManager::RewardType::Bumper)
            EXPECT_EQ(task.GetRewardText(), GameplayController::GetOperationString(
                                                 Task::GetBumperRewardParameters(task.RewardAmount()).first,
                                                 Task::GetBumperRewardParameters(task.RewardAmount()).second));
        else
            EXPECT_EQ(task.GetRewardText(), cases[i].Reward) << cases[i].Entry;
    }
    // From 100 up the amount means multiplication and the rest is the level: 105 - 100 = 5. Below
    // that it is an addition level as it stands, so 99 is addition level 99.
    EXPECT_EQ(Task::GetBumperRewardParameters(105), std::make_pair(MathOperationType::Multiplication, 5));
    EXPECT_EQ(Task::GetBumperRewardParameters(99), std::make_pair(MathOperationType::Addition, 99));
}

TEST_F(MineTasksTest, AClaimPaysOnlyAnAchievedUnclaimedTaskAndTasksSharingAFlagFollow) {
    // Two tasks on the same counter and goal share one claimed flag.
    MineAchievementManager& tasks = StartWith("1*3>1*1000 _ 1*3>1*50 _ 1*5>1*7");
    PlayerWallet& money = *manager->PlayerWallet;
    const int before = money.CurrencyAmount();
    Task& first = *tasks.MineAchievements()[0];
    Task& twin = *tasks.MineAchievements()[1];
    Task& far = *tasks.MineAchievements()[2];
    std::vector<std::string> sources;
    // Records the source of each change to the main wallet, so the claim's payment can be checked
    // for its label and for coming just once.
    money.OnCurrencyChanged.Subscribe([&](int32_t, int32_t, const std::string& source, std::optional<Vector2>,
                                          std::optional<Vector2>) { sources.push_back(source); });

    EXPECT_FALSE(tasks.ClaimRewardForItem(first)) << "not achieved";
    EXPECT_EQ(money.CurrencyAmount(), before);

    // Level 3 achieves the first two tasks and leaves the third, with its target of 5, open.
    ReachAddition(3);
    int twinClaims = 0;
    twin.OnRewardClaimed.Subscribe([&](Task*) { ++twinClaims; });
    EXPECT_EQ(tasks.UnClaimedAchievementCount(), 2);
    EXPECT_TRUE(tasks.ClaimRewardForItem(first));
    // 1000 and not 1050: the twin's 50 is not paid along with the first.
    EXPECT_EQ(money.CurrencyAmount(), before + 1000);
    EXPECT_EQ(sources, std::vector<std::string>{"MineLiveEventReward"});
    EXPECT_TRUE(twin.IsRewardClaimed()) << "the shared flag";
    EXPECT_EQ(twinClaims, 1) << "its row refreshes with the first";
    EXPECT_EQ(tasks.UnClaimedAchievementCount(), 0);
    // One claim counts as two here, because the total goes by the claimed flags and the twin
    // shares one. The unclaimed count drops from 2 to 0 for the same reason.
    EXPECT_EQ(tasks.TotalClaimedAchievementCount(), 2);

    EXPECT_FALSE(tasks.ClaimRewardForItem(first)) << "claimed once";
    EXPECT_FALSE(tasks.ClaimRewardForItem(twin)) << "its twin pays nothing more";
    EXPECT_FALSE(tasks.ClaimRewardForItem(far)) << "not achieved";
    // The three refused claims must leave the money where the first one put it.
    EXPECT_EQ(money.CurrencyAmount(), before + 1000);
}

TEST_F(MineTasksTest, APieceRewardWaitsForAFreeCellOnTheMainBoardAndComesAsAGift) {
    MineAchievementManager& tasks = StartWith("1*1>2*103");
    BoardSlotManagerBase& board = *mineServices.Board;
    // The board must be set up before the loop below can fill it until no cell is free.
    ASSERT_TRUE(board.IsInitialized);
    while (board.HasEmptyBoardSlotController()) board.CreateDraggableNumber(MathOperationType::Addition, 0, false);
    ReachAddition(1);
    Task& task = *tasks.MineAchievements()[0];

    // The refusal has to come before the task is marked claimed. Otherwise the reward would be
    // lost: no piece on the board and no second try.
    EXPECT_FALSE(tasks.ClaimRewardForItem(task));
    EXPECT_EQ(ToastError(), "Board at Numbo is full!");
    // Still counted as open, so the player can make room and claim again.
    EXPECT_EQ(tasks.UnClaimedAchievementCount(), 1);
    EXPECT_EQ(tasks.TotalClaimedAchievementCount(), 0);
    EXPECT_FALSE(task.IsRewardClaimed());

    DraggableNumber* last = board.ActiveDraggableNumbers.back().Get();
    ASSERT_NE(last, nullptr);
    const int freed = board.GetEmptyBoardSlotControllerSlotIndex();
    last->Object().Destroy();
    // The cell is checked a frame after Destroy, when the piece is really gone.
    Frame();
    ASSERT_TRUE(board.HasEmptyBoardSlotController()) << freed;
    EXPECT_TRUE(tasks.ClaimRewardForItem(task));
    EXPECT_EQ(tasks.TotalClaimedAchievementCount(), 1);
    // The test filled the board with addition pieces, so the operation is enough to pick out the
    // gift.
    const DraggableNumber* gift = nullptr;
    for (const auto& ref : board.ActiveDraggableNumbers)
        if (ref.Get() != nullptr && ref->Operation == MathOperationType::Multiplication) gift = ref.Get();
    ASSERT_NE(gift, nullptr) << "a multiplication piece";
    // From the reward amount: 103 - 100 = 3.
    EXPECT_EQ(gift->Level, 3);
    EXPECT_TRUE(gift->IsGift);
}

TEST_F(MineTasksTest, TheFinishStartsTheTasksOverSoNoneOfTheNextEventStartsAchieved) {
    // Three kinds with three different sources of progress, so the reset is checked on each of
    // them.
    MineAchievementManager& tasks = StartWith("1*3>1*10 _ 2*20>1*5 _ 4*2>1*5");
    ReachAddition(3);
    // One task is claimed first, so the reset has a claimed flag to clear as well as a counter.
    ASSERT_TRUE(tasks.ClaimRewardForItem(*tasks.MineAchievements()[0]));
    // The total earned belongs to the gem manager, so it is set to zero there, apart from the
    // tasks' own reset.
    MineGemControllerManager::SetTotalEarnedSoftCurrencyAmount(0);
    ASSERT_EQ(tasks.TotalClaimedAchievementCount(), 1);

    tasks.ResetSaveData();
    for (const auto& task : tasks.MineAchievements()) {
        EXPECT_FALSE(task->IsAchieved());
        EXPECT_FALSE(task->IsRewardClaimed());
        // Exactly zero for the speed task as well, so the next event's progress bars start empty.
        EXPECT_EQ(task->Target()->AchieveProgress(), 0.f);
    }
    EXPECT_EQ(tasks.TotalClaimedAchievementCount(), 0);
    EXPECT_EQ(tasks.UnClaimedAchievementCount(), 0);
    // The fallback is -1, so reading 0 proves that the reset wrote the key and that it is not just
    // absent.
    EXPECT_EQ(SettingsStore::GetInt("UnlockAdditionBumperAchievementKey", -1), 0);
    // The claimed flag's key is the counter's key followed by the goal, here 3. That is why two
    // tasks with the same counter and goal share one flag.
    EXPECT_EQ(SettingsStore::GetInt("UnlockAdditionBumperAchievementKey3", -1), 0);

    // The next event counts again from the start.
    ReachAddition(2);
    // Level 2 is below the goal of 3; if the old level had survived the reset, the task would
    // already be achieved here.
    EXPECT_FALSE(tasks.MineAchievements()[0]->IsAchieved());
    ReachAddition(3);
    EXPECT_TRUE(tasks.MineAchievements()[0]->IsAchieved());
    // The task counts as unclaimed again, so the claim made before the reset does not block the
    // reward of the next event.
    EXPECT_EQ(tasks.UnClaimedAchievementCount(), 1);
}

} // namespace
