/*
 * Turns a new highest level in the mine into an offered piece and puts that piece on the mine
 * board when the popup is claimed. The event handler stores the report, CanShowPopup judges it,
 * and only an accepted report becomes the offered operation and level. OnOfferClosed later reads
 * that offered pair, not the last report.
 */
#include "offers/popups/MineNewNumberPopupOffer.h"

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayServices.h"
#include "offers/popups/PopupOfferConditions.h"
#include "platform/log/Log.h"
#include "stages/mine/MineBoardPanel.h"
#include "stages/mine/MineBoardSlotManager.h"
#include "stages/mine/MineLiveEventManager.h"

MineNewNumberPopupOffer::MineNewNumberPopupOffer(::GameplayController* gameplayController,
                                                 ::PopupOffersController* popupOffersController)
    : EventPopupOfferBase(gameplayController, popupOffersController) {
    // The cast gives null both for a missing mine event and for one of another type, so _mine
    // stays empty and CanShowPopup refuses.
    GameplayServices* services = PopupOfferConditions::Services(gameplayController);
    auto* mine = dynamic_cast<MineLiveEventManager*>(services != nullptr ? services->MineEvent() : nullptr);
    if (mine == nullptr) return; // no mine event with levels: the offer never asks
    mine->OnHighestLevelChanged.Subscribe(this, &MineNewNumberPopupOffer::GameplayController_OnHighestLevelChanged);
    _mine = Platform::Ref<MineLiveEventManager>(mine);
}

MineNewNumberPopupOffer::~MineNewNumberPopupOffer() {
    if (MineLiveEventManager* mine = _mine.Get()) mine->OnHighestLevelChanged.Unsubscribe(this);
}

bool MineNewNumberPopupOffer::CanShowPopup() {
    const GameConfigs& configs = PopupOfferConditions::Configs();
    if (!configs.MineEnableNewNumberPopup || !PopupOfferConditions::IsRewardedAdsReady()) return false;
    // Before the first report the operation is None, so this line refuses.
    if (_operation != MathOperationType::Addition || _level < configs.MineNewNumberPopupMinLevelRequired) return false;
    MineLiveEventManager* mine = _mine.Get();
    MineBoardPanel* panel = mine != nullptr ? mine->boardPanel.Get() : nullptr;
    MineBoardSlotManager* board = panel != nullptr ? panel->boardSlotManager.Get() : nullptr;
    return board != nullptr && board->HasEmptyBoardSlotController();
}

// The report must be stored before CanShowPopup, which takes no arguments and reads _operation and
// _level. A refused report therefore changes these two but leaves the offered piece as it was.
void MineNewNumberPopupOffer::GameplayController_OnHighestLevelChanged(MathOperationType operation, int level) {
    _operation = operation;
    _level = level;
    if (!CanShowPopup()) return;
    OfferedOperation = operation;
    OfferedLevel = PopupOfferConditions::OfferedLevel(level, PopupOfferConditions::Configs().MineNewNumberPopupOfferLevelInterval);
    RequestPopupShow();
}

// The board is looked up again at the close, because the panel found when the offer was made may
// be gone by then.
void MineNewNumberPopupOffer::OnOfferClosed(bool isClaimed) {
    if (!isClaimed) return;
    MineLiveEventManager* mine = _mine.Get();
    MineBoardPanel* panel = mine != nullptr ? mine->boardPanel.Get() : nullptr;
    if (panel == nullptr) {
        Platform::Log::Warning("MineNewNumberPopupOffer: no mine board for the claimed piece");
        return;
    }
    panel->AddNewNumber(OfferedOperation, OfferedLevel);
}
