#pragma once
// HttpResult: the outcome of one HTTP request as handed to the game on the main thread.
#include <string>

namespace Platform {

struct HttpResult {
    // HTTP status of the reply; 0 when no reply arrived (refused URL, time-out, network error, cancelled).
    long Code = 0;
    // Reply body (also kept for non-2xx replies); empty when the transfer failed.
    std::string Body;
    // Empty on success. Otherwise a readable reason: the transfer error, "reply too large",
    // "unsupported URL", "cancelled", or "HTTP status <code>" for a reply outside 200..299.
    std::string Error;

    // The transfer succeeded and the status is 2xx.
    bool Ok() const { return Error.empty() && Code >= 200 && Code <= 299; }
};

} // namespace Platform
