#include "offers/popups/SpecialBumperPopupOffer.h"

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayServices.h"
#include "economy/boosts/BoostManager.h"
#include "offers/popups/PopupOfferConditions.h"
#include "playfield/sockets/SlotManagerBase.h"

SpecialBumperPopupOffer::SpecialBumperPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController)
    : PopupOfferBase(gameplayController, popupOffersController) {}

bool SpecialBumperPopupOffer::CanBeMissed() const { return PopupOfferConditions::Configs().SpecialBumperPopupOfferCanBeMissed; }

std::span<const int> SpecialBumperPopupOffer::PopupShowTimeArray() const { return PopupOfferConditions::Configs().SpecialBumperPopupTimeStamps; }

BoostBase* SpecialBumperPopupOffer::OfferedBoost() const {
    GameplayServices* services = PopupOfferConditions::Services(GameplayController());
    BoostManager* boosts = services != nullptr ? services->Boosts() : nullptr;
    return boosts != nullptr ? boosts->SpecialBumperBoost() : nullptr;
}

bool SpecialBumperPopupOffer::CanShowPopup() {
    const BoostBase* boost = OfferedBoost();
    return boost != nullptr && boost->CurrentState == BoostBase::State::Ready &&
           PopupOfferConditions::IsPlayingInStage(GameplayController(), GameplayStage::Numbo) &&
           HasAttachableEmptySocket();
}

void SpecialBumperPopupOffer::OnPopupCanBeActivated(double lifeTime) {
    if (CanShowPopup()) RequestTimeBasedPopup(lifeTime);
}

bool SpecialBumperPopupOffer::HasAttachableEmptySocket() const {
    GameplayServices* services = PopupOfferConditions::Services(GameplayController());
    const SlotManagerBase* sockets = services != nullptr ? services->CurrentSocketManager() : nullptr;
    if (sockets == nullptr) return true;
    return sockets->EmptySlotCountWithAttachAttribute() > 0;
}
