/*
 * Loads the marketing configuration from JSON, links its products and publishes the working copy.
 * Plain fields go through the field table, while milestones and products are read by hand and then
 * joined by identifier. Initialize has to follow loading, since it builds the flat product list
 * and the table the lookups search. A fault is logged and turns the result false, but reading goes
 * on with the remaining parts.
 */
#include "marketing/MarketingConfigs.h"

#include "marketing/MarketingManager.h"
#include "marketing/RemoteConfig/RemoteConfigManager.h"
#include "platform/log/Log.h"
#include "platform/time/Application.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace KaltroGames::Marketing {

// The same X list declares the members in the header, so a plain field is added there once.
PLATFORM_FIELD_TABLE(MarketingConfigs, MARKETING_CONFIGS_FIELDS)

MarketingConfigs* MarketingConfigs::Instance = nullptr;

namespace {

// Paired by index with the collections array in LoadJson; both must keep the same order and
// length.
constexpr const char* MilestoneKeys[] = {"AppTrackingTimeSpentGameEvents", "AppTrackingLevelCompletedGameEvents",
                                         "AppTrackingInterstitialWatchedGameEvents",
                                         "AppTrackingRewardedWatchedGameEvents"};
constexpr const char* ProductKeys[] = {"NoAdsProduct", "IAPProducts", "IAPBundles", "IAPSubProducts"};

// A missing key leaves the list as it was and counts as clean, whereas a value that is not an
// array, null included, counts as a fault. Refused entries are skipped: three entries with a bad
// second one give two products and false.
bool ReadProductList(const nlohmann::json& data, const char* key, std::vector<MarketingConfigs::IAPProductPtr>& out,
                     const std::string& source) {
    const auto it = data.find(key);
    if (it == data.end()) return true;
    if (!it->is_array()) {
        Platform::Log::Error(source + ": " + key + " is not a list of products; it stays empty");
        return false;
    }
    bool clean = true;
    out.clear();
    for (const nlohmann::json& entry : *it) {
        if (auto product = InAppPurchase::IAPProduct::FromJson(entry, source)) {
            out.push_back(std::move(product));
        } else {
            clean = false;
        }
    }
    return clean;
}

} // namespace

// Comparing addresses matters because records are copied: destroying a temporary or a spare copy
// leaves the published one in place.
MarketingConfigs::~MarketingConfigs() {
    if (Instance == this) Instance = nullptr;
}

bool MarketingConfigs::LoadFromFile(MarketingConfigs& out, const std::string& path) {
    // Reset before the file is opened, so a failed load leaves defaults rather than values from an
    // earlier load.
    out = MarketingConfigs{};
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Platform::Log::Error("MarketingConfigs: cannot open \"" + path + "\"; using the defaults");
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // The last argument turns parse exceptions off; bad text yields a discarded value, tested
    // next.
    const nlohmann::json data = nlohmann::json::parse(text.str(), nullptr, false);
    if (data.is_discarded()) {
        Platform::Log::Error("MarketingConfigs: \"" + path + "\" is not valid JSON; using the defaults");
        return false;
    }
    return out.LoadJson(data, path);
}

bool MarketingConfigs::LoadJson(const nlohmann::json& object, std::string_view sourceName) {
    const std::string source(sourceName);
    if (!object.is_object()) {
        Platform::Log::Error(source + ": MarketingConfigs data is not a JSON object; every field keeps its value");
        return false;
    }
    // The field table reads the plain fields; milestones and products are read here.
    nlohmann::json fields = object;
    // Keys are erased from a copy because the original object is still searched for them below.
    for (const char* key : MilestoneKeys) fields.erase(key);
    for (const char* key : ProductKeys) fields.erase(key);
    bool clean = Fields().LoadJson(*this, fields, sourceName);

    AppTracking::GameEventDataCollection* collections[] = {
        &AppTrackingTimeSpentGameEvents, &AppTrackingLevelCompletedGameEvents,
        &AppTrackingInterstitialWatchedGameEvents, &AppTrackingRewardedWatchedGameEvents};
    for (std::size_t i = 0; i < std::size(MilestoneKeys); ++i) {
        // ReadJson stands to the left of &&, so it runs even when clean is already false; swapping
        // the operands would skip the remaining collections after one fault. The product reads
        // below follow the same pattern.
        if (const auto it = object.find(MilestoneKeys[i]); it != object.end())
            clean = collections[i]->ReadJson(*it, source + " " + MilestoneKeys[i]) && clean;
    }

    std::string noAdsID;
    // Three forms are accepted: a string names a product and is looked up once the lists are read,
    // null means none, and anything else is parsed as a product entry.
    if (const auto it = object.find("NoAdsProduct"); it != object.end()) {
        NoAdsProduct = nullptr;
        if (it->is_string()) {
            noAdsID = it->get<std::string>();
        } else if (!it->is_null()) {
            NoAdsProduct = InAppPurchase::IAPProduct::FromJson(*it, source);
            clean = NoAdsProduct != nullptr && clean;
        }
    }
    clean = ReadProductList(object, "IAPProducts", IAPProducts, source) && clean;
    clean = ReadProductList(object, "IAPBundles", IAPBundles, source) && clean;
    clean = ReadProductList(object, "IAPSubProducts", IAPSubProducts, source) && clean;

    // Every product of the asset by its own identifier; of a repeated one the first is named
    // (Initialize reports the repeat and leaves the later one out).
    std::map<std::string, IAPProductPtr, std::less<>> byID;
    // emplace keeps the first product under an identifier. NoAdsProduct is added first, so it wins
    // over a list entry that repeats its identifier.
    const auto add = [&](const IAPProductPtr& product) {
        if (product != nullptr) byID.emplace(product->OwnProductID(), product);
    };
    add(NoAdsProduct);
    for (const auto& product : IAPProducts) add(product);
    for (const auto& product : IAPBundles) add(product);
    for (const auto& product : IAPSubProducts) add(product);
    if (!noAdsID.empty()) {
        const auto at = byID.find(noAdsID);
        if (at != byID.end()) {
            // Shares the listed object instead of copying it, which lets Initialize recognise the
            // two as one product.
            NoAdsProduct = at->second;
        } else {
            Platform::Log::Error(source + ": NoAdsProduct names an unknown product \"" + noAdsID + "\"; none is set");
            clean = false;
        }
    }
    // Captures the local map by reference, so it is valid only during this call and must not be
    // stored.
    const InAppPurchase::IAPProductLookup find = [&byID](std::string_view id) -> IAPProductPtr {
        const auto at = byID.find(id);
        return at == byID.end() ? nullptr : at->second;
    };
    // Done last, when every identifier is known, so a bundle can name a sub-product from a later
    // list.
    for (const auto& [id, product] : byID) clean = product->ResolveReferences(find, sourceName) && clean;
    return clean;
}

// Rebuilds everything from the four sources, so it can be called again after they change.
void MarketingConfigs::Initialize() {
    AllIAPProducts.clear();
    if (NoAdsProduct != nullptr) AllIAPProducts.push_back(NoAdsProduct);
    for (const auto& product : IAPProducts) {
        if (product != nullptr) AllIAPProducts.push_back(product);
    }
    for (const auto& bundle : IAPBundles) {
        if (bundle != nullptr) AllIAPProducts.push_back(bundle);
    }
    for (const auto& product : IAPSubProducts) {
        if (product != nullptr) AllIAPProducts.push_back(product);
    }
    _iapProductIDTable.clear();
    std::vector<IAPProductPtr> listed;
    listed.reserve(AllIAPProducts.size());
    // With NoAdsProduct A and IAPProducts A, B, the raw list A, A, B becomes A, B. A different
    // object reusing B's identifier would be logged and dropped.
    for (const auto& product : AllIAPProducts) {
        const auto [it, added] = _iapProductIDTable.emplace(product->OwnProductID(), product);
        if (!added) {
            // NoAdsProduct may also be listed among the products: the same object is fine.
            if (it->second == product) continue;
            Platform::Log::Error("MarketingConfigs: product id \"" + product->OwnProductID() +
                                 "\" is given twice; the first product keeps it and the later one is left out");
            continue;
        }
        listed.push_back(product);
    }
    AllIAPProducts = std::move(listed);
    // Published after the list and table are complete.
    Instance = this;
}

// The flag is set even when no value was applied, so there is no second attempt; later calls
// return 0.
int MarketingConfigs::ApplyRemoteConfig(RemoteConfig::RemoteConfigManager& remoteConfig) {
    if (IsRemoteConfigApplied) return 0;
    const int applied = remoteConfig.ApplyRemoteConfigForInstance(*this, true);
    IsRemoteConfigApplied = true;
    return applied;
}

int MarketingConfigs::ApplyRemoteConfig() {
    RemoteConfig::RemoteConfigManager* remoteConfig = MarketingManager::RemoteConfig();
    // This path leaves IsRemoteConfigApplied false, so a later call can still apply the values.
    if (remoteConfig == nullptr) {
        Platform::Log::Error("MarketingConfigs: no marketing manager to read remote values from");
        return 0;
    }
    return ApplyRemoteConfig(*remoteConfig);
}

// The raw pointer stays valid through the table's shared ownership, not through the temporary
// returned here. Before Initialize the table is empty and the result is nullptr.
InAppPurchase::IAPProduct* MarketingConfigs::GetIAPProduct(std::string_view productID) const {
    return GetIAPProductPtr(productID).get();
}

MarketingConfigs::IAPProductPtr MarketingConfigs::GetIAPProductPtr(std::string_view productID) const {
    const auto it = _iapProductIDTable.find(productID);
    return it == _iapProductIDTable.end() ? nullptr : it->second;
}

// The library's own kinds are registered even when registerKinds is null.
void MarketingConfigs::RegisterProductKinds(void (*registerKinds)()) {
    RegisterPlatformTypes();
    if (registerKinds != nullptr) registerKinds();
}

// The editor takes precedence: a false UseDummyPlatforms does not turn the Dummy platforms off
// there.
bool MarketingConfigs::ShouldUseDummyPlatforms() const { return Platform::Application::IsEditor() || UseDummyPlatforms; }

} // namespace KaltroGames::Marketing
