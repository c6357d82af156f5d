#pragma once
// MarketingConfigs: the marketing library's configuration asset (data/MarketingConfigs.json):
// advertisement and rating-prompt rules, attribution milestones, the products sold, the
// privacy-policy address, the log level and the platform choices. The facade makes one
// working copy at MarketingManager::Initialize, builds the product list and id table,
// applies remote values once and publishes it as MarketingConfigs::Instance.
//
// Products: "NoAdsProduct", "IAPProducts", "IAPBundles" and "IAPSubProducts" hold product
// entries created by their registered class name ("Type"); every product has its own
// identifier, and sub-products, required products, fallbacks and blockers are named by
// identifier (an unknown one is an error line and is left out).
//
// Platform discovery: every registered class derived from a platform base, in the type
// registry's order, except those whose name contains "Dummy"; the managers use the Dummy
// platforms in the editor, when UseDummyPlatforms is set, or when nothing is found.
#include "marketing/AppTracking/GameEventDataCollection.h"
#include "marketing/DisplayLogic.h"
#include "marketing/InAppPurchase/IAPProduct.h"
#include "marketing/Utilities/SDKLog.h"
#include "platform/registry/FieldTable.h"
#include "platform/registry/TypeRegistry.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KaltroGames::Marketing {

namespace RemoteConfig {
class RemoteConfigManager;
}

// X(Kind, Name, Default, Group, Marks); all remote keys under their own names except the
// marked ones. The last six are this build's platform settings (the local store's two
// files: see LocalStoreSettings and LocalStorePurchaseRecord).
#define MARKETING_CONFIGS_FIELDS(X)                                                                                    \
    X(Text, PrivacyPolicyURL, std::string("https://www.example.com/privacy-policy"), "General", Marks::None)         \
    X(Bool, IsAllAdsBlocked, false, "Ads", Marks::None)                                                                \
    X(Bool, IsBannerAdsEnabled, true, "Ads", Marks::None)                                                              \
    X(Bool, IsInterstitialAdsEnabled, true, "Ads", Marks::None)                                                        \
    X(Float, InterstitialLifetimeSafeDuration, 240.f, "Interstitial", Marks::None)                                     \
    X(Float, InterstitialSessionSafeDuration, 90.f, "Interstitial", Marks::None)                                       \
    X(Float, InterstitialUnsuspendSessionSafeDuration, 5.f, "Interstitial", Marks::None)                               \
    X(Float, InterstitialPreludeDuration, 3.f, "Interstitial", Marks::None)                                            \
    X(Enum, InterstitialDisplayLogic, DisplayLogic::Incremental, "Interstitial", Marks::None)                          \
    X(Float, InterstitialSelfCooldown, 90.f, "Interstitial", Marks::None)                                              \
    X(Float, InterstitialRewardedCooldown, 60.f, "Interstitial", Marks::None)                                          \
    X(Int, InterstitialFirstLevelToDisplay, 2, "Interstitial", Marks::None)                                            \
    X(Int, InterstitialLevelFrequency, 1, "Interstitial", Marks::None)                                                 \
    X(Bool, IsRewardedAdsEnabled, true, "Rewarded", Marks::None)                                                       \
    X(Bool, IsRewardedAdsBypassed, false, "Rewarded", Marks::None)                                                     \
    X(Float, BannerDummyFakeLoadDuration, 3.f, "Dummy", Marks::None)                                                   \
    X(Float, RewardedDummyFakeLoadDuration, 4.f, "Dummy", Marks::None)                                                 \
    X(Bool, IsGameEventsAppTrackingEnabled, false, "App Tracking", Marks::None)                                        \
    X(Bool, IsIAPAppTrackingEnabled, true, "App Tracking", Marks::None)                                                \
    X(Bool, EnableRateUsPopup, true, "Rate Us", Marks::None)                                                           \
    X(Enum, RateUsPopupDisplayLogic, DisplayLogic::LevelBased, "Rate Us", Marks::None)                                 \
    X(Int, RateUsPopupRequiredLifetimeLevel, 5, "Rate Us", Marks::None)                                                \
    X(Int, RateUsPopupRequiredSessionLevel, 2, "Rate Us", Marks::None)                                                 \
    X(Float, RateUsPopupLifetimeSafeDuration, 220.f, "Rate Us", Marks::None)                                           \
    X(Float, RateUsPopupSessionSafeDuration, 160.f, "Rate Us", Marks::None)                                            \
    X(Int, MarketingManagerLogLevel, 1, "Log", Marks::None)                                                            \
    X(Bool, UseDummyPlatforms, false, "Platforms", Marks::Discard)                                                     \
    X(Text, RemoteConfigFilePath, std::string(), "Platforms", Marks::Discard)                                          \
    X(Text, AnalyticsRecordFilePath, std::string(), "Platforms", Marks::Discard)                                       \
    X(Float, FullscreenAdTimeout, 120.f, "Platforms", Marks::Discard)                                                  \
    X(Text, LocalStoreSettingsFilePath, std::string(), "Platforms", Marks::Discard)                                    \
    X(Text, LocalStoreRecordFilePath, std::string(), "Platforms", Marks::Discard)

struct MarketingConfigs {
    using IAPProductPtr = std::shared_ptr<InAppPurchase::IAPProduct>;

    // The working copy; nullptr before MarketingManager::Initialize.
    static MarketingConfigs* Instance;

    MARKETING_CONFIGS_FIELDS(PLATFORM_FIELD_MEMBER)

    // Not in the field table (never remote): milestones and products.
    AppTracking::GameEventDataCollection AppTrackingTimeSpentGameEvents;
    AppTracking::GameEventDataCollection AppTrackingLevelCompletedGameEvents;
    AppTracking::GameEventDataCollection AppTrackingInterstitialWatchedGameEvents;
    AppTracking::GameEventDataCollection AppTrackingRewardedWatchedGameEvents;
    // The asset names the no-ads product by identifier (one of the lists) or defines it.
    IAPProductPtr NoAdsProduct;
    // The products sold by themselves and the bundles (the shop's lists come from these two).
    std::vector<IAPProductPtr> IAPProducts;
    std::vector<IAPProductPtr> IAPBundles;
    // The products sold only inside bundles (each bundle's gold, money, bumper, wheel).
    std::vector<IAPProductPtr> IAPSubProducts;

    bool IsRemoteConfigApplied = false;
    // Built by Initialize: NoAdsProduct (when set), then IAPProducts, IAPBundles and
    // IAPSubProducts, each product once.
    std::vector<IAPProductPtr> AllIAPProducts;

    MarketingConfigs() = default;
    MarketingConfigs(const MarketingConfigs&) = default;
    MarketingConfigs& operator=(const MarketingConfigs&) = default;
    // A record that is the published instance withdraws itself.
    ~MarketingConfigs();

    static const Platform::FieldTable<MarketingConfigs>& Fields();

    // Reads the asset: out starts from the defaults; fields present in the file replace
    // them. Faults give error lines and keep the defaults of what failed. True when clean.
    static bool LoadFromFile(MarketingConfigs& out, const std::string& path);
    bool LoadJson(const nlohmann::json& object, std::string_view sourceName);

    // Builds AllIAPProducts and the id table (a repeated id: an error line, the first
    // product keeps the id, the later one is left out) and publishes this as Instance.
    void Initialize();
    // Applies remote values (always automatic) once; later calls do nothing.
    int ApplyRemoteConfig(RemoteConfig::RemoteConfigManager& remoteConfig);
    // Through MarketingManager::RemoteConfig(); nothing without a facade.
    int ApplyRemoteConfig();

    InAppPurchase::IAPProduct* GetIAPProduct(std::string_view productID) const;
    IAPProductPtr GetIAPProductPtr(std::string_view productID) const;

    // Editor flag or UseDummyPlatforms.
    bool ShouldUseDummyPlatforms() const;

    // Registers the library's own classes in the type registry (idempotent).
    static void RegisterPlatformTypes();
    // Registers a library's product kinds (a registration function such as one defined by
    // PLATFORM_DEFINE_TYPE_REGISTRATION), together with the library's own kinds. Call it
    // before the asset is read: entries of an unregistered kind are error lines and skipped.
    static void RegisterProductKinds(void (*registerKinds)());

    template <class T>
    static std::vector<std::string_view> GetAllMarketingPlatformTypesFor() {
        RegisterPlatformTypes();
        std::vector<std::string_view> names;
        for (std::string_view name : Platform::TypeRegistry::DerivedOf<T>()) {
            if (name.find("Dummy") == std::string_view::npos) names.push_back(name);
        }
        return names;
    }
    template <class T>
    static std::optional<std::string_view> GetSingleMarketingPlatformTypeFor() {
        const std::vector<std::string_view> names = GetAllMarketingPlatformTypesFor<T>();
        if (names.empty()) return std::nullopt;
        for (std::size_t i = 1; i < names.size(); ++i)
            Utilities::SDKLog::Error("Found multiple platforms for " + std::string(Platform::TypeRegistry::NameOf<T>()) + "!");
        return names.front();
    }

private:
    std::map<std::string, IAPProductPtr, std::less<>> _iapProductIDTable;
};

} // namespace KaltroGames::Marketing
