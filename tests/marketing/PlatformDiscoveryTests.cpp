// Platform discovery through the type registry, with extra adapter classes registered in
// this process: the first class in the registry's order wins for single kinds (the others
// are reported), "Dummy" classes are never picked, every analytics adapter is used, and the
// editor flag forces the Dummy platforms.
#include "marketing/Ads/AdsManager.h"
#include "marketing/Analytics/AnalyticsManager.h"
#include "marketing/RemoteConfig/RemoteConfigManager.h"
#include "marketing/adapters/OlvastMaxAdPlatform.h"
#include "marketing/dummy/DummyAdPlatform.h"
#include "marketing/dummy/DummyAnalyticsPlatform.h"
#include "marketing/dummy/DummyRemoteConfigPlatform.h"
#include "platform/log/Log.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/time/Application.h"
#include "tests/marketing/MarketingTestSupport.h"

#include <cstdlib>
#include <string_view>
#include <vector>

using namespace KaltroGames::Marketing;

namespace {

class AlphaRemoteConfigPlatform : public RemoteConfig::DummyRemoteConfigPlatform {
public:
    bool IsDummy() const override { return false; }
};
class BetaRemoteConfigPlatform : public RemoteConfig::DummyRemoteConfigPlatform {
public:
    bool IsDummy() const override { return false; }
};
class CountingAnalyticsPlatform : public Analytics::DummyAnalyticsPlatform {
public:
    bool IsDummy() const override { return false; }
};
// Named like a stand-in: the scan must pass it by.
class SpareDummyAdPlatform : public Ads::DummyAdPlatform {};

} // namespace

// Registered under the names the scan sees (the base of each must be registered too).
PLATFORM_REGISTER_TYPE(AlphaRemoteConfigPlatform, RemoteConfig::RemoteConfigPlatformBase)
PLATFORM_REGISTER_TYPE(BetaRemoteConfigPlatform, RemoteConfig::RemoteConfigPlatformBase)
PLATFORM_REGISTER_TYPE(CountingAnalyticsPlatform, Analytics::AnalyticsPlatformBase)
PLATFORM_REGISTER_TYPE(SpareDummyAdPlatform, Ads::AdPlatformBase)

namespace {

class PlatformDiscoveryTest : public MarketingTest {
protected:
    void SetUp() override {
        MarketingTest::SetUp();
        MarketingManager::RegisterTypes();
        static const bool registered = [] {
            PlatformTypeAnchor_AlphaRemoteConfigPlatform();
            PlatformTypeAnchor_BetaRemoteConfigPlatform();
            PlatformTypeAnchor_CountingAnalyticsPlatform();
            PlatformTypeAnchor_SpareDummyAdPlatform();
            return true;
        }();
        ASSERT_TRUE(registered);
        ASSERT_TRUE(Platform::TypeRegistry::CheckHierarchy());
        _configs.RemoteConfigFilePath = "/nonexistent/remote.json";
        _configs.AnalyticsRecordFilePath = (TempFolder() / "analytics.jsonl").string();
    }
};

} // namespace

TEST_F(PlatformDiscoveryTest, TheFirstRemotePlatformWinsAndTheOthersAreReported) {
    Platform::LogCapture capture;
    const auto chosen = MarketingConfigs::GetSingleMarketingPlatformTypeFor<RemoteConfig::RemoteConfigPlatformBase>();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, "AlphaRemoteConfigPlatform");
    // Beta and the local-file platform are the further ones.
    int reports = 0;
    for (const auto& record : capture.Records())
        reports += record.Message.find("Found multiple platforms for RemoteConfigPlatformBase!") != std::string::npos;
    EXPECT_EQ(reports, 2);

    MarketingManager facade(_configs);
    EXPECT_NE(dynamic_cast<AlphaRemoteConfigPlatform*>(MarketingManager::RemoteConfig()->RemoteConfigPlatform()),
              nullptr);
}

TEST_F(PlatformDiscoveryTest, DummyNamedClassesAreNeverPickedAndEveryAnalyticsAdapterIsUsed) {
    // The spare Dummy-named ad platform is left out: the publisher adapter is the one found
    // (the test programs' NUMBERDROP_TEST_ADS=1 cleared, as in an ordinary run).
    EXPECT_EQ(MarketingConfigs::GetAllMarketingPlatformTypesFor<Ads::AdPlatformBase>(),
              (std::vector<std::string_view>{"OlvastMaxAdPlatform"}));
    ::setenv("NUMBERDROP_TEST_ADS", "0", 1);
    MarketingManager facade(_configs);
    MarketingManager::Initialize();
    ::setenv("NUMBERDROP_TEST_ADS", "1", 1);
    EXPECT_EQ(typeid(*MarketingManager::Ads()->AdPlatform()), typeid(Ads::OlvastMaxAdPlatform));
    const auto& platforms = MarketingManager::Analytics()->AnalyticsPlatforms();
    ASSERT_EQ(platforms.size(), 2u);
    EXPECT_EQ(Platform::TypeRegistry::NameOf(*platforms[0]), "CountingAnalyticsPlatform");
    EXPECT_EQ(Platform::TypeRegistry::NameOf(*platforms[1]), "RecordingAnalyticsPlatform");
}

TEST_F(PlatformDiscoveryTest, TheEditorUsesTheDummyPlatformsEvenWhenAdaptersExist) {
    Platform::Application::SetEditor(true);
    MarketingManager facade(_configs);
    MarketingManager::Initialize();
    EXPECT_TRUE(MarketingManager::RemoteConfig()->RemoteConfigPlatform()->IsDummy());
    const auto& platforms = MarketingManager::Analytics()->AnalyticsPlatforms();
    ASSERT_EQ(platforms.size(), 1u);
    EXPECT_TRUE(platforms[0]->IsDummy());
    EXPECT_TRUE(MarketingManager::Ads()->AdPlatform()->IsDummy());
}
