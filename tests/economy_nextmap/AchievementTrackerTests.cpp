// The achievement tracker: counters that only grow in the settings store, targets with their
// progress from start to goal, achieved once, claimed flags under the key and goal, and the
// on/off switch.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "economy/nextmap/AchievementTracker.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;
using Target = AchievementTrackItem::Target;

namespace {

// Feeds integers into a tracker under string keys and checks what reaches the settings store, the
// targets and the events. Registering a target comes first: it returns the item that holds the
// key's counter together with the new target, and a key without a target takes no feeds. An
// accepted feed is stored, then moves the targets of that item, and a target that reaches its goal
// is reported through the tracker. The fixture collects those reports, so a test can tell a target
// achieved by a feed from one that started achieved.
constexpr const char* Key = "NumboUnlockAdditionBumperAchievementKey";

class AchievementTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::Reset();
        // Needed before any feed, since an inactive tracker drops updates.
        tracker.SetActiveState(true);
        tracker.OnTargetAchieved.Subscribe([this](AchievementTrackItem*, Target* t) { achieved.push_back(t); });
    }
    // Registration reads the stored counter, so a key left behind could make a later test's target
    // start achieved.
    void TearDown() override { SettingsStore::DeleteAll(); }

    AchievementTracker tracker;
    std::vector<Target*> achieved;
};

TEST_F(AchievementTrackerTest, ACounterFedFiveThreeFiveIgnoresTheThreeAndAchievesOnce) {
    auto [item, goal5] = tracker.RegisterTrackItemTarget(Key, 0, 5);
    // The same key puts this second target on the same item, so one feed of 5 gives 5/5 here and
    // 5/10 there.
    Target* goal10 = tracker.RegisterTrackItemTarget(Key, 0, 10).second;
    int progressEvents = 0;
    item->OnTargetAchieveProgressChanged.Subscribe([&](AchievementTrackItem*, Target*) { ++progressEvents; });

    tracker.UpdateTrackItemValue(Key, 5);
    EXPECT_EQ(SettingsStore::GetInt(Key, -1), 5);
    EXPECT_EQ(achieved, (std::vector<Target*>{goal5}));
    EXPECT_EQ(progressEvents, 2) << "one progress event per target";
    EXPECT_FLOAT_EQ(goal5->AchieveProgress(), 1.f);
    EXPECT_FLOAT_EQ(goal10->AchieveProgress(), 0.5f);

    tracker.UpdateTrackItemValue(Key, 3);
    EXPECT_EQ(SettingsStore::GetInt(Key, -1), 5) << "a counter never goes down";
    EXPECT_EQ(progressEvents, 2) << "and a lower value raises nothing";

    tracker.UpdateTrackItemValue(Key, 5);
    // Both targets report again, 2 + 2 = 4, even the one already achieved.
    EXPECT_EQ(progressEvents, 4) << "an equal value is taken like a larger one";
    EXPECT_EQ(achieved.size(), 1u) << "but no target is achieved twice";
    EXPECT_TRUE(goal5->IsAchieved());
    EXPECT_FALSE(goal10->IsAchieved());
}

TEST_F(AchievementTrackerTest, ProgressRunsFromTheStartValueToTheGoal) {
    struct Case {
        int Initial, Goal, Value;
        float Progress;
        bool Achieved;
    };
    // Progress is (value - start) / (goal - start), held within 0 and 1: for 1 .. 3, a value of 2
    // gives 1/2, and 7 would give 3 but is cut to 1.
    const Case cases[] = {
        {1, 3, 2, 0.5f, false},
        {1, 3, 0, 0.f, false},  // below the start
        {1, 3, 7, 1.f, true},
        {4, 4, 3, 0.f, false},  // no span: 0 below the goal
        {4, 4, 4, 1.f, true},   // and 1 at it (no 0/0)
        {5, 2, 3, 1.f, true},   // a goal below its start is reached at once
        {INT_MIN, INT_MAX, 0, 0.5f, false}, // the span is taken wide
        {INT_MAX, INT_MAX, INT_MAX, 1.f, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Initial) + " .. " + std::to_string(c.Goal) + " at " + std::to_string(c.Value));
        // A key per case keeps each counter and its target apart from the earlier cases.
        const std::string key = "Counter" + std::to_string(n++);
        // Stored before registration, because the target takes its first progress from the store
        // and no feed follows.
        SettingsStore::SetInt(key, c.Value);
        Target* target = tracker.RegisterTrackItemTarget(key, c.Initial, c.Goal).second;
        // The widest span gives 2147483648 / 4294967295, a hair above one half, hence a tolerance.
        EXPECT_NEAR(target->AchieveProgress(), c.Progress, 1e-6f);
        EXPECT_EQ(target->IsAchieved(), c.Achieved);
    }
    EXPECT_TRUE(achieved.empty()) << "a target registered at or past its goal starts achieved, silently";
}

TEST_F(AchievementTrackerTest, AnInactiveTrackerIgnoresFeedsButStillRegisters) {
    tracker.SetActiveState(false);
    auto [item, target] = tracker.RegisterTrackItemTarget(Key, 0, 3);
    ASSERT_NE(item, nullptr);
    int progressEvents = 0;
    item->OnTargetAchieveProgressChanged.Subscribe([&](AchievementTrackItem*, Target*) { ++progressEvents; });
    tracker.UpdateTrackItemValue(Key, 9);
    tracker.UpdateTrackItemValue(Key, true);
    EXPECT_FALSE(SettingsStore::HasKey(Key)) << "nothing stored";
    EXPECT_EQ(progressEvents, 0);
    EXPECT_FALSE(target->IsAchieved());
    tracker.SetActiveState(true);
    tracker.UpdateTrackItemValue("UnknownKey", 9);
    EXPECT_FALSE(SettingsStore::HasKey("UnknownKey")) << "a key no target registered is not fed";
    // The dropped 9 is not replayed on activation: had it been kept, this true, stored as 1, would
    // be lower and ignored.
    tracker.UpdateTrackItemValue(Key, true);
    EXPECT_EQ(SettingsStore::GetInt(Key, -1), 1);
    EXPECT_TRUE(item->ValueBool());
}

TEST_F(AchievementTrackerTest, ClaimedFlagsLiveUnderTheKeyAndGoalAndAreClaimedOnce) {
    Target* first = tracker.RegisterTrackItemTarget(Key, 0, 3).second;
    // Only the start differs from the first target, and the start is not part of the flag's key.
    Target* twin = tracker.RegisterTrackItemTarget(Key, 1, 3).second;
    Target* negative = tracker.RegisterTrackItemTarget(Key, 0, -2).second;
    EXPECT_EQ(first->DataPrefKey(), "NumboUnlockAdditionBumperAchievementKey3");
    EXPECT_EQ(negative->DataPrefKey(), "NumboUnlockAdditionBumperAchievementKey-2");
    std::vector<Target*> claimed;
    tracker.OnTargetRewardClaimed.Subscribe([&](AchievementTrackItem*, Target* t) { claimed.push_back(t); });
    LogCapture log;
    // Claiming does not wait for the goal: the counter has not been fed yet, and the claim is
    // still stored and reported.
    first->SetAsRewardClaimed();
    first->SetAsRewardClaimed();
    EXPECT_EQ(claimed, (std::vector<Target*>{first}));
    EXPECT_EQ(SettingsStore::GetInt("NumboUnlockAdditionBumperAchievementKey3", 0), 1);
    EXPECT_TRUE(log.Contains("(NumboUnlockAdditionBumperAchievementKey3) achievement reward given to player!", LogLevel::Info));
    EXPECT_TRUE(twin->IsRewardClaimed()) << "the same counter and goal share the flag";
    twin->SetAsRewardClaimed();
    EXPECT_EQ(claimed.size(), 1u);

    // A reset clears counter and flags and keeps the registrations and their state.
    tracker.UpdateTrackItemValue(Key, 3);
    tracker.ResetSaveData();
    // The default of -1 shows that the counter is present as 0 after the reset, not removed.
    EXPECT_EQ(SettingsStore::GetInt(Key, -1), 0);
    EXPECT_FALSE(first->IsRewardClaimed());
    EXPECT_TRUE(first->IsAchieved()) << "in memory a target stays achieved";
    EXPECT_EQ(tracker.TrackItemCount(), 1);
    EXPECT_EQ(tracker.GetTrackItem(Key)->Targets().size(), 3u);
    EXPECT_EQ(tracker.GetTrackItem("Other"), nullptr);
}

} // namespace
