#pragma once
// AppTrackingManager: reports attribution milestones and purchases to the app-tracking
// platforms (every adapter found at start-up, the Dummy one in the editor or when none is
// found). A milestone is a one-shot event per threshold value in four tables: minutes of
// play, completed readable levels, interstitials watched and rewarded advertisements
// watched. The first time the game reaches a configured value the milestone goes to every
// platform and its settings-store flag (prefix + value = 1) makes sure it is never sent
// again. Reached from the game as MarketingManager::AppTracking().
#include "marketing/AppTracking/AppTrackingPlatformBase.h"
#include "marketing/AppTracking/GameEventDataCollection.h"
#include "marketing/ManagerBase.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KaltroGames::Marketing::AppTracking {

// One milestone, built at start-up from its GameEventData and collection.
struct AppTrackingGameEvent {
    int EventValue = 0;
    // The collection's PrefKeyPrefix + the value in invariant decimal.
    std::string DataPrefKey;
    std::string AdjustToken;
    // Prefix + value when SendToFirebase and the prefix is not empty; else empty.
    std::string FirebaseEventKey;
    // The collection's app-event name when SendToFacebook; else empty.
    std::string FacebookEventKey;

    static AppTrackingGameEvent From(const GameEventDataCollection& collection, const GameEventData& data);

    // The int stored under DataPrefKey is above 0.
    bool IsSent() const;
    void SetIsSent(int value) const;
    // Unless already sent: SendGameEvent on every platform in order, then stores 1.
    void SendEvent(const std::vector<std::unique_ptr<AppTrackingPlatformBase>>& platforms) const;
};

class AppTrackingManager : public ManagerBase {
public:
    using GameEvent = AppTrackingGameEvent;
    using GameEventTable = std::map<int, GameEvent>;

    ~AppTrackingManager() override;

    const std::vector<std::unique_ptr<AppTrackingPlatformBase>>& AppTrackingPlatforms() const { return _platforms; }
    const GameEventTable& TimeSpentGameEventTable() const { return _timeSpent; }
    const GameEventTable& LevelCompleteGameEventTable() const { return _levelComplete; }
    const GameEventTable& InterstitialWatchedGameEventTable() const { return _interstitialWatched; }
    const GameEventTable& RewardedWatchedGameEventTable() const { return _rewardedWatched; }

    void TrySendTimeSpentEvent(int totalPlayTimeInMinutes);
    void TrySendLevelCompleteEvent(int readableLevelIndex);
    void TrySendInterstitialWatchedEvent(int interstitialWatchedCount);
    void TrySendRewardedWatchedEvent(int rewardedWatchedCount);

    // Nothing for an empty token; else an info line and every platform's purchase report.
    void InAppPurchaseProductBought(std::string_view token, std::string_view productTitle,
                                    const Platform::Decimal& localizedPrice, std::string_view isoCurrencyCode,
                                    std::string_view transactionID);

    // Builds a table from a collection in order. A repeated value keeps its first entry
    // (one error line), as the configuration reader does; start-up goes on.
    static GameEventTable BuildTable(const GameEventDataCollection& collection, std::string_view name);

protected:
    void OnInitialize() override;

private:
    void PlatformStatusChanged(ProcessStatus status, std::string error);
    void TrySend(const GameEventTable& table, int value);

    std::vector<std::unique_ptr<AppTrackingPlatformBase>> _platforms;
    GameEventTable _timeSpent;
    GameEventTable _levelComplete;
    GameEventTable _interstitialWatched;
    GameEventTable _rewardedWatched;
};

} // namespace KaltroGames::Marketing::AppTracking
