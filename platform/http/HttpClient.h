#pragma once
// HttpClient: GET requests for the game's few web calls. Transfers run on one worker
// thread (libcurl multi), so the main thread never waits on the network; results come
// back on the main thread through Poll(), which the frame loop calls once per frame.
// Only http:// and https:// are allowed, TLS peers are always verified, every request
// has a time-out, and reply bodies are capped in size.
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResult.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace Platform {

class HttpClient {
public:
    static constexpr std::size_t DefaultMaxBodyBytes = 1024 * 1024;
    static constexpr double DefaultTimeoutSeconds = 10.0;
    static constexpr double MaxTimeoutSeconds = 300.0;

    // Starts a GET. timeoutSeconds bounds both connecting and the whole transfer (a value
    // that is not a positive number becomes DefaultTimeoutSeconds; larger than
    // MaxTimeoutSeconds is cut down to it). A URL that is not http:// or https:// is not
    // sent: the request completes with Error "unsupported URL". onDone, if given, runs
    // inside a later Poll() on the calling thread; never for a cancelled request.
    static std::shared_ptr<HttpRequest> Get(const std::string& url, double timeoutSeconds,
                                            std::function<void(const HttpResult&)> onDone = {});

    // Delivers finished requests: marks them done and runs their callbacks, here and only here.
    static void Poll();

    // Requests started but not yet delivered or cancelled.
    static int PendingCount();

    // Stops and joins the worker; every pending request is cancelled (no callbacks).
    // Safe when nothing was ever started, when called twice, and at process exit. A later
    // Get starts a new worker.
    static void Shutdown();

    // Largest accepted reply body; a longer reply ends with Error "reply too large".
    // Applies to requests started afterwards. 0 is taken as DefaultMaxBodyBytes.
    static void SetMaxBodyBytes(std::size_t bytes);
    static std::size_t MaxBodyBytes();

    // For tests: calls Poll() until nothing is pending or maxSeconds have passed.
    static void WaitAllForTests(double maxSeconds);

private:
    friend class HttpRequest;
    static void CancelRequest(HttpRequest& request);
};

} // namespace Platform
