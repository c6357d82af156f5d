/*
 * Sets the calls an analytics service must implement: two event channels, three level reports and
 * currency transactions. Start-up and status reports come from PlatformBase, and the manager may
 * call in before Done is reported.
 */
#pragma once
// AnalyticsPlatformBase: one analytics service the analytics manager fans every call out to.
// Parameters may be none (nullptr).
#include "marketing/Analytics/Parameters.h"
#include "marketing/PlatformBase.h"

#include <cstdint>
#include <string_view>

namespace KaltroGames::Marketing::Analytics {

class AnalyticsPlatformBase : public PlatformBase {
public:
    // The parameters may point to a set local to the caller, so read or copy them, and the text
    // views, before returning.
    virtual void SendEvent(std::string_view eventName, int readableLinearLevelIndex, const Parameters* parameters) = 0;
    virtual void SendMarketingEvent(std::string_view eventName, int readableLinearLevelIndex,
                                    const Parameters* parameters) = 0;
    virtual void LevelStarted(int readableLinearLevelIndex, std::string_view levelID, const Parameters* parameters) = 0;
    virtual void LevelCompleted(int readableLinearLevelIndex, std::string_view levelID,
                                const Parameters* parameters) = 0;
    virtual void LevelFailed(int readableLinearLevelIndex, std::string_view levelID, const Parameters* parameters) = 0;
    // The only report without a parameter set.
    virtual void Transaction(std::string_view type, int readableLinearLevelIndex, int64_t amount, int64_t finalAmount,
                             std::string_view source) = 0;
};

} // namespace KaltroGames::Marketing::Analytics
