/*
 * Connects configuration records to one remote-configuration platform chosen at start-up.
 * ApplyRemoteConfigForInstance gives Source() to the record's field table, and PlatformSource
 * forwards its questions to whichever platform the manager holds at that moment. Before
 * OnInitialize there is no platform, so Has answers false and the getters hand back the default
 * they were given.
 */
#include "marketing/RemoteConfig/RemoteConfigManager.h"

#include "marketing/MarketingConfigs.h"
#include "marketing/Utilities/SDKLog.h"
#include "marketing/dummy/DummyRemoteConfigPlatform.h"
#include "platform/registry/TypeRegistry.h"

namespace KaltroGames::Marketing::RemoteConfig {

using Utilities::SDKLog;

// The platform seen as a source of remote values; every default while there is none.
class RemoteConfigManager::PlatformSource : public Platform::RemoteSource {
public:
    explicit PlatformSource(RemoteConfigManager& owner) : _owner(owner) {}

    bool Has(std::string_view key) override { return Platform() != nullptr && Platform()->HasValue(key); }
    bool GetBool(std::string_view key, bool value) override {
        return Platform() != nullptr ? Platform()->GetBoolValue(key, value) : value;
    }
    int GetInt(std::string_view key, int value) override {
        return Platform() != nullptr ? Platform()->GetIntValue(key, value) : value;
    }
    int64_t GetLong(std::string_view key, int64_t value) override {
        return Platform() != nullptr ? Platform()->GetLongValue(key, value) : value;
    }
    float GetFloat(std::string_view key, float value) override {
        return Platform() != nullptr ? Platform()->GetFloatValue(key, value) : value;
    }
    double GetDouble(std::string_view key, double value) override {
        return Platform() != nullptr ? Platform()->GetDoubleValue(key, value) : value;
    }
    std::string GetText(std::string_view key, const std::string& value) override {
        return Platform() != nullptr ? Platform()->GetStringValue(key, value) : value;
    }

private:
    // Looked up on each call instead of being stored, because OnInitialize destroys the old
    // platform and a kept pointer would then dangle.
    RemoteConfigPlatformBase* Platform() const { return _owner._platform.get(); }
    RemoteConfigManager& _owner;
};

RemoteConfigManager::RemoteConfigManager() : _source(std::make_unique<PlatformSource>(*this)) {}

RemoteConfigManager::~RemoteConfigManager() {
    // Unsubscribed first, so a status raised while the members are being destroyed cannot call
    // into this manager.
    if (_platform != nullptr) _platform->OnInitializeStatusChanged.Unsubscribe(this);
}

// The reference stays valid as long as the manager lives, even when a new start replaces the
// platform.
Platform::RemoteSource& RemoteConfigManager::Source() { return *_source; }

void RemoteConfigManager::OnInitialize() {
    // On a repeated start the old platform is detached and destroyed before the new one is chosen,
    // so at most one is alive at a time.
    if (_platform != nullptr) _platform->OnInitializeStatusChanged.Unsubscribe(this);
    _platform.reset();
    if (!Configs()->ShouldUseDummyPlatforms()) {
        if (auto name = MarketingConfigs::GetSingleMarketingPlatformTypeFor<RemoteConfigPlatformBase>())
            _platform = Platform::TypeRegistry::Create<RemoteConfigPlatformBase>(*name);
    }
    // Covers configured dummies, a missing type name and a failed creation alike, so the code
    // below can rely on a platform.
    if (_platform == nullptr) _platform = std::make_unique<DummyRemoteConfigPlatform>();
    _platform->OnInitializeStatusChanged.Subscribe(this, &RemoteConfigManager::PlatformStatusChanged);
    _platform->Initialize(*Configs());
}

void RemoteConfigManager::PlatformStatusChanged(ProcessStatus status, std::string error) {
    SDKLog::Info("RemoteConfigManager initialize status changed as " + std::string(ProcessStatusName(status)) + ".");
    if (status == ProcessStatus::Failed && !error.empty()) SDKLog::Error("Remote config platform failed: " + error);
    // The platform filters out a repeated Done, but one that goes Done, Working, Done raises it
    // twice; the IsInitialized test keeps the manager from completing again.
    if (status == ProcessStatus::Done && !IsInitialized()) InitializeCompleted(true);
}

} // namespace KaltroGames::Marketing::RemoteConfig
