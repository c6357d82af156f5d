// The simulated advertisement service's settings file: values read, faults logged with the
// default kept.
#include "marketing/adapters/SimulatedAdServiceSettings.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

using KaltroGames::AdMediation::SimulatedAdServiceSettings;

TEST(SimulatedAdServiceSettingsTest, ReadsEveryValue) {
    // Zero for the delay and exactly 1 for the failure rate are accepted as they stand; the next
    // test shows 1.5 and a negative delay refused.
    const auto s = SimulatedAdServiceSettings::LoadFromText(
        R"({"InitializeDelay": 0, "NeverInitialize": true, "LoadDelay": 0.5, "LoadFailureRate": 1, "RetryDelay": 9,
            "Seed": 4000000000, "InterstitialCloseDelay": 1, "RewardedDuration": 2.5, "RewardedPlayFailureRate": 0.25})",
        "test");
    EXPECT_FLOAT_EQ(s.InitializeDelay, 0.f);
    EXPECT_TRUE(s.NeverInitialize);
    EXPECT_FLOAT_EQ(s.LoadDelay, 0.5f);
    EXPECT_FLOAT_EQ(s.LoadFailureRate, 1.f);
    EXPECT_FLOAT_EQ(s.RetryDelay, 9.f);
    // 4000000000 is above 2147483647, the largest signed 32-bit value, so a seed read through an
    // int would not survive this check.
    EXPECT_EQ(s.Seed, 4000000000u);
    EXPECT_FLOAT_EQ(s.InterstitialCloseDelay, 1.f);
    EXPECT_FLOAT_EQ(s.RewardedDuration, 2.5f);
    EXPECT_FLOAT_EQ(s.RewardedPlayFailureRate, 0.25f);
}

TEST(SimulatedAdServiceSettingsTest, AFaultyValueKeepsItsDefaultWithOneErrorLine) {
    // The expected values come from a fresh object, so changing a default in the settings needs no
    // edit here.
    const SimulatedAdServiceSettings defaults;
    struct Case {
        const char* Json;
        int Errors;
    };
    // The faults are values out of range, wrong types, a fractional or negative seed, a root that
    // is not an object, and text that does not parse. 1e300 is valid JSON but exceeds the largest
    // float, about 3.4e38.
    const Case cases[] = {
        {R"({"LoadFailureRate": 1.5})", 1},  {R"({"LoadDelay": -1})", 1},       {R"({"RetryDelay": "soon"})", 1},
        {R"({"Seed": -3})", 1},              {R"({"Seed": 1.5})", 1},           {R"({"NeverInitialize": 1})", 1},
        {R"([1, 2])", 1},                    {R"(not json)", 1},                {R"({"RewardedDuration": 1e300})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Json);
        // Made anew for each case, so the count holds the lines of that text alone.
        Platform::LogCapture log;
        const auto s = SimulatedAdServiceSettings::LoadFromText(c.Json, "test");
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), c.Errors);
        EXPECT_FLOAT_EQ(s.LoadFailureRate, defaults.LoadFailureRate);
        EXPECT_FLOAT_EQ(s.LoadDelay, defaults.LoadDelay);
        EXPECT_FLOAT_EQ(s.RetryDelay, defaults.RetryDelay);
        EXPECT_FLOAT_EQ(s.RewardedDuration, defaults.RewardedDuration);
        EXPECT_EQ(s.Seed, defaults.Seed);
        EXPECT_FALSE(s.NeverInitialize);
    }
    // A path that cannot be opened gives the defaults as well.
    EXPECT_FLOAT_EQ(SimulatedAdServiceSettings::LoadFromFile("/nonexistent/ad_service.json").LoadDelay, defaults.LoadDelay);
}
