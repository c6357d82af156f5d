/*
 * Plays a review flow on a timer and a panel. RequestReviewFlow starts the clock and Update
 * answers it with a numbered flow or the set error; LaunchReviewFlow takes that result and shows
 * the panel, whose answer comes back through PanelAnswered. At most one request and one launch are
 * held at a time, each as a stored callback, and Update has to be called for a request to
 * complete.
 */
#include "marketing/adapters/LocalReviewService.h"

#include "platform/time/Time.h"

#include <cmath>
#include <utility>

namespace KaltroGames::Marketing::Native {

namespace {

constexpr const char* RequestOperationText = "RequestReviewFlow";

struct Settings {
    std::string Failure;
    float Delay = LocalReviewService::DefaultRequestDelay;
};

Settings& Current() {
    static Settings settings;
    return settings;
}

} // namespace

void LocalReviewService::SetRequestFailure(std::string error) { Current().Failure = std::move(error); }
const std::string& LocalReviewService::RequestFailure() { return Current().Failure; }
void LocalReviewService::SetRequestDelay(float seconds) {
    // Negative, NaN and infinite delays become 0, so the next Update completes the request; with
    // NaN or infinity the elapsed-time test would never pass.
    Current().Delay = std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f;
}

LocalReviewService::~LocalReviewService() {
    _requestCallback = nullptr;
    _launchCallback = nullptr;
    _panel.OnAnswered.Unsubscribe(this);
}

void LocalReviewService::RequestReviewFlow(RequestCallback callback) {
    if (!callback) return;
    if (_requestCallback) {
        callback(RequestResult{false, "a review flow request is already waiting", RequestOperationText, 0});
        return;
    }
    _requestCallback = std::move(callback);
    _requestStart = Platform::Time::UnscaledTime();
}

void LocalReviewService::LaunchReviewFlow(const RequestResult& flow, LaunchCallback callback) {
    if (!callback) return;
    // Flow ids start at 1 and _nextFlowId is the next to give out: after one successful request it
    // is 2, so 1 passes and 0 or 2 is refused.
    if (!flow.Success || flow.FlowId <= 0 || flow.FlowId >= _nextFlowId || _launchCallback) {
        callback("the review flow cannot be launched");
        return;
    }
    if (!_subscribed) {
        _panel.OnAnswered.Subscribe(this, &LocalReviewService::PanelAnswered);
        _subscribed = true;
    }
    _launchCallback = std::move(callback);
    _launchedFlowId = flow.FlowId;
    _panel.Show();
}

void LocalReviewService::PanelAnswered(int /*stars*/) {
    if (!_launchCallback) return;
    LaunchCallback callback = std::move(_launchCallback);
    _launchCallback = nullptr;
    _launchedFlowId = 0;
    callback("");
}

void LocalReviewService::Update() {
    // Delay and failure are read now, not when the request was made, so a change applies to a
    // waiting request too.
    if (_requestCallback && Platform::Time::UnscaledTime() - _requestStart >= Current().Delay) {
        RequestCallback callback = std::move(_requestCallback);
        _requestCallback = nullptr;
        RequestResult result;
        result.OperationText = RequestOperationText;
        if (Current().Failure.empty()) {
            result.Success = true;
            result.FlowId = _nextFlowId++;
        } else {
            result.Error = Current().Failure;
        }
        callback(result);
    }
    // A launch made by the request callback above is checked in this same call, so Show() has to
    // make IsShown() true at once.
    if (_launchCallback && !_panel.IsShown()) {
        // The prompt's objects went with a scene change: the flow ends without an answer.
        LaunchCallback callback = std::move(_launchCallback);
        _launchCallback = nullptr;
        _launchedFlowId = 0;
        callback("the review prompt was closed without an answer");
    }
}

} // namespace KaltroGames::Marketing::Native
