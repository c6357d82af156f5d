/*
 * Runs one rate-us request through the review service's two steps and brings the outcome back to
 * the stored completion. ShowRateUsPopup stores it and starts the flow, Update has to be called
 * for the service to move on, and the service's callbacks end in RateUsPopupResult. The callbacks
 * reach the platform only through a weak link to _alive, so they do nothing once it is destroyed.
 */
#include "marketing/adapters/GoogleNativePlatform.h"

#include "marketing/Utilities/SDKLog.h"
#include "platform/registry/TypeRegistry.h"

#include <utility>

namespace KaltroGames::Marketing::Native {

PLATFORM_REGISTER_TYPE(GoogleNativePlatform, NativePlatformBase)

using Utilities::SDKLog;

GoogleNativePlatform::GoogleNativePlatform() : _alive(std::make_shared<GoogleNativePlatform*>(this)) {}

GoogleNativePlatform::~GoogleNativePlatform() {
    // Goes first: from here on a callback's lock fails, so nothing reaches the half-destroyed
    // platform.
    _alive.reset();
    _onCompleteCallback = nullptr;
    _reviewManager.reset();
}

void GoogleNativePlatform::OnInitialize() {
    _reviewManager = std::make_unique<LocalReviewService>();
    InitializeCompleted(true);
}

void GoogleNativePlatform::ShowRateUsPopup(Completion completion) {
    if (_onCompleteCallback) {
        if (completion) completion(false);
    } else {
        _onCompleteCallback = std::move(completion);
    }
    StartReviewFlow();
}

void GoogleNativePlatform::RateUsPopupResult(bool success) {
    if (!_onCompleteCallback) return;
    // Moved out and cleared before the call, so the completion may ask for the popup again and
    // have its new completion stored.
    Completion completion = std::move(_onCompleteCallback);
    _onCompleteCallback = nullptr;
    completion(success);
}

void GoogleNativePlatform::StartReviewFlow() {
    if (_reviewManager == nullptr) {
        SDKLog::Error("Android show rate us failed : the review service is not started!");
        RateUsPopupResult(false);
        return;
    }
    // A flow already on its way carries the pending completion.
    if (_reviewManager->IsRequestPending() || _reviewManager->IsLaunched()) return;
    std::weak_ptr<GoogleNativePlatform*> alive = _alive;
    _reviewManager->RequestReviewFlow([alive](const LocalReviewService::RequestResult& request) {
        const auto self = alive.lock();
        if (self == nullptr) return;
        GoogleNativePlatform* platform = *self;
        if (!request.Success) {
            SDKLog::Error("Android show rate us failed : " + request.OperationText + "!");
            platform->RateUsPopupResult(false);
            return;
        }
        // Copied because the launch is answered later, when the request result passed by reference
        // is gone.
        const std::string operation = request.OperationText;
        platform->_reviewManager->LaunchReviewFlow(request, [alive, operation](const std::string& error) {
            const auto owner = alive.lock();
            if (owner == nullptr) return;
            if (error.empty()) {
                (*owner)->RateUsPopupResult(true);
            } else {
                SDKLog::Error("Android show rate us failed : " + operation + "!");
                (*owner)->RateUsPopupResult(false);
            }
        });
    });
}

void GoogleNativePlatform::Update() {
    if (_reviewManager != nullptr) _reviewManager->Update();
}

} // namespace KaltroGames::Marketing::Native
