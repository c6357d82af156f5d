/*
 * Offers a piece derived from a newly reached highest level and creates it on the main board once
 * the popup is claimed. The conditions are checked in the event handler, because CanShowPopup
 * keeps the base's constant true; a new condition belongs in the handler. The offered operation
 * and level carry the choice from the handler to OnOfferClosed.
 */
#include "offers/popups/NewNumberPopupOffer.h"

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayServices.h"
#include "offers/popups/PopupOfferConditions.h"
#include "platform/log/Log.h"
#include "playfield/board/BoardSlotManagerBase.h"

NewNumberPopupOffer::NewNumberPopupOffer(::GameplayController* gameplayController,
                                         ::PopupOffersController* popupOffersController)
    : EventPopupOfferBase(gameplayController, popupOffersController) {
    if (gameplayController == nullptr) return;
    gameplayController->OnHighestLevelChanged.Subscribe(this, &NewNumberPopupOffer::GameplayController_OnHighestLevelChanged);
    _subscribedController = Platform::Ref<::GameplayController>(gameplayController);
}

// Unsubscribes through the Ref taken at construction, which is empty when there was no controller
// or it is already gone.
NewNumberPopupOffer::~NewNumberPopupOffer() {
    if (::GameplayController* controller = _subscribedController.Get()) controller->OnHighestLevelChanged.Unsubscribe(this);
}

void NewNumberPopupOffer::GameplayController_OnHighestLevelChanged(MathOperationType operation, int level) {
    const GameConfigs& configs = PopupOfferConditions::Configs();
    if (!configs.EnableNewNumberPopup || !PopupOfferConditions::IsRewardedAdsReady()) return;
    // Starts with the general interval; only Multiplication replaces it. An operation that is
    // neither Multiplication nor Addition passes without a minimum level and uses this interval.
    int interval = configs.NewNumberPopupOfferLevelInterval;
    if (operation == MathOperationType::Multiplication) {
        if (level < configs.NewNumberPopupMinLevelForMultiplyRequired) return;
        interval = configs.NewNumberPopupOfferForMultiplyLevelInterval;
    } else if (operation == MathOperationType::Addition) {
        if (level < configs.NewNumberPopupMinLevelRequired) return;
    }
    // Without a free cell there would be no room for the piece, so nothing is offered on a full or
    // absent board.
    GameplayServices* services = PopupOfferConditions::Services(GameplayController());
    BoardSlotManagerBase* board = services != nullptr ? services->MainBoardSlotManager() : nullptr;
    if (board == nullptr || !board->HasEmptyBoardSlotController()) return;
    if (!PopupOfferConditions::IsStage(GameplayController(), GameplayStage::Wheel) &&
        !PopupOfferConditions::IsStage(GameplayController(), GameplayStage::Numbo))
        return;
    // Written only after all checks have passed, so a refused report leaves the previous offer
    // untouched, and before the request, so the popup finds the new piece.
    OfferedOperation = operation;
    OfferedLevel = PopupOfferConditions::OfferedLevel(level, interval);
    RequestPopupShow();
}

// An unclaimed close creates nothing. None is the case where no operation was ever set or
// reported, and it is logged as an error instead of reaching the board.
void NewNumberPopupOffer::OnOfferClosed(bool isClaimed) {
    if (!isClaimed) return;
    if (OfferedOperation == MathOperationType::None) {
        Platform::Log::Error("NewNumberPopupOffer: a piece without an operation is not placed");
        return;
    }
    // Fetched again because the board seen when the offer was made may no longer be there at the
    // close.
    GameplayServices* services = PopupOfferConditions::Services(GameplayController());
    BoardSlotManagerBase* board = services != nullptr ? services->MainBoardSlotManager() : nullptr;
    if (board == nullptr) {
        Platform::Log::Warning("NewNumberPopupOffer: no merge board for the claimed piece");
        return;
    }
    board->CreateDraggableNumber(OfferedOperation, OfferedLevel, false);
}
