/*
 * Works out once per start what the player earned while away, offers it, and pays it at the close.
 * OnUpdate waits for an away time and for the conditions, then uses up the attempt and runs the
 * calculation. That calculation first turns ticks into a limited count of seconds, then multiplies
 * by the stored average and the upgrade factor, and finally applies the cap. Helpers report real
 * failures through a text, so an empty text with a false result means simply too little time or
 * money. OfferedOfflineIncome carries the amount from the request to the close.
 */
#include "offers/popups/OfflineIncomePopupOffer.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/config/GameConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayServices.h"
#include "core/session/RealtimeHelper.h"
#include "core/session/TickTime.h"
#include "core/utilities/Mathd.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/income/PassiveIncomeCalculator.h"
#include "economy/upgrades/OfflineIncomeUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "economy/vault/OfflineEarningAmountVaultItem.h"
#include "economy/vault/OfflineEarningHourVaultItem.h"
#include "economy/vault/VaultManager.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/store/SettingsStore.h"

using Platform::Decimal;

namespace {

const GameConfigs& Configs() { return GameConfigs::Current(); }

// Returns false so that a caller can store the message and leave in one statement. A caller that
// passed no string loses the message but gets the same result.
bool Fail(std::string* failure, std::string message) {
    if (failure != nullptr) *failure = std::move(message);
    return false;
}

} // namespace

OfflineIncomePopupOffer::OfflineIncomePopupOffer(::GameplayController* gameplayController,
                                                 ::PopupOffersController* popupOffersController)
    : EventPopupOfferBase(gameplayController, popupOffersController) {}

// Null when the controller, its services or the upgrades are missing; callers test the result.
// Vault and PassiveIncome follow the same pattern.
UpgradesController* OfflineIncomePopupOffer::Upgrades() const {
    const ::GameplayController* controller = GameplayController();
    return controller != nullptr && controller->services != nullptr ? controller->services->Upgrades() : nullptr;
}

VaultManager* OfflineIncomePopupOffer::Vault() const {
    const ::GameplayController* controller = GameplayController();
    return controller != nullptr && controller->services != nullptr ? controller->services->Vault() : nullptr;
}

PassiveIncomeCalculator* OfflineIncomePopupOffer::PassiveIncome() const {
    const ::GameplayController* controller = GameplayController();
    return controller != nullptr && controller->services != nullptr ? controller->services->PassiveIncome() : nullptr;
}

int OfflineIncomePopupOffer::OfflineIncomeMaxAcceptableOfflineMinutes() const {
    int extra = 0;
    if (const VaultManager* vault = Vault())
        if (const auto* hours = vault->GetVaultItem<OfflineEarningHourVaultItem>()) extra = hours->GameValueInt();
    // A configured 120 minutes and a perk of 60 give 180. The saturating sum keeps a very large
    // setting from wrapping to a negative limit.
    return Platform::NumberConvert::SaturatingAdd(Configs().OfflineIncomeMaxAcceptableOfflineMinutes, extra);
}

int64_t OfflineIncomePopupOffer::OfflineIncomeMaxAcceptableOfflineSeconds() const {
    // Widened before the multiplication: 2147483647 minutes times 60 is far beyond 32 bits. The
    // 180 minutes above become 10800 seconds.
    return static_cast<int64_t>(OfflineIncomeMaxAcceptableOfflineMinutes()) * 60;
}

int64_t OfflineIncomePopupOffer::OfflineIncomeMinAcceptableOfflineSeconds() const {
    return static_cast<int64_t>(Configs().OfflineIncomeMinAcceptableOfflineMinutes) * 60;
}

// Changes nothing, so OnUpdate can ask in every frame; a false here only postpones the attempt.
bool OfflineIncomePopupOffer::CanSatisfyCondition() const {
    if (!Configs().EnableOfflineIncome) return false;
    if (!GameManager::IsTutorialCompleted()) return false;
    if (IsOfferActive()) return false;
    const auto* ads = KaltroGames::Marketing::MarketingManager::Ads();
    if (ads == nullptr || !ads->IsRewardedAdsReady()) return false;
    const GameManager* manager = GameManager::Instance;
    if (manager == nullptr || manager->CurrentGameState != GameState::Gameplay) return false;
    const ::GameplayController* controller = GameplayController();
    if (controller == nullptr) return false;
    return controller->CurrentStage == GameplayStage::Numbo || controller->CurrentStage == GameplayStage::Wheel;
}

bool OfflineIncomePopupOffer::IsAwayTimeBiggerThanMinAcceptable(int64_t awayTicks, int64_t& clampedSecondsDifference,
                                                               std::string* failure) {
    clampedSecondsDifference = 0;
    // Whole seconds, nearest with ties to even; what does not fit 32 bits is refused before any
    // conversion to an integer.
    const double seconds = static_cast<double>(awayTicks) / static_cast<double>(TickTime::TicksPerSecond);
    // Ties go to the even second: 90.5 becomes 90 and 91.5 becomes 92.
    const double whole = Platform::NumberConvert::RoundToWhole(seconds, Platform::MidpointRounding::ToEven);
    if (!(whole >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
          whole <= static_cast<double>(std::numeric_limits<int32_t>::max())))
        return Fail(failure, "The time away (" + TickTime::ToText(awayTicks) +
                                 " ticks) does not fit a 32-bit count of seconds");
    const int64_t a = static_cast<int64_t>(whole);
    const int64_t maxSeconds = OfflineIncomeMaxAcceptableOfflineSeconds();
    // A negative time away counts by its size (64-bit: the size of the 32-bit minimum fits).
    const int64_t s = std::min(a < 0 ? -a : a, maxSeconds);
    // Too short an absence is an ordinary outcome, so the failure text stays empty. With a minimum
    // of 10 minutes, 599 seconds are refused and 600 are accepted. The two hour fields keep their
    // old values on refusal.
    if (s < OfflineIncomeMinAcceptableOfflineSeconds()) return false;

    // For 5400 counted seconds and a maximum of 10800, the hours are 1.5 and the share below is
    // 0.5.
    TimePassedBetweenSessionsInHours = static_cast<float>(s) / static_cast<float>(SECS_IN_HOURS);
    float normalized = 0.f;
    // A maximum of zero leaves the share at 0 instead of dividing by zero.
    if (maxSeconds != 0) normalized = std::clamp(static_cast<float>(s) / static_cast<float>(maxSeconds), 0.f, 1.f);
    TimePassedBetweenSessionsInHoursNormalized = normalized;
    clampedSecondsDifference = s;
    return true;
}

bool OfflineIncomePopupOffer::TryCalculateEarnedAmountWhilePlayerIsAway(int64_t awayTicks, Decimal& earnedAmount,
                                                                        std::string* failure) {
    earnedAmount = Decimal::Zero;
    int64_t s = 0;
    std::string awayFailure;
    // The separate text tells a real failure, which is passed on, from an absence that was merely
    // too short.
    if (!IsAwayTimeBiggerThanMinAcceptable(awayTicks, s, &awayFailure)) {
        if (!awayFailure.empty()) return Fail(failure, std::move(awayFailure));
        return false;
    }
    const GameConfigs& configs = Configs();

    // The stored average must be a number (the game manager's reader would quietly give 0).
    const std::string storedAverage =
        Platform::SettingsStore::GetString(PlayerPrefKeys::OfflineIncomeAverage, "0");
    // Parsed as a test only; the calculation takes its value from the game manager below.
    Decimal parsed;
    if (!Decimal::TryParse(storedAverage, parsed))
        return Fail(failure, "The stored average offline income '" + storedAverage + "' is not a number");
    const Decimal average = GameManager::PlayerAverageOfflineIncomeAmount();

    const UpgradesController* upgrades = Upgrades();
    // A missing controller and a missing upgrade value both end as an empty optional, so one test
    // covers them.
    const std::optional<float> upgradeValue =
        upgrades != nullptr ? upgrades->GetUpgradeItemGameValueFloat<OfflineIncomeUpgrade>() : std::nullopt;
    if (!upgradeValue) return Fail(failure, "The offline-income upgrade has no value");
    // A reward percentage of 50 and an upgrade value of 1.5 give a factor of 0.75.
    const float factor = (configs.OfflineIncomePercentageOfReward * *upgradeValue) * 0.01f;

    bool ok = true;
    const Decimal factorDecimal = Decimal::FromFloat(factor, &ok);
    if (!ok) return Fail(failure, "The offline-income factor is not a decimal");
    Decimal unclamped;
    // Multiplied in two checked steps, the second reusing the first result. 5400 seconds at an
    // average of 0.4 give 2160, and the factor 0.75 brings that to 1620.
    if (!Decimal::TryMultiply(Decimal(s), average, unclamped) ||
        !Decimal::TryMultiply(unclamped, factorDecimal, unclamped))
        return Fail(failure, "Decimal overflow in the offline income");
    unclamped = Mathd::Round(unclamped);

    // The cap.
    const float maxEarnable = static_cast<float>(configs.OfflineIncomeMaxEarnableAmount);
    // The cap stays 1 when the vault panel is off and the upgrade has no secondary value. The
    // reward is then at most 1, below the threshold of 10, so no offer follows and no failure is
    // reported.
    float capValue = 1.f;
    // The perk is added to the configured maximum, while the upgrade's secondary value multiplies
    // it. With a maximum of 1000, a perk of 500 and a secondary value of 1.5 both give 1500.
    if (configs.EnableVaultPanel) {
        float perk = 0.f;
        if (const VaultManager* vault = Vault())
            if (const auto* amount = vault->GetVaultItem<OfflineEarningAmountVaultItem>()) perk = amount->GameValueFloat();
        capValue = perk + maxEarnable;
    } else if (upgrades != nullptr) {
        if (const std::optional<float> secondary = upgrades->GetUpgradeItemGameValueSecondaryFloat<OfflineIncomeUpgrade>())
            capValue = *secondary * maxEarnable;
    }
    Decimal cap = Decimal::FromFloat(capValue, &ok);
    if (!ok) return Fail(failure, "The offline-income cap is not a decimal");

    // Scales the cap by the share of the longest counted absence, so a short absence cannot reach
    // the full cap. For 5400 of 10800 seconds a cap of 1500 becomes 750, and the 1620 worked out
    // above is cut to 750.
    if (configs.OfflineIncomeMaxEarnableHoursCapEnabled) {
        const int64_t maxSeconds = OfflineIncomeMaxAcceptableOfflineSeconds();
        float share = 0.f;
        if (maxSeconds != 0) share = std::clamp(static_cast<float>(s) / static_cast<float>(maxSeconds), 0.f, 1.f);
        if (!Decimal::TryMultiply(cap, Decimal::FromFloat(share), cap))
            return Fail(failure, "Decimal overflow in the offline-income cap");
        // Rounding and the trip through an integer make the scaled cap a whole number within the
        // 32-bit range.
        cap = Decimal(Mathd::ConvertToIntSafe(Mathd::Round(cap)));
    }

    const Decimal finalReward = Mathd::Min(unclamped, cap);
    Platform::Log::Info("UNCLAMPED REWARD <=> " + unclamped.ToString());
    Platform::Log::Info("FINAL REWARD <=> " + finalReward.ToString());
    earnedAmount = finalReward;
    // An amount below 10 gives false but is still written to earnedAmount, so callers have to go
    // by the return value.
    return finalReward >= Decimal(10);
}

void OfflineIncomePopupOffer::OnUpdate() {
    if (!_canShowOffer) return;
    // Both waits are tested again in the next frame; the away time (0 until the world time has
    // answered, or with no previous play stored) is the cheaper one.
    const int64_t away = RealtimeHelper::Instance != nullptr ? RealtimeHelper::Instance->AwayTime() : 0;
    // Leaves the attempt open, unlike the failures further down.
    if (away == 0) return;
    if (!CanSatisfyCondition()) return;
    // The only attempt of this start, whatever follows.
    _canShowOffer = false;
    Decimal amount;
    std::string failure;
    if (TryCalculateEarnedAmountWhilePlayerIsAway(away, amount, &failure)) {
        // Stored before the request, because the close pays from this field and does not calculate
        // again.
        OfferedOfflineIncome = Mathd::ConvertToIntSafe(amount);
        RequestPopupShow();
        return;
    }
    // An empty text means the absence or the amount was too small, which is normal and leaves no
    // error record.
    if (!failure.empty()) {
        Platform::Log::Error(failure);
        Platform::Log::Exception("OfflineIncomePopupOffer: " + failure);
    }
}

void OfflineIncomePopupOffer::OnOfferClosed(bool isClaimed) {
    // Held in 64 bits so that the multiplier cannot overflow a 32-bit product; the result is
    // narrowed afterwards. An offer of 750 with a multiplier of 3 pays 2250 when claimed and 750
    // when declined.
    int64_t amount = OfferedOfflineIncome;
    if (isClaimed) amount = Platform::NumberConvert::SaturatingMultiply(amount, static_cast<int64_t>(Configs().OfflineIncomeEarnRewardedMultiplier));
    const int32_t paid = Mathd::ConvertToIntSafe(Decimal(amount));
    const GameManager* manager = GameManager::Instance;
    // Without a wallet the amount is logged and nothing is paid.
    if (manager == nullptr || manager->PlayerWallet == nullptr) {
        Platform::Log::Error("No money wallet for the offline income of " + std::to_string(paid));
        return;
    }
    manager->PlayerWallet->AddCurrency(paid, Key());
}

void OfflineIncomePopupOffer::OnLevelChangeReset() {
    if (PassiveIncomeCalculator* income = PassiveIncome()) {
        income->ResetTimerAndSaveIndex();
        income->ResetPlayerAverageOfflineIncomeAmount();
    } else {
        // Without a calculator the next start still measures anew.
        GameManager::SetPlayerAverageOfflineIncomeAmount(Decimal::Zero);
    }
    // From here on OnUpdate returns at its first line for the rest of this start, so income
    // measured before the reset is not offered after it.
    _canShowOffer = false;
}
