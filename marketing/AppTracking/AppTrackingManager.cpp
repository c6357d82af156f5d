/*
 * Turns the configured milestone lists into four lookup tables and passes reached milestones and
 * purchases to the held platforms. Initialisation fills the platform list, starts each platform
 * and builds the tables. A count from the game is then looked up in its table, and the entry found
 * checks its stored flag, calls the platforms and sets the flag. The tables hold no sent state of
 * their own; it is read from the settings store at each attempt.
 */
#include "marketing/AppTracking/AppTrackingManager.h"

#include "marketing/MarketingConfigs.h"
#include "marketing/Utilities/SDKLog.h"
#include "marketing/dummy/DummyAppTrackingPlatform.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/store/SettingsStore.h"

namespace KaltroGames::Marketing::AppTracking {

using Utilities::SDKLog;

AppTrackingGameEvent AppTrackingGameEvent::From(const GameEventDataCollection& collection, const GameEventData& data) {
    AppTrackingGameEvent event;
    event.EventValue = data.Value;
    // A prefix of "Level_" and the value 5 give the key "Level_5". Changing a prefix makes
    // milestones already sent look unsent, and two collections with the same prefix would share
    // flags for equal values.
    event.DataPrefKey = collection.PrefKeyPrefix + std::to_string(data.Value);
    event.AdjustToken = data.AdjustToken;
    if (data.SendToFirebase && !collection.FirebaseEventKeyPrefix.empty())
        event.FirebaseEventKey = collection.FirebaseEventKeyPrefix + std::to_string(data.Value);
    if (data.SendToFacebook) event.FacebookEventKey = collection.FacebookEventKey;
    return event;
}

// The default of 0 makes a key that was never written count as not sent.
bool AppTrackingGameEvent::IsSent() const { return Platform::SettingsStore::GetInt(DataPrefKey, 0) > 0; }

void AppTrackingGameEvent::SetIsSent(int value) const { Platform::SettingsStore::SetInt(DataPrefKey, value); }

void AppTrackingGameEvent::SendEvent(const std::vector<std::unique_ptr<AppTrackingPlatformBase>>& platforms) const {
    // One flag covers all platforms together, so a platform added after a milestone was marked
    // does not receive it.
    if (IsSent()) return;
    for (const auto& platform : platforms) platform->SendGameEvent(*this);
    // Written whether or not a platform acted: a milestone goes out at most once per install.
    SetIsSent(1);
}

AppTrackingManager::~AppTrackingManager() {
    // The subscriptions are keyed by this object, so they are removed while the platforms still
    // exist, before the member list is destroyed.
    for (auto& platform : _platforms) platform->OnInitializeStatusChanged.Unsubscribe(this);
}

AppTrackingManager::GameEventTable AppTrackingManager::BuildTable(const GameEventDataCollection& collection,
                                                                  std::string_view name) {
    GameEventTable table;
    for (const GameEventData& data : collection.GameEventDatas) {
        // emplace leaves an existing entry alone and returns false in second, which is how a
        // repeated value is noticed and the earlier entry survives.
        if (!table.emplace(data.Value, AppTrackingGameEvent::From(collection, data)).second)
            SDKLog::Error("AppTrackingManager: " + std::string(name) + " gives the milestone value " +
                          std::to_string(data.Value) + " twice; the first entry is kept");
    }
    return table;
}

void AppTrackingManager::OnInitialize() {
    SDKLog::Info("AppTrackingManager initialize started.");
    // A repeated initialisation drops the earlier platforms here, detached first so that their
    // teardown cannot report a status to this manager.
    for (auto& platform : _platforms) platform->OnInitializeStatusChanged.Unsubscribe(this);
    _platforms.clear();
    // When dummies are wanted the list simply stays empty, and the fallback below fills it. The
    // same fallback serves the case where no named type could be created.
    if (!Configs()->ShouldUseDummyPlatforms()) {
        for (std::string_view name : MarketingConfigs::GetAllMarketingPlatformTypesFor<AppTrackingPlatformBase>()) {
            if (auto platform = Platform::TypeRegistry::Create<AppTrackingPlatformBase>(name))
                _platforms.push_back(std::move(platform));
        }
    }
    if (_platforms.empty()) _platforms.push_back(std::make_unique<DummyAppTrackingPlatform>());
    for (std::size_t i = 0; i < _platforms.size(); ++i) {
        // Subscribing comes before Initialize because a platform may report its status from inside
        // that call, and the report would be lost otherwise.
        _platforms[i]->OnInitializeStatusChanged.Subscribe(this, &AppTrackingManager::PlatformStatusChanged);
        _platforms[i]->Initialize(*Configs());
    }
    const MarketingConfigs& configs = *Configs();
    _timeSpent = BuildTable(configs.AppTrackingTimeSpentGameEvents, "AppTrackingTimeSpentGameEvents");
    _levelComplete = BuildTable(configs.AppTrackingLevelCompletedGameEvents, "AppTrackingLevelCompletedGameEvents");
    _interstitialWatched =
        BuildTable(configs.AppTrackingInterstitialWatchedGameEvents, "AppTrackingInterstitialWatchedGameEvents");
    _rewardedWatched = BuildTable(configs.AppTrackingRewardedWatchedGameEvents, "AppTrackingRewardedWatchedGameEvents");
}

void AppTrackingManager::PlatformStatusChanged(ProcessStatus status, std::string error) {
    // Once the manager is initialised, further reports are ignored, failures included. Until then
    // a failure is logged without ending the start-up here, so another platform can still complete
    // it with Done.
    if (IsInitialized()) return;
    SDKLog::Info("AppTrackingManager initialize status changed as " + std::string(ProcessStatusName(status)) + ".");
    if (status == ProcessStatus::Failed && !error.empty()) SDKLog::Error("App tracking platform failed: " + error);
    if (status == ProcessStatus::Done) InitializeCompleted(true);
}

void AppTrackingManager::TrySend(const GameEventTable& table, int value) {
    // Only an exact match sends: with milestones at 5 and 10, a count of 7 does nothing.
    const auto it = table.find(value);
    if (it != table.end()) it->second.SendEvent(_platforms);
}

void AppTrackingManager::TrySendTimeSpentEvent(int minutes) { TrySend(_timeSpent, minutes); }
void AppTrackingManager::TrySendLevelCompleteEvent(int readableLevelIndex) { TrySend(_levelComplete, readableLevelIndex); }
void AppTrackingManager::TrySendInterstitialWatchedEvent(int count) { TrySend(_interstitialWatched, count); }
void AppTrackingManager::TrySendRewardedWatchedEvent(int count) { TrySend(_rewardedWatched, count); }

void AppTrackingManager::InAppPurchaseProductBought(std::string_view token, std::string_view productTitle,
                                                    const Platform::Decimal& localizedPrice,
                                                    std::string_view isoCurrencyCode, std::string_view transactionID) {
    if (token.empty()) return;
    SDKLog::Info("AppTrackingManager in app purchase event request for IAP Product [" + std::string(productTitle) +
                 "] with event token : " + std::string(token));
    // Purchases have no sent flag, unlike milestones, so each call with a token is forwarded to
    // the platforms again.
    for (const auto& platform : _platforms)
        platform->InAppPurchaseProductBought(token, productTitle, localizedPrice, isoCurrencyCode, transactionID);
}

} // namespace KaltroGames::Marketing::AppTracking
