/*
 * Fits the shared boost offer of BoostPopupOfferBase to one boost: the missed flag and the time
 * stamps are read from the configuration, the boost from the given BoostManager, and the base's
 * show check gains a socket condition.
 */
#include "offers/popups/SpecialBumperPopupOffer.h"

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayServices.h"
#include "economy/boosts/BoostManager.h"
#include "offers/popups/PopupOfferConditions.h"
#include "playfield/sockets/SlotManagerBase.h"

SpecialBumperPopupOffer::SpecialBumperPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController)
    : BoostPopupOfferBase(gameplayController, popupOffersController) {}

bool SpecialBumperPopupOffer::CanBeMissed() const { return PopupOfferConditions::Configs().SpecialBumperPopupOfferCanBeMissed; }

std::span<const int> SpecialBumperPopupOffer::PopupShowTimeArray() const { return PopupOfferConditions::Configs().SpecialBumperPopupTimeStamps; }

BoostBase* SpecialBumperPopupOffer::BoostOf(const BoostManager& boosts) const { return boosts.SpecialBumperBoost(); }

// The base check runs first, so the sockets are counted only when it has passed.
bool SpecialBumperPopupOffer::CanShowPopup() { return BoostPopupOfferBase::CanShowPopup() && HasAttachableEmptySocket(); }

bool SpecialBumperPopupOffer::HasAttachableEmptySocket() const {
    GameplayServices* services = PopupOfferConditions::Services(GameplayController());
    const SlotManagerBase* sockets = services != nullptr ? services->CurrentSocketManager() : nullptr;
    // Missing services or socket manager do not block the offer; with a manager, a count of 0
    // does.
    if (sockets == nullptr) return true;
    return sockets->EmptySlotCountWithAttachAttribute() > 0;
}
