// The offer model: next stamps over a table continued past its end, the activation window,
// availability, the shown / closed events with their kind and the stored missed flag, and the
// map-change reset that stamps the game time but leaves the stamps alone.
#include <gtest/gtest.h>

#include <climits>

#include "tests/offers_popups/PopupOfferTestSupport.h"

using namespace PopupTest;
using Platform::SettingsStore;

namespace {

class PopupOfferBaseTest : public ControllerTest {};

struct StampStep {
    double lifeTime;
    int expectedNext;
};

TEST_F(PopupOfferBaseTest, NextStampFollowsTheWorkedExampleOverAContinuedTable) {
    // Each row runs on a fresh offer (stamps 10, 20, 30) initialised at life time 0 (next 10).
    const std::vector<std::vector<StampStep>> sequences = {
        {{12, 20}, {25.02, 30}, {30.5, 40}},       // shown, window passed, shown
        {{12, 20}, {25.02, 30}, {20, 40}},         // the missed-offer pick shows it early
        {{500, 500}, {503.4, 510}},                // a stored life time after the quiet period
        {{55, 50}, {60, 60}, {1000, 1000}},        // past the end: the stamp at or below
        {{-3, 20}},                                // a negative life time reads stamp 0 (10 = old: next)
    };
    Create();
    for (size_t s = 0; s < sequences.size(); ++s) {
        FakeOffer offer(controller, "Stamp", true, {10, 20, 30});
        offer.Initialize();
        ASSERT_EQ(offer.NextShowTime(), 10);
        for (const StampStep& step : sequences[s]) {
            offer.UpdateNextShowTime(step.lifeTime);
            EXPECT_EQ(offer.NextShowTime(), step.expectedNext) << "sequence " << s << " at " << step.lifeTime;
        }
    }
}

TEST_F(PopupOfferBaseTest, AHugeLifeTimeSaturatesTheStampInsteadOfOverflowing) {
    Create();
    FakeOffer offer(controller, "Stamp", true, {10, 20, 30});
    offer.Initialize();
    for (double lifeTime : {3.0e9, 1.0e300, static_cast<double>(INT_MAX)}) {
        offer.UpdateNextShowTime(lifeTime);
        EXPECT_GE(offer.NextShowTime(), INT_MAX - 10) << lifeTime;
    }
}

TEST_F(PopupOfferBaseTest, TheWindowOpensOnTheStampForSafetyIntervalSecondsBothEndsIncluded) {
    Create();
    FakeOffer offer(controller, "Window", true, {10, 20, 30});
    offer.canShow = false;
    offer.Initialize();
    for (int step = 0; step <= 15 * 8 + 1; ++step) offer.CheckTimeBasedPopupActivation(step * 0.125);
    // 10.0 .. 15.0 inclusive at 1/8 s: 41 calls, then one frame past it moves to 20.
    ASSERT_EQ(offer.activations, 41);
    EXPECT_DOUBLE_EQ(offer.activationTimes.front(), 10.0);
    EXPECT_DOUBLE_EQ(offer.activationTimes.back(), 15.0);
    EXPECT_EQ(offer.NextShowTime(), 20);

    // A show in the window moves to the following stamp at once.
    offer.canShow = true;
    offer.CheckTimeBasedPopupActivation(21.0);
    EXPECT_EQ(offer.activations, 42);
    EXPECT_EQ(offer.NextShowTime(), 30);
}

TEST_F(PopupOfferBaseTest, OnlyTimeBasedOffersWithTwoStampsAreAvailable) {
    Create();
    struct Case {
        bool timeBased;
        std::vector<int> stamps;
        bool available;
    } cases[] = {{true, {}, false}, {true, {10}, false}, {true, {10, 20}, true}, {false, {}, true}};
    for (const Case& c : cases) {
        FakeOffer offer(controller, "Avail", c.timeBased, c.stamps);
        offer.Initialize();
        EXPECT_EQ(offer.IsPopupAvailable(), c.available) << c.timeBased << " " << c.stamps.size();
        EXPECT_TRUE(offer.IsInitialized());
    }
    // An event offer keeps its next show time at 0 whatever the life time.
    FakeOffer event(controller, "Event", false);
    event.UpdateNextShowTime(100);
    EXPECT_EQ(event.NextShowTime(), 0);
}

TEST_F(PopupOfferBaseTest, ShowAndCloseCarryTheKindAndStoreTheMissedFlag) {
    Create();
    struct Case {
        bool timeBased;
        bool claimed;
        int stored;
    } cases[] = {{false, true, 0}, {false, false, 1}, {true, true, 0}, {true, false, 1}};
    for (const Case& c : cases) {
        FakeOffer offer(controller, c.timeBased ? "Timed" : "Eventful", c.timeBased, {10, 20});
        offer.Initialize();
        const std::string key = std::string(offer.Key()) + "_IsPopupMissed";
        SettingsStore::DeleteKey(key);
        std::vector<bool> shownArgs, closedArgs;
        offer.OnPopupShown.Subscribe([&](bool eventBased) { shownArgs.push_back(eventBased); });
        offer.OnPopupClosed.Subscribe([&](PopupOfferBase* o, bool eventBased) {
            EXPECT_EQ(o, &offer);
            EXPECT_TRUE(offer.closes.empty()) << "the close handlers run before the offer's effect";
            closedArgs.push_back(eventBased);
        });
        offer.OfferShown();
        EXPECT_TRUE(offer.IsOfferActive());
        EXPECT_FALSE(SettingsStore::HasKey(key)) << "nothing stored before the first close";
        offer.OfferClosed(c.claimed);
        EXPECT_FALSE(offer.IsOfferActive());
        EXPECT_EQ(shownArgs, std::vector<bool>{!c.timeBased});
        EXPECT_EQ(closedArgs, std::vector<bool>{!c.timeBased});
        EXPECT_EQ(offer.closes, std::vector<bool>{c.claimed});
        EXPECT_EQ(SettingsStore::GetInt(key, -1), c.stored);
        // The flag in memory is the one of the start, read once at Initialize.
        EXPECT_FALSE(offer.IsMissed());
        FakeOffer nextStart(controller, offer.key, c.timeBased, {10, 20});
        nextStart.Initialize();
        EXPECT_EQ(nextStart.IsMissed(), c.stored == 1);
    }
}

TEST_F(PopupOfferBaseTest, TheMapChangeResetStampsTheGameTimeAndKeepsTheStamps) {
    Create();
    FakeOffer offer(controller, "Reset", true, {10, 20, 30});
    offer.Initialize();
    offer.UpdateNextShowTime(12);
    Run(3.0);
    offer.LevelChangeReset();
    EXPECT_FLOAT_EQ(offer.LastShownTime(), Platform::Time::GameTime());
    EXPECT_GT(offer.LastShownTime(), 2.9f);
    EXPECT_EQ(offer.NextShowTime(), 20) << "the stamps are left alone";
    EXPECT_EQ(offer.levelResets, 1);

    // A request stamps the time and does not make the offer active; unload drops the requests'
    // subscribers.
    int requests = 0;
    offer.OnRequestPopupShow.Subscribe([&](PopupOfferBase*) { ++requests; });
    offer.RequestPopupShow();
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(offer.IsOfferActive());
    offer.Unload();
    EXPECT_EQ(offer.unloads, 1);
    offer.RequestPopupShow();
    EXPECT_EQ(requests, 1);
}

TEST_F(PopupOfferBaseTest, TheMissedFlagOfAnyKeyReadsOneOnly) {
    PopupOfferBase::SetOfferMissedState("Any", true);
    EXPECT_TRUE(PopupOfferBase::CheckIfOfferMissed("Any"));
    PopupOfferBase::SetOfferMissedState("Any", false);
    EXPECT_FALSE(PopupOfferBase::CheckIfOfferMissed("Any"));
    SettingsStore::SetInt("Odd_IsPopupMissed", 7);
    EXPECT_FALSE(PopupOfferBase::CheckIfOfferMissed("Odd"));
    EXPECT_FALSE(PopupOfferBase::CheckIfOfferMissed("Never"));
}

} // namespace
