#pragma once
// NewNumberPopupOffer: offers a number piece a little below the player's new highest bumper
// level (event offer on GameplayController::OnHighestLevelChanged). It asks when the offer is
// switched on, a rewarded advertisement is ready, the level reaches the operation's minimum,
// the merge board has an empty cell and the stage is Numbo or Wheel; a claimed close puts a
// piece of the offered operation and level on the board.
#include <cstdint>

#include "core/savedata/MathOperationType.h"
#include "offers/popups/EventPopupOfferBase.h"
#include "platform/scene/Ref.h"

class NewNumberPopupOffer : public EventPopupOfferBase {
public:
    NewNumberPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController);
    ~NewNumberPopupOffer() override;

    MathOperationType OfferedOperation = MathOperationType::None;
    int32_t OfferedLevel = 0;

    std::string_view Key() const override { return "NewNumber"; }
    bool CanBeMissed() const override { return false; }
    bool CanShowOnTop() const override { return false; }
    // Claimed: the offered piece goes onto the merge board (nothing when it is full).
    void OnOfferClosed(bool isClaimed) override;

    void GameplayController_OnHighestLevelChanged(MathOperationType operation, int level);

private:
    Platform::Ref<::GameplayController> _subscribedController;
};
