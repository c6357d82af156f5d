// The live event's clock work on the mine event: the waiting start that completes once the
// world time arrives, the finish at the first check past the end (also at time scale 0 and
// after a restart 80 hours on), the stored flag and start time, no countdown while the event's
// object is inactive, an undated session, and stored values that are not a date-time.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "core/constants/PlayerPrefKeys.h"
#include "core/session/RealtimeHelper.h"
#include "core/session/TickTime.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "stages/mine/MineLiveEventManager.h"
#include "tests/stages_mine_event/MineEventFixture.h"

using namespace Platform;

namespace {

// Tests set the store and clock up first, then call Boot, then Watch, so the lists and counters
// hold what is reported after the set-up. A result that already exists by then, such as the time
// left of a resumed event, has to be read from the manager itself.
class LiveEventTest : public MineEventFixture {
protected:
    // The time-left reports, in ticks.
    void Watch() {
        // Cleared here because the table-driven tests boot several scenes within one fixture
        // object, and each case must count from zero.
        timeLefts.clear();
        started = 0;
        finished = 0;
        mine->OnTimeLeftToFinishChanged.Subscribe([this](int64_t left) { timeLefts.push_back(left); });
        mine->OnLiveEventStarted.Subscribe([this] { ++started; });
        mine->OnLiveEventFinished.Subscribe([this] { ++finished; });
    }
    // An on-going event stored as a previous run left it.
    static void StoreOnGoing(const std::string& startText) {
        SettingsStore::SetInt(PlayerPrefKeys::IsMineEventOnGoing, 1);
        // The text is stored exactly as given, with no check, so a test can also plant a value
        // that doesn't parse. Call this before Boot, as the set-up works from these stored values.
        SettingsStore::SetString(PlayerPrefKeys::MineEventStartTime, startText);
        SettingsStore::SetInt(PlayerPrefKeys::IsMineEventEverPlayed, 1);
        // -1 differs from the level index 0 that a finish writes, so a test can tell that the
        // finish recorded its level.
        SettingsStore::SetInt(PlayerPrefKeys::MineLastFinishAtLevelIndex, -1);
    }
    std::vector<int64_t> timeLefts;
    int started = 0;
    int finished = 0;
};

TEST_F(LiveEventTest, AWaitingStartCompletesWithinFiveSecondsOfGameTimeOnceTheDateArrives) {
    BuildScene();
    Boot();
    Watch();
    ASSERT_TRUE(mine->IsAwaitingDate());
    mine->StartEvent();
    mine->StartEvent(); // asked again while waiting: still one start
    EXPECT_TRUE(mine->IsStartPending());
    // Twelve seconds cover two full 5-second retry intervals, so a retry without a world time is
    // shown to start nothing.
    RunGameSeconds(12.0);
    EXPECT_FALSE(LiveEventManagerBase::IsLiveEventOnGoing()) << "no world time yet";
    EXPECT_EQ(started, 0);

    ASSERT_TRUE(DateClock());
    int64_t nowAtStart = 0;
    // The clock is read inside the start notification because later frames move it on. That is
    // what allows the exact comparisons with the stored text and the start time below.
    mine->OnLiveEventStarted.Subscribe([&] { nowAtStart = Now(); });
    const float dated = Time::GameTime();
    // The 6-second limit is longer than one retry interval, and the condition ends the run at the
    // start itself, so the elapsed time measured next is the real delay to within a frame.
    ASSERT_TRUE(RunGameSeconds(6.0, [] { return LiveEventManagerBase::IsLiveEventOnGoing(); }));
    EXPECT_LE(Time::GameTime() - dated, 5.f + 1.f / 30.f) << "at most one retry interval after the date";
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(mine->IsStartPending());
    EXPECT_FALSE(mine->IsAwaitingDate());
    EXPECT_EQ(SettingsStore::GetString(PlayerPrefKeys::MineEventStartTime), TickTime::ToText(nowAtStart));
    EXPECT_EQ(LiveEventManagerBase::LiveEventStartTime(), nowAtStart);
    EXPECT_EQ(LiveEventManagerBase::LiveEventFinishTime(), nowAtStart + 72 * Hour);
    ASSERT_TRUE(mine->TimeLeftToFinish().has_value());
    EXPECT_EQ(*mine->TimeLeftToFinish(), 72 * Hour) << "the start's own update";
    EXPECT_EQ(SettingsStore::GetInt(PlayerPrefKeys::IsMineEventEverPlayed, 0), 1);
    EXPECT_EQ(MineLiveEventManager::MineLastStartAtLevelIndex(), 0);

    // Twenty seconds span four retry intervals, enough for a waiting start left over from the
    // second StartEvent call to fire if it didn't see the flag.
    RunGameSeconds(20.0);
    EXPECT_EQ(started, 1) << "every waiting start checks the flag again";
}

TEST_F(LiveEventTest, SeventyTwoHoursOnTheEventFinishesAtTheFirstCheckEvenAtTimeScaleZero) {
    BuildScene();
    ASSERT_TRUE(DateClock());
    Boot();
    Watch();
    mine->StartEvent();
    ASSERT_TRUE(LiveEventManagerBase::IsLiveEventOnGoing()) << "dated: the start completes at once";
    // Kept in a local because the finish resets the stored start, and the end is still worked out
    // from it afterwards.
    const int64_t start = LiveEventManagerBase::LiveEventStartTime();
    Time::SetTimeScale(0.f);
    const float gameTime = Time::GameTime();
    // 71 frames of 3600 s leave about one hour of the 72. A check that still reads the previous
    // frame's clock sees 70 hours gone and reports about two hours left, hence the upper bound
    // below.
    for (int hour = 0; hour < 71; ++hour) Frame(3600.0);
    EXPECT_TRUE(LiveEventManagerBase::IsLiveEventOnGoing());
    EXPECT_EQ(finished, 0);
    ASSERT_FALSE(timeLefts.empty());
    EXPECT_GT(timeLefts.back(), 0);
    // A check reads the clock as its last frame left it: at most one frame behind.
    EXPECT_LE(timeLefts.back(), 2 * Hour + Second);
    // One hour and a few seconds more, in seconds: the finish comes at the first check past the end.
    timeLefts.clear();
    while (finished == 0 && Now() < start + 73 * Hour) Frame(1.0);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(Time::GameTime(), gameTime) << "game time stood still";
    EXPECT_GE(Now(), start + 72 * Hour);
    // Frames are now one second long. The first frame past the end may overshoot by up to a second
    // and the check may lag one frame more, so the finish falls within two seconds.
    EXPECT_LT(Now(), start + 72 * Hour + 2 * Second);
    ASSERT_FALSE(timeLefts.empty());
    EXPECT_LE(timeLefts.back(), 0);
    int notPositive = 0;
    for (int64_t left : timeLefts) notPositive += left <= 0 ? 1 : 0;
    EXPECT_EQ(notPositive, 1) << "the time left reaches 0 or below once, at the finishing check";
    EXPECT_EQ(SettingsStore::GetString(PlayerPrefKeys::MineEventStartTime), "0");
    // The default of -1 tells a flag stored as 0 from a missing key.
    EXPECT_EQ(SettingsStore::GetInt(PlayerPrefKeys::IsMineEventOnGoing, -1), 0);
    EXPECT_EQ(LiveEventManagerBase::LiveEventFinishTime(), 0);
    for (int i = 0; i < 5; ++i) Frame(3600.0);
    EXPECT_EQ(finished, 1);
}

TEST_F(LiveEventTest, ARestartEightyHoursOnFinishesAtTheFirstCheck) {
    BuildScene();
    ASSERT_TRUE(DateClock());
    StoreOnGoing(TickTime::ToText(Now() - 80 * Hour));
    Boot();
    Watch();
    ASSERT_TRUE(mine->TimeLeftToFinish().has_value()) << "dated before the set-up: the time left at once";
    // 72 - 80 gives about -8 hours, so -7 leaves an hour of margin.
    EXPECT_LT(*mine->TimeLeftToFinish(), -7 * Hour);
    EXPECT_FALSE(mine->IsAwaitingDate());
    Frame(1.0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(LiveEventManagerBase::IsLiveEventOnGoing());
    EXPECT_EQ(SettingsStore::GetString(PlayerPrefKeys::MineEventStartTime), "0");
    EXPECT_EQ(MineLiveEventManager::MineLastFinishAtLevelIndex(), 0);
}

TEST_F(LiveEventTest, AnInactiveEventObjectNeitherCountsDownNorFinishes) {
    BuildScene();
    ASSERT_TRUE(DateClock());
    StoreOnGoing(TickTime::ToText(Now() - 80 * Hour));
    Boot();
    Watch();
    // The stored event is 8 hours overdue and would finish at its first check, so ten silent
    // frames show that no check runs at all.
    mine->Object().SetActive(false);
    for (int i = 0; i < 10; ++i) Frame(3600.0);
    EXPECT_TRUE(timeLefts.empty());
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(LiveEventManagerBase::IsLiveEventOnGoing()) << "the stored flag still says on-going";
    mine->StartEvent();
    EXPECT_FALSE(mine->IsStartPending());
}

TEST_F(LiveEventTest, AnUndatedSessionNeitherStartsNorCountsDown) {
    for (const int status : {500, 404}) {
        SCOPED_TRACE(status);
        BuildScene();
        FailClock(status);
        // With no request left open, no late answer can date the session during the long run
        // below.
        ASSERT_FALSE(clock->IsRequestPending());
        Boot();
        Watch();
        mine->StartEvent();
        for (int i = 0; i < 100; ++i) Frame(3600.0);
        RunGameSeconds(30.0);
        EXPECT_TRUE(mine->IsStartPending()) << "still asking every 5 s";
        EXPECT_FALSE(LiveEventManagerBase::IsLiveEventOnGoing());
        EXPECT_EQ(started, 0);
        EXPECT_TRUE(mine->IsAwaitingDate());
        EXPECT_FALSE(mine->TimeLeftToFinish().has_value());
        // The framework calls SetUp and TearDown once per test, so the loop pairs them by hand to
        // give each case a fresh scene. The closing SetUp leaves one for the framework's own
        // TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(LiveEventTest, StoredStartsAndDurationsOfAnyValueEndSoundly) {
    struct Case {
        const char* what;
        std::string startText; // "now-N": N hours before now
        int durationHours;
        bool finishes;
        bool errorLine;
    };
    // Texts that are no date-time end the event and log an error, while an empty one ends it
    // silently. The INT_MAX and INT_MIN hours check that the finish time doesn't wrap around: the
    // first must stay in the future, the second in the past.
    const std::vector<Case> cases = {
        {"an unreadable start", "not a number", 72, true, true},
        {"an empty start", "", 72, true, false},
        {"a start past the last date", "9223372036854775807", 72, true, true},
        {"a negative start", "-5", 72, true, true},
        {"a duration of 0", "now-0", 0, true, false},
        {"a negative duration", "now-0", -5, true, false},
        {"the longest duration", "now-1", INT_MAX, false, false},
        {"the most negative duration", "now-1", INT_MIN, true, false},
        {"on time", "now-10", 72, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        config.MineLiveEventDurationInHours = c.durationHours;
        BuildScene();
        ASSERT_TRUE(DateClock());
        std::string text = c.startText;
        // Resolved only after DateClock, since it needs the current time: "now-10" drops its
        // four-character prefix and becomes the text of the time 10 hours ago.
        if (text.rfind("now-", 0) == 0) text = TickTime::ToText(Now() - std::stoll(text.substr(4)) * Hour);
        StoreOnGoing(text);
        // Cleared before Boot so that an error logged during the set-up is counted too. The two
        // frames that follow would reveal a line repeated at each check or a second finish.
        log->Clear();
        Boot();
        Watch();
        Frame(1.0);
        Frame(1.0);
        EXPECT_EQ(finished, c.finishes ? 1 : 0);
        int errors = 0;
        for (const LogCapture::Record& record : log->Records())
            if (record.Level == LogLevel::Error && record.Message.find("MineEventStartTime") != std::string::npos) ++errors;
        EXPECT_EQ(errors, c.errorLine ? 1 : 0) << "one line for a bad text, not one per check";
        TearDown();
        SetUp();
    }
}

} // namespace
