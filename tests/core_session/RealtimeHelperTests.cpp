// The session clock against a loopback world-time server: dating the session, the away time
// (never negative), every failure path (which leaves the session undated and the stored
// session end deleted), the play-time total, pause and quit, and the singleton rule.
#include <gtest/gtest.h>

#include "core/session/RealtimeHelper.h"
#include "core/session/TickTime.h"
#include "core/session/WorldTimeAPI.h"
#include "core/session/WorldTimeService.h"
#include "platform/http/HttpClient.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "tests/support/CleanTestState.h"
#include "tests/support/LoopbackHttpServer.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

using namespace Platform;

namespace {

// Replies are only believed from this build's date on, so the fixture date is 1 March of the
// year after the build: always inside the plausible window.
const int ReplyYear = WorldTimeService::BuildDate().Year + 1;
// The reader needs only the year down to the seconds; the remaining fields show that extra ones
// are tolerated. The fraction is ignored, as ReplyTicks stands for exactly 12:34:56. ReplyYear has
// to stay defined above, because these constants are initialised in the order they are written.
const std::string ReplyBody =
    R"({"year":)" + std::to_string(ReplyYear) + R"(,"month":3,"day":1,"hour":12,"minute":34,"seconds":56,)"
    R"("milliSeconds":120,"dateTime":")" + std::to_string(ReplyYear) + R"(-03-01T12:34:56.12",)"
    R"("timeZone":"Europe/Istanbul","dayOfWeek":"Friday","dstActive":false})";
// FromDate returns an optional, empty for an impossible date. 1 March exists in every year, so it
// can be read here without a check.
const int64_t ReplyTicks = *TickTime::FromDate(ReplyYear, 3, 1, 12, 34, 56);
constexpr int64_t Second = TickTime::TicksPerSecond;

// Builds the smallest reply the reader accepts: six unpadded integers. It checks nothing, so the
// failure cases can use it for dates such as month 13.
std::string DateJson(int year, int month, int day, int hour, int minute, int seconds) {
    return "{\"year\":" + std::to_string(year) + ",\"month\":" + std::to_string(month) +
           ",\"day\":" + std::to_string(day) + ",\"hour\":" + std::to_string(hour) +
           ",\"minute\":" + std::to_string(minute) + ",\"seconds\":" + std::to_string(seconds) + "}";
}

std::string StoredText(std::string_view key) { return SettingsStore::GetString(key); }

// Each test gets a fresh fixture, and so its own server, request count and event list. Store,
// scene, time and service settings are process-wide, which is why they are reset both before and
// after.
class SessionClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::Reset();
        WorldTimeService::ResetSettings();
        WorldTimeAPI::ResetForTests();
        // Replies reach the waiting clock only when the client is polled. This hook does so at the
        // start of each frame, and RunUntilHandled depends on it.
        _pollHook = FrameLoop::AddHook(LoopPhase::FrameStart, 0, [] { HttpClient::Poll(); });
        ASSERT_TRUE(server.IsRunning());
        server.SetResponse(std::string(WorldTimeService::Path), LoopbackHttpServer::JsonReply(ReplyBody));
        // Were the address refused, the host would stay the public default. The assertion stops
        // the test before it could send a real request there.
        ASSERT_TRUE(WorldTimeService::SetHost(server.Url("")));
    }
    void TearDown() override {
        // The scene goes first, while the client and the hook still stand, because destroying a
        // clock that is still waiting withdraws its request.
        Scene::Clear(true);
        WorldTimeAPI::ResetForTests();
        FrameLoop::RemoveHook(_pollHook);
        SettingsStore::DeleteAll();
        WorldTimeService::ResetSettings();
        Application::ResetForTests();
        Time::UseSimulatedClock(false);
    }

    // The scene owns the clock, so the pointer is good only until the scene is cleared. The clock
    // is not initialised yet; tests do that themselves, as some check what it does before. Each
    // call makes a new object, which the singleton test uses to get a second clock.
    static RealtimeHelper* MakeClock() {
        return SceneObject::Create("RealtimeHelper")->AddComponent<RealtimeHelper>();
    }
    static void Frame(double seconds = 1.0 / 60.0) { FrameLoop::RunFrame(seconds); }
    // Frames until the clock has handled its reply (wall-clock bound).
    static void RunUntilHandled(RealtimeHelper* clock, double maxSeconds = 10.0) {
        // The limit is measured on the real clock, because the server answers in real time while
        // frames advance game time by a fixed step.
        const auto start = std::chrono::steady_clock::now();
        // Returns at once when nothing is pending, so StartSession has to come first. The number
        // of frames run here varies, and later checks must not assume a fixed elapsed time.
        while (clock->IsRequestPending()) {
            Frame();
            const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
            // A fatal assertion leaves only this helper. The test body goes on, with a clock that
            // has no date.
            ASSERT_LT(waited.count(), maxSeconds) << "no reply handled";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Records the clock's events in order.
    void Watch(RealtimeHelper* clock) {
        // Call this before StartSession, or the events of the reply may be missed. Each entry
        // holds a name and its value, so one vector comparison checks order, values and the
        // absence of other events.
        clock->OnAwayTimeCalculated.Subscribe([this](int64_t t) { events.push_back("away " + std::to_string(t)); });
        clock->OnPreviousSessionEndTimeCalculated.Subscribe(
            [this](int64_t t) { events.push_back("previous " + std::to_string(t)); });
        clock->OnCurrentSessionStartTimeObtained.Subscribe(
            [this](int64_t t) { events.push_back("start " + std::to_string(t)); });
    }
    // The session's present is the world time plus the time since start-up, not since the reply:
    // with 0.5 s on the clock it is the start plus 0.5 s. Ticks are compared exactly, so the
    // narrowing to float is part of the expected value.
    static int64_t ExpectedNow(int64_t start) {
        return TickTime::Add(start, TickTime::FromSeconds(static_cast<float>(Time::RealtimeSinceStartup())));
    }

    LoopbackHttpServer server;
    std::vector<std::string> events;

private:
    uint64_t _pollHook = 0;
};

// Follows a first run with no stored end: one request, one start event, and from the following
// frame a running time that is also stored.
TEST_F(SessionClockTest, FirstStartDatesTheSessionFromTheWorldTime) {
    RealtimeHelper* clock = MakeClock();
    clock->Initialize(true);
    EXPECT_EQ(RealtimeHelper::Instance, clock);
    Watch(clock);
    Frame();
    clock->StartSession();
    {
        LogCapture log;
        clock->StartSession(); // still waiting: no second request
        EXPECT_TRUE(log.Contains("already waiting", LogLevel::Warning));
    }
    RunUntilHandled(clock);

    // Has to be fatal, since the next line reads the first request.
    ASSERT_EQ(server.RequestCount(), 1u);
    const LoopbackHttpServer::Request request = server.Requests().at(0);
    EXPECT_EQ(request.Method, "GET");
    EXPECT_EQ(request.Path, "/api/Time/current/zone");
    EXPECT_EQ(request.Query, "timeZone=Europe/Istanbul");

    EXPECT_EQ(clock->CurrentSessionStart(), ReplyTicks);
    // Without a stored end there is nothing to measure from, so the away time stays 0 and neither
    // the away nor the previous event is raised.
    EXPECT_EQ(clock->AwayTime(), 0);
    EXPECT_FALSE(clock->PreviousSessionEnd());
    EXPECT_EQ(events, (std::vector<std::string>{"start " + std::to_string(ReplyTicks)}));
    EXPECT_FALSE(SettingsStore::HasKey(RealtimeHelper::OngoingSessionEndKey)) << "written from the next frame on";
    // The start value -1 shows that a failed call overwrites its output with 0. The session is
    // dated by now, but its present time is first worked out in the next frame.
    int64_t now = -1;
    EXPECT_FALSE(clock->TryGetCurrentSessionNow(now));
    EXPECT_EQ(now, 0);

    for (int i = 0; i < 3; ++i) {
        Frame();
        ASSERT_TRUE(clock->TryGetCurrentSessionNow(now));
        EXPECT_EQ(now, ExpectedNow(ReplyTicks));
        // The session end is rewritten each frame with that frame's time. If the process dies
        // without a quit notice, the stored end is still that of the last frame.
        EXPECT_EQ(StoredText(RealtimeHelper::OngoingSessionEndKey), TickTime::ToText(now));
    }
    EXPECT_GT(now, ReplyTicks);

    LogCapture log;
    clock->StartSession(); // dated once per run
    EXPECT_TRUE(log.Contains("already dated", LogLevel::Warning));
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(SessionClockTest, SecondStartReportsTheTimeAway) {
    // 90 x 60 = 5400 seconds before the reply, so the away time has to come out as exactly that
    // many seconds in ticks.
    const int64_t storedEnd = ReplyTicks - 90 * 60 * Second;
    SettingsStore::SetString(RealtimeHelper::OngoingSessionEndKey, TickTime::ToText(storedEnd));
    RealtimeHelper* clock = MakeClock();
    clock->Initialize(true);
    Watch(clock);
    clock->StartSession();
    RunUntilHandled(clock);

    EXPECT_EQ(clock->AwayTime(), 90 * 60 * Second);
    EXPECT_EQ(clock->PreviousSessionEnd(), storedEnd);
    // Listeners can rely on this order: away time, then previous end, then current start.
    EXPECT_EQ(events, (std::vector<std::string>{"away " + std::to_string(90 * 60 * Second),
                                                "previous " + std::to_string(storedEnd),
                                                "start " + std::to_string(ReplyTicks)}));
    // One frame later the old end is overwritten by the running session's time. The previous end
    // therefore has to be read from the clock, not from the store.
    Frame();
    EXPECT_EQ(StoredText(RealtimeHelper::OngoingSessionEndKey), TickTime::ToText(ExpectedNow(ReplyTicks)));
}

TEST_F(SessionClockTest, AwayTimeIsNeverNegative) {
    // The stored end lies after the world time (a device clock that went back, or a service
    // answering from another clock).
    SettingsStore::SetString(RealtimeHelper::OngoingSessionEndKey, TickTime::ToText(ReplyTicks + 3600 * Second));
    RealtimeHelper* clock = MakeClock();
    clock->Initialize(true);
    Watch(clock);
    clock->StartSession();
    RunUntilHandled(clock);

    // The difference would be -3600 seconds. It becomes 0, and the stored end is treated as if
    // there had been no previous session, so only the start event is raised.
    EXPECT_EQ(clock->AwayTime(), 0);
    EXPECT_FALSE(clock->PreviousSessionEnd());
    EXPECT_EQ(events, (std::vector<std::string>{"start " + std::to_string(ReplyTicks)}));
    EXPECT_EQ(clock->CurrentSessionStart(), ReplyTicks);
}

TEST_F(SessionClockTest, UnreadableStoredValuesCountAsAbsent) {
    // The four texts fail in different ways: not a number, negative, too large for 64 bits, and
    // one that fits 64 bits but is still refused as a date-time. None of them keeps the session
    // from being dated.
    for (const char* stored : {"yesterday", "-5", "99999999999999999999", "3155378976000000000"}) {
        // The previous clock has to go first, because a second one destroys itself while the first
        // holds Instance.
        Scene::Clear(true);
        SettingsStore::DeleteAll();
        SettingsStore::SetString(RealtimeHelper::OngoingSessionEndKey, stored);
        LogCapture log;
        RealtimeHelper* clock = MakeClock();
        clock->Initialize(true);
        clock->StartSession();
        RunUntilHandled(clock);
        EXPECT_EQ(clock->AwayTime(), 0) << stored;
        EXPECT_EQ(clock->CurrentSessionStart(), ReplyTicks) << stored;
        EXPECT_TRUE(log.Contains("is not a date-time", LogLevel::Error)) << stored;
    }

    // The total is read from the store on each call. No frame runs in between, so the clock left
    // from the loop cannot replace this text before it is read.
    SettingsStore::SetString(RealtimeHelper::OverallPlaytimeKey, "abc");
    LogCapture log;
    EXPECT_EQ(RealtimeHelper::OverallPlaytime(), 0);
    EXPECT_TRUE(log.Contains("is unreadable", LogLevel::Error));
}

// The cases run from the transport through the body and its fields to the calendar and the
// plausible window. The last two differ: year 0 is no date at all, while year 1 is a real date
// that is refused as implausible.
TEST_F(SessionClockTest, EveryFailedReplyLeavesTheSessionUndated) {
    struct Case {
        const char* Name;
        LoopbackHttpServer::Response Response;
        const char* Logged;
    };
    // All six fields are present and the JSON is whole; the 100 KiB of padding is what brings the
    // body over the limit.
    std::string oversized = R"({"year":2024,"month":3,"day":1,"hour":12,"minute":34,"seconds":56,"pad":")";
    oversized += std::string(100 * 1024, 'x') + "\"}";
    const Case cases[] = {
        {"error status", LoopbackHttpServer::Reply(503, ReplyBody), "HTTP status 503"},
        {"not found", LoopbackHttpServer::Reply(404, ""), "HTTP status 404"},
        {"connection closed", LoopbackHttpServer::CloseAtOnce(), "request failed"},
        {"no answer", LoopbackHttpServer::NeverAnswer(), "request failed"},
        {"not JSON", LoopbackHttpServer::JsonReply("<html>busy</html>"), "not JSON"},
        {"truncated JSON", LoopbackHttpServer::JsonReply(R"({"year":2024,"month")"), "not JSON"},
        {"not an object", LoopbackHttpServer::JsonReply("[2024,3,1]"), "not a JSON object"},
        {"missing field", LoopbackHttpServer::JsonReply(R"({"year":2024,"month":3,"day":1,"hour":1,"minute":2})"),
         "\"seconds\" missing"},
        {"text field", LoopbackHttpServer::JsonReply(
                           R"({"year":2024,"month":"3","day":1,"hour":1,"minute":2,"seconds":3})"),
         "\"month\" missing or not an integer"},
        {"fractional field", LoopbackHttpServer::JsonReply(
                                 R"({"year":2024,"month":3,"day":1.5,"hour":1,"minute":2,"seconds":3})"),
         "\"day\" missing or not an integer"},
        {"huge field", LoopbackHttpServer::JsonReply(
                           R"({"year":99999999999,"month":3,"day":1,"hour":1,"minute":2,"seconds":3})"),
         "\"year\" missing or not an integer"},
        {"month 13", LoopbackHttpServer::JsonReply(DateJson(2024, 13, 1, 0, 0, 0)), "not a real date"},
        {"February 30", LoopbackHttpServer::JsonReply(DateJson(2024, 2, 30, 0, 0, 0)), "not a real date"},
        {"February 29 of 2023", LoopbackHttpServer::JsonReply(DateJson(2023, 2, 29, 0, 0, 0)), "not a real date"},
        {"hour 24", LoopbackHttpServer::JsonReply(DateJson(2024, 3, 1, 24, 0, 0)), "not a real date"},
        {"year 0", LoopbackHttpServer::JsonReply(DateJson(0, 1, 1, 0, 0, 0)), "not a real date"},
        {"oversized body", LoopbackHttpServer::JsonReply(oversized), "too large"},
        {"end of the calendar", LoopbackHttpServer::JsonReply(DateJson(9999, 12, 31, 23, 59, 59)), "outside the plausible window"},
        {"year 1", LoopbackHttpServer::JsonReply(DateJson(1, 1, 1, 0, 0, 0)), "outside the plausible window"},
        {"the year before the build",
         LoopbackHttpServer::JsonReply(DateJson(WorldTimeService::BuildDate().Year - 1, 6, 1, 0, 0, 0)),
         "outside the plausible window"},
    };
    // Lets the silent case fail after 0.3 s instead of the default 30. TearDown puts the default
    // back.
    ASSERT_TRUE(WorldTimeService::SetTimeoutSeconds(0.3)); // for the server that never answers
    for (const Case& c : cases) {
        Scene::Clear(true);
        // All cases share the fixture's list, so what an earlier one recorded must not count for
        // this one.
        events.clear();
        // Stored anew for each case, because every failure deletes it. Without this, the check for
        // a missing key would prove nothing from the second case on.
        SettingsStore::SetString(RealtimeHelper::OngoingSessionEndKey, TickTime::ToText(ReplyTicks - Second));
        server.SetResponse(std::string(WorldTimeService::Path), c.Response);
        LogCapture log;
        RealtimeHelper* clock = MakeClock();
        clock->Initialize(true);
        Watch(clock);
        clock->StartSession();
        RunUntilHandled(clock);
        // A dated session starts storing its end one frame after the reply. These extra frames
        // show that an undated one never starts.
        for (int i = 0; i < 3; ++i) Frame();

        EXPECT_FALSE(SettingsStore::HasKey(RealtimeHelper::OngoingSessionEndKey)) << c.Name;
        int64_t now = -1;
        EXPECT_FALSE(clock->TryGetCurrentSessionNow(now)) << c.Name;
        EXPECT_FALSE(clock->CurrentSessionStart()) << c.Name;
        EXPECT_EQ(clock->AwayTime(), 0) << c.Name;
        EXPECT_TRUE(events.empty()) << c.Name;
        // A service that cannot be reached is ordinary offline play: one warning, no error; a
        // reply that is wrong is an error.
        const bool unreachable = std::string_view(c.Logged) == "request failed" ||
                                 std::string_view(c.Logged).starts_with("HTTP status");
        EXPECT_TRUE(log.Contains(c.Logged, unreachable ? LogLevel::Warning : LogLevel::Error)) << c.Name;
        if (unreachable) {
            EXPECT_TRUE(log.Contains("the session runs without world time", LogLevel::Warning)) << c.Name;
            // Warnings and errors together come to one line, so playing offline does not fill the
            // log.
            EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1) << c.Name;
        }
    }
}

// The flag given to Initialize decides what a failure does to the stored end: true deletes it,
// false leaves it for a later run. The extra frame shows that an undated clock does not overwrite
// it either.
TEST_F(SessionClockTest, FailureKeepsTheStoredEndWhenNotAskedToWipeIt) {
    server.SetResponse(std::string(WorldTimeService::Path), LoopbackHttpServer::Reply(500, ""));
    const std::string stored = TickTime::ToText(ReplyTicks);
    SettingsStore::SetString(RealtimeHelper::OngoingSessionEndKey, stored);
    RealtimeHelper* clock = MakeClock();
    clock->Initialize(false);
    clock->StartSession();
    RunUntilHandled(clock);
    Frame();
    EXPECT_EQ(StoredText(RealtimeHelper::OngoingSessionEndKey), stored);
    EXPECT_FALSE(clock->CurrentSessionNow());
}

// The total grows by the whole seconds since start-up that have not been added yet, checked once
// per second of unscaled time after initialisation. The traced numbers need a time of 0 at the
// start of the test, and steps of 0.25 are exact in binary.
TEST_F(SessionClockTest, PlayTimeIsStoredEverySecondOfRealTime) {
    RealtimeHelper* clock = MakeClock();
    for (int i = 0; i < 7; ++i) Frame(0.25); // 1.75 s of loading before the clock starts
    clock->Initialize(true);
    Time::SetTimeScale(0.f); // the count runs on unscaled time
    for (int i = 0; i < 3; ++i) Frame(0.25);
    // 1.75 + 0.75 = 2.5 s since start-up, but only 0.75 s since initialisation, so the first
    // update is not due yet.
    EXPECT_FALSE(SettingsStore::HasKey(RealtimeHelper::OverallPlaytimeKey));
    Frame(0.25); // 2.75 s: the first update adds the whole seconds since start-up
    EXPECT_EQ(StoredText(RealtimeHelper::OverallPlaytimeKey), TickTime::ToText(2 * Second));
    // Updates fall at 3.75, 4.75 and so on. For second 3, the three frames up to 3.5 s leave the
    // total at 2, and the fourth raises it to 3.
    for (int second = 3; second <= 9; ++second) {
        for (int i = 0; i < 3; ++i) Frame(0.25);
        EXPECT_EQ(RealtimeHelper::OverallPlaytime(), (second - 1) * Second) << "not before the second is over";
        Frame(0.25);
        EXPECT_EQ(RealtimeHelper::OverallPlaytime(), second * Second);
    }
    // The loop ended at 9.75 s with 9 seconds stored. At 10.4 s only 0.65 s have passed since that
    // update, so it is the pause that adds the tenth second.
    Frame(0.25);
    Frame(0.25);
    Frame(0.15); // 10.4 s
    Application::NotifyPause(true);
    EXPECT_EQ(RealtimeHelper::OverallPlaytime(), 10 * Second);
    Application::NotifyPause(false);
    EXPECT_EQ(RealtimeHelper::OverallPlaytime(), 10 * Second) << "the same seconds are never added twice";
    // The time scale is global, so it is put back for whatever runs next.
    Time::SetTimeScale(1.f);
}

// The seconds of this run are added to the total of earlier ones: 3600 + 1.
TEST_F(SessionClockTest, PlayTimeGrowsFromTheStoredTotal) {
    SettingsStore::SetString(RealtimeHelper::OverallPlaytimeKey, TickTime::ToText(3600 * Second));
    RealtimeHelper* clock = MakeClock();
    clock->Initialize(true);
    for (int i = 0; i < 4; ++i) Frame(0.25);
    EXPECT_EQ(RealtimeHelper::OverallPlaytime(), 3601 * Second);

    // A total at the top of the range stays there.
    SettingsStore::SetString(RealtimeHelper::OverallPlaytimeKey, TickTime::ToText(INT64_MAX));
    // Another second falls due here. The sum stays at the largest value instead of wrapping to a
    // negative one, and it starts from the text just stored, not from a total kept in memory.
    for (int i = 0; i < 4; ++i) Frame(0.25);
    EXPECT_EQ(RealtimeHelper::OverallPlaytime(), INT64_MAX);
}

TEST_F(SessionClockTest, PauseAndQuitWriteTheSessionEnd) {
    RealtimeHelper* clock = MakeClock();
    clock->Initialize(true);
    clock->StartSession();
    RunUntilHandled(clock);
    for (int i = 0; i < 5; ++i) Frame(0.1);

    // No frame runs between the deletion and the notice, so a value found afterwards can come only
    // from the pause handler. The same is done before quitting.
    SettingsStore::DeleteKey(RealtimeHelper::OngoingSessionEndKey);
    Application::NotifyPause(true);
    EXPECT_EQ(StoredText(RealtimeHelper::OngoingSessionEndKey), TickTime::ToText(ExpectedNow(ReplyTicks)));
    // Play time counts whole seconds only, while the session end keeps the fraction.
    EXPECT_EQ(RealtimeHelper::OverallPlaytime(), TickTime::FromSeconds(std::floor(Time::RealtimeSinceStartup())));

    SettingsStore::DeleteKey(RealtimeHelper::OngoingSessionEndKey);
    Application::NotifyQuit();
    EXPECT_EQ(StoredText(RealtimeHelper::OngoingSessionEndKey), TickTime::ToText(ExpectedNow(ReplyTicks)));
}

// The clock listens for pauses from its creation on: 14 x 0.25 = 3.5 s gives 3 whole seconds.
// There is no world time to date a session end with, so none is written.
TEST_F(SessionClockTest, PauseCountsPlayTimeBeforeInitialisationButWritesNoSessionEnd) {
    MakeClock();
    for (int i = 0; i < 14; ++i) Frame(0.25); // 3.5 s
    Application::NotifyPause(true);
    EXPECT_EQ(RealtimeHelper::OverallPlaytime(), 3 * Second);
    EXPECT_FALSE(SettingsStore::HasKey(RealtimeHelper::OngoingSessionEndKey));
}

TEST_F(SessionClockTest, ASecondClockDestroysItselfAndCountsNothing) {
    RealtimeHelper* first = MakeClock();
    first->Initialize(true);
    RealtimeHelper* second = MakeClock();
    for (int i = 0; i < 10; ++i) Frame(0.25); // 2.5 s
    // Initialize finds Instance taken and marks its own object as destroyed. The object stays
    // until the frame ends, which is why the pointer can still be read here.
    second->Initialize(true);
    EXPECT_EQ(RealtimeHelper::Instance, first);
    EXPECT_TRUE(second->Object().IsDestroyed());
    EXPECT_FALSE(second->IsInitialized());
    Application::NotifyPause(true); // before the end of the frame both still listen
    // 2.5 s give 2 whole seconds. If the second clock counted as well, the total would be 4.
    EXPECT_EQ(RealtimeHelper::OverallPlaytime(), 2 * Second);
    Frame(0.25);
    // The removal of the second clock must not clear Instance, which belongs to the first;
    // clearing the scene then destroys the first, and that does.
    EXPECT_EQ(RealtimeHelper::Instance, first);
    Scene::Clear();
    EXPECT_EQ(RealtimeHelper::Instance, nullptr);
}

// The request holds a callback into the clock, so it has to be withdrawn with it.
TEST_F(SessionClockTest, DestroyingAWaitingClockDropsItsRequest) {
    server.SetResponse(std::string(WorldTimeService::Path), LoopbackHttpServer::NeverAnswer());
    RealtimeHelper* clock = MakeClock();
    clock->Initialize(true);
    clock->StartSession();
    // Waits until the server has really received the request, so that what is dropped is under way
    // and not merely queued.
    ASSERT_TRUE(server.WaitForRequests(1, 5.0));
    EXPECT_EQ(HttpClient::PendingCount(), 1);
    Scene::Clear();
    EXPECT_EQ(HttpClient::PendingCount(), 0);
    // One more poll after the clock is gone: a callback left behind would now run into a destroyed
    // object.
    Frame();
}

TEST_F(SessionClockTest, HostAndTimeOutSettings) {
    // Undoes the loopback host from SetUp, so that the defaults can be read.
    WorldTimeService::ResetSettings();
    EXPECT_EQ(RealtimeHelper::SiteUrl(), "https://timeapi.io/api/Time/current/zone?timeZone=Europe/Istanbul");
    EXPECT_EQ(WorldTimeService::TimeoutSeconds(), 30.0);

    struct HostCase {
        const char* Given;
        const char* Host; // nullptr: refused
    };
    // A bare host gets https, trailing slashes go and a path prefix stays. Refused are a missing
    // host, a port that is not a number, other schemes, spaces, line breaks, queries and
    // fragments. The fixed path and query are appended to the result, so a ? or # in the host
    // would change the meaning of what follows.
    const HostCase hosts[] = {
        {"time.example.org", "https://time.example.org"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"https://proxy.example.org/world//", "https://proxy.example.org/world"},
        {"localhost:8080", "https://localhost:8080"},
        {"http://[::1]:8080", "http://[::1]:8080"},
        {"", nullptr},
        {"/", nullptr},
        {"https:", nullptr},
        {"https://:", nullptr},
        {"http://host:port", nullptr},
        {"ftp://time.example.org", nullptr},
        {"https://", nullptr},
        {"http://:80", nullptr},
        {"time example.org", nullptr},
        {"https://a.example?x=1", nullptr},
        {"https://a.example#top", nullptr},
        {"https://a.example\n", nullptr},
    };
    for (const HostCase& c : hosts) {
        // Starting each case from the default makes a refusal visible: the host has to be the
        // default afterwards, not that of the case before.
        WorldTimeService::ResetSettings();
        LogCapture log;
        EXPECT_EQ(WorldTimeService::SetHost(c.Given), c.Host != nullptr) << c.Given;
        EXPECT_EQ(WorldTimeService::Host(), c.Host ? c.Host : "https://timeapi.io") << c.Given;
        EXPECT_EQ(log.Count(LogLevel::Error), c.Host ? 0 : 1) << c.Given;
    }
    WorldTimeService::SetHost("http://127.0.0.1:8080");
    EXPECT_EQ(WorldTimeService::SiteUrl(), "http://127.0.0.1:8080/api/Time/current/zone?timeZone=Europe/Istanbul");

    EXPECT_TRUE(WorldTimeService::SetTimeoutSeconds("2.5"));
    EXPECT_EQ(WorldTimeService::TimeoutSeconds(), 2.5);
    // 300 is still accepted and 300.5 is not. A refused value leaves the last good one in force,
    // hence 300 in the checks below.
    EXPECT_TRUE(WorldTimeService::SetTimeoutSeconds(300.0));
    for (double refused : {0.0, -1.0, 300.5, std::nan(""), static_cast<double>(INFINITY)}) {
        EXPECT_FALSE(WorldTimeService::SetTimeoutSeconds(refused)) << refused;
        EXPECT_EQ(WorldTimeService::TimeoutSeconds(), 300.0);
    }
    // The whole text has to be a number, so "5s" is refused despite its leading digit; "-3" parses
    // but is out of range.
    for (const char* refused : {"", "soon", "5s", "-3"}) EXPECT_FALSE(WorldTimeService::SetTimeoutSeconds(refused));
    EXPECT_EQ(WorldTimeService::TimeoutSeconds(), 300.0);
}

// Callers that ask while a request is under way join it. Each callback runs once, with a validity
// flag and a time.
TEST_F(SessionClockTest, SharedClientAnswersEveryWaitingCallerWithOneRequest) {
    std::vector<std::pair<bool, int64_t>> answers;
    auto record = [&answers](bool valid, int64_t time) { answers.emplace_back(valid, time); };
    WorldTimeAPI::GetRealTimeFromAPI(record);
    WorldTimeAPI::GetRealTimeFromAPI(record);
    EXPECT_TRUE(WorldTimeAPI::IsRequestPending());
    // No frames run in this test, so the replies are waited for directly instead of through the
    // frame hook.
    HttpClient::WaitAllForTests(10.0);
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int64_t>>{{true, ReplyTicks}, {true, ReplyTicks}}));

    // A failure answers with the last real time it had.
    server.SetResponse(std::string(WorldTimeService::Path), LoopbackHttpServer::JsonReply(DateJson(2024, 2, 30, 0, 0, 0)));
    answers.clear();
    WorldTimeAPI::GetRealTimeFromAPI(record);
    HttpClient::WaitAllForTests(10.0);
    // The earlier answer is not reused: a call made after the reply sends a new request.
    EXPECT_EQ(server.RequestCount(), 2u);
    // The time passed on failure is the earlier good one, so a caller has to check the flag before
    // treating it as current.
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int64_t>>{{false, ReplyTicks}}));
    EXPECT_EQ(WorldTimeAPI::LastRealTime(), ReplyTicks);

    EXPECT_EQ(WorldTimeAPI::ConvertToDateTime({ReplyYear, 3, 1, 12, 34, 56}), ReplyTicks);
    LogCapture log;
    // The conversion itself does not fall back on the last real time: an impossible date gives 0
    // and one error line.
    EXPECT_EQ(WorldTimeAPI::ConvertToDateTime({2024, 13, 1, 0, 0, 0}), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

} // namespace
