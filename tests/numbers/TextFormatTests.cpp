/*
 * Checks how numbered placeholders are filled with arguments of mixed types, and what comes back
 * when the format string cannot be read. Good formats are compared with literal text; malformed
 * ones must return the input itself and log an error.
 */
#include "platform/log/Log.h"
#include "platform/numbers/TextFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using Platform::Decimal;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::TextFormat;

namespace {

TEST(TextFormat, FormatsArgumentsInvariantly) {
    Decimal price;
    ASSERT_TRUE(Decimal::TryParse("1.50", price));
    const std::string name = "ball";
    const char* none = nullptr;
    EXPECT_EQ(TextFormat::Format("{0} x {1}", 3, 1.5), "3 x 1.5");
    EXPECT_EQ(TextFormat::Format("{1}{0}{1}", "a", "b"), "bab");
    // Doubled braces are literal, so "{{{0}}}" reads as a brace, the placeholder and a brace.
    EXPECT_EQ(TextFormat::Format("{{{0}}} }}{{", 7), "{7} }{");
    EXPECT_EQ(TextFormat::Format("{0}/{1}", true, false), "True/False");
    EXPECT_EQ(TextFormat::Format("{0}", 0.1f), "0.1");
    EXPECT_EQ(TextFormat::Format("{0}", 1e20f), "1E+20");
    EXPECT_EQ(TextFormat::Format("{0}", price), "1.50");
    // A null C string is written as empty text.
    EXPECT_EQ(TextFormat::Format("{0}{1}{2}", name, 'c', none), "ballc");
    EXPECT_EQ(TextFormat::Format("{0} {1}", -5LL, std::numeric_limits<uint64_t>::max()), "-5 18446744073709551615");
    EXPECT_EQ(TextFormat::Format("{0:0.##} {1:N0} {2:F1}", 3.14159, 1234567, price), "3.14 1,234,567 1.5");
    EXPECT_EQ(TextFormat::Format("{0:X}", int16_t{-1}), "FFFF");
    // A positive width pads on the left, a negative one on the right; longer text is not cut.
    EXPECT_EQ(TextFormat::Format("[{0,5}] [{0,-5}] [{1,2}]", 42, "long"), "[   42] [42   ] [long]");
    EXPECT_EQ(TextFormat::Format("[{0 , 4 :0.0}]", 2.25), "[ 2.3]");
    EXPECT_EQ(TextFormat::Format("plain {{x}}"), "plain {x}");
}

TEST(TextFormat, MalformedFormatIsReturnedUnchanged) {
    // "{1}" is well formed, but the call passes one argument only.
    const char* formats[] = {"{0", "{1}", "}", "{a}", "{0:", "{ 0}", "{0,}", "{0,x}", "{0:{}}", "a{-1}b"};
    for (const char* format : formats) {
        // A new capture for each format keeps an earlier error from satisfying this check.
        LogCapture log;
        EXPECT_EQ(TextFormat::Format(format, 1), format);
        EXPECT_TRUE(log.Contains("TextFormat: malformed format", LogLevel::Error)) << format;
    }
}

} // namespace
