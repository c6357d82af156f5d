// Analytics parameter sets: at most four entries per value type, refusals naming the type,
// and replacing the value of a key already held.
#include "marketing/Analytics/Parameters.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

using KaltroGames::Marketing::Analytics::Parameters;

TEST(ParametersTest, AFifthTextEntryIsRefusedOnceWithTheTextWords) {
    Platform::LogCapture capture;
    Parameters set = Parameters::New();
    // The refused fifth call still returns the set, so a chain never breaks; "a" to "d" stay and
    // only "e" is lost.
    set.Set("a", "1").Set("b", "2").Set("c", "3").Set("d", "4").Set("e", "5");
    ASSERT_EQ(set.StringValues().size(), 4u);
    EXPECT_EQ(set.GetString("e"), nullptr);
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("You cannot set more than 4 string values for event parameters.",
                                 Platform::LogLevel::Error));
}

TEST(ParametersTest, AKeyAlreadyHeldTakesItsNewValueEvenOnAFullMap) {
    Platform::LogCapture capture;
    Parameters set = Parameters::New();
    // The fifth call names a key already held, so the count stays at four and the limit does not
    // apply. The new value goes into the old entry, which is why "a" is still at the front.
    set.Set("a", "1").Set("b", "2").Set("c", "3").Set("d", "4").Set("a", "9");
    ASSERT_NE(set.GetString("a"), nullptr);
    EXPECT_EQ(*set.GetString("a"), "9");
    EXPECT_EQ(set.StringValues().front().first, "a"); // keeps its place
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 0);
}

TEST(ParametersTest, EachValueTypeHasItsOwnLimitAndRefusalWords) {
    Platform::LogCapture capture;
    Parameters set = Parameters::New();
    // Each loop goes one past the limit, so i4 and d4 are refused, giving the two errors counted
    // below.
    for (int i = 0; i < 5; ++i) set.Set("i" + std::to_string(i), i);
    // Adding 0.5 makes the argument a double, which selects the other overload.
    for (int i = 0; i < 5; ++i) set.Set("d" + std::to_string(i), i + 0.5);
    // Two full maps leave the text map untouched.
    set.Set("text", "still fits");
    EXPECT_EQ(set.IntValues().size(), 4u);
    EXPECT_EQ(set.DoubleValues().size(), 4u);
    ASSERT_NE(set.GetString("text"), nullptr);
    EXPECT_TRUE(capture.Contains("You cannot set more than 4 int values for event parameters."));
    EXPECT_TRUE(capture.Contains("You cannot set more than 4 double values for event parameters."));
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 2);
}

TEST(ParametersTest, CustomTextIsKeptApartFromTheEntries) {
    // The emptiness check looks at the typed entries alone, so a set carrying just custom text
    // counts as empty; code that must not lose the payload has to ask for custom data too.
    Parameters set = Parameters::New().CustomString("payload");
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_TRUE(set.HasCustomData());
    EXPECT_EQ(set.CustomData(), "payload");
}
