/*
 * Runs a boost through Ready, InUse and Cooldown and back to Ready, timed by game time. Initialize
 * must come first, as it builds the settings key and the price; Update then steps the current
 * phase. Rewarded and gold starts meet in StartBoostAsClaimed, which counts the claim and moves
 * the price, while gifts and StartBoost leave the count alone. ChangeState and StateStep call each
 * other, so one call can pass through more than one state.
 */
#include "economy/boosts/BoostBase.h"

#include <cmath>
#include <limits>

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayServices.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"

using Platform::Log;
namespace Ads = KaltroGames::Marketing::Ads;

namespace {
// The claim count stops here instead of overflowing to a negative number.
constexpr int MaxClaimCount = std::numeric_limits<int>::max();

std::string DurationText(float seconds) {
    if (std::isnan(seconds)) return "NaN";
    if (std::isinf(seconds)) return seconds > 0.f ? "Infinity" : "-Infinity";
    return std::to_string(seconds);
}
} // namespace

// The token's value is unused; what matters is its lifetime. Completions hold a weak_ptr to it,
// which expires when the boost is destroyed.
BoostBase::BoostBase() : _life(std::make_shared<int>(0)) {}
BoostBase::~BoostBase() = default;

const GameConfigs& BoostBase::Configs() { return GameConfigs::Current(); }

std::string_view BoostBase::StateName(State state) {
    switch (state) {
    case State::None:
        return "None";
    case State::Ready:
        return "Ready";
    case State::Cooldown:
        return "Cooldown";
    case State::InUse:
        return "InUse";
    }
    return "None";
}

GameplayServices* BoostBase::Services() const {
    return gameplayController != nullptr ? gameplayController->services : nullptr;
}

VaultManager* BoostBase::Vault() const {
    GameplayServices* services = Services();
    return services != nullptr ? services->Vault() : nullptr;
}

// A gift duration of 0 or below means the boost is never a gift; AutoTapBoost returns -1 for this.
bool BoostBase::CanBeGift() const { return EffectGiftTotalDuration() > std::numeric_limits<float>::denorm_min(); }

int BoostBase::TotalClaimCount() const {
    return GenericUtilities::GetStoredIntInRange(TotalClaimCountPrefKey, 0, 0, MaxClaimCount);
}

void BoostBase::SetTotalClaimCount(int count) {
    Platform::SettingsStore::SetInt(TotalClaimCountPrefKey, count < 0 ? 0 : count);
}

// The settings key must be set before UpdateGoldPrice, which reads the claim count under it.
// OnInitialize comes last, so a boost's own set-up finds the price, state and flag in place.
void BoostBase::Initialize(GameplayController* controller) {
    gameplayController = controller;
    TotalClaimCountPrefKey = std::string(Key()) + std::string(TotalClaimedCountSuffix);
    UpdateGoldPrice();
    ChangeState(State::Ready);
    IsInitialized = true;
    OnInitialize();
}

void BoostBase::Update() {
    if (!IsInitialized) return;
    StateStep();
    OnUpdate();
}

void BoostBase::Unload() { ChangeState(State::Ready); }

bool BoostBase::IsStartableDuration(float duration, std::string_view caller) const {
    // A phase this short would end inside the change that begins it: the end hook would run
    // before the start hook and the effect would stay on.
    if (std::isfinite(duration) && duration > 0.f && !Platform::Mathf::Approximately(duration, 0.f)) return true;
    Log::Error(std::string(caller) + ": " + std::string(Key()) + " has an effect duration of " +
               DurationText(duration) + " s, not a positive finite number; the boost is not started.");
    return false;
}

// Applies the duration test of IsStartableDuration without its error line, so it can be asked
// before an ad or a payment is offered.
bool BoostBase::CanStartAsClaimed() {
    if (CurrentState != State::Ready || !IsAvailable) return false;
    const float duration = GetModifiedEffectTotalDuration(EffectBaseTotalDuration());
    return std::isfinite(duration) && duration > 0.f && !Platform::Mathf::Approximately(duration, 0.f);
}

void BoostBase::TryStartWithRewarded(Ads::RewardedAdCategory category, Ads::RewardedAdSource source) {
    if (!IsAvailable || !CanStartAsClaimed()) return;
    std::weak_ptr<int> life = _life;
    // The ad may end long after this call, so the completion first checks that the boost still
    // exists, and StartBoostAsClaimed then checks state and availability again.
    std::function<void(bool)> completion = [this, life](bool rewardEarned) {
        if (!rewardEarned || life.expired()) return;
        StartBoostAsClaimed();
    };
    // When set, this function takes the place of the advertisement manager and receives the same
    // completion.
    if (showRewarded) {
        showRewarded(category, source, Key(), std::move(completion));
        return;
    }
    Ads::AdsManager* ads = KaltroGames::Marketing::MarketingManager::Ads();
    if (ads == nullptr) {
        Log::Warning(std::string(Key()) + ": no advertisement manager; the rewarded boost is not shown.");
        return;
    }
    ads->ShowRewarded(category, source, Key(), std::move(completion));
}

// State, availability and duration are checked before TryPurchase, so that gold is not taken for a
// boost already known to be unable to start. The price paid is the one last set by
// UpdateGoldPrice.
bool BoostBase::TryStartWithGold() {
    if (!IsAvailable || !CanStartAsClaimed()) return false;
    GameplayServices* services = Services();
    PlayerWallet* gold = services != nullptr ? services->GoldCurrencyWallet() : nullptr;
    if (gold == nullptr) {
        Log::Error(std::string(Key()) + ": no gold wallet; the boost cannot be bought.");
        return false;
    }
    // A refused payment changes nothing here; the wallet tells the player.
    if (!gold->TryPurchase(GoldPrice, Key())) return false;
    return StartBoostAsClaimed();
}

bool BoostBase::StartBoostAsClaimed() {
    if (CurrentState != State::Ready || !IsAvailable) {
        Log::Error("StartBoostAsClaimed should not start unavailable or unready boost! State : " +
                   std::string(StateName(CurrentState)) + "  IsAvailable : " + (IsAvailable ? "True" : "False"));
        return false;
    }
    const float duration = GetModifiedEffectTotalDuration(EffectBaseTotalDuration());
    if (!IsStartableDuration(duration, "StartBoostAsClaimed")) return false;
    // Must be set before ChangeState, whose StateStep reads it at once; an old or zero value there
    // could end the phase as it begins.
    CurrentEffectTotalDuration = duration;
    ChangeState(State::InUse);
    OnStartBoost();
    // Counted only after a successful start, so the price just paid stays untouched and the new
    // one applies to the next claim.
    IncreaseTotalClaimCount();
    return true;
}

bool BoostBase::TryStartAsGift() {
    // The manager hands over a Ready boost; another state would run the start hook twice.
    if (CurrentState != State::Ready || !IsAvailable) return false;
    // The gift length is used as it is, without GetModifiedEffectTotalDuration, so perks do not
    // lengthen it.
    const float duration = EffectGiftTotalDuration();
    if (!IsStartableDuration(duration, "TryStartAsGift")) return false;
    CurrentEffectTotalDuration = duration;
    ChangeState(State::InUse);
    OnStartBoost();
    return true;
}

// Checks the duration only; state and availability are left to the caller, and the claim count
// does not change.
bool BoostBase::StartBoost(float totalDuration) {
    if (!IsStartableDuration(totalDuration, "StartBoost")) return false;
    CurrentEffectTotalDuration = totalDuration;
    ChangeState(State::InUse);
    OnStartBoost();
    return true;
}

// The claim count selects the price in the table. The event is raised on each call, even when the
// price stays the same.
void BoostBase::UpdateGoldPrice() {
    GoldPrice = GenericUtilities::PriceFromTable(GoldPriceList(), TotalClaimCount(), GoldPriceListName());
    OnGoldPriceChanged.Raise(this, GoldPrice);
}

void BoostBase::IncreaseTotalClaimCount() {
    const int count = TotalClaimCount();
    SetTotalClaimCount(count < MaxClaimCount ? count + 1 : MaxClaimCount);
    UpdateGoldPrice();
}

// Asking for the current state does nothing, so the phase clock is not restarted. The end hook
// runs before CurrentState is assigned and therefore still sees InUse.
void BoostBase::ChangeState(State newState) {
    if (newState == CurrentState) return;
    // The only place where the end hook runs.
    if (newState == State::Cooldown && CurrentState == State::InUse) OnEndBoost();
    CurrentState = newState;
    // Set before StateStep, because DoStateTimer measures from it; the old time would make the new
    // phase look partly or wholly spent.
    _lastStateChangeTime = Platform::Time::GameTime();
    // A new phase writes its whole length at once; a new Ready state evaluates availability.
    StateStep();
    OnStateChanged.Raise(this, newState);
}

void BoostBase::StateStep() {
    switch (CurrentState) {
    case State::InUse:
        if (DoStateTimer(CurrentEffectTotalDuration)) ChangeState(State::Cooldown);
        break;
    case State::Cooldown:
        // The cooldown length is asked for on each step, so a changed configuration affects a
        // cooldown already running. With a length of 0 the boost goes on to Ready within the same
        // call.
        if (DoStateTimer(CooldownTotalDuration())) ChangeState(State::Ready);
        break;
    case State::Ready: {
        // Availability is refreshed only in Ready; during InUse and Cooldown IsAvailable keeps its
        // last value. Listeners hear of changes, not of each check.
        const bool available = CheckAvailableCondition();
        if (available != IsAvailable) {
            IsAvailable = available;
            OnIsAvailableChanged.Raise(this, available);
        }
        break;
    }
    case State::None:
        break;
    }
}

// Returns true when the phase is over and updates the time and share left. With a total of 10 s
// and 4 s elapsed, 6 s are left and the progress is 0.6, so it runs from 1 down towards 0.
bool BoostBase::DoStateTimer(float total) {
    // A phase of 0 or below (or not a number) is over at once: nothing left, full progress.
    if (!(total > 0.f)) {
        CurrentStateLeftTime = 0.f;
        CurrentStateLeftProgress = 1.f;
        return true;
    }
    const float elapsed = Platform::Time::GameTime() - _lastStateChangeTime;
    float left = total - elapsed;
    // Written as a negated test so that NaN also becomes 0. The next line covers a clock that
    // reads earlier than the start: an elapsed time of -2 s would otherwise leave 12 s of 10.
    if (!(left > 0.f)) left = 0.f;
    if (left > total) left = total;
    CurrentStateLeftTime = left;
    const float share = left / total;
    // An infinite total makes the share infinity divided by infinity, which is NaN; the progress
    // then shows 1 instead.
    CurrentStateLeftProgress = total > std::numeric_limits<float>::denorm_min() && std::isfinite(share)
                                   ? (share < 0.f ? 0.f : (share > 1.f ? 1.f : share))
                                   : 1.f;
    return Platform::Mathf::Approximately(left, 0.f);
}
