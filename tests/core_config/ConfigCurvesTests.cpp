// Curve assets named by configuration fields: the shipped magnet curve reads cleanly, and an
// empty name, a missing file or a file that is no curve is one error line and no curve, however
// often the curve is asked for.
#include "core/config/ConfigCurves.h"
#include "core/config/GameConfigs.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using Platform::AnimationCurve;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// The curves already read and the folder they come from are shared by the process, so both ends of
// a test reset them. A curve kept from an earlier test would otherwise hide a file written by this
// one.
class ConfigCurvesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigCurves::ResetForTests();
        // The process id keeps test processes running at the same time out of each other's folder.
        _folder = std::filesystem::temp_directory_path() / ("curves_" + std::to_string(::getpid()));
        // Made here because an ofstream does not create missing folders, and the names used below
        // start with Curves/.
        std::filesystem::create_directories(_folder / "Curves");
    }
    void TearDown() override {
        ConfigCurves::ResetForTests();
        std::filesystem::remove_all(_folder);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Find reads it.
        std::ofstream(_folder / (name + ".json")) << text;
    }
    std::filesystem::path _folder;
};

} // namespace

TEST_F(ConfigCurvesTest, TheShippedMagnetCurveReadsCleanlyAndFallsOffTowardsTheEdge) {
    GameConfigs shipped;
    ASSERT_TRUE(GameConfigs::LoadFromFile(shipped, std::string(GAME_DATA_DIR) + "/GameConfigs.json"));
    EXPECT_GT(shipped.MagnetDefaultAttractionPower, 0.f);
    EXPECT_GT(shipped.MagnetEffectDuration, 0.f);
    ConfigCurves::SetFolder(GAME_DATA_DIR);
    // Opened after the configuration has loaded, so the count covers the curve alone.
    LogCapture log;
    const AnimationCurve* curve =
        ConfigCurves::Find(shipped.MagnetAttractionPowerMultiplierCurve, "MagnetAttractionPowerMultiplierCurve");
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Full strength at 0, weaker at 1 than at 0.5, but still above zero at the edge.
    EXPECT_FLOAT_EQ(curve->Evaluate(0.f), 1.f);
    EXPECT_GT(curve->Evaluate(1.f), 0.f);
    EXPECT_LT(curve->Evaluate(1.f), curve->Evaluate(0.5f));
}

TEST_F(ConfigCurvesTest, ACurveOfTimeValueKeysIsReadOnceAndKept) {
    ConfigCurves::SetFolder(_folder.string());
    // Two accepted layouts: an object with a keys list, and the bare list. Tangents are optional
    // and may be a number or the text Infinity.
    Write("Curves/Line", R"({"keys": [{"time": 0, "value": 2}, {"time": 1, "value": 4, "inTangent": 2}]})");
    Write("Curves/Bare", R"([{"time": 0, "value": 1}, {"time": 2, "value": 1, "outTangent": "Infinity"}])");
    const AnimationCurve* line = ConfigCurves::Find("Curves/Line", "Field");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->KeyCount(), 2);
    EXPECT_FLOAT_EQ(line->Evaluate(1.f), 4.f);
    // The same pointer again: the second call answers from what was kept.
    EXPECT_EQ(ConfigCurves::Find("Curves/Line", "Field"), line);
    ASSERT_NE(ConfigCurves::Find("Curves/Bare", "Field"), nullptr);
    EXPECT_EQ(ConfigCurves::Find("Curves/Bare", "Field")->KeyCount(), 2);
}

TEST_F(ConfigCurvesTest, AnEmptyNameAMissingFileOrBadDataIsOneLineAndNoCurve) {
    ConfigCurves::SetFolder(_folder.string());
    struct Case {
        const char* Name;
        const char* Text; // nullptr: no file
    };
    // These fail at different stages: no name, no file, no JSON, no usable list, then a bad key.
    // 1e300 is a valid JSON number but beyond the range of a float, and an empty list is refused
    // too.
    const Case cases[] = {
        {"", nullptr},
        {"Curves/Missing", nullptr},
        {"Curves/NotJson", "{keys"},
        {"Curves/NoKeys", R"({"keys": []})"},
        {"Curves/NotAList", R"({"keys": 3})"},
        {"Curves/KeyWithoutValue", R"({"keys": [{"time": 0, "value": 1}, {"time": 1}]})"},
        {"Curves/TextValue", R"({"keys": [{"time": 0, "value": "one"}]})"},
        {"Curves/HugeValue", R"({"keys": [{"time": 0, "value": 1e300}]})"},
        {"Curves/BadTangent", R"({"keys": [{"time": 0, "value": 1, "inTangent": "steep"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Text != nullptr) Write(c.Name, c.Text);
        LogCapture log;
        EXPECT_EQ(ConfigCurves::Find(c.Name, "MagnetAttractionPowerMultiplierCurve"), nullptr);
        // Asked twice on purpose. The failure has to be remembered, or the second call would log a
        // second line.
        EXPECT_EQ(ConfigCurves::Find(c.Name, "MagnetAttractionPowerMultiplierCurve"), nullptr);
        // Stops here on a wrong count, because the next line takes the first record.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& line = log.Records().at(0).Message;
        // An empty name would be found in any text, so in that case the line has to name the
        // configuration field instead.
        EXPECT_NE(line.find(c.Name[0] != '\0' ? c.Name : "MagnetAttractionPowerMultiplierCurve"), std::string::npos)
            << line;
    }
}
