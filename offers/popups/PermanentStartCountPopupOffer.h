#pragma once
// PermanentStartCountPopupOffer: the time-based offer that adds to every ball's start number
// for good (stamps PermanentStartCountPopupTimeStamps). It shows when switched on, a rewarded
// advertisement is ready and the player is in a normal map's Numbo stage; it offers a share
// of the wheel spawner's create value that falls with each earlier claim (at least the
// configured minimum). A claimed close adds the offer to the earned total.
//
// Stored: "PermanentStartCountOfferData" (the earned total, read at construction; a negative
// value reads as 0 with a log line) and "PermanentStartCount_TotalClaimedCount" (the claims).
// Both saturate at 2147483646. A map change clears the earned total unless the controller
// keeps it; the claim count is never reset.
#include <cstdint>

#include "offers/popups/PopupOfferBase.h"

class PermanentStartCountPopupOffer : public PopupOfferBase {
public:
    static constexpr std::string_view PermanentStartCountOfferDataKey = "PermanentStartCountOfferData";
    static constexpr std::string_view TotalClaimedCountSuffix = "_TotalClaimedCount";
    static constexpr int32_t MaxCount = 2147483646;

    PermanentStartCountPopupOffer(::GameplayController* gameplayController,
                                  ::PopupOffersController* popupOffersController);

    // The start count won from claimed offers (what every new ball gets on top).
    int32_t TotalPermanentStartCountEarned = 0;
    // The count of the show requested last.
    int32_t OfferedStartCount = 0;

    // The stored values (read and written on every access).
    static int32_t PermanentStartCountOfferData();
    static void SetPermanentStartCountOfferData(int32_t value);
    static int32_t TotalClaimedCount();
    static void SetTotalClaimedCount(int32_t value);

    std::string_view Key() const override { return "PermanentStartCount"; }
    bool CanBeMissed() const override;
    bool CanShowOnTop() const override { return false; }
    bool IsTimeBased() const override { return true; }
    std::span<const int> PopupShowTimeArray() const override;
    // The earned total back to 0 (stored too).
    void OnLevelChangeReset() override;
    void OnPopupCanBeActivated(double lifeTime) override;
    bool CanShowPopup() override;
    // Claimed: one more claim, the offered count added to the earned total (both stored).
    void OnOfferClosed(bool isClaimed) override;

    // max(minimum, ceiling(percentage at the claim count x 0.01 x the wheel create value)).
    int32_t GetPermanentStartCountValue() const;
    // The same for given values (single precision, in that order; saturated).
    static int32_t StartCountValueFor(int32_t claimCount, int32_t createValue);
};
