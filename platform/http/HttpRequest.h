#pragma once
// HttpRequest: the handle of one request started with HttpClient::Get. It is used on the
// main thread only: it becomes done inside HttpClient::Poll (or at once when cancelled),
// never behind the game's back on the worker thread.
#include "platform/http/HttpResult.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Platform {

class HttpRequest {
public:
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& Url() const { return _url; }
    // True once the result has been delivered by Poll, or once the request was cancelled.
    bool IsDone() const { return _done; }
    bool IsCancelled() const { return _cancelled; }
    // The outcome; before IsDone() a result with Code 0 and Error "pending".
    const HttpResult& Result() const { return _result; }
    // Stops the request: it will never call back, and it is done at once with Error
    // "cancelled". No effect on a request that is already done.
    void Cancel();
    // The client logs a failed transfer unless the caller reports its failures itself.
    void SetLogsFailure(bool logs) { _logsFailure = logs; }
    bool LogsFailure() const { return _logsFailure; }

private:
    friend class HttpClient;
    HttpRequest(uint64_t id, std::string url, std::function<void(const HttpResult&)> onDone);
    // Marks the request finished with this result; main thread only.
    void Finish(HttpResult result, bool cancelled);

    uint64_t _id = 0;
    std::string _url;
    std::function<void(const HttpResult&)> _onDone;
    HttpResult _result;
    bool _done = false;
    bool _cancelled = false;
    bool _logsFailure = true;
};

} // namespace Platform
