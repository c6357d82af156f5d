#pragma once
// OfflineIncomePopupOffer: the money the playfield would have earned while the player was away,
// offered once per start of the game as soon as the away time is known and the player is in
// play. The amount is a share of the stored average income per second for the counted time
// away (at least the minimum, at most the longest counted absence), capped; claiming pays it
// times OfflineIncomeEarnRewardedMultiplier, declining pays the plain amount, both into the
// money wallet with the source "OfflineIncomeData". An event offer of the popup offers
// controller; nothing is offered below 10.
//
// The amount is worked out in decimals. Any failure on the way (away seconds that do not fit
// 32 bits, a stored average that is not a number, no offline-income upgrade, a decimal that
// overflows) writes an error line and an exception record and makes no offer; the one attempt
// of this start is used up either way.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "offers/popups/EventPopupOfferBase.h"
#include "platform/numbers/Decimal.h"

class PassiveIncomeCalculator;
class UpgradesController;
class VaultManager;

class OfflineIncomePopupOffer : public EventPopupOfferBase {
public:
    static constexpr int SECS_IN_HOURS = 3600;
    static constexpr std::string_view OfferKey = "OfflineIncomeData";

    OfflineIncomePopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController);

    // The amount offered (read by the panel and paid at the close).
    int32_t OfferedOfflineIncome = 0;
    // The counted away time in hours, and as a share (0 .. 1) of the longest counted absence.
    float TimePassedBetweenSessionsInHours = 0.f;
    float TimePassedBetweenSessionsInHoursNormalized = 0.f;

    // OfflineIncomeMaxAcceptableOfflineMinutes of the configuration plus the hour perk's extra
    // minutes (0 until acquired), saturated to the 32-bit range.
    int OfflineIncomeMaxAcceptableOfflineMinutes() const;
    // Those minutes and OfflineIncomeMinAcceptableOfflineMinutes in seconds (64-bit: no overflow).
    int64_t OfflineIncomeMaxAcceptableOfflineSeconds() const;
    int64_t OfflineIncomeMinAcceptableOfflineSeconds() const;

    // --- The offer's slots.
    std::string_view Key() const override { return OfferKey; }
    bool CanBeMissed() const override { return false; }
    bool CanShowOnTop() const override { return false; }
    // The passive-income measurement starts anew (its stored average becomes 0) and the offer
    // of this start is given up.
    void OnLevelChangeReset() override;
    // The trigger: the one attempt of this start, once the conditions hold and the away time
    // is known.
    void OnUpdate() override;
    void OnOfferIsShown() override { _canShowOffer = false; }
    // Pays the offered amount, times the multiplier when claimed (saturated at 2147483646).
    void OnOfferClosed(bool isClaimed) override;

    // EnableOfflineIncome, the first-play tutorial done, this offer not on screen, a rewarded
    // advertisement ready, the game state Gameplay and the stage Numbo or Wheel.
    bool CanSatisfyCondition() const;
    // The away time (ticks) in whole seconds (nearest, ties to even), by its size, at most the
    // longest counted absence; false below the minimum. Sets the two hour fields when true.
    // Away seconds that do not fit 32 bits give false with *failure set (when given).
    bool IsAwayTimeBiggerThanMinAcceptable(int64_t awayTicks, int64_t& clampedSecondsDifference,
                                           std::string* failure = nullptr);
    // The amount earned while away; true when it is at least 10. A failure gives false with
    // *failure set (when given) and amount 0; no log line is written for it here.
    bool TryCalculateEarnedAmountWhilePlayerIsAway(int64_t awayTicks, Platform::Decimal& earnedAmount,
                                                   std::string* failure = nullptr);

    // The attempt of this start is still open.
    bool CanShowOffer() const { return _canShowOffer; }

private:
    UpgradesController* Upgrades() const;
    VaultManager* Vault() const;
    PassiveIncomeCalculator* PassiveIncome() const;

    bool _canShowOffer = true;
};
