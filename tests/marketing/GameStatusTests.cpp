// The game status tracker: level reports into state events, session levels, and the total
// play time stored once per second of real time with its minute events.
#include "marketing/GameStatus.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "tests/marketing/MarketingTestSupport.h"

#include <vector>

using namespace KaltroGames::Marketing;
using State = GameStatus::GameState;

namespace {

class GameStatusTest : public MarketingTest {
protected:
    void Watch(GameStatus& status) {
        status.OnCurrentGameStateChanged.Subscribe([this](State state, const Analytics::Parameters*) {
            _states.push_back(state);
        });
        status.OnTotalPlayTimeChanged.Subscribe([this](float total) { _totals.push_back(total); });
        status.OnTotalPlayTimeInMinutesChanged.Subscribe([this](int minutes) { _minutes.push_back(minutes); });
    }
    // Frames of 0.25 s, each followed by the tracker's tick (as the facade does).
    void Tick(GameStatus& status, int frames) {
        for (int i = 0; i < frames; ++i) {
            RunFrames(1, 0.25);
            status.OnUpdate();
        }
    }

    std::vector<State> _states;
    std::vector<float> _totals;
    std::vector<int> _minutes;
};

} // namespace

TEST_F(GameStatusTest, LevelReportsBecomeStateEventsExceptContinue) {
    GameStatus status;
    Watch(status);
    status.LevelPrepared(4, "17");
    status.LevelPrepared(4, "17");
    status.LevelStarted(4, "17");
    status.LevelFinished(4, "17", true);
    status.LevelUnloaded(4, "17");
    status.LevelContinued(5, "18");
    status.LevelFinished(5, "18", false);
    EXPECT_EQ(_states, (std::vector<State>{State::Menu, State::Menu, State::Gameplay, State::FinishSuccess,
                                           State::Unload, State::FinishFail}));
    EXPECT_EQ(status.CurrentReadableLevelIndex(), 4); // only a prepared level is stored
    EXPECT_EQ(status.CurrentLevelUniqueID(), "17");

    status.LevelContinued(5, "18");
    EXPECT_EQ(status.CurrentGameState(), State::Gameplay);
    EXPECT_EQ(_states.size(), 6u);
}

TEST_F(GameStatusTest, SessionLevelsCountFromTheFirstPreparedLevel) {
    GameStatus status;
    std::vector<int> sessionLevels;
    for (int level : {4, 5, 6}) {
        status.LevelPrepared(level, std::to_string(level));
        sessionLevels.push_back(status.CurrentReadableLevelIndexForSession());
    }
    EXPECT_EQ(sessionLevels, (std::vector<int>{1, 2, 3}));
}

TEST_F(GameStatusTest, AFirstRunStoresAboutOneSecondAndRaisesMinuteZero) {
    GameStatus status;
    Watch(status);
    EXPECT_FLOAT_EQ(status.PreviousTotalPlayTime(), 0.f);
    Tick(status, 3); // 0.75 s
    EXPECT_TRUE(_totals.empty());
    EXPECT_FALSE(Platform::SettingsStore::HasKey("TotalPlayTime"));
    Tick(status, 1); // 1.0 s
    ASSERT_EQ(_totals.size(), 1u);
    EXPECT_NEAR(_totals[0], 1.f, 1e-3f);
    EXPECT_NEAR(Platform::SettingsStore::GetFloat("TotalPlayTime"), 1.f, 1e-3f);
    EXPECT_EQ(_minutes, (std::vector<int>{0}));
    Tick(status, 8); // 3.0 s: two more stores, no new minute
    EXPECT_EQ(_totals.size(), 3u);
    EXPECT_EQ(_minutes.size(), 1u);
}

TEST_F(GameStatusTest, TheMinuteEventFollowsTheStoredTotal) {
    Platform::SettingsStore::SetFloat("TotalPlayTime", 119.5f);
    RunFrames(8, 0.25); // the tracker is made 2 s after start-up, so its first tick stores at once
    GameStatus status;
    Watch(status);
    EXPECT_FLOAT_EQ(status.PreviousTotalPlayTime(), 119.5f);
    status.OnUpdate();
    EXPECT_EQ(_minutes, (std::vector<int>{1}));
    Tick(status, 2); // 120.0 s, but less than a second since the last store
    EXPECT_EQ(_minutes, (std::vector<int>{1}));
    Tick(status, 2); // 120.5 s
    EXPECT_EQ(_minutes, (std::vector<int>{1, 2}));
    EXPECT_EQ(_totals.size(), 2u);
}

TEST_F(GameStatusTest, ADamagedStoredTotalCountsAsZero) {
    Platform::SettingsStore::SetFloat("TotalPlayTime", -50.f);
    GameStatus status;
    EXPECT_FLOAT_EQ(status.PreviousTotalPlayTime(), 0.f);
}

TEST_F(GameStatusTest, ThePlayTimeIsStoredOnlyOnceTheFacadeIsInitialised) {
    _configs = OpenConfigs();
    _facade = std::make_unique<MarketingManager>(_configs);
    RunSeconds(3.0);
    EXPECT_FALSE(Platform::SettingsStore::HasKey("TotalPlayTime"));
    MarketingManager::Initialize();
    RunFrames(1);
    // The session time counts from the tracker's creation.
    EXPECT_NEAR(Platform::SettingsStore::GetFloat("TotalPlayTime"), 3.0f, 0.05f);
}
