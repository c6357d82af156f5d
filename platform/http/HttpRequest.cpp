/*
 * Holds one request's state from start to finish: a cancel is routed through HttpClient, while
 * Finish records the outcome, cancelled or not, that the getters then report.
 */
#include "platform/http/HttpRequest.h"

#include "platform/http/HttpClient.h"

namespace Platform {

HttpRequest::HttpRequest(uint64_t id, std::string url, std::function<void(const HttpResult&)> onDone)
    : _id(id), _url(std::move(url)), _onDone(std::move(onDone)) {
    // A non-empty Error keeps Ok() false until Finish replaces the result.
    _result.Error = "pending";
}

void HttpRequest::Cancel() {
    if (_done) return;
    HttpClient::CancelRequest(*this);
}

void HttpRequest::Finish(HttpResult result, bool cancelled) {
    _result = std::move(result);
    _done = true;
    _cancelled = cancelled;
    if (cancelled) _onDone = nullptr; // a cancelled request never calls back
}

} // namespace Platform
