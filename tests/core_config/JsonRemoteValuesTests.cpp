// Remote values from JSON: a JSON file of key-value pairs read as the asking field's type.
#include "platform/registry/JsonRemoteValues.h"
#include "platform/log/Log.h"
#include "tests/core_config/ConfigTestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// For keys that exist, the default passed in differs from the expected answer, so a read that
// silently falls back cannot pass.
TEST(JsonRemoteValues, ReadsScalarsTextsAndLists) {
    ConfigTestFile file(R"({"flag": true, "count": 12, "big": 5000000000, "rate": 1.25, "name": "Number Drop",
        "textFlag": "FALSE", "textCount": " 7 ", "wholeFloat": 3.0, "list": [1, 1.1, 1.2], "joined": "1_2_3",
        "mixed": [true, "a", 2], "empty": []})");
    LogCapture log;
    Platform::JsonRemoteValues values;
    values.LoadFromFile(file.Path());
    // Both counts must be zero for the sum to be zero, which is how this test knows that the file
    // was read without complaint.
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(values.Count(), 12u);
    EXPECT_TRUE(values.Has("flag"));
    EXPECT_FALSE(values.Has("missing"));
    EXPECT_TRUE(values.GetBool("flag", false));
    // Text is accepted for a bool whatever its case, so "FALSE" overrides the default of true.
    EXPECT_FALSE(values.GetBool("textFlag", true));
    EXPECT_EQ(values.GetInt("count", 0), 12);
    // Text is trimmed before it is read as a number, so " 7 " gives 7.
    EXPECT_EQ(values.GetInt("textCount", 0), 7);
    // A number written with a decimal point still counts as an int if it is whole: 3.0 gives 3,
    // whereas 2.5 is refused in the next test.
    EXPECT_EQ(values.GetInt("wholeFloat", 0), 3);
    EXPECT_EQ(values.GetLong("big", 0), 5000000000LL);
    EXPECT_EQ(values.GetFloat("rate", 0.f), 1.25f);
    EXPECT_EQ(values.GetDouble("count", 0.0), 12.0);
    EXPECT_EQ(values.GetText("name", ""), "Number Drop");
    // Lists come back as "_"-joined text, the form the config's list fields are split from.
    // Numbers keep their short form, 1.1 and not 1.100000.
    EXPECT_EQ(values.GetText("list", ""), "1_1.1_1.2");
    EXPECT_EQ(values.GetText("joined", ""), "1_2_3");
    EXPECT_EQ(values.GetText("mixed", ""), "true_a_2");
    // An empty list is a present value and gives empty text; the default is only for keys that are
    // missing or unreadable.
    EXPECT_EQ(values.GetText("empty", "x"), "");
    EXPECT_EQ(values.GetText("count", ""), "12");
    // Missing keys answer the default without a line.
    EXPECT_EQ(values.GetInt("missing", -4), -4);
    EXPECT_EQ(values.GetText("missing", "d"), "d");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Values are judged when they are read, against the type asked for, so loading succeeds even
// though many later reads fail.
TEST(JsonRemoteValues, UnreadableValuesGiveTheDefaultWithAnError) {
    Platform::JsonRemoteValues values;
    ASSERT_TRUE(values.LoadFromText(R"({"word": "abc", "fraction": 2.5, "big": 5000000000, "huge": 1e300,
        "nan": "NaN", "two": 2})",
                                    "test values"));
    // Read returns true when the default came back. Lambdas without captures convert to this plain
    // function pointer.
    struct Case {
        const char* Key;
        bool (*Read)(Platform::JsonRemoteValues&);
    };
    // The reasons differ: 2 is no bool, 2.5 is not whole, 5000000000 is above the int limit of
    // 2147483647, 1e300 fits neither int64 nor float, and "NaN" is refused although it names a
    // float value.
    const Case cases[] = {
        {"word", [](Platform::JsonRemoteValues& v) { return v.GetBool("word", true); }},
        {"two", [](Platform::JsonRemoteValues& v) { return v.GetBool("two", true); }},
        {"word", [](Platform::JsonRemoteValues& v) { return v.GetInt("word", -1) == -1; }},
        {"fraction", [](Platform::JsonRemoteValues& v) { return v.GetInt("fraction", -1) == -1; }},
        {"big", [](Platform::JsonRemoteValues& v) { return v.GetInt("big", -1) == -1; }},
        {"huge", [](Platform::JsonRemoteValues& v) { return v.GetLong("huge", -1) == -1; }},
        {"huge", [](Platform::JsonRemoteValues& v) { return v.GetFloat("huge", -1.f) == -1.f; }},
        {"nan", [](Platform::JsonRemoteValues& v) { return v.GetFloat("nan", -1.f) == -1.f; }},
        {"word", [](Platform::JsonRemoteValues& v) { return v.GetDouble("word", -1.0) == -1.0; }},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the count of one from mixing with earlier reads.
        LogCapture log;
        EXPECT_TRUE(c.Read(values)) << c.Key;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.Key;
        EXPECT_TRUE(log.Contains(std::string("\"") + c.Key + "\"", LogLevel::Error)) << c.Key;
    }
    // The number refused as a long and as a float is fine as a double, so the entry itself was
    // kept.
    EXPECT_EQ(values.GetDouble("huge", 0.0), 1e300);
}

// A missing file is only a warning, since remote values are optional, while a file that is present
// but unusable is an error naming its path.
TEST(JsonRemoteValues, MissingOrBadFilesGiveNoValues) {
    {
        LogCapture log;
        Platform::JsonRemoteValues values;
    values.LoadFromFile(MissingConfigPath());
        EXPECT_EQ(values.Count(), 0u);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
    // The first text is cut off; the other two are valid JSON whose root is not an object and so
    // hold no key-value pairs.
    for (const char* text : {R"({"a": 1,)", R"([1, 2])", R"("text")"}) {
        ConfigTestFile file(text);
        LogCapture log;
        Platform::JsonRemoteValues values;
    values.LoadFromFile(file.Path());
        EXPECT_EQ(values.Count(), 0u) << text;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << text;
        EXPECT_TRUE(log.Contains(file.Path(), LogLevel::Error)) << text;
    }
}

TEST(JsonRemoteValues, SkipsValuesThatAreNoScalarOrList) {
    Platform::JsonRemoteValues values;
    LogCapture log;
    // The result is false as soon as one entry is refused, yet the good entries stay: three
    // errors, one value kept. A caller must not take false to mean empty.
    EXPECT_FALSE(values.LoadFromText(R"({"ok": 1, "object": {"a": 1}, "nested": [[1]], "null": null})", "test values"));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(values.Count(), 1u);
    EXPECT_TRUE(values.Has("ok"));
    EXPECT_FALSE(values.Has("nested"));

    // Loading again replaces the values.
    EXPECT_TRUE(values.LoadFromText(R"({"other": 2})", "test values"));
    EXPECT_FALSE(values.Has("ok"));
    // The reload removed "ok", so the 3 read next can only come from Set, whose text is converted
    // like text from JSON.
    values.Set("ok", "3");
    EXPECT_EQ(values.GetInt("ok", 0), 3);
}

} // namespace
