#pragma once
// GoogleNativePlatform: the native adapter over the store's two-step review flow (here the
// LocalReviewService and its five-star panel): request a flow, then launch it with the
// request's result; a completed launch counts as shown. One completion is pending at a
// time: a second request meanwhile is answered false at once.
#include "marketing/Native/NativePlatformBase.h"
#include "marketing/adapters/LocalReviewService.h"

#include <memory>

namespace KaltroGames::Marketing::Native {

class GoogleNativePlatform : public NativePlatformBase {
public:
    GoogleNativePlatform();
    ~GoogleNativePlatform() override;

    void ShowRateUsPopup(Completion completion) override;
    // Calls the pending completion with the result, when there is one, and clears it.
    void RateUsPopupResult(bool success);
    void Update() override;

    // The store's review service; none before OnInitialize.
    LocalReviewService* ReviewManager() const { return _reviewManager.get(); }
    bool HasPendingCompletion() const { return static_cast<bool>(_onCompleteCallback); }

protected:
    // Creates the review service, then reports Done.
    void OnInitialize() override;

private:
    void StartReviewFlow();

    std::unique_ptr<LocalReviewService> _reviewManager;
    Completion _onCompleteCallback;
    std::shared_ptr<GoogleNativePlatform*> _alive;
};

} // namespace KaltroGames::Marketing::Native
