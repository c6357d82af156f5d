#pragma once
// AdInformerController: the reward for sitting through an interstitial break (scene
// component). When the advertisement manager announces an interstitial's prelude and
// EnableInterstitialBreak is set, the reward is computed and held; when the interstitial was
// shown the held reward is added to the money wallet with the source "InterstitialBreak". Every
// completion raises OnInterstitialRewardComplete (with 0 when nothing was paid) and clears the
// held reward, so a completion without a fresh prelude pays nothing.
#include "platform/scene/Component.h"
#include "platform/events/Event.h"

class AdInformerController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(AdInformerController)

    static constexpr const char* TransactionSource = "InterstitialBreak";

    // Starts listening to the advertisement manager.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }

    // max(InterstitialBreakMinMoneyReward, average offline income x
    // InterstitialBreakMoneyRewardInSeconds), saturated to the 32-bit range.
    static int CalculateReward();
    int HeldReward() const { return _heldReward; }

    // (prelude seconds, reward)
    Platform::Event<float, int> OnInterstitialPreludeStart;
    // (reward paid)
    Platform::Event<int> OnInterstitialRewardComplete;

    // Handlers of the advertisement manager's events (public so the ads code can be driven
    // in tests).
    void AdsManager_OnInterstitialPreludeStarted(float seconds);
    void AdsManager_OnInterstitialShowCompleted(bool success);

    void OnDestroy() override;

private:
    int _heldReward = 0;
    bool _hasHeldReward = false;
    bool _isInitialized = false;
};
