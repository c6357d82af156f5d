/*
 * Builds the list of analytics platforms at start-up, then passes each report to them in list
 * order, synchronously. The first platform to report Done completes the manager's own
 * initialization; the send methods do not wait for that. The library's named events add their
 * entries to a parameter set, take the level from the game status and end in SendEvent or
 * SendMarketingEvent, so logging and fan-out happen there, once per event. Level reports and
 * transactions have their own platform calls and loop over the list themselves.
 */
#include "marketing/Analytics/AnalyticsManager.h"

#include "marketing/GameStatus.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/Utilities/MarketingUtilities.h"
#include "marketing/Utilities/SDKLog.h"
#include "marketing/dummy/DummyAnalyticsPlatform.h"
#include "platform/registry/TypeRegistry.h"

#include <optional>

namespace KaltroGames::Marketing::Analytics {

using Utilities::MarketingUtilities;
using Utilities::SDKLog;

namespace {

// Views are turned into std::string because they cannot be joined to one with +. For level 3 the
// text holds "(Level:3, " and then the parameters. A null set goes to ParamsToString as it is.
std::string EventLine(std::string_view eventName, int level, const Parameters* parameters) {
    return "Send event request for " + std::string(eventName) + " (Level:" + std::to_string(level) + ", " +
           MarketingUtilities::ParamsToString(parameters) + ")";
}

// Here the report is a readable title such as "Level Start", not an event name sent to a platform.
std::string LevelLine(std::string_view report, int level, std::string_view levelID, const Parameters* parameters) {
    return "Send event request for " + std::string(report) + " (Level:" + std::to_string(level) +
           ", LevelID:" + std::string(levelID) + ", " + MarketingUtilities::ParamsToString(parameters) + ")";
}

} // namespace

// Drops the subscriptions while the platforms still exist: the list is destroyed only after this
// body, and by then no status report can reach a manager that is partly gone.
AnalyticsManager::~AnalyticsManager() {
    for (auto& platform : _platforms) platform->OnInitializeStatusChanged.Unsubscribe(this);
}

void AnalyticsManager::OnInitialize() {
    SDKLog::Info("AnalyticsManager initialize started.");
    // Matters when initialization runs again: the old platforms lose their link to this manager
    // before clear() destroys them, and the new list starts without duplicates.
    for (auto& platform : _platforms) platform->OnInitializeStatusChanged.Unsubscribe(this);
    _platforms.clear();
    // Configs() must be set before this point. With dummy platforms asked for, the search is
    // skipped and the list stays empty for the fallback below.
    if (!Configs()->ShouldUseDummyPlatforms()) {
        for (std::string_view name : MarketingConfigs::GetAllMarketingPlatformTypesFor<AnalyticsPlatformBase>()) {
            // A name for which the registry creates nothing is skipped, so the list never holds a
            // null and the loops need no check.
            if (auto platform = Platform::TypeRegistry::Create<AnalyticsPlatformBase>(name))
                _platforms.push_back(std::move(platform));
        }
    }
    // Covers both ways to an empty list: the search was skipped, or it created nothing. After this
    // there is at least one platform to send to.
    if (_platforms.empty()) _platforms.push_back(std::make_unique<DummyAnalyticsPlatform>());
    // Index loop: a platform that reports Done inside Initialize must not disturb the walk.
    for (std::size_t i = 0; i < _platforms.size(); ++i) {
        // Subscribing comes before Initialize, since a platform may report its status inside that
        // call and the report would otherwise be missed.
        _platforms[i]->OnInitializeStatusChanged.Subscribe(this, &AnalyticsManager::PlatformStatusChanged);
        _platforms[i]->Initialize(*Configs());
    }
}

void AnalyticsManager::PlatformStatusChanged(ProcessStatus status, std::string error) {
    // Once the manager is initialized, reports from slower platforms are dropped here, including
    // their failures, which then leave no error line.
    if (IsInitialized()) return;
    SDKLog::Info("AnalyticsManager initialize status changed as " + std::string(ProcessStatusName(status)) + ".");
    if (status == ProcessStatus::Failed && !error.empty()) SDKLog::Error("Analytics platform failed: " + error);
    // One Done is enough. If the first platform fails and the second reports Done, the failure is
    // only logged and the manager completes on the second; a failure by itself never completes it.
    if (status == ProcessStatus::Done) InitializeCompleted(true);
}

// Read anew for each event, so the level is the one at the moment of sending.
int AnalyticsManager::CurrentLevel() const { return Status() != nullptr ? Status()->CurrentReadableLevelIndex() : 0; }

// Each platform gets the same parameter pointer, null included, and the caller's set only has to
// live until this returns.
void AnalyticsManager::SendEvent(std::string_view eventName, int level, const Parameters* parameters) {
    SDKLog::Info(EventLine(eventName, level, parameters));
    for (auto& platform : _platforms) platform->SendEvent(eventName, level, parameters);
}

void AnalyticsManager::SendMarketingEvent(std::string_view eventName, int level, const Parameters* parameters) {
    SDKLog::Info(EventLine(eventName, level, parameters));
    for (auto& platform : _platforms) platform->SendMarketingEvent(eventName, level, parameters);
}

// The three level reports use the level given by the caller, not CurrentLevel(), so a report can
// name a level other than the one the game status now shows.
void AnalyticsManager::LevelStarted(int level, std::string_view levelID, const Parameters* parameters) {
    SDKLog::Info(LevelLine("Level Start", level, levelID, parameters));
    for (auto& platform : _platforms) platform->LevelStarted(level, levelID, parameters);
}

void AnalyticsManager::LevelCompleted(int level, std::string_view levelID, const Parameters* parameters) {
    SDKLog::Info(LevelLine("Level Complete", level, levelID, parameters));
    for (auto& platform : _platforms) platform->LevelCompleted(level, levelID, parameters);
}

void AnalyticsManager::LevelFailed(int level, std::string_view levelID, const Parameters* parameters) {
    SDKLog::Info(LevelLine("Level Fail", level, levelID, parameters));
    for (auto& platform : _platforms) platform->LevelFailed(level, levelID, parameters);
}

void AnalyticsManager::Transaction(std::string_view type, int64_t amount, int64_t finalAmount,
                                   std::string_view source) {
    // Read once, so the log line and every platform carry the same level.
    const int level = CurrentLevel();
    SDKLog::Info("Transaction event request (Type:" + std::string(type) + ", Level:" + std::to_string(level) +
                 ", Amount:" + std::to_string(amount) + ", FinalAmount:" + std::to_string(finalAmount) +
                 ", Source:" + std::string(source) + ")");
    for (auto& platform : _platforms) platform->Transaction(type, level, amount, finalAmount, source);
}

// Shared by the rewarded, popup and button events. With origin "Shop", RewardedStarted becomes
// "rw_tapped" with activity_name set to "Shop".
void AnalyticsManager::SendOriginEvent(std::string_view eventName, std::string_view origin,
                                       const Parameters* parameters, bool marketing) {
    // Works on a local copy because the caller's set is const and may be null; null starts from a
    // new set.
    Parameters set = parameters != nullptr ? *parameters : Parameters::New();
    set.Set("activity_name", origin);
    // The flag picks the channel: true for the rewarded events, false for popups and buttons.
    // Neither branch logs here, as the called method does.
    if (marketing) {
        SendMarketingEvent(eventName, CurrentLevel(), &set);
    } else {
        SendEvent(eventName, CurrentLevel(), &set);
    }
}

// Interstitial events have no origin to add, so the parameters pass through uncopied and may stay
// null.
void AnalyticsManager::InterstitialStarted(const Parameters* parameters) {
    SendMarketingEvent("interstitial_started", CurrentLevel(), parameters);
}
void AnalyticsManager::InterstitialCompleted(const Parameters* parameters) {
    SendMarketingEvent("interstitial_completed", CurrentLevel(), parameters);
}
void AnalyticsManager::InterstitialFailed(const Parameters* parameters) {
    SendMarketingEvent("interstitial_failed", CurrentLevel(), parameters);
}
void AnalyticsManager::RewardedStarted(std::string_view origin, const Parameters* parameters) {
    SendOriginEvent("rw_tapped", origin, parameters, true);
}
void AnalyticsManager::RewardedCompleted(std::string_view origin, const Parameters* parameters) {
    SendOriginEvent("rw_successful", origin, parameters, true);
}
void AnalyticsManager::RewardedFailed(std::string_view origin, const Parameters* parameters) {
    SendOriginEvent("rw_failed", origin, parameters, true);
}

void AnalyticsManager::InAppPurchaseInitializeFailed(std::string_view failureReason, const Parameters* parameters) {
    Parameters set = parameters != nullptr ? *parameters : Parameters::New();
    set.Set("failure_reason", failureReason);
    SendMarketingEvent("iap_initialize_failed", CurrentLevel(), &set);
}

void AnalyticsManager::InAppPurchaseProductRestored(std::string_view productID, const Parameters* parameters) {
    Parameters set = parameters != nullptr ? *parameters : Parameters::New();
    // The same id goes out under both keys, as in the other two product events, so keep the three
    // in step.
    set.Set("item_name", productID).Set("product_id", productID);
    SendMarketingEvent("iap_purchase_restored", CurrentLevel(), &set);
}

void AnalyticsManager::InAppPurchaseProductBought(std::string_view productID, std::string_view localizedRevenue,
                                                  const Parameters* parameters) {
    Parameters set = parameters != nullptr ? *parameters : Parameters::New();
    // Revenue is sent as the text received; nothing here parses or converts it.
    set.Set("item_name", productID).Set("product_id", productID).Set("revenue", localizedRevenue);
    SendMarketingEvent("iap_item_purchased", CurrentLevel(), &set);
}

void AnalyticsManager::InAppPurchasePaymentFailed(std::string_view productID, std::string_view failureReason,
                                                  const Parameters* parameters) {
    Parameters set = parameters != nullptr ? *parameters : Parameters::New();
    set.Set("failure_reason", failureReason).Set("item_name", productID).Set("product_id", productID);
    SendMarketingEvent("iap_payment_failed", CurrentLevel(), &set);
}

// Popup and button events take the plain channel, unlike the advertisement and purchase events
// above.
void AnalyticsManager::PopupShown(std::string_view origin, const Parameters* parameters) {
    SendOriginEvent("popup_shown", origin, parameters, false);
}
void AnalyticsManager::PopupAccepted(std::string_view origin, const Parameters* parameters) {
    SendOriginEvent("popup_accepted", origin, parameters, false);
}
void AnalyticsManager::PopupRejected(std::string_view origin, const Parameters* parameters) {
    SendOriginEvent("popup_rejected", origin, parameters, false);
}
void AnalyticsManager::ButtonTapped(std::string_view origin, const Parameters* parameters) {
    SendOriginEvent("button_tapped", origin, parameters, false);
}

} // namespace KaltroGames::Marketing::Analytics
