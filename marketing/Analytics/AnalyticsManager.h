#pragma once
// AnalyticsManager: sends every analytics call of the game and of the marketing library to
// all analytics platforms found at start-up (the Dummy one when none is found or in the
// editor): named events with parameters, level reports, currency transactions, and the
// library's own advertisement, purchase, popup and button events. Each call writes one
// info line first. Calls made before the platforms are ready still reach every platform.
// Reached from the game as MarketingManager::Analytics().
#include "marketing/Analytics/AnalyticsPlatformBase.h"
#include "marketing/Analytics/Parameters.h"
#include "marketing/ManagerBase.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace KaltroGames::Marketing::Analytics {

class AnalyticsManager : public ManagerBase {
public:
    ~AnalyticsManager() override;

    const std::vector<std::unique_ptr<AnalyticsPlatformBase>>& AnalyticsPlatforms() const { return _platforms; }

    // Plain channel.
    void SendEvent(std::string_view eventName, int readableLinearLevelIndex, const Parameters* parameters = nullptr);
    void SendEvent(std::string_view eventName, int readableLinearLevelIndex, const Parameters& parameters) {
        SendEvent(eventName, readableLinearLevelIndex, &parameters);
    }
    // Marketing channel (the library's advertisement and purchase events).
    void SendMarketingEvent(std::string_view eventName, int readableLinearLevelIndex,
                            const Parameters* parameters = nullptr);
    void SendMarketingEvent(std::string_view eventName, int readableLinearLevelIndex, const Parameters& parameters) {
        SendMarketingEvent(eventName, readableLinearLevelIndex, &parameters);
    }
    void LevelStarted(int readableLinearLevelIndex, std::string_view levelID, const Parameters* parameters = nullptr);
    void LevelCompleted(int readableLinearLevelIndex, std::string_view levelID, const Parameters* parameters = nullptr);
    void LevelFailed(int readableLinearLevelIndex, std::string_view levelID, const Parameters* parameters = nullptr);
    void LevelStarted(int index, std::string_view levelID, const Parameters& parameters) {
        LevelStarted(index, levelID, &parameters);
    }
    void LevelCompleted(int index, std::string_view levelID, const Parameters& parameters) {
        LevelCompleted(index, levelID, &parameters);
    }
    void LevelFailed(int index, std::string_view levelID, const Parameters& parameters) {
        LevelFailed(index, levelID, &parameters);
    }
    // The level is the game status's current readable level (0 before start-up).
    void Transaction(std::string_view type, int64_t amount, int64_t finalAmount, std::string_view source);

    // The library's named events (level = the current readable level). The given set is
    // copied before entries are added.
    void InterstitialStarted(const Parameters* parameters = nullptr);
    void InterstitialCompleted(const Parameters* parameters = nullptr);
    void InterstitialFailed(const Parameters* parameters = nullptr);
    void RewardedStarted(std::string_view origin, const Parameters* parameters = nullptr);
    void RewardedCompleted(std::string_view origin, const Parameters* parameters = nullptr);
    void RewardedFailed(std::string_view origin, const Parameters* parameters = nullptr);
    void InAppPurchaseInitializeFailed(std::string_view failureReason, const Parameters* parameters = nullptr);
    void InAppPurchaseProductRestored(std::string_view productID, const Parameters* parameters = nullptr);
    void InAppPurchaseProductBought(std::string_view productID, std::string_view localizedRevenue,
                                    const Parameters* parameters = nullptr);
    void InAppPurchasePaymentFailed(std::string_view productID, std::string_view failureReason,
                                    const Parameters* parameters = nullptr);
    void PopupShown(std::string_view origin, const Parameters* parameters = nullptr);
    void PopupAccepted(std::string_view origin, const Parameters* parameters = nullptr);
    void PopupRejected(std::string_view origin, const Parameters* parameters = nullptr);
    void ButtonTapped(std::string_view origin, const Parameters* parameters = nullptr);

protected:
    void OnInitialize() override;

private:
    int CurrentLevel() const;
    void SendOriginEvent(std::string_view eventName, std::string_view origin, const Parameters* parameters,
                         bool marketing);
    void PlatformStatusChanged(ProcessStatus status, std::string error);

    std::vector<std::unique_ptr<AnalyticsPlatformBase>> _platforms;
};

} // namespace KaltroGames::Marketing::Analytics
