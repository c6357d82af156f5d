#pragma once
// NewWheelPopupOffer: offers a wheel a little below the new highest wheel level (event offer
// on WheelSystemManager::OnHighestLevelChanged). It asks when the offer is switched on, a
// rewarded advertisement is ready, the level reaches the minimum, the spare-wheel board has an
// empty slot and the stage is Numbo or Wheel; a claimed close puts the wheel on that board.
// Without a wheel stage the offer never asks.
#include <cstdint>

#include "offers/popups/EventPopupOfferBase.h"
#include "platform/scene/Ref.h"

namespace Kaltro::Tallix::WheelSystem {
class WheelSystemManager;
}

class NewWheelPopupOffer : public EventPopupOfferBase {
public:
    NewWheelPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController);
    ~NewWheelPopupOffer() override;

    int32_t OfferedLevel = 0;

    std::string_view Key() const override { return "NewWheel"; }
    bool CanBeMissed() const override { return false; }
    bool CanShowOnTop() const override { return false; }
    // Claimed: a wheel of the offered level onto the spare-wheel board.
    void OnOfferClosed(bool isClaimed) override;

    void WheelSystemManager_OnHighestLevelChanged(int level);

private:
    Platform::Ref<Kaltro::Tallix::WheelSystem::WheelSystemManager> _wheelSystem;
};
