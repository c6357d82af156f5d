#include "economy/shop/BumperIAPProduct.h"

#include "core/gameplay/GameplayController.h"

void BumperIAPProduct::SetBumperProductOfferLevel(int bumperLevel) {
    // The first offer always writes its text: level 0 (the lowest piece) equals the starting
    // level, and the starting text "+16" belongs to no level.
    if (_offerTextSet && bumperLevel == BumperOfferLevel) return;
    _offerTextSet = true;
    BumperOfferLevel = bumperLevel;
    BumperOperationString = GameplayController::GetOperationString(BumperOperationType, bumperLevel);
    OnOfferUpdated.Raise(this);
}

std::string BumperIAPProduct::FormatCountText(int) { return std::string(); }
