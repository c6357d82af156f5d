#pragma once
// BumperIAPProduct: a bumper piece for the merge board, the bumper part of a bundle. The
// catalogue (GameIAPManager) keeps its offer (operation and level) in step with the player's
// highest bumpers; the offer lives in memory only and is recomputed at every start. It has
// no count text.
#include <string>

#include "core/savedata/MathOperationType.h"
#include "marketing/InAppPurchase/ConsumableIAPProduct.h"
#include "platform/events/Event.h"

class BumperIAPProduct : public KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct {
public:
    int BumperOfferLevel = 0;
    MathOperationType BumperOperationType = MathOperationType::None;
    std::string BumperOperationString = "+16";
    // Raised when the offered level changes (the operation text is already updated).
    Platform::Event<BumperIAPProduct*> OnOfferUpdated;

    // The operation only: no text, no event.
    void SetBumperOperationType(MathOperationType operation) { BumperOperationType = operation; }
    // A new level: stores it, sets BumperOperationString to the operation item's text of the
    // current operation at that level and raises OnOfferUpdated. An equal level changes nothing,
    // except the first time (the starting text belongs to no level).
    void SetBumperProductOfferLevel(int bumperLevel);
    // Whether an offer has been computed since start-up (an operation other than None).
    bool HasOffer() const { return BumperOperationType != MathOperationType::None; }

    std::string FormatCountText(int count) override;

private:
    bool _offerTextSet = false;
};
