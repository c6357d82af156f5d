/*
 * Checks a table that describes the fields of TestConfig and moves their values between the
 * record, JSON, named access, remote sources and list text. The tests mostly run rows of a case
 * table, each on a fresh TestConfig, and afterwards compare the untouched fields with their
 * defaults or with an earlier copy. A LogCapture made before the call under test holds the lines
 * it logs, so a refused value must both leave its field alone and be reported. FakeRemote plays
 * the remote source and remembers what it was asked. The last test covers the underscore-separated
 * list text that remote list values use.
 */
#include "platform/log/Log.h"
#include "platform/registry/FieldList.h"
#include "platform/registry/FieldTable.h"
#include "tests/registry/TestConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

using Platform::FieldInfo;
using Platform::FieldKind;
using Platform::FieldList;
using Platform::FieldMark;
using Platform::FieldValue;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// Tests share this one const table; what changes is the TestConfig each of them passes in.
const Platform::FieldTable<TestConfig>& Table() { return TestConfig::Fields(); }

// An unknown name gives a default-built FieldValue, so a lookup that fails ends in a comparison
// and not in reading an empty optional.
FieldValue ValueOf(const TestConfig& config, const char* name) {
    return Table().Get(config, name).value_or(FieldValue{});
}

// Every field but `except` still holds its default.
void ExpectOthersAtDefault(const TestConfig& config, std::string_view except) {
    // No field has an empty name, so passing "" as the exception checks the whole record.
    for (const FieldInfo& field : Table()) {
        if (field.Name != except) {
            EXPECT_EQ(Table().Get(config, field), field.Default) << field.Name;
        }
    }
}

// The first record containing text, or nullptr.
const LogCapture::Record* FindLine(const LogCapture& log, std::string_view text) {
    // Plain substring search in stored order, so the text in a case has to match the logged
    // wording exactly, quotes included.
    for (const auto& record : log.Records()) {
        if (record.Message.find(text) != std::string::npos) return &record;
    }
    return nullptr;
}

TEST(FieldTable, DescribesEveryFieldInDeclarationOrder) {
    std::vector<std::string> names;
    for (const FieldInfo& field : Table()) names.push_back(field.Name);
    // The expected order is that of the TEST_CONFIG_FIELDS list. Adding, removing or moving a
    // field there means changing this list too.
    EXPECT_EQ(names, (std::vector<std::string>{"AutoDrop", "StartingMoney", "MoneyCap", "DropSpeed", "GrindRate",
                                               "Title", "LaneOpen", "BumperValues", "PriceSteps", "SpeedTable",
                                               "Multipliers", "Names", "Mode", "BallPrefab", "GrindCurve"}));
    EXPECT_EQ(Table().Count(), names.size());
    EXPECT_EQ(Table().RecordName(), "TestConfig");

    const FieldInfo* speed = Table().Find("DropSpeed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->Kind, FieldKind::Float);
    EXPECT_EQ(speed->Group, "Drop");
    // A FieldValue carries its type, so the literal has to be a float: 1.5 without the f would be
    // a double and compare unequal.
    EXPECT_EQ(speed->Default, FieldValue(1.5f));
    EXPECT_TRUE(speed->Has(FieldMark::RemoteParameter));
    EXPECT_FALSE(speed->Has(FieldMark::Discard));
    EXPECT_EQ(Table().Find("SpeedTable")->Default, FieldValue(std::vector<float>{1.f, 1.1f, 1.2f}));
    EXPECT_TRUE(Table().Find("SpeedTable")->Has(FieldMark::Discard));
    const FieldInfo* multipliers = Table().Find("Multipliers");
    EXPECT_TRUE(multipliers->Has(FieldMark::RemoteParameter) && multipliers->Has(FieldMark::NamePrefix));
    // A prefixed field is looked up under prefix plus name, "shop_" + "Multipliers"; a field
    // without the mark, such as Title below, uses its bare name.
    EXPECT_EQ(multipliers->RemoteKey(), "shop_Multipliers");
    EXPECT_EQ(Table().Find("Title")->RemoteKey(), "Title");

    const FieldInfo* mode = Table().Find("Mode");
    EXPECT_EQ(mode->Kind, FieldKind::Enum);
    // Enumeration values are held as int. Burst is the second of Single, Burst, Rain, so the
    // default is 1.
    EXPECT_EQ(mode->Default, FieldValue(1));
    // An assertion, not an expectation, because the next line indexes element 2.
    ASSERT_EQ(mode->EnumNames.size(), 3u);
    EXPECT_EQ(mode->EnumNames[2].Name, "Rain");
    EXPECT_EQ(Table().Find("BallPrefab")->Kind, FieldKind::AssetRef);
    EXPECT_EQ(Table().Find("Nope"), nullptr);

    // The struct's members carry the same defaults as the table.
    ExpectOthersAtDefault(TestConfig{}, "");
    EXPECT_EQ(TestConfig{}.Mode, DropMode::Burst);
}

TEST(FieldTable, LoadJson) {
    struct Case {
        const char* Json;
        const char* Field;
        FieldValue Expected;
        const char* Line; // nullptr: nothing is logged; else a line holding this (and the source name)
        // Rows that expect an error can leave this out; only the unknown field row sets Warning.
        LogLevel Level = LogLevel::Error;
    };
    // Numbers are checked against the field's own range, not clamped or rounded: 5000000000 is
    // above INT_MAX (2147483647), 18446744073709551615 is above INT64_MAX, and 1e39 is above the
    // largest float (about 3.4e38) but fits the double GrindRate. A whole number is fine for a
    // Float field, while 2.5 is refused for an Int. One bad element refuses its whole list. An
    // enumeration takes either a name or a number, and both must exist in it.
    const Case cases[] = {
        {R"({})", "StartingMoney", 100, nullptr},
        {R"({"StartingMoney": 250})", "StartingMoney", 250, nullptr},
        {R"({"StartingMoney": -2147483648})", "StartingMoney", INT_MIN, nullptr},
        {R"({"StartingMoney": "250"})", "StartingMoney", 100, "field \"StartingMoney\": expects Int, found string"},
        {R"({"StartingMoney": 5000000000})", "StartingMoney", 100,
         "\"StartingMoney\": value 5000000000 is out of range"},
        {R"({"StartingMoney": 2.5})", "StartingMoney", 100, "\"StartingMoney\": expects Int, found number"},
        {R"({"MoneyCap": -7})", "MoneyCap", int64_t{-7}, nullptr},
        {R"({"MoneyCap": 18446744073709551615})", "MoneyCap", int64_t{5000000000}, "\"MoneyCap\": value"},
        {R"({"AutoDrop": 1})", "AutoDrop", true, "\"AutoDrop\": expects Bool"},
        {R"({"DropSpeed": 2})", "DropSpeed", 2.f, nullptr},
        {R"({"DropSpeed": 1e39})", "DropSpeed", 1.5f, "\"DropSpeed\": value"},
        {R"({"GrindRate": 1e39})", "GrindRate", 1e39, nullptr},
        {R"({"Title": null})", "Title", std::string("Number Drop"), "\"Title\": expects Text, found null"},
        {R"({"BumperValues": [4, 5]})", "BumperValues", std::vector<int>{4, 5}, nullptr},
        {R"({"BumperValues": [4, "x", 6]})", "BumperValues", std::vector<int>{1, 2, 3},
         "\"BumperValues\": element [1] expects Int, found string; keeping the whole list"},
        {R"({"BumperValues": 4})", "BumperValues", std::vector<int>{1, 2, 3}, "\"BumperValues\": expects IntList"},
        {R"({"PriceSteps": [1, 3000000000]})", "PriceSteps", std::vector<int64_t>{1, 3000000000}, nullptr},
        {R"({"LaneOpen": [false, false, true]})", "LaneOpen", std::vector<bool>{false, false, true}, nullptr},
        {R"({"Names": ["x", 1]})", "Names", std::vector<std::string>{"a", "b"}, "\"Names\": element [1]"},
        {R"({"Mode": "Rain"})", "Mode", 2, nullptr},
        {R"({"Mode": 0})", "Mode", 0, nullptr},
        {R"({"Mode": 7})", "Mode", 1, "\"Mode\": 7 is not a value of the enumeration"},
        {R"({"Mode": "Storm"})", "Mode", 1, "\"Mode\": \"Storm\" is not a name of the enumeration"},
        {R"({"Mode": true})", "Mode", 1, "\"Mode\": expects Enum"},
        {R"({"BallPrefab": "balls/gold"})", "BallPrefab", std::string("balls/gold"), nullptr},
        {R"({"BallPrefab": 3})", "BallPrefab", std::string("balls/basic"), "\"BallPrefab\": expects AssetRef"},
        {R"({"Bogus": 1})", "StartingMoney", 100, "unknown field \"Bogus\"", LogLevel::Warning},
        {R"([1, 2])", "StartingMoney", 100, "TestConfig data is not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Json);
        TestConfig config;
        // The capture starts empty for each row, which is what makes the exact record counts below
        // meaningful.
        LogCapture log;
        const bool clean = Table().LoadJson(config, nlohmann::json::parse(c.Json), "levels/test.json");
        EXPECT_EQ(ValueOf(config, c.Field), c.Expected);
        // Runs for failing rows as well: a refused value must not spill into a neighbouring field.
        ExpectOthersAtDefault(config, c.Field);
        if (c.Line == nullptr) {
            EXPECT_TRUE(clean);
            EXPECT_TRUE(log.Records().empty());
            continue;
        }
        // An unknown field is only a warning and LoadJson still returns true; rows with an error
        // must return false.
        EXPECT_EQ(clean, c.Level == LogLevel::Warning);
        // Exactly one line per problem. The assertion also guards the Records()[0] read in the
        // failure message below.
        ASSERT_EQ(log.Records().size(), 1u);
        const LogCapture::Record* line = FindLine(log, c.Line);
        ASSERT_NE(line, nullptr) << log.Records()[0].Message;
        EXPECT_EQ(line->Level, c.Level);
        EXPECT_NE(line->Message.find("levels/test.json"), std::string::npos);
    }

    // Several fields at once: the good ones load, the bad one alone keeps its value.
    TestConfig config;
    // A second capture, so the single error expected below can only come from DropSpeed. Mode
    // comes after it in the JSON and still loads, so a bad field does not end the load.
    LogCapture log;
    Table().LoadJson(config, nlohmann::json::parse(R"({"StartingMoney": 7, "DropSpeed": "x", "Mode": "Single"})"),
                     "several.json");
    EXPECT_EQ(config.StartingMoney, 7);
    EXPECT_EQ(config.DropSpeed, 1.5f);
    EXPECT_EQ(config.Mode, DropMode::Single);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(FieldTable, ToJsonWritesWhatLoadJsonReads) {
    TestConfig config;
    // Values picked to expose loss: 1.1f has no exact binary form, INT64_MAX would be rounded if
    // it passed through a double, and LaneOpen gets shorter than its two-element default, so
    // loading has to replace the list and not merge into it.
    config.DropSpeed = 1.1f;
    config.Mode = DropMode::Rain;
    config.PriceSteps = {-1, INT64_MAX};
    config.LaneOpen = {false};
    config.GrindCurve = {0.1f, 3.f};
    const nlohmann::json json = Table().ToJson(config);
    EXPECT_EQ(json["DropSpeed"].dump(), "1.1"); // shortest form, not 1.100000023841858
    EXPECT_EQ(json["SpeedTable"].dump(), "[1.0,1.1,1.2]");
    EXPECT_EQ(json["Mode"], "Rain");
    // Fields still at their default are written too, and so is SpeedTable despite its Discard
    // mark.
    EXPECT_EQ(json.size(), Table().Count());

    // Starts from the defaults, so the changed values can only arrive through the JSON.
    TestConfig loaded;
    LogCapture log;
    EXPECT_TRUE(Table().LoadJson(loaded, json, "round trip"));
    EXPECT_TRUE(log.Records().empty());
    // Comparing the two JSON objects covers the whole record at once. The typed checks below add
    // that the short text 1.1 reads back as the very same float.
    EXPECT_EQ(Table().ToJson(loaded), json);
    EXPECT_EQ(loaded.DropSpeed, 1.1f);
    EXPECT_EQ(loaded.GrindCurve, config.GrindCurve);
}

TEST(FieldTable, GetAndSetByName) {
    struct Case {
        const char* Field;
        FieldValue Value;
        bool Accepted;
    };
    // Set does not convert between kinds: 7 and int64_t{7} are different values to it, and a
    // vector of double does not fit a FloatList. An enumeration is set by its number, which has to
    // be one it declares. An empty list is a valid value.
    const Case cases[] = {
        {"StartingMoney", 7, true},
        {"StartingMoney", int64_t{7}, false}, // another kind
        {"MoneyCap", int64_t{-3}, true},
        {"Mode", 2, true},
        {"Mode", 9, false}, // no such enumeration value
        {"BallPrefab", std::string("balls/gold"), true},
        {"SpeedTable", std::vector<float>{}, true},
        {"SpeedTable", std::vector<double>{1.0}, false},
        {"NoSuchField", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        TestConfig config;
        LogCapture log;
        EXPECT_EQ(Table().Set(config, c.Field, c.Value), c.Accepted);
        EXPECT_EQ(log.Count(LogLevel::Error), c.Accepted ? 0 : 1);
        if (c.Accepted) {
            EXPECT_EQ(ValueOf(config, c.Field), c.Value);
            ExpectOthersAtDefault(config, c.Field);
        } else {
            // A refused Set changes nothing, not even the field it named.
            ExpectOthersAtDefault(config, "");
        }
    }
    TestConfig config;
    // The value goes in as the int 2 and comes out of the typed member as the third enumerator.
    Table().Set(config, "Mode", 2);
    EXPECT_EQ(config.Mode, DropMode::Rain);
    LogCapture log;
    EXPECT_FALSE(Table().Get(config, "NoSuchField").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Remote values by key; records which keys were asked for and the defaults passed.
class FakeRemote : public Platform::RemoteSource {
public:
    // The transparent std::less<> lets find take a string_view without building a std::string
    // first.
    std::map<std::string, FieldValue, std::less<>> Values;
    std::vector<std::string> Asked;
    std::map<std::string, FieldValue, std::less<>> DefaultsSeen;

    // Only Has adds to Asked; the getters do not. The WasAsked checks therefore tell which keys
    // were probed with Has.
    bool Has(std::string_view key) override {
        Asked.emplace_back(key);
        return Values.find(key) != Values.end();
    }
    bool GetBool(std::string_view key, bool d) override { return Get(key, d); }
    int GetInt(std::string_view key, int d) override { return Get(key, d); }
    int64_t GetLong(std::string_view key, int64_t d) override { return Get(key, d); }
    float GetFloat(std::string_view key, float d) override { return Get(key, d); }
    double GetDouble(std::string_view key, double d) override { return Get(key, d); }
    std::string GetText(std::string_view key, const std::string& d) override { return Get(key, d); }

    bool WasAsked(std::string_view key) const { return std::find(Asked.begin(), Asked.end(), key) != Asked.end(); }

private:
    // The default is recorded before the lookup, so it is seen even when the key is absent. A
    // value stored under another type counts as missing and gives the default back: an int stored
    // for a float key is not converted.
    template <class T>
    T Get(std::string_view key, T defaultValue) {
        DefaultsSeen[std::string(key)] = defaultValue;
        auto it = Values.find(key);
        if (it == Values.end()) return defaultValue;
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : defaultValue;
    }
};

TEST(FieldTable, ApplyRemote) {
    FakeRemote remote;
    // List fields arrive as text with '_' between elements, and spaces around an element are
    // ignored: " 2_ 5 _7 " becomes 2, 5, 7. Boolean elements may be 1, 0 or a word in any of the
    // tested letter cases.
    remote.Values = {
        {"AutoDrop", false},
        {"StartingMoney", 500},
        {"MoneyCap", int64_t{7}},
        {"DropSpeed", 3.5f},
        {"GrindRate", 0.5},
        {"Title", std::string("Remote")},
        {"LaneOpen", std::string("1_0_TRUE")},
        {"BumperValues", std::string(" 2_ 5 _7 ")},
        {"PriceSteps", std::string("1_x_3")}, // bad element: the whole list stays
        {"SpeedTable", std::string("9_9")}, // Discard
        {"Multipliers", std::string("8")}, // marked with a prefix: this key is not its key
        {"shop_Multipliers", std::string(" 2_ 2.5 _3 ")},
        {"Names", std::string("x_y")},
        {"Mode", 0},
        {"BallPrefab", std::string("balls/gold")},
        {"GrindCurve", std::string("")}, // empty text: empty list
    };
    struct Case {
        bool AutoRemote;
        int Applied;
        std::vector<std::string> Changed; // fields that end up with the remote value
    };
    // Sixteen values are on offer. With autoRemote, ten are applied: PriceSteps does not parse,
    // SpeedTable is discarded, the bare "Multipliers" key is not used, and Names, Mode and
    // BallPrefab are of kinds that are not read remotely. Without it, only the three fields marked
    // RemoteParameter are left.
    const Case cases[] = {
        {true,
         10,
         {"AutoDrop", "StartingMoney", "MoneyCap", "DropSpeed", "GrindRate", "Title", "LaneOpen", "BumperValues",
          "Multipliers", "GrindCurve"}},
        {false, 3, {"StartingMoney", "DropSpeed", "Multipliers"}}, // RemoteParameter fields only
    };
    // What the remote values look like once parsed into each field's own type. A name listed in
    // Changed must have an entry here, or at() below throws.
    const std::map<std::string, FieldValue> remoteValue = {
        {"AutoDrop", false},
        {"StartingMoney", 500},
        {"MoneyCap", int64_t{7}},
        {"DropSpeed", 3.5f},
        {"GrindRate", 0.5},
        {"Title", std::string("Remote")},
        {"LaneOpen", std::vector<bool>{true, false, true}},
        {"BumperValues", std::vector<int>{2, 5, 7}},
        {"Multipliers", std::vector<double>{2, 2.5, 3}},
        {"GrindCurve", std::vector<float>{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.AutoRemote ? "autoRemote" : "remote parameters only");
        // A copy for each case, so the recorded keys and defaults start empty.
        FakeRemote source = remote;
        TestConfig config;
        config.StartingMoney = 123; // the current value, not the declared default, is passed
        // The declared default is an empty list, so without this the empty remote text would
        // change nothing that the test could see.
        config.GrindCurve = {4.f};
        // Two fields no longer hold their declared default, so unchanged fields are compared with
        // this copy.
        const TestConfig before = config;
        LogCapture log;
        EXPECT_EQ(Table().ApplyRemote(config, source, c.AutoRemote), c.Applied);

        for (const FieldInfo& field : Table()) {
            const bool changed = std::find(c.Changed.begin(), c.Changed.end(), field.Name) != c.Changed.end();
            EXPECT_EQ(Table().Get(config, field), changed ? remoteValue.at(field.Name) : Table().Get(before, field))
                << field.Name;
        }
        EXPECT_EQ(source.DefaultsSeen.at("StartingMoney"), FieldValue(123));
        // For a list field the default is passed as text too, under the prefixed key: {2.0} is
        // written as "2".
        EXPECT_EQ(source.DefaultsSeen.at("shop_Multipliers"), FieldValue(std::string("2")));
        // These keys are left alone in both modes, though the source has a value for each.
        for (const char* key : {"SpeedTable", "Names", "Mode", "BallPrefab", "Multipliers"}) {
            EXPECT_FALSE(source.WasAsked(key)) << key;
        }
        if (c.AutoRemote) {
            EXPECT_EQ(source.DefaultsSeen.at("BumperValues"), FieldValue(std::string("1_2_3")));
            // PriceSteps "1_x_3" is the one value that fails; its line names the zero-based
            // position and the text of the bad element.
            ASSERT_EQ(log.Count(LogLevel::Error), 1);
            const LogCapture::Record* line = FindLine(log, "field \"PriceSteps\"");
            ASSERT_NE(line, nullptr);
            EXPECT_NE(line->Message.find("element [1] \"x\""), std::string::npos) << line->Message;
        } else {
            // AutoDrop has no RemoteParameter mark, so it is skipped before the source is asked,
            // and PriceSteps is skipped likewise, which is why nothing is logged.
            EXPECT_FALSE(source.WasAsked("AutoDrop"));
            EXPECT_TRUE(log.Records().empty());
        }
    }

    // A value that is not a finite number leaves the field as it was.
    FakeRemote broken;
    // nanf gives a float, so GetFloat really returns the NaN. A double would not match the type,
    // and the fake would quietly return the default.
    broken.Values = {{"DropSpeed", std::nanf("")}};
    TestConfig config;
    LogCapture log;
    EXPECT_EQ(Table().ApplyRemote(config, broken, false), 0);
    EXPECT_EQ(config.DropSpeed, 1.5f);
    EXPECT_TRUE(log.Contains("\"DropSpeed\"", LogLevel::Error));
}

TEST(FieldList, ListTextRoundTrip) {
    struct Case {
        FieldKind Kind;
        const char* Text;
        std::optional<FieldValue> Expected; // nullopt: does not read
        const char* Written; // the list written back, when it reads
    };
    // Blank text is an empty list, but an empty element is an error, so "" reads while "1__2",
    // "1_2_" and "_" do not. The written form can differ from what was read: "+5" comes back as 5,
    // spaces go, and booleans become words. 3000000000 fits a LongList but not an IntList, and
    // non-finite or out-of-range numbers are refused. A TextList is not read at all.
    const Case cases[] = {
        {FieldKind::FloatList, "1_1.1_1.2_1.3", std::vector<float>{1.f, 1.1f, 1.2f, 1.3f}, "1_1.1_1.2_1.3"},
        {FieldKind::DoubleList, " 2_ 2.5 _3 ", std::vector<double>{2, 2.5, 3}, "2_2.5_3"},
        {FieldKind::DoubleList, "0.1_1e300", std::vector<double>{0.1, 1e300}, "0.1_1e+300"},
        {FieldKind::FloatList, "", std::vector<float>{}, ""},
        {FieldKind::IntList, " \t", std::vector<int>{}, ""},
        {FieldKind::IntList, "-4_+5_0", std::vector<int>{-4, 5, 0}, "-4_5_0"},
        {FieldKind::LongList, "3000000000", std::vector<int64_t>{3000000000}, "3000000000"},
        {FieldKind::BoolList, "true_0_False_1", std::vector<bool>{true, false, false, true}, "true_false_false_true"},
        {FieldKind::IntList, "3000000000", std::nullopt, nullptr},
        {FieldKind::IntList, "1.5", std::nullopt, nullptr},
        {FieldKind::IntList, "1__2", std::nullopt, nullptr},
        {FieldKind::IntList, "1_2_", std::nullopt, nullptr},
        {FieldKind::IntList, "_", std::nullopt, nullptr},
        {FieldKind::IntList, "1_x", std::nullopt, nullptr},
        {FieldKind::FloatList, "1e39", std::nullopt, nullptr},
        {FieldKind::FloatList, "nan", std::nullopt, nullptr},
        {FieldKind::DoubleList, "1_inf", std::nullopt, nullptr},
        {FieldKind::BoolList, "yes", std::nullopt, nullptr},
        {FieldKind::TextList, "a_b", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Platform::FieldKindName(c.Kind)) + " \"" + c.Text + "\"");
        // A text value cannot be the result of any list kind, so any write to out on a failed
        // parse shows up below.
        FieldValue out = std::string("untouched");
        std::string problem;
        EXPECT_EQ(FieldList::ParseList(c.Kind, c.Text, out, &problem), c.Expected.has_value());
        if (c.Expected) {
            EXPECT_EQ(out, *c.Expected);
            EXPECT_EQ(FieldList::ListToText(out), c.Written);
        } else {
            EXPECT_EQ(out, FieldValue(std::string("untouched")));
            EXPECT_FALSE(problem.empty());
        }
    }
    std::vector<float> floats{9.f};
    // The typed form fails on the second element, after the first has parsed, and must still leave
    // the caller's vector as it was.
    EXPECT_FALSE(FieldList::ParseList("1_oops", floats));
    EXPECT_EQ(floats, std::vector<float>{9.f});
    // List text writes -2 with no decimal point, unlike the JSON form, which writes 1.0.
    EXPECT_EQ(FieldList::ListToText(std::vector<float>{0.3f, -2.f}), "0.3_-2");
}

} // namespace
