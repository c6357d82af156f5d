/*
 * Checks JsonParse, which turns text into a value, and the typed readers that take one field out
 * of an object. Failure is a false return, and the output argument then keeps what it held; the
 * tests show this by filling outputs with marks such as 777 or "kept" before the call. JsonParse
 * also gives a reason if the caller passes a string for it. The readers convert nothing, so a
 * field of another type counts as a failure.
 */
#include "platform/http/Json.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using Platform::Json;

TEST(JsonTest, ParsesADocument) {
    Json out;
    std::string error = "untouched";
    ASSERT_TRUE(Platform::JsonParse(R"({"hour": 13, "zone": "Europe/Istanbul", "dst": false})", out, &error));
    // The error text is written on failure alone; success leaves the caller's string as it was.
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(out["hour"], 13);
    EXPECT_EQ(out["zone"], "Europe/Istanbul");
}

TEST(JsonTest, BadTextFailsWithoutThrowingAndKeepsTheOldValue) {
    // Kept as std::string because one case has a NUL inside: {"a" is 4 bytes, the NUL 1 and :1} 3,
    // so the length 8 is given by hand, or the text would end at the NUL.
    const std::string cases[] = {
        "",
        "   ",
        "{",
        "{bad}",
        "[1, 2",
        R"({"a": 1,})",
        R"({"a": 1} trailing)",
        "// comment\n{}",
        "nul",
        "\"\xff\xfe\"",                      // not UTF-8
        std::string("{\"a\"\0:1}", 8),       // embedded NUL
        std::string(100000, '['),            // deep and unterminated
        "<html>502 Bad Gateway</html>",
    };
    for (const std::string& text : cases) {
        // Cut to 40 characters, as one case is 100000 brackets long; PrintToString escapes the
        // bytes that cannot be printed.
        SCOPED_TRACE(testing::PrintToString(text.substr(0, 40)));
        Json out = Json{{"kept", true}};
        std::string error;
        bool parsed = true;
        EXPECT_NO_THROW(parsed = Platform::JsonParse(text, out, &error));
        EXPECT_FALSE(parsed);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out, (Json{{"kept", true}}));
        // The error text is optional.
        EXPECT_NO_THROW(parsed = Platform::JsonParse(text, out, nullptr));
        EXPECT_FALSE(parsed);
    }
}

TEST(JsonTest, DeeplyNestedValidDocumentDoesNotOverflowTheStack) {
    // Code that calls itself once for each level could run out of stack at this depth, both while
    // parsing and when the value is destroyed at the end of the test.
    const std::size_t depth = 100000;
    const std::string text = std::string(depth, '[') + std::string(depth, ']');
    Json out;
    EXPECT_TRUE(Platform::JsonParse(text, out, nullptr));
    EXPECT_TRUE(out.is_array());
}

TEST(JsonTest, GetIntChecksTypeAndRange) {
    Json obj;
    ASSERT_TRUE(Platform::JsonParse(R"({
        "five": 5, "negative": -1, "eleven": 11, "float": 5.0, "string": "5", "bool": true,
        "null": null, "huge": 18446744073709551615, "hugeNegative": -9223372036854775808,
        "intMax": 2147483647, "intMin": -2147483648, "aboveInt": 2147483648
    })", obj, nullptr));

    struct Case {
        const char* Key;
        int Min;
        int Max;
        bool Ok;
        int Expected;
    };
    const Case cases[] = {
        {"five", 0, 10, true, 5},
        {"five", 5, 5, true, 5},
        {"negative", -1, 10, true, -1},
        {"negative", 0, 10, false, 0},
        {"eleven", 0, 10, false, 0},
        {"float", 0, 10, false, 0},
        {"string", 0, 10, false, 0},
        {"bool", 0, 10, false, 0},
        {"null", 0, 10, false, 0},
        {"missing", 0, 10, false, 0},
        {"huge", INT_MIN, INT_MAX, false, 0},
        {"hugeNegative", INT_MIN, INT_MAX, false, 0},
        {"intMax", INT_MIN, INT_MAX, true, INT_MAX},
        {"intMin", INT_MIN, INT_MAX, true, INT_MIN},
        {"aboveInt", INT_MIN, INT_MAX, false, 0},
        {"five", 10, 0, false, 0}, // empty range
        {nullptr, 0, 10, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key == nullptr ? "(null key)" : c.Key);
        // No case expects 777, so finding it after a refusal shows that the output was not
        // written.
        int out = 777;
        EXPECT_EQ(Platform::JsonGetInt(obj, c.Key, c.Min, c.Max, out), c.Ok);
        EXPECT_EQ(out, c.Ok ? c.Expected : 777);
    }

    // The field hugeNegative is the smallest int64 and just fits. The field huge is 2^64 - 1: a
    // plain cast would turn it into -1, which lies inside the range asked for, so it must be
    // refused before any cast.
    int64_t wide = 0;
    EXPECT_TRUE(Platform::JsonGetInt64(obj, "hugeNegative", INT64_MIN, 0, wide));
    EXPECT_EQ(wide, INT64_MIN);
    EXPECT_FALSE(Platform::JsonGetInt64(obj, "huge", INT64_MIN, INT64_MAX, wide));
}

TEST(JsonTest, FieldReadersRefuseNonObjects) {
    const Json notObjects[] = {Json::array({1, 2}), Json(5), Json("x"), Json(nullptr)};
    for (const Json& value : notObjects) {
        int i = 1;
        std::string s = "kept";
        bool b = true;
        EXPECT_FALSE(Platform::JsonGetInt(value, "a", 0, 10, i));
        EXPECT_FALSE(Platform::JsonGetString(value, "a", s));
        EXPECT_FALSE(Platform::JsonGetBool(value, "a", b));
        EXPECT_EQ(i, 1);
        EXPECT_EQ(s, "kept");
        EXPECT_TRUE(b);
    }
}

TEST(JsonTest, GetStringAndBoolCheckTheType) {
    const Json obj = {{"name", "Europe/Istanbul"}, {"dst", true}, {"number", 3}};
    std::string s;
    bool b = false;
    EXPECT_TRUE(Platform::JsonGetString(obj, "name", s));
    EXPECT_EQ(s, "Europe/Istanbul");
    EXPECT_TRUE(Platform::JsonGetBool(obj, "dst", b));
    EXPECT_TRUE(b);
    // The outputs still hold the values read above, so the last check shows that neither a wrong
    // type nor a missing key clears the string.
    EXPECT_FALSE(Platform::JsonGetString(obj, "number", s));
    EXPECT_FALSE(Platform::JsonGetBool(obj, "number", b));
    EXPECT_FALSE(Platform::JsonGetString(obj, "missing", s));
    EXPECT_EQ(s, "Europe/Istanbul");
}
