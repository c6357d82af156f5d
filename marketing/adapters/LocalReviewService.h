#pragma once
// LocalReviewService: the local stand-in of the store's in-app review service, in its two
// steps: a review-flow request that completes RequestDelay seconds of unscaled time later
// (or fails with the error set by SetRequestFailure, process-wide like the store's own
// service), then the launch of the flow with the request's result, which shows the
// ReviewFlowPanel and completes when the player answers it (any answer: the store never
// tells whether a review was written). Destroying the service drops its panel and its
// pending callbacks; nothing is called afterwards.
#include "marketing/adapters/ReviewFlowPanel.h"

#include <functional>
#include <string>

namespace KaltroGames::Marketing::Native {

class LocalReviewService {
public:
    static constexpr float DefaultRequestDelay = 0.25f;

    // The outcome of a request: the flow to launch, or an error.
    struct RequestResult {
        bool Success = false;
        std::string Error;
        // The request operation's text, as the error line names it.
        std::string OperationText;
        int FlowId = 0;
    };
    using RequestCallback = std::function<void(const RequestResult&)>;
    // Empty error text: the launch completed.
    using LaunchCallback = std::function<void(const std::string& error)>;

    // The next requests fail with this error (empty: they succeed).
    static void SetRequestFailure(std::string error);
    static const std::string& RequestFailure();
    static void SetRequestDelay(float seconds);

    LocalReviewService() = default;
    ~LocalReviewService();
    LocalReviewService(const LocalReviewService&) = delete;
    LocalReviewService& operator=(const LocalReviewService&) = delete;

    // One request at a time: a second one while the first waits fails at once.
    void RequestReviewFlow(RequestCallback callback);
    // Shows the prompt for a flow of a successful request; another flow fails at once.
    void LaunchReviewFlow(const RequestResult& flow, LaunchCallback callback);

    bool IsRequestPending() const { return static_cast<bool>(_requestCallback); }
    bool IsLaunched() const { return static_cast<bool>(_launchCallback); }
    ReviewFlowPanel& Panel() { return _panel; }

    // Completes a request whose time has come; notices a prompt that went away with the
    // scene (the launch then ends with an error).
    void Update();

private:
    void PanelAnswered(int stars);

    ReviewFlowPanel _panel;
    RequestCallback _requestCallback;
    LaunchCallback _launchCallback;
    double _requestStart = 0.0;
    int _nextFlowId = 1;
    int _launchedFlowId = 0;
    bool _subscribed = false;
};

} // namespace KaltroGames::Marketing::Native
