// Remote values applied to configuration records by field name, through the local-file
// remote-configuration platform: scalars, "_"-joined lists, marks, faulty values, and the
// choice between the file platform and the Dummy one.
#include "marketing/RemoteConfig/RemoteConfigManager.h"
#include "marketing/adapters/LocalFileRemoteConfigPlatform.h"
#include "marketing/dummy/DummyRemoteConfigPlatform.h"
#include "platform/log/Log.h"
#include "platform/registry/FieldList.h"
#include "platform/time/Application.h"
#include "tests/marketing/MarketingTestSupport.h"

#include <fstream>

using namespace KaltroGames::Marketing;
using RemoteConfig::LocalFileRemoteConfigPlatform;
using RemoteConfig::RemoteConfigManager;

// One row per field: kind, member name, default, group text and marks. The list is expanded twice,
// once into the members and once into the field table, so a new row reaches both and they cannot
// drift apart.
#define REMOTE_PROBE_FIELDS(X)                                                                                         \
    X(Bool, Enabled, false, "Probe", Marks::None)                                                                      \
    X(Int, Count, 7, "Probe", Marks::None)                                                                             \
    X(Long, Big, int64_t{5}, "Probe", Marks::None)                                                                     \
    X(Float, Speed, 1.5f, "Probe", Marks::NamePrefix("ab_"))                                                           \
    X(Double, Ratio, 0.25, "Probe", Marks::None)                                                                       \
    X(Text, Title, std::string("plain"), "Probe", Marks::None)                                                         \
    X(FloatList, Steps, (std::vector<float>{1.f, 2.f}), "Probe", Marks::None)                                         \
    X(IntList, Prices, (std::vector<int>{10, 20}), "Probe", Marks::None)                                              \
    X(TextList, Names, (std::vector<std::string>{"a"}), "Probe", Marks::None)                                         \
    X(Int, Locked, 3, "Probe", Marks::Discard)                                                                         \
    X(Int, Forced, 4, "Probe", Marks::RemoteParameter)

struct RemoteProbe {
    REMOTE_PROBE_FIELDS(PLATFORM_FIELD_MEMBER)
    static const Platform::FieldTable<RemoteProbe>& Fields();
};
PLATFORM_FIELD_TABLE(RemoteProbe, REMOTE_PROBE_FIELDS)

namespace {

// Each test writes its remote values as JSON, starts a manager on that file and applies the values
// to a record.
class RemoteConfigTest : public MarketingTest {
protected:
    // A remote-configuration manager on the file platform reading the given JSON text.
    RemoteConfigManager& StartWith(const std::string& json) {
        const auto path = TempFolder() / "remote.json";
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the manager reads it.
        std::ofstream(path) << json;
        // Plain defaults are used here, not the open configuration, because that one asks for the
        // Dummy platforms and the file would never be read.
        _configs = MarketingConfigs{};
        _configs.RemoteConfigFilePath = path.string();
        // A second call replaces the manager, so a reference returned earlier no longer holds.
        _manager = std::make_unique<RemoteConfigManager>();
        _manager->Initialize(_status, _configs);
        return *_manager;
    }

    // Declared before the manager, so it is destroyed after it.
    GameStatus _status;
    std::unique_ptr<RemoteConfigManager> _manager;
};

} // namespace

TEST_F(RemoteConfigTest, ValuesReachFieldsByNameWithListsAndPrefix) {
    // Numbers and lists come both as JSON values and as text ("12", "0.5", "1_1.1_1.2_1.3") to
    // show that either form is read. The value for Big does not fit in 32 bits.
    RemoteConfigManager& manager = StartWith(R"({
        "Enabled": true, "Count": "12", "Big": 9000000000, "ab_Speed": 2.75, "Speed": 99,
        "Ratio": "0.5", "Title": "remote", "Steps": "1_1.1_1.2_1.3", "Prices": [5, 6, 7],
        "Names": "x_y", "Locked": 30, "Forced": 40 })");
    ASSERT_NE(dynamic_cast<LocalFileRemoteConfigPlatform*>(manager.RemoteConfigPlatform()), nullptr);
    EXPECT_TRUE(manager.IsInitialized());

    RemoteProbe probe;
    manager.ApplyRemoteConfigForInstance(probe, true);
    EXPECT_TRUE(probe.Enabled);
    EXPECT_EQ(probe.Count, 12);
    EXPECT_EQ(probe.Big, 9000000000);
    EXPECT_FLOAT_EQ(probe.Speed, 2.75f); // looked up as ab_Speed only
    EXPECT_DOUBLE_EQ(probe.Ratio, 0.5);
    EXPECT_EQ(probe.Title, "remote");
    EXPECT_EQ(probe.Steps, (std::vector<float>{1.f, 1.1f, 1.2f, 1.3f}));
    // Writing the list back gives the text it was read from.
    EXPECT_EQ(Platform::FieldList::ListToText(probe.Steps), "1_1.1_1.2_1.3");
    EXPECT_EQ(probe.Prices, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(probe.Names, (std::vector<std::string>{"a"})); // text lists are not remote
    EXPECT_EQ(probe.Locked, 3);                               // discard mark
    EXPECT_EQ(probe.Forced, 40);
}

TEST_F(RemoteConfigTest, ListTextDropsWhiteSpaceAndAnEmptyTextGivesAnEmptyList) {
    // Blanks around each part are dropped, so " 2_ 2.5 _3 " reads as 2, 2.5 and 3. An empty text
    // is a valid list with no entries and replaces the default 10 and 20.
    RemoteConfigManager& manager = StartWith(R"({ "Steps": " 2_ 2.5 _3 ", "Prices": "" })");
    RemoteProbe probe;
    manager.ApplyRemoteConfigForInstance(probe, true);
    EXPECT_EQ(probe.Steps, (std::vector<float>{2.f, 2.5f, 3.f}));
    EXPECT_TRUE(probe.Prices.empty());
}

TEST_F(RemoteConfigTest, ValuesThatDoNotReadKeepTheCurrentValueWithAnErrorLine) {
    // All five values are faulty, each in its own way: a word for a number, a word for a flag, a
    // number beyond the range of a double, a bad list entry and an empty list entry. Each gives
    // one error.
    RemoteConfigManager& manager = StartWith(
        R"({ "Count": "twelve", "Enabled": "perhaps", "Ratio": "1e999", "Steps": "2_x_3", "Prices": "1__2" })");
    RemoteProbe probe;
    // Set to 8 because the default is 7: this shows that a failed read keeps the current value and
    // does not go back to the default.
    probe.Count = 8;
    Platform::LogCapture capture;
    manager.ApplyRemoteConfigForInstance(probe, true);
    EXPECT_EQ(probe.Count, 8);
    EXPECT_FALSE(probe.Enabled);
    EXPECT_DOUBLE_EQ(probe.Ratio, 0.25);
    // The 2 before the bad "x" reads well, but a list is replaced whole or not at all.
    EXPECT_EQ(probe.Steps, (std::vector<float>{1.f, 2.f})); // not half-applied
    EXPECT_EQ(probe.Prices, (std::vector<int>{10, 20}));
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 5);
}

TEST_F(RemoteConfigTest, WithoutTheAutomaticModeOnlyMarkedFieldsAreRead) {
    RemoteConfigManager& manager = StartWith(R"({ "Count": 12, "Forced": 40 })");
    RemoteProbe probe;
    // With false, a field is read only if it carries the remote-parameter mark, so Count keeps its
    // 7 although the file holds 12.
    manager.ApplyRemoteConfigForInstance(probe, false);
    EXPECT_EQ(probe.Count, 7);
    EXPECT_EQ(probe.Forced, 40);
}

TEST_F(RemoteConfigTest, AMissingOrBrokenFileMeansNoValuesAndTheManagerStillStarts) {
    // The text breaks off after the opening brace, so parsing fails; the manager counts as
    // initialised all the same, with no values to give.
    RemoteConfigManager& manager = StartWith("{ not json");
    EXPECT_TRUE(manager.IsInitialized());
    RemoteProbe probe;
    EXPECT_EQ(manager.ApplyRemoteConfigForInstance(probe, true), 0);
    EXPECT_EQ(probe.Count, 7);
}

TEST_F(RemoteConfigTest, TheEditorFlagOrTheSettingChooseTheDummyPlatform) {
    // The flag must be set before the manager starts, as the platform is chosen during
    // initialisation. The file holds a usable Count, so the 0 below shows it was not consulted.
    Platform::Application::SetEditor(true);
    RemoteConfigManager& inEditor = StartWith(R"({ "Count": 12 })");
    EXPECT_NE(dynamic_cast<RemoteConfig::DummyRemoteConfigPlatform*>(inEditor.RemoteConfigPlatform()), nullptr);
    RemoteProbe probe;
    EXPECT_EQ(inEditor.ApplyRemoteConfigForInstance(probe, true), 0);
    EXPECT_EQ(probe.Count, 7);
    // The flag goes off again so that the second half depends on the setting alone.
    Platform::Application::SetEditor(false);

    _configs = MarketingConfigs{};
    _configs.UseDummyPlatforms = true;
    RemoteConfigManager bySetting;
    bySetting.Initialize(_status, _configs);
    EXPECT_TRUE(bySetting.RemoteConfigPlatform()->IsDummy());
}

TEST_F(RemoteConfigTest, MarketingConfigsTakeRemoteValuesOnce) {
    RemoteConfigManager& manager = StartWith(
        R"({ "InterstitialLevelFrequency": 3, "PrivacyPolicyURL": "https://example.org/p", "UseDummyPlatforms": true })");
    MarketingConfigs configs;
    // The first call takes the values and sets the applied flag; the flag makes later calls return
    // 0.
    EXPECT_GT(configs.ApplyRemoteConfig(manager), 0);
    EXPECT_EQ(configs.InterstitialLevelFrequency, 3);
    EXPECT_EQ(configs.PrivacyPolicyURL, "https://example.org/p");
    EXPECT_FALSE(configs.UseDummyPlatforms); // a platform setting, never remote
    EXPECT_TRUE(configs.IsRemoteConfigApplied);
    // A local change after the first call shows whether the second one writes: the file still says
    // 3, and the 1 stays.
    configs.InterstitialLevelFrequency = 1;
    EXPECT_EQ(configs.ApplyRemoteConfig(manager), 0);
    EXPECT_EQ(configs.InterstitialLevelFrequency, 1);
}
