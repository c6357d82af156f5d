/*
 * Pays the player for an interstitial break in two steps driven by the advertisement manager's
 * events. The prelude event fixes and announces the amount; the completion event pays it or drops
 * it, then reports the result. The held amount and its flag carry the state between the two, and
 * both handlers do nothing while the break is disabled.
 */
#include "offers/adbreak/AdInformerController.h"

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/utilities/Mathd.h"
#include "core/wallet/PlayerWallet.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"

namespace {
bool IsBreakEnabled() { return GameConfigs::Instance != nullptr && GameConfigs::Instance->EnableInterstitialBreak; }
} // namespace

void AdInformerController::Initialize() {
    // Keeps a repeated call from subscribing the handlers twice.
    if (_isInitialized) return;
    auto* ads = KaltroGames::Marketing::MarketingManager::Ads();
    if (ads == nullptr) {
        Platform::Log::Warning("AdInformerController: no advertisement manager; the interstitial break pays nothing");
    } else {
        ads->OnInterstitialPreludeStarted.Subscribe(this, &AdInformerController::AdsManager_OnInterstitialPreludeStarted);
        ads->OnInterstitialShowCompleted.Subscribe(this, &AdInformerController::AdsManager_OnInterstitialShowCompleted);
    }
    _isInitialized = true;
}

int AdInformerController::CalculateReward() {
    const GameConfigs* configs = GameConfigs::Instance;
    if (configs == nullptr) return 0;
    const Platform::Decimal average = GameManager::PlayerAverageOfflineIncomeAmount();
    const Platform::Decimal scaled = average * Platform::Decimal::FromFloat(configs->InterstitialBreakMoneyRewardInSeconds);
    // An average of 2.5 over 60 seconds gives 150; with a minimum of 200 the reward becomes 200.
    // The last line keeps a negative result from reaching the wallet.
    int reward = Mathd::ConvertToIntSafe(scaled);
    if (reward < configs->InterstitialBreakMinMoneyReward) reward = configs->InterstitialBreakMinMoneyReward;
    return reward < 0 ? 0 : reward;
}

void AdInformerController::AdsManager_OnInterstitialPreludeStarted(float seconds) {
    if (!IsBreakEnabled()) return;
    // Computed once and kept, so the amount announced here is the one paid later even if the
    // average income changes meanwhile.
    _heldReward = CalculateReward();
    _hasHeldReward = true;
    OnInterstitialPreludeStart.Raise(seconds, _heldReward);
}

void AdInformerController::AdsManager_OnInterstitialShowCompleted(bool success) {
    if (!IsBreakEnabled()) return;
    // The break pays only when the interstitial was shown; a failed or timed-out one pays
    // nothing, but the completion still hides the notice. The held reward serves one break.
    const int reward = success && _hasHeldReward ? _heldReward : 0;
    // Cleared before the wallet and the event are touched, so a handler reading HeldReward sees 0
    // and a repeated completion finds nothing to pay.
    _heldReward = 0;
    _hasHeldReward = false;
    if (reward > 0 && GameManager::Instance != nullptr && GameManager::Instance->PlayerWallet != nullptr)
        GameManager::Instance->PlayerWallet->AddCurrency(reward, TransactionSource);
    OnInterstitialRewardComplete.Raise(reward);
}

void AdInformerController::OnDestroy() {
    // The manager is looked up again and may be absent by now; dropping the subscriptions keeps it
    // from calling a destroyed component.
    if (auto* ads = KaltroGames::Marketing::MarketingManager::Ads()) {
        ads->OnInterstitialPreludeStarted.Unsubscribe(this);
        ads->OnInterstitialShowCompleted.Unsubscribe(this);
    }
}
