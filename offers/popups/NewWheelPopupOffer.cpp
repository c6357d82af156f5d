/*
 * Turns a new highest wheel level into a popup request, and a claimed popup into a wheel on the
 * spare-wheel board. The constructor subscribes to the wheel system and keeps a reference to it;
 * the handler tests the conditions, stores OfferedLevel and asks for the show. The close uses that
 * stored level but looks the board up again, because the check made at request time may no longer
 * hold.
 */
#include "offers/popups/NewWheelPopupOffer.h"

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayServices.h"
#include "offers/popups/PopupOfferConditions.h"
#include "platform/log/Log.h"
#include "stages/wheel/WheelBoardSlotManager.h"
#include "stages/wheel/WheelSystemManager.h"

using Kaltro::Tallix::WheelSystem::WheelBoardSlotManager;
using Kaltro::Tallix::WheelSystem::WheelSystemManager;

NewWheelPopupOffer::NewWheelPopupOffer(::GameplayController* gameplayController,
                                       ::PopupOffersController* popupOffersController)
    : EventPopupOfferBase(gameplayController, popupOffersController) {
    GameplayServices* services = PopupOfferConditions::Services(gameplayController);
    WheelSystemManager* wheel = services != nullptr ? services->WheelSystem() : nullptr;
    if (wheel == nullptr) return; // no wheel stage: the offer never asks
    wheel->OnHighestLevelChanged.Subscribe(this, &NewWheelPopupOffer::WheelSystemManager_OnHighestLevelChanged);
    _wheelSystem = Platform::Ref<WheelSystemManager>(wheel);
}

NewWheelPopupOffer::~NewWheelPopupOffer() {
    // The event holds this object as its listener, so the subscription has to end before the
    // object does. A null reference means there is nothing to leave.
    if (WheelSystemManager* wheel = _wheelSystem.Get()) wheel->OnHighestLevelChanged.Unsubscribe(this);
}

void NewWheelPopupOffer::WheelSystemManager_OnHighestLevelChanged(int level) {
    const GameConfigs& configs = PopupOfferConditions::Configs();
    if (!configs.EnableNewWheelPopup || !PopupOfferConditions::IsRewardedAdsReady()) return;
    if (level < configs.NewWheelPopupMinLevelRequired) return;
    WheelSystemManager* wheel = _wheelSystem.Get();
    WheelBoardSlotManager* board = wheel != nullptr ? wheel->wheelBoardSlotManager.Get() : nullptr;
    // Every refusal returns before OfferedLevel is written, so a level that makes no offer leaves
    // the previously offered one unchanged.
    if (board == nullptr || board->EmptyBoardSlotCount() <= 0) return;
    if (!PopupOfferConditions::IsStage(GameplayController(), GameplayStage::Wheel) &&
        !PopupOfferConditions::IsStage(GameplayController(), GameplayStage::Numbo))
        return;
    // Set before the request, so the level is in place for whatever the request starts.
    OfferedLevel = PopupOfferConditions::OfferedLevel(level, configs.NewWheelPopupOfferLevelInterval);
    RequestPopupShow();
}

void NewWheelPopupOffer::OnOfferClosed(bool isClaimed) {
    if (!isClaimed) return;
    WheelSystemManager* wheel = _wheelSystem.Get();
    WheelBoardSlotManager* board = wheel != nullptr ? wheel->wheelBoardSlotManager.Get() : nullptr;
    // Tested before CreateWheelItem runs, so no wheel is made that has no board to go to.
    if (board == nullptr) {
        Platform::Log::Warning("NewWheelPopupOffer: no spare-wheel board for the claimed wheel");
        return;
    }
    // A full board destroys the new wheel again: none is left outside a slot.
    board->AddNewWheelToBoard(wheel->CreateWheelItem(OfferedLevel, true), true);
}
