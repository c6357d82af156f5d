// The popup offers controller: the life-time clock and its storage, the start and cooldown
// quiet periods and the held state, one popup at a time with the queue (the on-top exception),
// the missed-offer pick on the seeded draw, the interstitial suspension, the three level
// resets, and the steady frames allocating nothing. Stand-in offers and a panel that shows at
// once; 1/8 s frames on the simulated clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/time/Application.h"
#include "tests/offers_popups/PopupOfferTestSupport.h"
#include "tests/support/AllocationCounter.h"

using namespace PopupTest;
using Platform::SettingsStore;
using Platform::Time;

namespace {

class PopupOffersControllerTest : public ControllerTest {
protected:
    // A time-based offer that never shows: it only lets the test read the clock's stamps.
    FakeOffer* AddWatcher() {
        FakeOffer* watcher = Add("Watcher", true, {1000000, 2000000});
        watcher->canShow = false;
        return watcher;
    }
    double Clock() const { return controller->PopupGlobalLifeTime(); }
    // The clock stays at `held` through `seconds` of play and moves on in the frame after.
    void ExpectClockHeldThenRunning(double seconds, double held, const char* why = "") {
        // Checking on both sides of one frame pins the end of the quiet period exactly: 60 s is
        // 480 frames of 1/8 s with the clock still, and frame 481 must add 0.125. A period one
        // frame too short fails the first check, one frame too long fails the second.
        Run(seconds);
        EXPECT_DOUBLE_EQ(Clock(), held) << why;
        RunFrame();
        EXPECT_DOUBLE_EQ(Clock(), held + Frame);
    }
};

// --- The clock and the start quiet period.

TEST_F(PopupOffersControllerTest, AStoredClockOf500ResumesAfterTheQuietPeriodAndShowsInItsSecondFrame) {
    // The stored value must be in place before the controller starts, because the clock resumes
    // from it.
    SettingsStore::SetFloat("PopupGlobalLifeTime", 500.f);
    Create();
    FakeOffer* boost = Add("Boost", true, {10, 20, 30});
    Start();
    EXPECT_EQ(boost->NextShowTime(), 10) << "first stamp computed for life time 0";
    Run(60.0);
    EXPECT_DOUBLE_EQ(Clock(), 500.0) << "the start quiet period keeps the clock still";
    EXPECT_TRUE(panel->handed.empty());
    // The first running frame only moves the next stamp from 10 up to 500 and hands nothing over.
    // The second frame finds the clock past 500, shows the offer and sets the next stamp to 510.
    RunFrame();
    EXPECT_DOUBLE_EQ(Clock(), 500.125);
    EXPECT_EQ(boost->NextShowTime(), 500) << "caught up: the window of 10 has long passed";
    EXPECT_TRUE(panel->handed.empty());
    RunFrame();
    ASSERT_EQ(panel->handed.size(), 1u);
    EXPECT_EQ(panel->handed[0], boost);
    EXPECT_EQ(boost->NextShowTime(), 510);
}

TEST_F(PopupOffersControllerTest, AFirstStartOpensTheFirstWindowSeventySecondsIn) {
    Create();
    FakeOffer* boost = Add("Boost", true, {10, 20, 30});
    Start();
    float shownAt = -1.f;
    // The limit of 1000 frames (125 s) ends the loop if the offer never comes. It should stop
    // after 560 frames: 480 for the quiet period and 80 for the clock to reach the first stamp at
    // 10, which makes 70 s of game time.
    for (int frame = 0; frame < 1000 && panel->handed.empty(); ++frame) RunFrame();
    ASSERT_EQ(panel->handed.size(), 1u);
    shownAt = Time::GameTime();
    EXPECT_FLOAT_EQ(shownAt, 70.f);
    EXPECT_DOUBLE_EQ(Clock(), 10.0);
    EXPECT_EQ(boost->NextShowTime(), 20);
}

TEST_F(PopupOffersControllerTest, WithNoStartQuietPeriodTheClockRunsAtOnce) {
    // The config is changed before Create and Start so that the controller starts with it. A zero
    // duration leaves the clock active straight after Start, without a frame having run.
    config.TimeBasedPopupSessionSafeDuration = 0.f;
    Create();
    Start();
    EXPECT_TRUE(controller->IsLifeTimeActive);
    Run(2.0);
    EXPECT_DOUBLE_EQ(Clock(), 2.0);
}

TEST_F(PopupOffersControllerTest, PauseAndQuitStoreTheClockAndResumingStoresNothing) {
    config.TimeBasedPopupSessionSafeDuration = 0.f;
    Create();
    Start();
    Run(5.0);
    Platform::Application::NotifyPause(true);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("PopupGlobalLifeTime", -1.f), 5.f);
    // The test keeps running frames while paused, so the clock goes from 5 to 7. The stored value
    // must still read 5 after resuming, which shows that only the pause wrote it. One more second
    // brings the clock to the 8 that quitting stores.
    Run(2.0);
    Platform::Application::NotifyPause(false);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("PopupGlobalLifeTime", -1.f), 5.f);
    Run(1.0);
    Platform::Application::NotifyQuit();
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("PopupGlobalLifeTime", -1.f), 8.f);
}

TEST_F(PopupOffersControllerTest, BadStoredClocksReadZeroWithALogLine) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), -5.f, std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float stored : bad) {
        SettingsStore::SetFloat("PopupGlobalLifeTime", stored);
        // A new capture for each value keeps the log line of one bad value from satisfying the
        // check for the next.
        Platform::LogCapture log;
        EXPECT_EQ(PopupOffersController::GetSavedLifeTime(), 0.0) << stored;
        EXPECT_TRUE(log.Contains("PopupGlobalLifeTime", Platform::LogLevel::Error)) << stored;
    }
    // A missing key also reads as zero but must log no error, so a first start differs from a
    // damaged value.
    SettingsStore::DeleteKey("PopupGlobalLifeTime");
    Platform::LogCapture quiet;
    EXPECT_EQ(PopupOffersController::GetSavedLifeTime(), 0.0);
    EXPECT_EQ(quiet.Count(Platform::LogLevel::Error), 0) << "absent is no fault";
}

// A float clock stops advancing by a 1/60 s frame past 2^19 s; the double one keeps counting,
// and far beyond the stamps' range its whole seconds saturate.
TEST_F(PopupOffersControllerTest, TheClockKeepsCountingFarIntoPlayAndSaturatesItsWholeSeconds) {
    config.TimeBasedPopupSessionSafeDuration = 0.f;
    SettingsStore::SetFloat("PopupGlobalLifeTime", 1048576.f); // 2^20 s
    Create();
    FakeOffer* boost = Add("Boost", true, {10, 20, 30});
    // An offer that refuses to show keeps popups out of this long run, while its activation count
    // still proves that windows open. Activation times are not recorded, so the list does not grow
    // with each opening.
    boost->canShow = false;
    boost->recordActivationTimes = false;
    Start();
    // 600 frames of 1/60 s add 10 s, from 1048576 to 1048586. Floats at this size are 0.125 apart,
    // so adding 0.0167 to a float would round back to the same number. That spacing is also why
    // the stored value below gets a tolerance of 0.2.
    for (int i = 0; i < 600; ++i) Platform::FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_NEAR(Clock(), 1048586.0, 0.01);
    EXPECT_GT(boost->activations, 0) << "its windows keep opening";
    Platform::Application::NotifyPause(true);
    EXPECT_NEAR(SettingsStore::GetFloat("PopupGlobalLifeTime", 0.f), 1048586.f, 0.2f);
    Platform::Application::NotifyPause(false);

    // 1e300 does not fit in a float, and the stored value must still be finite or the next load
    // would reject it. NaN must be stored as zero; the default of -1 in the read shows that a
    // value really was written.
    PopupOffersController::SaveGlobalLifeTime(1e300);
    EXPECT_TRUE(std::isfinite(SettingsStore::GetFloat("PopupGlobalLifeTime", 0.f)));
    PopupOffersController::SaveGlobalLifeTime(std::nan(""));
    EXPECT_EQ(SettingsStore::GetFloat("PopupGlobalLifeTime", -1.f), 0.f);

    // 3.0e38 is still a finite float, so it loads as a valid clock, but its whole seconds are far
    // beyond an int and must stop at INT_MAX. The next stamp must then land within 10 of that
    // limit and not wrap to a negative number.
    SettingsStore::SetFloat("PopupGlobalLifeTime", 3.0e38f);
    Platform::Scene::Clear(true);
    Create();
    FakeOffer* late = Add("Late", true, {10, 20, 30});
    Start();
    EXPECT_EQ(controller->PopupGlobalLifeTimeSeconds(), INT_MAX);
    Run(1.0);
    EXPECT_GE(late->NextShowTime(), INT_MAX - 10);
}

// --- Which popups hold the clock (flag off unless said).

TEST_F(PopupOffersControllerTest, AnEventPopupInTheStartQuietPeriodHoldsItAndItsCloseRestartsTheFullPeriod) {
    Create();
    FakeOffer* event = Add("Event", false);
    Start();
    Run(20.0);
    event->RequestPopupShow();
    ASSERT_EQ(panel->handed.size(), 1u);
    // 100 s on screen is longer than the whole quiet period, so a period that kept counting behind
    // the popup would have let the clock move.
    Run(100.0);
    EXPECT_DOUBLE_EQ(Clock(), 0.0) << "held while on screen";
    event->OfferClosed(false);
    ExpectClockHeldThenRunning(60.0, 0.0, "the full 60 s again, not the 40 left");
}

TEST_F(PopupOffersControllerTest, AnEventPopupClosedWhileTheClockRunsStopsItForTheCooldown) {
    Create();
    FakeOffer* event = Add("Event", false);
    Start();
    // 60 s of quiet and 1 s of running put the clock at 1, so the close falls outside the start
    // period and must bring the 30 s cooldown, not another 60 s.
    Run(61.0);
    EXPECT_DOUBLE_EQ(Clock(), 1.0);
    event->RequestPopupShow();
    Run(10.0);
    EXPECT_DOUBLE_EQ(Clock(), 1.0);
    event->OfferClosed(true);
    ExpectClockHeldThenRunning(30.0, 1.0);
}

TEST_F(PopupOffersControllerTest, ATimeBasedPopupDoesNotStopTheClock) {
    Create();
    FakeOffer* boost = Add("Boost", true, {10, 20, 30});
    Start();
    // The clock reaches the stamp at 10 after 70 s. Five seconds with the popup open bring it to
    // 15, and one second after the close to 16, so with the flag off neither the popup nor its
    // close holds the clock.
    Run(70.0);
    ASSERT_EQ(panel->handed.size(), 1u);
    EXPECT_TRUE(boost->IsOfferActive());
    Run(5.0);
    EXPECT_DOUBLE_EQ(Clock(), 15.0);
    boost->OfferClosed(false);
    Run(1.0);
    EXPECT_DOUBLE_EQ(Clock(), 16.0);
}

TEST_F(PopupOffersControllerTest, WithTheFlagOnOnlyATimeBasedCloseStartsTheCooldown) {
    config.IsTimeBasedPopupsPausesGlobalTimer = true;
    Create();
    FakeOffer* event = Add("Event", false);
    FakeOffer* boost = Add("Boost", true, {10, 20, 30});
    Start();
    // The clock reads 1 here, 3 when the event popup closes and 4 a second later. Six more seconds
    // reach the stamp at 10 and open the time-based popup, whose three seconds on screen bring the
    // clock to 13. Only its close holds the clock there for 30 s.
    Run(61.0);
    event->RequestPopupShow();
    Run(2.0);
    event->OfferClosed(false);
    Run(1.0);
    EXPECT_DOUBLE_EQ(Clock(), 4.0) << "an event popup neither holds nor restarts anything";
    Run(6.0);
    ASSERT_EQ(panel->handed.back(), boost);
    Run(3.0);
    EXPECT_DOUBLE_EQ(Clock(), 13.0) << "the time-based popup on screen does not hold it";
    boost->OfferClosed(true);
    ExpectClockHeldThenRunning(30.0, 13.0);
}

// --- The mended clock faults.

TEST_F(PopupOffersControllerTest, AZeroCooldownStartsTheClockAtOnceAfterAnEventPopupCloses) {
    config.TimeBasedPopupCooldown = 0.f;
    Create();
    FakeOffer* event = Add("Event", false);
    Start();
    Run(61.0);
    event->RequestPopupShow();
    // The five seconds on screen still hold the clock at 1. With no cooldown to wait for, the
    // close itself must make the clock active, and the next frame gives 1.125.
    Run(5.0);
    event->OfferClosed(true);
    EXPECT_TRUE(controller->IsLifeTimeActive);
    RunFrame();
    EXPECT_DOUBLE_EQ(Clock(), 1.125);
    // Inside the start quiet period a zero cooldown still restarts the start period.
    Platform::Scene::Clear(true);
    Create();
    FakeOffer* early = Add("Early", false);
    Start();
    Run(10.0);
    early->RequestPopupShow();
    early->OfferClosed(true);
    ExpectClockHeldThenRunning(60.0, 0.0);
}

TEST_F(PopupOffersControllerTest, AQueuedTimeBasedPopupAfterAnEventPopupLeavesTheClockRunningAfterTheChain) {
    Create();
    FakeOffer* event = Add("Event", false);
    FakeOffer* timed = Add("Timed", true, {100, 200}); // asked directly below, as a missed pick would
    Start();
    Run(61.0);
    event->RequestPopupShow();
    // The frame lets the controller count the event popup as on screen, so the next request is
    // queued. The clock is at 1, far from the stamp at 100, so only the direct request can bring
    // the timed offer in.
    RunFrame();
    timed->RequestPopupShow();
    EXPECT_EQ(controller->QueuedOfferCount(), 1);
    event->OfferClosed(false);
    ASSERT_EQ(panel->handed.back(), timed);
    Run(10.0);
    EXPECT_DOUBLE_EQ(Clock(), 1.0) << "still held by the event popup's show";
    timed->OfferClosed(false);
    EXPECT_EQ(controller->ActivePopupOfferCount(), 0);
    ExpectClockHeldThenRunning(30.0, 1.0, "the event popup's cooldown, owed to the chain's last close");
}

// --- One popup at a time and the queue.

TEST_F(PopupOffersControllerTest, RequestsWaitInOrderAndARepeatedRequestIsDropped) {
    Create();
    FakeOffer* a = Add("A", false);
    FakeOffer* b = Add("B", false);
    FakeOffer* c = Add("C", false);
    Start();
    a->RequestPopupShow();
    // IsPopupOfferActive is refreshed at the start of a frame, so it turns true only after one has
    // run.
    RunFrame();
    EXPECT_TRUE(controller->IsPopupOfferActive);
    b->RequestPopupShow();
    c->RequestPopupShow();
    // B is already waiting, so the queue stays at two and B is shown once, ahead of C.
    b->RequestPopupShow();
    EXPECT_EQ(controller->QueuedOfferCount(), 2);
    EXPECT_EQ(panel->handed, (std::vector<PopupOfferBase*>{a}));
    a->OfferClosed(true);
    EXPECT_EQ(panel->handed, (std::vector<PopupOfferBase*>{a, b}));
    EXPECT_EQ(controller->CurrentShowingPopupOffer(), b);
    RunFrame();
    b->OfferClosed(false);
    EXPECT_EQ(panel->handed, (std::vector<PopupOfferBase*>{a, b, c}));
    c->OfferClosed(false);
    EXPECT_EQ(panel->handed.size(), 3u);
    EXPECT_EQ(controller->CurrentShowingPopupOffer(), nullptr);
    // Asking an empty queue for the next offer must give null.
    EXPECT_EQ(controller->TryGetPreparedOffersFromQueue(), nullptr);
}

TEST_F(PopupOffersControllerTest, ASecondRequestInTheSameFrameIsQueuedEvenBeforeThePanelShowsTheFirst) {
    Create();
    FakeOffer* a = Add("A", false);
    FakeOffer* b = Add("B", false);
    Start();
    // Set after Start, because Start makes a new panel that shows at once. With showing off,
    // nothing marks A as on screen, so only the request already made in this frame can hold B
    // back.
    panel->showAtOnce = false;
    a->RequestPopupShow();
    b->RequestPopupShow();
    EXPECT_EQ(panel->handed, (std::vector<PopupOfferBase*>{a}));
    EXPECT_EQ(controller->QueuedOfferCount(), 1);
    // Two time-based offers due in the same frame: one is handed over, the other waits.
    Platform::Scene::Clear(true);
    Create();
    FakeOffer* x = Add("X", true, {10, 20, 30});
    FakeOffer* y = Add("Y", true, {10, 20, 30});
    Start();
    // Both offers have their first window at clock 10, which comes after 70 s. X was added first
    // and is handed over, and Y follows when X closes.
    Run(70.0);
    EXPECT_EQ(panel->handed, (std::vector<PopupOfferBase*>{x}));
    EXPECT_EQ(controller->ActivePopupOfferCount(), 1);
    x->OfferClosed(true);
    EXPECT_EQ(panel->handed, (std::vector<PopupOfferBase*>{x, y}));
}

TEST_F(PopupOffersControllerTest, AnOfferNoPanelShowsDoesNotBlockLaterFrames) {
    Create();
    FakeOffer* a = Add("A", false);
    FakeOffer* b = Add("B", false);
    Start();
    panel->showAtOnce = false;
    a->RequestPopupShow();
    // This frame ends the hold that A's request put on others. A was handed over but never shown,
    // so B goes straight to the panel and is not queued behind an offer that will never close.
    RunFrame();
    b->RequestPopupShow();
    EXPECT_EQ(panel->handed, (std::vector<PopupOfferBase*>{a, b}));
    EXPECT_EQ(controller->QueuedOfferCount(), 0);
}

TEST_F(PopupOffersControllerTest, ARequestQueuedInTheFrameItsBlockerClosedShowsInTheNextFrame) {
    Create();
    FakeOffer* a = Add("A", false);
    FakeOffer* b = Add("B", false);
    Start();
    a->RequestPopupShow();
    RunFrame();
    a->OfferClosed(false);
    // The flag of this frame's start still counts A as on screen: B waits.
    b->RequestPopupShow();
    EXPECT_EQ(controller->QueuedOfferCount(), 1);
    EXPECT_EQ(panel->handed, (std::vector<PopupOfferBase*>{a}));
    // Nothing is on screen at the next frame's start, so B does not wait for another close.
    RunFrame();
    EXPECT_EQ(panel->handed, (std::vector<PopupOfferBase*>{a, b}));
    EXPECT_EQ(controller->QueuedOfferCount(), 0);
    EXPECT_EQ(controller->CurrentShowingPopupOffer(), b);
}

TEST_F(PopupOffersControllerTest, AnOnTopOfferShowsOverAnotherAndItsCloseWaitsForTheOneBelow) {
    Create();
    FakeOffer* below = Add("Below", false);
    FakeOffer* gold = Add("Gold", false);
    gold->onTop = true;
    FakeOffer* waiting = Add("Waiting", false);
    Start();
    Run(61.0);
    below->RequestPopupShow();
    RunFrame();
    // Both requests arrive while Below is on screen. The ordinary offer is queued and the on-top
    // one goes straight to the panel, although it asked second.
    waiting->RequestPopupShow();
    gold->RequestPopupShow();
    EXPECT_EQ(panel->handed, (std::vector<PopupOfferBase*>{below, gold}));
    EXPECT_EQ(controller->ActivePopupOfferCount(), 2);
    gold->OfferClosed(false);
    EXPECT_EQ(panel->handed.size(), 2u) << "the queued offer waits: another popup is still on screen";
    // 40 s is longer than the 30 s cooldown, so the clock would have moved by now if closing the
    // upper popup had started one.
    Run(40.0);
    EXPECT_DOUBLE_EQ(Clock(), 1.0) << "the popup below still holds the clock";
    below->OfferClosed(false);
    EXPECT_EQ(panel->handed.back(), waiting);
    waiting->OfferClosed(false);
    ExpectClockHeldThenRunning(30.0, 1.0);
}

// --- The missed-offer pick.

TEST_F(PopupOffersControllerTest, TwoMissedOffersArePickedHalfTheTimeEachOverSeededDraws) {
    PopupOfferBase::SetOfferMissedState("First", true);
    PopupOfferBase::SetOfferMissedState("Second", true);
    PopupOfferBase::SetOfferMissedState("NotMissable", true);
    Create();
    // Each decoy fails one condition: NotMissable is stored as missed but cannot be missed, and
    // Claimed can be missed but has no stored missed state. Only First and Second meet both, one
    // time-based and one not, so the kind does not decide who is eligible.
    Add("NotMissable", true, {10, 20});
    FakeOffer* first = Add("First", true, {10, 20});
    Add("Claimed", true, {10, 20})->canBeMissed = true;
    FakeOffer* second = Add("Second", false);
    first->canBeMissed = true;
    second->canBeMissed = true;
    Start();
    ASSERT_TRUE(controller->HasMissedPopupOffer());
    int firstCount = 0, secondCount = 0;
    constexpr int Draws = 4000;
    Platform::Random::Seed(12345);
    for (int draw = 0; draw < Draws; ++draw) {
        PopupOfferBase* pick = controller->GetRandomMissedOffer();
        if (pick == first) ++firstCount;
        else if (pick == second) ++secondCount;
        else ADD_FAILURE() << "picked an offer that is not missed or cannot be missed";
    }
    EXPECT_EQ(firstCount + secondCount, Draws);
    // The share of 4000 fair draws has a standard deviation of about 0.008, so 0.04 allows five of
    // them. The fixed seed makes the result the same on each run.
    EXPECT_NEAR(firstCount / static_cast<double>(Draws), 0.5, 0.04);
    // The same seed gives the same picks.
    std::vector<PopupOfferBase*> picks;
    // Seeding again before each run of 20 starts the same sequence, so the picks match only if
    // they depend on nothing but the seeded generator and the unchanged list.
    Platform::Random::Seed(77);
    for (int i = 0; i < 20; ++i) picks.push_back(controller->GetRandomMissedOffer());
    Platform::Random::Seed(77);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(controller->GetRandomMissedOffer(), picks[static_cast<size_t>(i)]) << i;
}

TEST_F(PopupOffersControllerTest, ThePickWaitsForARewardedAdvertisementAndHappensOncePerStart) {
    PopupOfferBase::SetOfferMissedState("Missed", true);
    Create();
    FakeOffer* missed = Add("Missed", true, {10, 20, 30});
    missed->canBeMissed = true;
    Start();
    // With no rewarded advertisement ready the pick stays open instead of being used up. The
    // controller asks through a callback that reads rewardedReady, so changing the field below
    // takes effect in the next frame.
    Run(5.0);
    EXPECT_FALSE(controller->SessionStartMissedOfferShown());
    EXPECT_TRUE(panel->handed.empty());
    rewardedReady = true;
    RunFrame();
    EXPECT_TRUE(controller->SessionStartMissedOfferShown());
    ASSERT_EQ(panel->handed, (std::vector<PopupOfferBase*>{missed})) << "shown early, in the quiet period";
    // The early show uses up the window at 10, so the offer is next due at 20 and does not appear
    // again shortly after the quiet period.
    EXPECT_EQ(missed->NextShowTime(), 20);
    missed->OfferClosed(false);
    Run(5.0);
    EXPECT_EQ(panel->handed.size(), 1u);

    // A picked event offer shows nothing and the pick is used up.
    Platform::Scene::Clear(true);
    PopupOfferBase::SetOfferMissedState("EventMissed", true);
    Create();
    FakeOffer* event = Add("EventMissed", false);
    event->canBeMissed = true;
    Start();
    rewardedReady = true;
    Run(2.0);
    EXPECT_TRUE(controller->SessionStartMissedOfferShown());
    EXPECT_TRUE(panel->handed.empty());

    // No missed offer: the pick is done in the first frame.
    Platform::Scene::Clear(true);
    // Deleting the settings removes the missed states stored above. With rewardedReady false as
    // well, the pick can finish only because an empty list does not wait for an advertisement.
    SettingsStore::DeleteAll();
    rewardedReady = false;
    Create();
    Add("Fresh", true, {10, 20})->canBeMissed = true;
    Start();
    RunFrame();
    EXPECT_TRUE(controller->SessionStartMissedOfferShown());
}

// --- Interstitial suspension.

TEST_F(PopupOffersControllerTest, InterstitialsAreHeldForAPopupsFirstTenSecondsAndReleasedOnce) {
    Create();
    FakeOffer* a = Add("A", false);
    FakeOffer* b = Add("B", false);
    Start();
    RunFrame();
    a->RequestPopupShow();
    // The controller asks for suspension in each frame of the first 10 s, about 80 calls with true
    // at 1/8 s, and then makes a single call with false. That call is the one taken off the size
    // in the check below.
    Run(25.0);
    ASSERT_FALSE(suspensions.empty());
    EXPECT_FALSE(suspensions.back());
    const auto released = std::count(suspensions.begin(), suspensions.end(), false);
    EXPECT_EQ(released, 1) << "released once even though the popup stays";
    EXPECT_NEAR(static_cast<double>(suspensions.size() - 1), 10.0 / Frame, 1.0);
    a->OfferClosed(false);
    EXPECT_EQ(std::count(suspensions.begin(), suspensions.end(), false), 2) << "and again at its close";

    // Closed after 4 s with a queued popup behind it: no release at the close.
    suspensions.clear();
    RunFrame();
    a->RequestPopupShow();
    RunFrame();
    b->RequestPopupShow();
    // Four seconds is inside the 10 s hold, so no release has come from time running out. Handing
    // over to the queued popup must not release either; only the last close of the chain does.
    Run(4.0);
    a->OfferClosed(true);
    EXPECT_EQ(std::count(suspensions.begin(), suspensions.end(), false), 0);
    Run(4.0);
    b->OfferClosed(true);
    EXPECT_FALSE(suspensions.back());
}

// --- Map changes and the offers' list.

TEST_F(PopupOffersControllerTest, TheThreeLevelResetsAndTheTypedLookup) {
    Create();
    FakeOffer* plain = Add("Plain", false);
    // Add only makes plain FakeOffer objects, so the two of the derived class are built here and
    // put in the pending list by hand, after Plain, which sets their place in the lookups below.
    auto second = std::make_unique<SecondKindOffer>(controller, "SecondA", false);
    SecondKindOffer* secondA = second.get();
    pending.push_back(std::move(second));
    auto third = std::make_unique<SecondKindOffer>(controller, "SecondB", true, std::vector<int>{10, 20});
    SecondKindOffer* secondB = third.get();
    pending.push_back(std::move(third));
    Start();
    Run(3.0);

    controller->LevelChangeReset();
    EXPECT_FLOAT_EQ(controller->LastPopupShownTime, Time::GameTime());
    for (FakeOffer* o : {plain, static_cast<FakeOffer*>(secondA), static_cast<FakeOffer*>(secondB)})
        EXPECT_EQ(o->levelResets, 1) << o->key;

    controller->LevelChangeResetExcept<SecondKindOffer>();
    EXPECT_EQ(plain->levelResets, 2);
    EXPECT_EQ(secondA->levelResets, 1);
    EXPECT_EQ(secondB->levelResets, 1);
    // SecondKindOffer derives from FakeOffer, so a match that accepted derived classes would skip
    // all three offers. Here only Plain is skipped, and both others go from 1 to 2.
    controller->LevelChangeResetExcept<FakeOffer>();
    EXPECT_EQ(plain->levelResets, 2) << "exact class only";
    EXPECT_EQ(secondA->levelResets, 2);

    controller->LevelChangeReset<SecondKindOffer>();
    EXPECT_EQ(secondA->levelResets, 3);
    EXPECT_EQ(secondB->levelResets, 2) << "only the first of the class";
    EXPECT_EQ(plain->levelResets, 2);

    EXPECT_EQ(controller->GetPopupOffer<SecondKindOffer>(), secondA);
    EXPECT_EQ(controller->GetPopupOffer<FakeOffer>(), plain);
    EXPECT_EQ(controller->AllPopupOffers().size(), 3u);

    // The offers still exist after Unload, so Plain can make a request, but it no longer reaches
    // the controller or the panel.
    controller->Unload();
    EXPECT_EQ(plain->unloads, 1);
    plain->RequestPopupShow();
    EXPECT_TRUE(panel->handed.empty()) << "unload drops the offers' request subscribers";
}

TEST_F(PopupOffersControllerTest, DestroyingTheControllerLeavesNoHandlerOnADestroyedOffer) {
    Create();
    FakeOffer* a = Add("A", false);
    Add("B", true, {10, 20});
    Start();
    EXPECT_EQ(OutsideEvent().SubscriberCount(), 2);
    OutsideEvent().Raise(1);
    EXPECT_EQ(panel->handed, (std::vector<PopupOfferBase*>{a}));
    Platform::Scene::Clear(true); // a scene reload
    EXPECT_EQ(OutsideEvent().SubscriberCount(), 0);
    OutsideEvent().Raise(2); // reaches nothing
}

TEST_F(PopupOffersControllerTest, SteadyFramesAllocateNothing) {
    config.TimeBasedPopupSessionSafeDuration = 0.f;
    Create();
    FakeOffer* event = Add("Event", false);
    FakeOffer* boost = Add("Boost", true, {1, 2, 3});
    boost->canShow = false;
    boost->recordActivationTimes = false;
    Start();
    int suspendCalls = 0;
    // Replaces the fixture's callback, which pushes onto a vector and could allocate during the
    // counted frames. This one only adds to an int.
    controller->setInterstitialAdsSuspended = [&](bool) { ++suspendCalls; };
    // Calls the controller's frame directly instead of the whole frame loop, so that only its own
    // work and the time step are counted.
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Time::BeginFrame(1.0 / 60.0);
            controller->OnFrame();
        }
    };
    // Two frames run before counting starts, so that first-time work is not counted as a steady
    // frame.
    run(2);
    AllocationCounter::Start();
    run(600);
    EXPECT_EQ(AllocationCounter::Stop(), 0) << "clock running, windows opening";
    event->RequestPopupShow();
    run(2);
    AllocationCounter::Start();
    // 900 frames of 1/60 s are 15 s, which covers the 10 s of suspension, the release and some
    // steady frames after it.
    run(900);
    EXPECT_EQ(AllocationCounter::Stop(), 0) << "a popup on screen, interstitials held then released";
    EXPECT_GT(suspendCalls, 0);
    EXPECT_GT(boost->activations, 0);
}

} // namespace
