#pragma once
// WorldTimeService: where and how the game asks the public world-time web service for the
// current date and time (one GET, path "/api/Time/current/zone", query
// "timeZone=Europe/Istanbul"), and how a reply is read. The host and the time-out are
// process-wide settings with setters that take command-line text. A reply that does not come
// in time, an error status, an oversized body, text that is not the expected JSON and a date
// that does not exist are all failures, logged as errors. So is a date outside the plausible
// window: before the day this build was compiled, or more than MaxYearsAhead years after it
// (a service that answers 9999-12-31 or year 1 would otherwise become the stored session end
// and wreck the next session's away time).
#include "core/session/CustomDateTime.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResult.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class WorldTimeService {
public:
    static constexpr std::string_view Path = "/api/Time/current/zone";
    static constexpr std::string_view Query = "timeZone=Europe/Istanbul";
    static constexpr std::string_view DefaultHost = "https://timeapi.io";
    static constexpr double DefaultTimeoutSeconds = 30.0;
    // A real reply is a few hundred bytes; anything far larger is not one.
    static constexpr std::size_t MaxReplyBytes = 64 * 1024;

    // "https://host[:port][/prefix]" or "http://..."; a bare host name gets "https://".
    // Trailing "/" are dropped. Anything else (empty, another scheme, no host, white space,
    // "?" or "#") is refused with an error line and the host stays. True when taken.
    static bool SetHost(std::string_view host);
    static const std::string& Host();
    // Host + Path + "?" + Query.
    static std::string SiteUrl();

    // Seconds before an unanswered request counts as failed: above 0 and at most the HTTP
    // client's limit (300); anything else is refused with an error line. The text form takes
    // an invariant decimal number ("2.5").
    static bool SetTimeoutSeconds(double seconds);
    static bool SetTimeoutSeconds(std::string_view text);
    static double TimeoutSeconds();

    // Back to DefaultHost and DefaultTimeoutSeconds.
    static void ResetSettings();

    // Starts the GET to SiteUrl() with the time-out; onDone as for Platform::HttpClient::Get.
    static std::shared_ptr<Platform::HttpRequest> SendRequest(
        std::function<void(const Platform::HttpResult&)> onDone = {});

    // How far past the build date a reply is still believed.
    static constexpr int MaxYearsAhead = 5;
    // The day this build was compiled (midnight), from the compiler's __DATE__.
    static CustomDateTime BuildDate();
    // The plausible window, inclusive: from the day before the build date (the reply is the
    // service's local time, the build date the build machine's) to the day after the same
    // date MaxYearsAhead years on, in ticks.
    static int64_t EarliestPlausibleTicks();
    static int64_t LatestPlausibleTicks();

    // Reads a delivered result as a date-time (ticks). False, with an error line naming
    // requester, for every kind of failure (a date outside the plausible window included);
    // dateTime is then unchanged.
    static bool ReadReply(const Platform::HttpResult& result, int64_t& dateTime, std::string_view requester);
};
