// The count of reasons that hold game time: time runs again only when the last one goes.
#include <gtest/gtest.h>

#include <limits>

#include "core/game/TimeScaleHolds.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

using Platform::Time;

namespace {

// Holds are counted per reason, and time stands still while the total is above zero. Counts,
// running scale and the platform time scale are static, so they are reset on both sides of a test:
// before, against leftovers of other tests, and after, so that a test ending on a hold does not
// stop time for the next one.
class TimeScaleHoldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TimeScaleHolds::ResetForTests();
        Time::SetTimeScale(1.f);
    }
    void TearDown() override {
        TimeScaleHolds::ResetForTests();
        Time::SetTimeScale(1.f);
    }
};

TEST_F(TimeScaleHoldsTest, TimeRunsOnlyWhenEveryReasonIsReleased) {
    TimeScaleHolds::Hold(TimeScaleHolds::Shop);
    TimeScaleHolds::Hold(TimeScaleHolds::DebugConsole);
    TimeScaleHolds::Hold(TimeScaleHolds::Advertisement);
    TimeScaleHolds::Hold(TimeScaleHolds::Advertisement); // two overlapping advertisements
    // Counts calls, not distinct reasons: 1 shop + 1 console + 2 advertisements = 4.
    EXPECT_EQ(TimeScaleHolds::TotalHoldCount(), 4);
    EXPECT_EQ(Time::TimeScale(), 0.f);

    // Releases go by reason and need not follow the order of the holds.
    TimeScaleHolds::Release(TimeScaleHolds::DebugConsole);
    EXPECT_EQ(Time::TimeScale(), 0.f);
    TimeScaleHolds::Release(TimeScaleHolds::Advertisement);
    TimeScaleHolds::Release(TimeScaleHolds::Shop);
    EXPECT_EQ(Time::TimeScale(), 0.f) << "one advertisement still holds";
    EXPECT_EQ(TimeScaleHolds::HoldCount(TimeScaleHolds::Advertisement), 1);
    TimeScaleHolds::Release(TimeScaleHolds::Advertisement);
    EXPECT_EQ(Time::TimeScale(), 1.f);
    EXPECT_FALSE(TimeScaleHolds::IsHeld());
}

TEST_F(TimeScaleHoldsTest, UnmatchedReleasesAndEmptyReasonsChangeNothing) {
    Platform::LogCapture log;
    TimeScaleHolds::Hold(TimeScaleHolds::Shop);
    // Another reason's hold must not be used up by this release; the shop still stops time.
    TimeScaleHolds::Release(TimeScaleHolds::DebugConsole);
    EXPECT_TRUE(log.Contains("holds nothing", Platform::LogLevel::Warning));
    EXPECT_EQ(Time::TimeScale(), 0.f);
    TimeScaleHolds::Hold("");
    EXPECT_TRUE(log.Contains("needs a reason", Platform::LogLevel::Error));
    EXPECT_EQ(TimeScaleHolds::TotalHoldCount(), 1);

    TimeScaleHolds::Hold(TimeScaleHolds::Shop);
    // The shop is held twice by now; one Release would leave a count of 1 and time stopped.
    TimeScaleHolds::ReleaseAll(TimeScaleHolds::Shop);
    EXPECT_EQ(Time::TimeScale(), 1.f);
    TimeScaleHolds::Release(TimeScaleHolds::Shop);
    EXPECT_EQ(Time::TimeScale(), 1.f) << "an extra release does not go below zero";
    // Had the extra release left the count at -1, this hold would only bring it to 0 and time
    // would go on running.
    TimeScaleHolds::Hold(TimeScaleHolds::Shop);
    EXPECT_EQ(Time::TimeScale(), 0.f);
}

} // namespace

namespace {

// The running scale (slow motion) is what the last release returns to; a bad one is refused.
TEST_F(TimeScaleHoldsTest, TheLastReleaseReturnsToTheRunningScale) {
    Platform::LogCapture log;
    TimeScaleHolds::SetRunningScale(0.25f);
    EXPECT_EQ(Time::TimeScale(), 0.25f) << "applied at once while nothing holds";
    TimeScaleHolds::Hold(TimeScaleHolds::Shop);
    // Set during a hold, the value is only remembered; the release below applies it.
    TimeScaleHolds::SetRunningScale(0.5f);
    EXPECT_EQ(Time::TimeScale(), 0.f) << "a hold still stops time";
    TimeScaleHolds::Release(TimeScaleHolds::Shop);
    EXPECT_EQ(Time::TimeScale(), 0.5f);

    // NaN needs a case of its own because comparisons such as "less than zero" are false for it.
    for (float bad : {-1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // Without this the first round's error line would satisfy the later rounds.
        log.Clear();
        TimeScaleHolds::SetRunningScale(bad);
        EXPECT_TRUE(log.Contains("bad running time scale", Platform::LogLevel::Error)) << bad;
        EXPECT_EQ(TimeScaleHolds::RunningScale(), 0.5f) << bad;
        EXPECT_EQ(Time::TimeScale(), 0.5f) << bad;
    }
    TimeScaleHolds::ResetForTests();
    EXPECT_EQ(TimeScaleHolds::RunningScale(), 1.f);
}

} // namespace
