/*
 * Asks a web service for the current time over HTTP and turns the answer into ticks, or into a log
 * line saying why there is none. Settings and requests are separate steps: a setter checks its
 * input and replaces one process-wide value or leaves it, and SendRequest takes what is stored at
 * that moment, so a change affects later requests. The delivered result goes through ReadReply,
 * which narrows it from transport to size, JSON, calendar and finally a window around the compile
 * date. WorldTimeAPI's reply handler calls that last step.
 */
#include "core/session/WorldTimeService.h"

#include "core/session/TickTime.h"
#include "platform/http/HttpClient.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

struct Settings {
    std::string Host{WorldTimeService::DefaultHost};
    double TimeoutSeconds = WorldTimeService::DefaultTimeoutSeconds;
};

// Built on first use, so a setter that runs during static initialisation elsewhere still finds the
// defaults in place.
Settings& S() {
    static Settings settings;
    return settings;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Keeps foreign text on one log line: control characters such as a line break become "?", while
// bytes of 0x80 and above pass unchanged.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out + "\"";
}

// host[:port] of an address: letters, digits, ".", "-", "_", an IPv6 literal in brackets, and
// a port of digits after the last ":".
bool IsAuthority(std::string_view authority) {
    if (authority.empty()) return false;
    for (char c : authority)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_' && c != ':' && c != '[' &&
            c != ']')
            return false;
    // The last colon starts the port, unless the text ends in "]": in a bracketed IPv6 literal
    // without a port that colon belongs to the address. "box:" is refused for its empty port and
    // ":80" for its missing host.
    const size_t colon = authority.rfind(':');
    if (colon == std::string_view::npos || authority.back() == ']') return authority.front() != ':';
    const std::string_view port = authority.substr(colon + 1);
    if (colon == 0 || port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// __DATE__ is "Mmm dd yyyy", the day space-padded ("Dec  6 2026").
constexpr CustomDateTime ParseCompilerDate(const char* text) {
    constexpr const char* Months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    CustomDateTime date;
    for (int m = 0; m < 12; ++m)
        if (text[0] == Months[3 * m] && text[1] == Months[3 * m + 1] && text[2] == Months[3 * m + 2]) date.Month = m + 1;
    // "Dec  6" gives 0 * 10 + 6 = 6 and "Dec 16" gives 1 * 10 + 6 = 16. Without the test, the
    // padding space would count as a tens digit of -16.
    date.Day = (text[4] == ' ' ? 0 : text[4] - '0') * 10 + (text[5] - '0');
    date.Year = (text[7] - '0') * 1000 + (text[8] - '0') * 100 + (text[9] - '0') * 10 + (text[10] - '0');
    return date;
}

// Parsed by the compiler, so an unexpected form stops the build at the assertion below instead of
// shifting the plausible window. The date moves when this source is compiled again.
constexpr CustomDateTime CompiledOn = ParseCompilerDate(__DATE__);
static_assert(CompiledOn.Month >= 1 && CompiledOn.Day >= 1 && CompiledOn.Year >= 2000, "unexpected __DATE__ form");

std::string DateText(const CustomDateTime& d) {
    // Replies that failed the calendar check are printed too, so a field can hold any int: six of
    // up to 11 characters, five separators and the terminator need 72 bytes.
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.Year, d.Month, d.Day, d.Hour, d.Minute,
                  d.Seconds);
    return text;
}

std::string DayText(const CustomDateTime& d) { return DateText(d).substr(0, 10); }

} // namespace

CustomDateTime WorldTimeService::BuildDate() { return CompiledOn; }

int64_t WorldTimeService::EarliestPlausibleTicks() {
    const CustomDateTime d = BuildDate();
    // The optional is read unchecked because a compile date is a real date. For a build of
    // 2026-12-06 the window opens at 2026-12-05 00:00:00.
    return TickTime::Subtract(*TickTime::FromDate(d.Year, d.Month, d.Day, 0, 0, 0), TickTime::TicksPerDay);
}

int64_t WorldTimeService::LatestPlausibleTicks() {
    const CustomDateTime d = BuildDate();
    const int year = d.Year + MaxYearsAhead;
    // A build of 2028-02-29 looks at 2033, where February has 28 days. The day is cut to 28 so
    // that the unchecked read below gets a real date, and the window then ends with the last tick
    // of 2033-03-01.
    const int day = std::min(d.Day, TickTime::DaysInMonth(year, d.Month)); // 29 February
    // The last tick of the day after.
    return *TickTime::FromDate(year, d.Month, day, 0, 0, 0) + 2 * TickTime::TicksPerDay - 1;
}

bool WorldTimeService::SetHost(std::string_view host) {
    std::string_view scheme = "https://";
    std::string_view rest = host;
    if (StartsWith(host, "https://")) {
        rest = host.substr(8);
    } else if (StartsWith(host, "http://")) {
        scheme = "http://";
        rest = host.substr(7);
    }
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    bool valid = rest.find("://") == std::string_view::npos;
    for (char c : rest)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '?' || c == '#') valid = false;
    if (valid) valid = IsAuthority(rest.substr(0, rest.find('/')));
    if (!valid) {
        Platform::Log::Error("World time host " + Quoted(host) + " refused; keeping " + S().Host);
        return false;
    }
    // The new string is complete before it is assigned, so host may itself be a view of the stored
    // one. It has no "/" at its end, and Path brings its own.
    S().Host = std::string(scheme) + std::string(rest);
    return true;
}

// The reference follows the live setting: its text changes with the next accepted SetHost or with
// ResetSettings.
const std::string& WorldTimeService::Host() { return S().Host; }

std::string WorldTimeService::SiteUrl() { return S().Host + std::string(Path) + "?" + std::string(Query); }

bool WorldTimeService::SetTimeoutSeconds(double seconds) {
    // isfinite is needed for NaN: both comparisons are false for it, so it would otherwise be
    // stored.
    if (!std::isfinite(seconds) || seconds <= 0.0 || seconds > Platform::HttpClient::MaxTimeoutSeconds) {
        Platform::Log::Error("World time time-out " + Platform::NumberText::Double(seconds) +
                             " s refused (0 < seconds <= " +
                             Platform::NumberText::Double(Platform::HttpClient::MaxTimeoutSeconds) + "); keeping " +
                             Platform::NumberText::Double(S().TimeoutSeconds) + " s");
        return false;
    }
    S().TimeoutSeconds = seconds;
    return true;
}

bool WorldTimeService::SetTimeoutSeconds(std::string_view text) {
    double seconds = 0.0;
    if (!Platform::NumberText::ParseDouble(text, seconds)) {
        Platform::Log::Error("World time time-out " + Quoted(text) + " is not a number; keeping " +
                             Platform::NumberText::Double(S().TimeoutSeconds) + " s");
        return false;
    }
    // The range is checked in the number form alone, so a refused text gives one error line, from
    // here or from there.
    return SetTimeoutSeconds(seconds);
}

double WorldTimeService::TimeoutSeconds() { return S().TimeoutSeconds; }

void WorldTimeService::ResetSettings() { S() = Settings{}; }

std::shared_ptr<Platform::HttpRequest> WorldTimeService::SendRequest(
    std::function<void(const Platform::HttpResult&)> onDone) {
    auto request = Platform::HttpClient::Get(SiteUrl(), S().TimeoutSeconds, std::move(onDone));
    // ReadReply says why in the one line about the session going on without world time.
    request->SetLogsFailure(false);
    return request;
}

// The checks run in order of dependence and each failure returns at once, so a result gives at
// most one log line. dateTime is written after the last check, which keeps the caller's value on
// failure.
bool WorldTimeService::ReadReply(const Platform::HttpResult& result, int64_t& dateTime, std::string_view requester) {
    const std::string who(requester);
    if (!result.Ok()) {
        const std::string reason = result.Error.empty() ? "HTTP status " + std::to_string(result.Code) : result.Error;
        // Offline play is normal: one line, and the game goes on undated.
        Platform::Log::Warning(who + ": world time request failed: " + reason + "; the session runs without world time");
        return false;
    }
    // Comes before the parser, so an oversized body is not parsed. Exactly 65536 bytes still pass.
    if (result.Body.size() > MaxReplyBytes) {
        Platform::Log::Error(who + ": world time reply too large (" + std::to_string(result.Body.size()) + " bytes)");
        return false;
    }
    CustomDateTime reply;
    std::string error;
    if (!CustomDateTime::FromJson(result.Body, reply, error)) {
        Platform::Log::Error(who + ": world time reply unreadable: " + error);
        return false;
    }
    // Readable numbers need not form a date: a 30 February has no ticks and ends here.
    const std::optional<int64_t> ticks = reply.ToTicks();
    if (!ticks) {
        Platform::Log::Error(who + ": world time reply is not a real date: " + DateText(reply));
        return false;
    }
    // Both bounds belong to the window. For a build of 2026-12-06 the last tick of 2031-12-07 is
    // accepted and the next one is not; early also picks the wording of the message.
    const bool early = *ticks < EarliestPlausibleTicks();
    if (early || *ticks > LatestPlausibleTicks()) {
        const std::string side =
            early ? "before" : "more than " + std::to_string(MaxYearsAhead) + " years after";
        Platform::Log::Error(who + ": world time reply " + DateText(reply) + " is outside the plausible window (" +
                             side + " this build's date, " + DayText(BuildDate()) +
                             "); the session runs without world time");
        return false;
    }
    dateTime = *ticks;
    return true;
}
