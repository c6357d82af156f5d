#pragma once
// BoostBase: one timed boost (plain object; the boost manager owns and drives the five kinds).
// Its cycle is Ready (can be started) -> InUse (the effect is on for a fixed time) -> Cooldown
// (waiting for a fixed time) -> Ready, counted on game time (the timers stand still while the
// time scale is 0). A start by a rewarded advertisement, for gold or by a claimed offer is a
// claim: it counts under "<Key>_TotalClaimedCount" in the settings store, and the count sets
// the next gold price; a gift is not a claim. The kinds answer their constants from the
// configuration at every read and switch their effect on and off in OnStartBoost / OnEndBoost.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "economy/vault/VaultManager.h"
#include "marketing/Ads/RewardedAdCategory.h"
#include "marketing/Ads/RewardedAdSource.h"
#include "platform/events/Event.h"

class GameplayController;
class GameplayServices;
struct GameConfigs;

class BoostBase {
public:
    enum class State : int32_t { None = 0, Ready = 1, Cooldown = 2, InUse = 3 };
    // "None", "Ready", "Cooldown", "InUse".
    static std::string_view StateName(State state);
    static constexpr std::string_view TotalClaimedCountSuffix = "_TotalClaimedCount";

    // The rewarded request (category, source, origin, completion with whether the reward was
    // earned). Empty: the marketing library's advertisement manager.
    using RewardedShow =
        std::function<void(KaltroGames::Marketing::Ads::RewardedAdCategory,
                           KaltroGames::Marketing::Ads::RewardedAdSource, std::string_view, std::function<void(bool)>)>;

    BoostBase();
    BoostBase(const BoostBase&) = delete;
    BoostBase& operator=(const BoostBase&) = delete;
    virtual ~BoostBase();

    bool IsInitialized = false;
    State CurrentState = State::None;
    // The last availability, re-evaluated only while Ready.
    bool IsAvailable = false;
    // The length of the current or last InUse phase.
    float CurrentEffectTotalDuration = 0.f;
    // Time and share (1 at a phase's start, 0 at its end) left in the InUse or Cooldown phase;
    // not touched while Ready.
    float CurrentStateLeftTime = 0.f;
    float CurrentStateLeftProgress = 0.f;
    int32_t GoldPrice = 0;
    GameplayController* gameplayController = nullptr;
    std::string TotalClaimCountPrefKey;
    RewardedShow showRewarded;

    Platform::Event<BoostBase*, bool> OnIsAvailableChanged;
    Platform::Event<BoostBase*, State> OnStateChanged;
    Platform::Event<BoostBase*, int32_t> OnGoldPriceChanged;

    bool IsInUse() const { return CurrentState == State::InUse; }
    // The gift duration is above the smallest positive float (0 or -1: never a gift).
    bool CanBeGift() const;
    // The stored claim count (0 .. 2147483647; a stored value outside is mended, with an error line).
    int TotalClaimCount() const;
    void SetTotalClaimCount(int count);

    // --- What each kind answers.
    virtual std::string_view Key() const = 0;
    virtual int ButtonIndex() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual bool ShowAtNumbo() const = 0;
    virtual bool ShowAtWheel() const = 0;
    virtual float CooldownTotalDuration() const = 0;
    virtual float EffectBaseTotalDuration() const = 0;
    virtual float EffectGiftTotalDuration() const = 0;
    virtual std::span<const int> GoldPriceList() const = 0;
    virtual void OnInitialize() = 0;
    // Back to Ready from any state, without the end hook.
    virtual void Unload();
    virtual void OnUpdate() = 0;
    virtual bool CheckAvailableCondition() { return true; }
    virtual float GetModifiedEffectTotalDuration(float duration) { return duration; }
    virtual void OnStartBoost() = 0;
    virtual void OnEndBoost() = 0;

    // Keeps the controller, builds the claim key, prices the boost and makes it Ready.
    void Initialize(GameplayController* controller);
    // The per-frame step: the state step, then OnUpdate (nothing before Initialize).
    void Update();
    // Shows a rewarded advertisement (origin Key) when the boost can be claimed; an earned
    // reward starts it as claimed.
    void TryStartWithRewarded(KaltroGames::Marketing::Ads::RewardedAdCategory category,
                              KaltroGames::Marketing::Ads::RewardedAdSource source);
    // When the boost can be claimed, pays GoldPrice from the gold wallet (source Key) and
    // starts it as claimed. Nothing is paid for a boost that would not start.
    bool TryStartWithGold();
    // The claimed start (Ready and available only, else an error line): the base duration
    // lengthened by the kind's perk, InUse, OnStartBoost, one more claim.
    bool StartBoostAsClaimed();
    // The gift start (Ready and available only): the plain gift duration, no claim.
    bool TryStartAsGift();
    // Starts with the given duration whatever the state; no claim.
    bool StartBoost(float totalDuration);
    // Runs the end hook; the state stays.
    void EndBoost() { OnEndBoost(); }
    // GoldPrice from the gold price list at the claim count (continued past its end); raises
    // OnGoldPriceChanged, also when unchanged.
    void UpdateGoldPrice();
    // One more claim (saturating), then UpdateGoldPrice.
    void IncreaseTotalClaimCount();
    // Ready, available and a usable claimed duration: a claimed start would begin now.
    bool CanStartAsClaimed();

protected:
    static const GameConfigs& Configs();
    // The controller's neighbouring services and the vault behind them (none when missing).
    GameplayServices* Services() const;
    VaultManager* Vault() const;
    // The vault perk T's value (0 until acquired, or without a vault), fetched at every call.
    template <typename T> float PerkValue() const;
    // The configuration field the gold prices come from (for the log).
    virtual std::string_view GoldPriceListName() const = 0;

    void ChangeState(State newState);
    void StateStep();
    // Writes the left time and progress of a phase of length total; true when it is over.
    bool DoStateTimer(float total);

private:
    // A duration the InUse phase can run for; otherwise an error line naming caller.
    bool IsStartableDuration(float duration, std::string_view caller) const;

    float _lastStateChangeTime = 0.f;
    // Lets a late rewarded completion see that the boost is gone.
    std::shared_ptr<int> _life;
};

template <typename T> float BoostBase::PerkValue() const {
    VaultManager* vault = Vault();
    const T* item = vault != nullptr ? vault->GetVaultItem<T>() : nullptr;
    return item != nullptr ? item->GameValueFloat() : 0.f;
}
